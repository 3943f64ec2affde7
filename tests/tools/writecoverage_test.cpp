// The coverage check of the lines that write a player's value (tools/writecoverage), on a small
// tree of game text whose every way of writing (a setter through a helper, a call split over
// lines, a macro and a macro of macros, a row helper read from the layer's header, statements of
// literal, named and unreadable SQL, a settings batch) stands beside look-alikes that do not write
// (a name in a comment or a text, a declaration, a SELECT, the reference database, another apply),
// and a write in a function that nothing calls.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

const std::filesystem::path kRoot = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
const std::string kFixture = std::string(VELK_FIXTURES) + "/writecoverage";

struct CheckRun {
    std::string out;
    int status = -1;
};

CheckRun check(const std::string& args) {
    CheckRun r;
    const std::string cmd = "python3 " + (kRoot / "tools/writecoverage/writecoverage").string() + " --src " +
                            kFixture + " " + args + " 2>&1";
    if (FILE* p = popen(cmd.c_str(), "r")) {
        std::array<char, 4096> buf;
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
            r.out.append(buf.data(), n);
        const int status = pclose(p);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return r;
}

TEST(WriteCoverage, FindsEveryWriteSiteAndNothingThatOnlyLooksLikeOne) {
    const CheckRun r = check("--sites");
    EXPECT_EQ(r.status, 0) << r.out;
    // The layer's own writes (src/core/db/RowAccess.cpp) are not sites; a row class beside it is.
    // Each site is named with the function it is in, and whether anything calls that function.
    EXPECT_EQ(
        r.out,
        "src/area/Sites.cpp:22: settings()->setIntegerForKey(\"level\", 2) (settings in Sites::plain)\n"
        "src/area/Sites.cpp:23: db::StepSettings::setStringForKey(\"name\", name_) (settings in "
        "Sites::plain)\n"
        "src/area/Sites.cpp:27: SAVE_COINS(5) (macro in Sites::plain)\n"
        "src/area/Sites.cpp:28: SAVE_TWICE(7) (macro in Sites::plain)\n"
        "src/area/Sites.cpp:35: db::insertRow<DBThing>(thing_, database, \"INSERT INTO my_thing (a) "
        "VALUES(?)\") (rows in Sites::rows)\n"
        "src/area/Sites.cpp:36: db::deleteRows(database, \"my_thing\", {1, 2}) (rows in Sites::rows)\n"
        "src/area/Sites.cpp:37: db::runWrite(database, \"UPDATE my_thing SET a=? WHERE id=?\", {1, 2}) (rows "
        "in Sites::rows)\n"
        "src/area/Sites.cpp:41: db::Statement insert(database, \"INSERT INTO my_thing (a) \" \"VALUES(?)\") "
        "(statement in Sites::statements)\n"
        "src/area/Sites.cpp:45: db::Statement wipe(database, kDeleteAll) (statement in Sites::statements)\n"
        "src/area/Sites.cpp:46: db::Statement unknown(database, sql.c_str()) (statement in "
        "Sites::statements)\n"
        "src/area/Sites.cpp:47: sqlite3_exec(database, \"REPLACE INTO my_thing (a) VALUES(1)\", nullptr, "
        "nullptr, nullptr) (statement in Sites::statements)\n"
        "src/area/Sites.cpp:55: settings()->apply(keys, true) (settings in Sites::batch)\n"
        "src/area/Sites.cpp:61: settings()->setBoolForKey(\"old\", true) (settings in Sites::unused, called "
        "by nothing)\n"
        "src/core/db/DBThing.cpp:5: db::insertRow(*this, db::userDatabase(), \"INSERT INTO my_thing (a) "
        "VALUES(?)\") (rows in DBThing::insertIntoDatabase)\n"
        "14 write sites\n");
}

TEST(WriteCoverage, FailsOnEachLiveSiteThatRanZeroTimesAndPassesACallPlayedOnAnyOfItsLines) {
    // The split setter (lines 23 to 26) ran on its last line only, the split statement (41, 42) on
    // its second; the row class's file holds no line count at all. The write in a function nothing
    // calls is dead code: shown, and no failure.
    const CheckRun r = check("--json " + kFixture + "/coverage.json");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(r.out,
              "src/area/Sites.cpp:27: SAVE_COINS(5) is played by no test\n"
              "src/area/Sites.cpp:36: db::deleteRows(database, \"my_thing\", {1, 2}) is played by no test\n"
              "src/area/Sites.cpp:45: db::Statement wipe(database, kDeleteAll) is played by no test\n"
              "src/area/Sites.cpp:55: settings()->apply(keys, true) is played by no test\n"
              "src/area/Sites.cpp:61: settings()->setBoolForKey(\"old\", true) is dead code: nothing in the "
              "game calls Sites::unused\n"
              "src/core/db/DBThing.cpp:5: db::insertRow(*this, db::userDatabase(), \"INSERT INTO my_thing "
              "(a) VALUES(?)\") is played by no test (gcov counts no line of it)\n"
              "8 passed, 5 failed, 1 dead\n");
}

}  // namespace
