// velk-host as people and scripts use it: the launch line, scripted commands and failures.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <array>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "HostRun.h"
#include "engine/image.h"
#include "testing/harness.h"

namespace {

using HostRun = HostOutput;

HostRun runHost(const std::string& args, const std::string& data = "") {
    // An empty data leaves the choice of folder to runHostScript. Tests that start twice on one
    // player, or look into the folder afterwards, pass a folder of their own and remove it at the
    // end.
    return runHostScript(args, data);
}

TEST(Host, LaunchesTheGameAtTheWindowSizeWithItsScaleAndVariant) {
    HostRun r = runHost("-e 'wait 1'");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("GameApplication launch 1920x1080 scale 1.5 variant 1"), std::string::npos) << r.out;
    // One second of waiting is 60 frames, counted on the game's clock. The last line of a run
    // gives the frames, the seconds and the number of pictures not found.
    EXPECT_NE(r.out.find("end frames=60 seconds=1.00 missing=0"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nscene "), std::string::npos) << r.out;  // the first scene, by its name
}

TEST(Host, FailingAndUnknownCommandsStopWithAnError) {
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"bogus", "error: line 1: unknown command 'bogus'"},
        {"wait 0.1\nwait 0.1\n\n# a comment\nfrobnicate", "error: line 5: unknown command 'frobnicate'"},
        {"wait x", "error: line 1: wait: bad number of seconds 'x'"},
        {"wait 1 2", "error: line 1: wait: takes at most 1 argument(s), got 2"},
        {"missing now", "error: line 1: missing: takes at most 0 argument(s), got 1"},
        {"until \"never there\" 2",
         "error: line 1: until: no log line containing 'never there' within 2.00 s"},
        {"until player 1 at level 1",
         "error: line 1: until: takes at most 2 argument(s), got 5 (quote a text"},
        {"until player -1", "error: line 1: until: bad time limit '-1' (a number, 0 or more)"},
        {"until player soon", "error: line 1: until: bad time limit 'soon' (a number, 0 or more)"},
        {"tapnode nothing", "error: line 1: tapnode: no visible node named 'nothing'"},
        {"pinch 10 10 0 100", "error: line 1: pinch: bad distance '0' (a number above 0)"},
        {"pinch 10 10 50", "error: line 1: pinch: needs 4 argument(s)"},
    };
    // The cases reuse one file, case.velk, which each turn overwrites. The stream is a temporary,
    // closed at the end of its statement, so the text is on disk before the host reads it.
    const std::string dir = harness::makeTempDir("velk-script");
    for (const auto& c : cases) {
        std::ofstream(dir + "case.velk") << c.script << "\n";
        HostRun r = runHost("--quiet --script " + dir + "case.velk");
        EXPECT_NE(r.status, 0) << c.script;
        EXPECT_NE(r.out.find(c.error), std::string::npos) << c.script << "\n" << r.out;
    }
    harness::removeTree(dir);
}

TEST(Host, UntilSeesTheHostsOwnEventLines) {
    // The scene line is an event the host prints itself, and --quiet keeps it off the output.
    // until has to match it all the same, or the script would end with a time-out before it prints
    // "there".
    HostRun r = runHost("--quiet -e 'until \"scene GameNode\" 15; print there'");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("there"), std::string::npos) << r.out;
}

TEST(Host, TheIslandCommandsReportThePlayerAimAtTilesAndPauseTheGame) {
    HostRun r = runHost(
        "-e 'until \"scene GameNode\" 15; finish-tutorial --unpaid; player; look 133 131; taptile 133 131; "
        "dragtile 133 131 135 132 0.5; key back; key back; pause 60; player'");
    EXPECT_EQ(r.status, 0) << r.out;
    const std::string summary =
        "player level 1, experience 0, coins 1000, gems 50, food 500, objects owned 125";
    // The second search starts one character past the first match, so the summary must appear
    // twice. Looking, tapping, dragging, the two back keys and the 60 s pause between the two
    // player commands must leave the amounts as they were.
    const size_t first = r.out.find(summary);
    ASSERT_NE(first, std::string::npos) << r.out;
    EXPECT_NE(r.out.find(summary, first + 1), std::string::npos) << r.out;
    const size_t open = r.out.find("open AlertView");
    ASSERT_NE(open, std::string::npos) << r.out;
    // The search starts at the open line, so the alert must close after it opened: the first back
    // key opens the question and the second one closes it.
    EXPECT_NE(r.out.find("close AlertView", open), std::string::npos) << r.out;

    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"player", "error: command 1: player: the player's island is not there yet"},
        {"until \"scene GameNode\" 15; taptile 1 1", "is off screen"},
        {"until \"scene GameNode\" 15; look 400 2", "look: tile 400 2 is not on the island's map"},
        {"until \"scene GameNode\" 15; dragtile 133 131 135", "dragtile: needs 4 argument(s), got 3"},
        {"pause soon", "pause: bad number of seconds 'soon'"},
    };
    // The first case has no until, so it meets a game without an island. The tile cases wait for
    // the scene, because their errors need the map. The checks look for a part of the message, as
    // the place in front of it differs.
    for (const auto& c : cases) {
        HostRun bad = runHost(std::string("--quiet -e '") + c.script + "'");
        EXPECT_NE(bad.status, 0) << c.script;
        EXPECT_NE(bad.out.find(c.error), std::string::npos) << c.script << "\n" << bad.out;
    }
}

// The island's two first habitats as the player sees them: their centres on the window.
std::vector<std::pair<float, float>> habitatCentres(const std::string& out, size_t from) {
    // The list may come back with fewer than two entries, so callers check its size before they
    // index it.
    std::vector<std::pair<float, float>> centres;
    // The search begins at from, the place of a printed marker, so a find result from an earlier
    // step is not taken again. When the marker was not found, from is npos, the search finds
    // nothing and the list is empty.
    for (size_t at = out.find("found Habitat ", from); at != std::string::npos && centres.size() < 2;
         at = out.find("found Habitat ", at + 1)) {
        float x = 0, y = 0;
        // A line whose centre cannot be read ends the search instead of being skipped. Skipping
        // would move a later habitat into its place, and the callers compare the lists of
        // different steps by index.
        if (!worldCentreFrom(out, at, x, y)) break;
        centres.emplace_back(x, y);
    }
    return centres;
}

TEST(Host, PinchZoomsTheIslandAroundItsFingersAndGoesOn) {
    // The start-up queue's two panels closed, the fingers on open water: spreading them from 200 to
    // 400 points zooms to the island's largest scale (x1.5 of the first), closing them from 400 to
    // 200 halves it; the point between the fingers stays where it is.
    HostRun r = runHost(
        "--quiet -e 'until \"scene GameNode\" 15; finish-tutorial; wait 2; close; wait 1; close; wait 1; "
        "print before; find Habitat; pinch 1400 700 200 400 0.5; print out; find Habitat; "
        "pinch 1400 700 400 200; print in; find Habitat; print after'");
    ASSERT_EQ(r.status, 0) << r.out;
    // The printed words before, out and in split the output into three stages, each followed by
    // its own find Habitat. The searches depend on these words, so a change in the script's prints
    // must be made here too.
    const auto before = habitatCentres(r.out, r.out.find("before\n"));
    const auto out = habitatCentres(r.out, r.out.find("out\n"));
    const auto in = habitatCentres(r.out, r.out.find("in\n"));
    ASSERT_EQ(before.size(), 2u) << r.out;
    ASSERT_EQ(out.size(), 2u) << r.out;
    ASSERT_EQ(in.size(), 2u) << r.out;
    // Both scales are measured against the centres before the first pinch. Spreading gives 1.5,
    // and halving that gives 1.5 x 0.5 = 0.75, so the second pinch is not compared with the first
    // one's result.
    const struct {
        const char* when;
        const std::vector<std::pair<float, float>>& centres;
        float scale;
    } cases[] = {{"spread", out, 1.5f}, {"closed", in, 0.75f}};
    // Take a habitat centred at x = 1200, which is 200 left of the pinch. At 1.5 it must be at
    // 1400 - 300 = 1100, and at 0.75 at 1400 - 150 = 1250. The tolerance is 2 points.
    for (const auto& c : cases)
        for (size_t i = 0; i < 2; ++i) {
            // Each centre moves away from (or towards) the pinch's middle by the scale.
            EXPECT_NEAR(c.centres[i].first, 1400 + (before[i].first - 1400) * c.scale, 2) << c.when << "\n"
                                                                                          << r.out;
            EXPECT_NEAR(c.centres[i].second, 700 + (before[i].second - 700) * c.scale, 2) << c.when << "\n"
                                                                                          << r.out;
        }
    EXPECT_NE(r.out.find("\nafter\n"), std::string::npos) << r.out;
}

TEST(Host, SayingYesToTheQuitQuestionEndsTheRun) {
    // YES is the left button of the alert, at (960 - 93.75, 360) on 1920x1080.
    HostRun r =
        runHost("-e 'until \"scene GameNode\" 15; wait 1; key back; wait 0.1; tap 866 360; print after'");
    EXPECT_EQ(r.status, 0) << r.out;
    // The three lines must follow one another directly: the question opens, YES closes it, and the
    // host reports that the game ended. The status is still 0, since a game that quits by itself
    // is not a failed run.
    EXPECT_NE(r.out.find("open AlertView\nclose AlertView\nthe game ended itself\n"), std::string::npos)
        << r.out;
    // What stands after the quit in the script does not run, so the print leaves nothing.
    EXPECT_EQ(r.out.find("\nafter\n"), std::string::npos) << r.out;
}

TEST(Host, CommentsInlineOnlyAtTheStartOfACommand) {
    // The semicolon ends the note, so the prints after it still run. In a#b the sign stands inside
    // a word, and in "c # d" inside quotes, and neither starts a comment.
    HostRun r = runHost("--quiet -e '# a note; print a#b; print \"c # d\"'");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "a#b\nc # d\n");
}

TEST(Host, HelpListsTheOptionsAndEveryCommand) {
    HostRun r = runHost("--help");
    EXPECT_EQ(r.status, 0) << r.out;
    // The options are checked with their defaults, 1920x1080 for the window and 1 for the seed,
    // and the commands with the names of their arguments. A new default or argument name in the
    // help text needs its change here.
    for (const char* word : {"--assets",
                             "--data",
                             "--keep-data",
                             "--window WxH",
                             "(1920x1080)",
                             "--seed N",
                             "(1)",
                             "--clock",
                             "--script",
                             "-e",
                             "--quiet",
                             "wait SECONDS",
                             "until TEXT",
                             "tap X Y",
                             "drag X1",
                             "pinch X Y FROM TO",
                             "tapnode",
                             "key back",
                             "clock +SECONDS",
                             "restart",
                             "tree",
                             "find",
                             "settings",
                             "calls",
                             "missing",
                             "java",
                             "answer",
                             "player",
                             "look X Y",
                             "taptile X Y",
                             "dragtile X1",
                             "pause SECONDS",
                             "print"})
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
}

// Runs a shell command line and keeps what it printed.
HostRun runShell(const std::string& line) {
    HostRun r;
    // The outer 2>&1 joins both streams into the one pipe that popen gives. A caller that wants
    // one stream alone puts its command in braces with its own redirections inside, and this one
    // then finds nothing more to add.
    FILE* p = popen((line + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    // The bytes are appended by their count, not as a C string, so output of any length and
    // content is kept whole. Reading to the end also comes before pclose, so the command is not
    // stopped by a full pipe.
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        r.out.append(buf.data(), n);
    // pclose waits for the command and returns its wait status, not its exit code: an exit with 2
    // arrives as 512 on Linux. Tests compare it with 0 directly and use WEXITSTATUS for other
    // codes.
    r.status = pclose(p);
    return r;
}

// Runs velk-host as given, with no folder of the test's own.
HostRun runBare(const std::string& args) {
    // This is the way to test the options themselves and the folder that the host makes for
    // itself, where an extra --data would change the result.
    return runShell(std::string(VELK_HOST_BIN) + " " + args);
}

TEST(Host, OptionsAreCheckedBeforeTheLaunch) {
    // The cases need real things in the way: a file where a folder should be made
    // (plain-file/data), a folder named like a script, and an asset folder without a database.
    const std::string dir = harness::makeTempDir("velk-opts");
    std::ofstream(dir + "plain-file") << "x";
    std::ofstream(dir + "script.velk") << "print from the script\n";
    std::filesystem::create_directories(dir + "no-database");
    std::filesystem::create_directories(dir + "a-folder.velk");
    struct Case {
        std::string args;
        const char* error;
    } cases[] = {
        {"--assets " + dir + "no-database", "has no database.sqlite"},
        {"--assets " + dir + "nowhere", "is not a folder"},
        {"--script " + dir + "a-folder.velk", "is a folder"},
        {"--script " + dir + "not-there.velk", "cannot read the script"},
        {"--data " + dir + "plain-file/data", "cannot make the data folder"},
        {"--seed 99999999999999999999", "--seed takes a whole number"},
        {"--seed -1", "--seed takes a whole number"},
        {"--clock -5", "--clock takes epoch seconds"},
        {"--clock", "--clock needs a value"},
        {"--frobnicate", "unknown option --frobnicate"},
    };
    // The print comes first on the line and the case's options last, so that the bare --clock
    // really is the last word and has no value after it. An option at fault gives status 2 and the
    // print does not run.
    for (const auto& c : cases) {
        HostRun r = runBare("--quiet -e 'print launched' " + c.args);
        EXPECT_EQ(WEXITSTATUS(r.status), 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(std::string("error: ")), std::string::npos) << c.args;
        EXPECT_NE(r.out.find(c.error), std::string::npos) << c.args << "\n" << r.out;
        EXPECT_EQ(r.out.find("launched"), std::string::npos) << c.args;
    }
    // A good script and the first moment of the epoch are fine.
    HostRun ok = runHost("--quiet --clock 0 --script " + dir + "script.velk");
    EXPECT_EQ(ok.status, 0) << ok.out;
    // The output is compared whole, so neither the launch nor the clock at 0 may add a line under
    // --quiet.
    EXPECT_EQ(ok.out, "from the script\n");
    harness::removeTree(dir);
}

// Standard output holds what the commands print and nothing else, so that `> out.txt` keeps the
// results and the terminal still shows what went wrong.
TEST(Host, ErrorsAndNoticesGoToStandardErrorOneLineEach) {
    const std::string data = harness::makeTempDir("velk-streams");
    // makeTempDir's path ends in a slash, which is why file names are joined to it directly here
    // and in the other tests.
    const std::string host = std::string(VELK_HOST_BIN) + " --data " + data + " ";
    const struct {
        std::string args;
        const char* out;    // standard output, whole
        const char* error;  // in standard error
        int status;
    } cases[] = {
        {"-e foo", "", "error: command 1: unknown command 'foo'", 2},
        {"--bogus", "", "error: unknown option --bogus (velk-host --help lists the options)\n", 2},
        {"--quiet=1 -e 'print a'", "", "error: --quiet takes no value", 2},
        {"--script /nonexistent-velk.velk", "", "error: cannot read the script /nonexistent-velk.velk", 2},
        {"--quiet --clock continue -e 'print a; tapnode nothing; print b'", "a\n",
         "error: command 2: tapnode: no visible node named 'nothing'\n", 1},
        {"--quiet --clock 1799990000 -e 'print a'", "a\n", "clock: starting at 1799990000, ", 0},
    };
    for (const auto& c : cases) {
        // The clock file is put back before each case. The run on --clock continue needs a time to
        // go on from, and the run at 1799990000 needs a later time in the folder, 1800000000, or
        // it would have nothing to report.
        std::ofstream(data + ".velk-host-clock") << 1800000000 << "\n";
        const HostRun out = runShell("{ " + host + c.args + " 2>/dev/null; }");
        // The order of redirections matters: 2>&1 first sends errors to the pipe, then >/dev/null
        // drops standard output. The other way round, both would be dropped. Every case is run
        // twice, once for each stream.
        const HostRun err = runShell("{ " + host + c.args + " 2>&1 >/dev/null; }");
        EXPECT_EQ(WEXITSTATUS(out.status), c.status) << c.args << "\n" << out.out;
        // Standard output is compared whole: a fault before the launch leaves it empty, and the
        // tapnode that fails while running keeps the "a" printed before it but has no "b" after
        // it.
        EXPECT_EQ(out.out, c.out) << c.args;
        EXPECT_NE(err.out.find(c.error), std::string::npos) << c.args << "\n" << err.out;
        // One line for one fault: no usage after it.
        EXPECT_EQ(std::count(err.out.begin(), err.out.end(), '\n'), 1) << c.args << "\n" << err.out;
    }
    // A value may also follow its option after '='.
    const HostRun joined =
        runBare("--quiet --data=" + data + " --clock=1800000000 --window=1280x720 -e 'print joined'");
    EXPECT_EQ(joined.status, 0) << joined.out;
    EXPECT_EQ(joined.out, "joined\n");
    harness::removeTree(data);
}

TEST(Host, ItsOwnTemporaryDataFolderGoesAtExitUnlessKept) {
    // Reads the path from the host's "data " line. With "data /tmp/a/" at the start and the line
    // break at 12, it takes 12 - 0 - 5 = 7 characters from position 5, "/tmp/a/". Without such a
    // line it returns an empty string, which the callers assert against before they touch the
    // disk.
    auto folderOf = [](const std::string& out) {
        auto at = out.find("data ");
        return at == std::string::npos ? std::string() : out.substr(at + 5, out.find('\n', at) - at - 5);
    };
    // Run without --quiet, because the folder is known only from the launch line that names it. By
    // the time runBare returns, the host has exited and the folder must be gone.
    HostRun r = runBare("-e 'wait 0.1'");
    EXPECT_EQ(r.status, 0) << r.out;
    std::string folder = folderOf(r.out);
    ASSERT_FALSE(folder.empty()) << r.out;
    EXPECT_FALSE(std::filesystem::exists(folder)) << folder;

    HostRun kept = runBare("--keep-data -e 'wait 0.1'");
    std::string keptFolder = folderOf(kept.out);
    ASSERT_FALSE(keptFolder.empty()) << kept.out;
    // A file written by the run is looked for, not just the folder, so an emptied folder would
    // fail too. The test then removes what the host left behind.
    EXPECT_TRUE(std::filesystem::exists(keptFolder + "UserDefault.xml")) << kept.out;
    harness::removeTree(keptFolder);

    // A folder given with --data stays, whatever happens.
    const std::string given = harness::makeTempDir("velk-given");
    // The script fails on purpose: a run that ends in an error must not clear a folder that was
    // given to it.
    HostRun mine = runHost("-e 'wait 0.1; tapnode nothing'", given);
    EXPECT_NE(mine.status, 0);
    EXPECT_TRUE(std::filesystem::exists(given + "UserDefault.xml")) << mine.out;
    harness::removeTree(given);
}

TEST(Host, MissingCountsAPreloadedPictureThatIsNotThere) {
    // The package is copied whole because the test deletes a picture from it, and the shipped
    // assets serve the other tests.
    const std::string assets = harness::makeTempDir("velk-assets");
    std::filesystem::copy(harness::Harness::defaultAssets(), assets,
                          std::filesystem::copy_options::recursive);
    std::filesystem::remove(assets + "Images/Stage/stage-island-3.png");
    HostRun r = runHost("--quiet --assets " + assets + " -e 'until \"scene GameNode\" 15; missing'");
    EXPECT_EQ(r.status, 0) << r.out;
    // The name of the picture comes first and the count after it. As the output is compared whole,
    // the picture must be reported once, and no other picture may be gone.
    EXPECT_EQ(r.out, "missing Images/Stage/stage-island-3.png\nmissing: 1\n");
    harness::removeTree(assets);
}

TEST(Host, QuietPrintsOnlyWhatTheScriptAsksFor) {
    HostRun r = runHost("--quiet --window 1024x768 -e 'wait 0.5; print hello; settings nothing'");
    EXPECT_EQ(r.status, 0) << r.out;
    // A setting without a value is printed as "(not set)" and is no error, so a script can ask for
    // one before the game has stored it.
    EXPECT_EQ(r.out, "hello\nsettings nothing (not set)\n");
}

TEST(Host, RestartLaunchesAgainOnTheSameDataFolder) {
    HostRun r = runHost("-e 'wait 0.2; restart; wait 0.2'");
    EXPECT_EQ(r.status, 0) << r.out;
    size_t first = r.out.find("GameApplication launch");
    ASSERT_NE(first, std::string::npos);
    // The launch line has to appear a second time, so the search starts behind the first. The
    // scene line is then sought after the second launch: the host must report the scene again even
    // when it has the same name as before the restart.
    size_t second = r.out.find("GameApplication launch", first + 1);
    EXPECT_NE(second, std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nscene ", second), std::string::npos) << r.out;  // announced again
}

TEST(Host, ANewPlayerReachesTheIslandAndASecondStartFindsTheSamePlayer) {
    const std::string data = harness::makeTempDir("velk-host");
    // Both starts play the same script on the same folder. The first must say "load: new player"
    // and the second must not, while the summary stays the same, which tells a loaded player from
    // one made anew.
    const std::string script = "-e 'until \"scene GameNode\" 10; missing; player'";
    HostRun first = runHost(script, data);
    EXPECT_EQ(first.status, 0) << first.out;
    EXPECT_NE(first.out.find("load: new player"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("scene GameNode"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("missing: 0"), std::string::npos) << first.out;
    const std::string summary = "player level 1, experience 0, coins 1000, gems 50, food 500";
    EXPECT_NE(first.out.find(summary), std::string::npos) << first.out;

    HostRun second = runHost(script, data);
    EXPECT_EQ(second.status, 0) << second.out;
    EXPECT_EQ(second.out.find("load: new player"), std::string::npos) << second.out;
    EXPECT_NE(second.out.find(summary), std::string::npos) << second.out;
    harness::removeTree(data);
}

TEST(Host, RewardCreditsTheStringAndTheCreditLasts) {
    const std::string data = harness::makeTempDir("velk-host");
    // Each item is a kind and an amount: 1 is coins, 2 gems, 0 experience and 3 food. The first
    // text needs its quotes because its semicolons would otherwise split it into commands. A
    // negative amount takes away.
    HostRun first =
        runHost("-e 'until \"scene GameNode\" 15; reward \"1,500;2,7;0,20\"; reward 3,-100'", data);
    EXPECT_EQ(first.status, 0) << first.out;
    EXPECT_NE(first.out.find("\nreward 1,500;2,7;0,20\n"), std::string::npos) << first.out;
    // Written through at once: the next start finds it.
    HostRun second = runHost("-e 'until \"scene GameNode\" 15; player'", data);
    // From a new player's 0, 1000, 50 and 500 this gives experience 0 + 20 = 20, coins 1000 + 500
    // = 1500, gems 50 + 7 = 57 and food 500 - 100 = 400.
    EXPECT_NE(second.out.find("player level 1, experience 20, coins 1500, gems 57, food 400"),
              std::string::npos)
        << second.out;
    harness::removeTree(data);

    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"reward 1,500", "error: command 1: reward: the player's island is not there yet"},
        {"until \"scene GameNode\" 15; reward coins",
         "error: command 2: reward: 'coins' holds no reward item"},
        {"until \"scene GameNode\" 15; reward", "error: command 2: reward: needs 1 argument(s)"},
        {"until \"scene GameNode\" 15; reward 1,5 2,5",
         "error: command 2: reward: takes at most 1 argument(s), got 2 (one reward text"},
    };
    // The first case gives a good reward too early: without the until there is no island to
    // credit. The others reach the island or are refused for their text, and are named as command
    // 2 because the until counts as command 1.
    for (const auto& c : cases) {
        HostRun r = runHost(std::string("--quiet -e '") + c.script + "'");
        EXPECT_NE(r.status, 0) << c.script;
        EXPECT_NE(r.out.find(c.error), std::string::npos) << c.script << "\n" << r.out;
    }
}

TEST(Host, SnapshotWritesAPictureOfTheWindowIntoTheDataFolder) {
    std::string data = harness::makeTempDir("velk-host");
    HostRun r = runHost("--quiet --window 640x480 -e 'wait 0.5; snapshot {data}/shot.png'", data);
    EXPECT_EQ(r.status, 0) << r.out;
    // The script writes {data}/shot.png although the folder already ends in a slash. The path
    // reported has a single slash, and it is the one the picture is read from.
    EXPECT_NE(r.out.find("snapshot " + data + "shot.png"), std::string::npos) << r.out;
    engine::Image shot;
    ASSERT_TRUE(shot.initWithImageFile(data + "shot.png")) << r.out;
    // The picture has the size given with --window, one pixel for each point.
    EXPECT_EQ(shot.getWidth(), 640);
    EXPECT_EQ(shot.getHeight(), 480);
    harness::removeTree(data);
}

// A script's mistake is found before the launch (status 2); a file that cannot be written, when
// the command runs (status 1).
TEST(Host, SnapshotWithoutAFileOrIntoAFolderThatCannotBeWrittenFails) {
    struct Case {
        const char* script;
        const char* error;
        int status;
    } cases[] = {
        {"snapshot", "error: command 1: snapshot: needs 1 argument(s)", 2},
        {"snapshot {data}/shot.jpg",
         "error: command 1: snapshot: bad file name '{data}/shot.jpg' (a file name ending in .png, as the "
         "snapshot "
         "is a PNG); nothing ran (-e)",
         2},
        {"snapshot /nonexistent-velk-folder/shot.png",
         "error: command 1: snapshot: cannot write /nonexistent-velk-folder/shot.png", 1},
    };
    for (const auto& c : cases) {
        HostRun r = runHost(std::string("--quiet -e '") + c.script + "'");
        // A status has an exit code only if the process ended by itself. The check comes first, so
        // a host killed by a signal is not read as one that returned a code.
        ASSERT_TRUE(WIFEXITED(r.status)) << c.script;
        EXPECT_EQ(WEXITSTATUS(r.status), c.status) << c.script << "\n" << r.out;
        EXPECT_NE(r.out.find(c.error), std::string::npos) << c.script << "\n" << r.out;
    }
    // The failed snapshot must not make the folder on its way, which would turn the next run's
    // error into a success.
    EXPECT_FALSE(std::filesystem::exists("/nonexistent-velk-folder"));
}

TEST(Host, SqlShowsANewPlayersFirstFighterAlsoAfterARestart) {
    // The script is reached from the fixtures folder, two levels up and then down into tools/host,
    // so moving either one breaks the path.
    const std::string script =
        (std::filesystem::path(VELK_FIXTURES).parent_path().parent_path() / "tools/host/battle-data.velk")
            .string();
    HostRun r = runHost("--quiet --script " + script);
    EXPECT_EQ(r.status, 0) << r.out;
    const std::string fighter = "3001|5|0|0|8001-1\n";
    const size_t first = r.out.find(fighter);
    ASSERT_NE(first, std::string::npos) << r.out;
    // The searches are chained: the fighter's row, then the restart's heading behind it, then the
    // same row behind the heading. One row printed before the restart is therefore not enough.
    const size_t restarted = r.out.find("after closing and opening", first);
    ASSERT_NE(restarted, std::string::npos) << r.out;
    EXPECT_NE(r.out.find(fighter, restarted), std::string::npos) << r.out;
    // "ref" reads the copy of the shipped database.
    EXPECT_NE(r.out.find("1|Green Valley\n2|Ember Valley\n3|Frost Valley\n"), std::string::npos) << r.out;
}

TEST(Host, SqlRunsOneSelectAndNothingElse) {
    // The cases share one folder, so a statement that slipped through would leave its mark on the
    // player counted at the end.
    const std::string data = harness::makeTempDir("velk-host");
    struct Case {
        const char* command;
        const char* error;
    } cases[] = {
        {"sql DELETE FROM my_fighter", "error: command 2: sql: only a SELECT is run"},
        {"sql \"SELECT 1; DELETE FROM my_fighter\"", "error: command 2: sql: only one statement is run"},
        {"sql \"SELECT 1; SELECT 2\"", "error: command 2: sql: only one statement is run"},
        {"sql SELECTED FROM my_fighter", "error: command 2: sql: only a SELECT is run"},
        {"sql SELECT * FROM no_such_table", "error: command 2: sql: no such table: no_such_table"},
        {"sql", "error: command 2: sql: needs 1 argument(s)"},
    };
    // Quotes around "SELECT 1; DELETE ..." keep the semicolon inside the SQL, or the script would
    // split there and the check for a second statement would not be reached. SELECTED is refused
    // because the first word must be SELECT as a whole.
    for (const auto& c : cases) {
        HostRun r = runHost(std::string("--quiet -e 'until \"scene GameNode\" 10; ") + c.command + "'", data);
        EXPECT_NE(r.status, 0) << c.command;
        EXPECT_NE(r.out.find(c.error), std::string::npos) << c.command << "\n" << r.out;
    }
    // Nothing was deleted, and a plain SELECT prints its rows (on the folder's own clock, so that
    // no notice of a clock gone back comes with them).
    HostRun r = runHost(
        "--quiet --clock continue -e 'wait 0.1; sql SELECT count(*) FROM my_fighter; sql SELECT 1, NULL, 2'",
        data);
    EXPECT_EQ(r.status, 0) << r.out;
    // The count is still 1 after the refused deletions. In the second row the fields are joined by
    // a bar and NULL prints as nothing, which gives "1||2".
    EXPECT_EQ(r.out, "1\n1||2\n");
    harness::removeTree(data);
}

// The script ./run plays: the loading scene's tips change while its bar fills, then the island.
TEST(Host, TheDemoScriptShowsTheLoadingSceneThenTheIsland) {
    int status = -1;
    const std::string out = runScript("demo.velk", status);
    EXPECT_EQ(status, 0) << out;
    const std::string loading = between(out, "== a new tip every 1.55 s", "== the switch to the island");
    // The loading scene's nodes are looked for in the part before the switch to the island, so the
    // label and the bar must have been there while loading went on.
    EXPECT_TRUE(follows(loading, "found Label name=lblAdvice", "found ProgressTimer name=proIntroBar"))
        << out;
    const std::string island = between(out, "== the switch to the island", "== the camera");
    EXPECT_NE(island.find("scene GameNode"), std::string::npos) << out;
    EXPECT_NE(island.find("player level 1"), std::string::npos) << out;
    EXPECT_NE(out.find("missing=0"), std::string::npos) << out;
}

// The command names of --help's list: the first word of each line under "script commands".
std::set<std::string> helpCommands(const std::string& help) {
    // A set, because a command with several forms, such as settings, has more than one line in the
    // help but one name.
    std::set<std::string> names;
    // The options stand above this heading and must not be read as commands. The heading's own
    // line is read and dropped before the loop.
    std::istringstream in(help.substr(help.find("script commands")));
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line))
        if (line.rfind("  ", 0) == 0 && line.size() > 2 && line[2] != ' ')
            names.insert(line.substr(2, line.find(' ', 2) - 2));
    return names;
}

TEST(Host, EveryCommandOfTheScriptsIsInTheTableThatHelpAndTheReadmeShow) {
    const HostRun help = runBare("--help");
    ASSERT_EQ(help.status, 0) << help.out;
    const std::set<std::string> listed = helpCommands(help.out);
    // These names are checked by hand besides the scripts below, so a command that no script
    // happens to use still has to be in the help.
    for (const char* name : {"sql", "reward", "snapshot", "type", "seed", "mahjongmap", "dragnode", "battle",
                             "fight", "piggybank", "settings"})
        EXPECT_TRUE(listed.count(name)) << name << "\n" << help.out;
    EXPECT_NE(help.out.find("key return"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("settings KEY NUMBER"), std::string::npos) << help.out;

    // The first word of every command line of every script.
    const std::filesystem::path scripts = std::filesystem::path(hostScriptPath("demo.velk")).parent_path();
    // The folder is read as it is, so a new script there is covered without a change here. Files
    // with another extension are passed over.
    for (const auto& entry : std::filesystem::directory_iterator(scripts)) {
        if (entry.path().extension() != ".velk") continue;
        std::ifstream in(entry.path());
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            const size_t first = line.find_first_not_of(" \t");
            if (first == std::string::npos || line[first] == '#') continue;
            // The word runs from the first character that is no blank to the next blank. For a
            // command alone on its line there is no next blank, and substr then takes the rest.
            const std::string word = line.substr(first, line.find_first_of(" \t", first) - first);
            EXPECT_TRUE(listed.count(word))
                << entry.path().filename().string() << " line " << number << ": " << word;
        }
    }

    // The README's table is the one the host prints.
    const HostRun markdown = runBare("--commands-markdown");
    ASSERT_EQ(markdown.status, 0) << markdown.out;
    std::ifstream readme(std::filesystem::path(scripts).parent_path().parent_path() / "README.md");
    std::ostringstream text;
    text << readme.rdbuf();
    // The printed table has to stand in the README word for word, in one piece. After a change to
    // a command, the output of --commands-markdown must be pasted there again.
    EXPECT_NE(text.str().find(markdown.out), std::string::npos)
        << "README.md's command table differs from `velk-host --commands-markdown`:\n"
        << markdown.out;
    // The help and the table are compared as well, by the start of each row, so a command cannot
    // be in one and left out of the other.
    for (const std::string& name : listed)
        EXPECT_NE(markdown.out.find("| `" + name), std::string::npos) << name;
}

TEST(Host, AScriptIsCheckedWholeBeforeAnythingOfItRuns) {
    const std::string dir = harness::makeTempDir("velk-check");
    struct Case {
        const char* script;
        std::vector<std::string> errors;
    } cases[] = {
        {"print first\nwait 1\ntapp 10 10\n", {"line 3: unknown command 'tapp'"}},
        {"print first\nwait 1 2\nfind\nprint \"open quote\nprint fine\n",
         {"line 2: wait: takes at most 1 argument(s), got 2", "line 3: find: needs 1 argument(s), got 0",
          "line 4: a quote is not closed"}},
        {"print first\nreward 1,5 2,5\n",
         {"line 2: reward: takes at most 1 argument(s), got 2 (one reward text"}},
        {"print first\nsettings a 1 2\n", {"line 2: settings: takes at most 2 argument(s), got 3"}},
    };
    for (const auto& c : cases) {
        std::ofstream(dir + "case.velk") << c.script;
        // Each script starts with a good print, so output with "first" in it would show that the
        // host ran commands before it had read the whole file.
        HostRun r = runBare("--quiet --script " + dir + "case.velk");
        EXPECT_EQ(WEXITSTATUS(r.status), 2) << c.script << "\n" << r.out;
        EXPECT_EQ(r.out.find("first"), std::string::npos) << "nothing runs\n" << r.out;
        // One mistake is one line; several are listed under the line that counts them.
        const std::string lead = c.errors.size() == 1 ? "error: " + c.errors.front()
                                                      : "error: " + dir + "case.velk: nothing ran, it has " +
                                                            std::to_string(c.errors.size()) + " mistakes:\n";
        // rfind with position 0 matches at the very start of the output and nowhere else, so
        // nothing may be printed before the error.
        EXPECT_EQ(r.out.rfind(lead, 0), 0u) << r.out;
        for (const std::string& error : c.errors)
            EXPECT_NE(r.out.find("error: " + error), std::string::npos) << error << "\n" << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'),
                  c.errors.size() == 1 ? 1 : c.errors.size() + 1)
            << r.out;
    }
    // Every argument is checked before the launch too, with its command's place: nothing of the
    // run plays, and nothing of a kept folder is changed, before the typo.
    const struct {
        const char* script;
        const char* error;
    } arguments[] = {
        {"print first; wait abc",
         "error: command 2: wait: bad number of seconds 'abc' (a number, 0 or more)"},
        {"print first; wait -1", "error: command 2: wait: bad number of seconds '-1' (a number, 0 or more)"},
        {"print first; tapcell NAME x",
         "error: command 2: tapcell: bad cell index 'x' (a whole number from 0)"},
        {"print first; pause abc",
         "error: command 2: pause: bad number of seconds 'abc' (a number, 0 or more)"},
        {"print first; key home", "error: command 2: key: takes back or return, not 'home'"},
        {"print first; fight 1 1 2", "error: command 2: fight: bad result '2' (0 or 1)"},
        {"print first; piggybank on -5", "error: command 2: piggybank: bad number of gems '-5'"},
        {"print first; clock 60", "error: command 2: clock: bad clock move '60' (+SECONDS or -SECONDS)"},
        {"print first; settings energy 1.5", "error: command 2: settings: bad number '1.5' (a whole number)"},
        {"print first; inventory one", "error: command 2: inventory: bad item index 'one'"},
    };
    for (const auto& c : arguments) {
        // Run without --quiet, so the launch lines would show if the game started. The output must
        // begin with the error and have one line, which rules that out.
        HostRun r = runBare(std::string("-e '") + c.script + "'");
        EXPECT_EQ(WEXITSTATUS(r.status), 2) << c.script << "\n" << r.out;
        EXPECT_EQ(r.out.rfind(c.error, 0), 0u) << c.script << "\n" << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << c.script << "\n" << r.out;
    }
    // -e is checked with the files: a mistake in the second stops the first.
    HostRun both = runBare("--quiet -e 'print first' -e 'print \"open'");
    // Two -e texts are two scripts. The message ends in "(-e 2)" to say which one is meant, since
    // "command 1" alone could be the first text's good print.
    EXPECT_EQ(WEXITSTATUS(both.status), 2) << both.out;
    EXPECT_EQ(
        both.out,
        "error: command 1: a quote is not closed (a text runs to its closing \"); nothing ran (-e 2)\n");
    harness::removeTree(dir);
}

TEST(Host, TouchesOutsideTheWindowAreRefused) {
    // A point written in numbers is checked against the window before the launch (status 2); a
    // node's centre when the command runs (status 1).
    const struct {
        const char* args;
        const char* error;
        int status;
    } cases[] = {
        {"-e 'wait 1; tap 2000 500'",
         "error: command 2: tap: the point (2000, 500) is outside the 1920x1080 window", 2},
        {"-e 'tap -1 5'", "tap: the point (-1, 5) is outside", 2},
        {"-e 'drag 10 10 10 1080'", "drag: the point (10, 1080) is outside", 2},
        {"--window 1024x768 -e 'pinch 1500 100 50 100'",
         "pinch: the point (1500, 100) is outside the 1024x768", 2},
        // A new player's spin button waits past the right edge until the wheel unlocks.
        {"-e 'until \"scene GameNode\" 15; finish-tutorial --unpaid; tapnode btnSpin'",
         "tapnode: the centre of 'btnSpin' (2070, 57) is outside the 1920x1080 window", 1},
    };
    // Points count from 0, so in a 1920x1080 window the largest are 1919 and 1079: y = 1080 is
    // already out. The 1024x768 case refuses x = 1500, which would fit the default window, so the
    // size given is the one used.
    for (const auto& c : cases) {
        HostRun r = runHost(std::string("--quiet ") + c.args);
        EXPECT_EQ(WEXITSTATUS(r.status), c.status) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.error), std::string::npos) << c.args << "\n" << r.out;
    }
    // The last point inside is fine.
    EXPECT_EQ(runHost("--quiet -e 'tap 1919 1079; drag 0 0 1919 1079'").status, 0);
}

TEST(Host, AFailingCommandIsNamedByItsPlaceAndItsScript) {
    const std::string dir = harness::makeTempDir("velk-place");
    std::ofstream(dir + "first.velk") << "print first\n";
    std::ofstream(dir + "second.velk")
        << "print second\n\n# a note\nwait 0.1\ntapnode nothing\nprint not here\n";
    const struct {
        std::string args;
        std::string error;
    } cases[] = {
        // One -e text is one line: its commands go by their position.
        {"-e 'tapnode nothing; wait 1'", "\nerror: command 1: tapnode: no visible node named 'nothing'\n"},
        {"-e 'wait 1; wait 1; tapnode nothing'",
         "\nerror: command 3: tapnode: no visible node named 'nothing'\n"},
        {"-e 'print a; # a note; tapnode nothing'",
         "\nerror: command 2: tapnode: no visible node named 'nothing'\n"},
        // A file goes by its lines; with more than one script, the error names its script.
        {"--script " + dir + "second.velk", "\nerror: line 5: tapnode: no visible node named 'nothing'\n"},
        {"--script " + dir + "first.velk --script " + dir + "second.velk",
         "\nerror: " + std::string(dir) + "second.velk: line 5: tapnode: no visible node named 'nothing'\n"},
        {"-e 'print a' -e 'wait 1; tapnode nothing'",
         "\nerror: -e 2: command 2: tapnode: no visible node named 'nothing'\n"},
    };
    for (const auto& c : cases) {
        HostRun r = runHost("--quiet " + c.args);
        // Status 1 and not 2: these scripts are well formed, and the command fails only when it
        // looks for its node.
        EXPECT_EQ(WEXITSTATUS(r.status), 1) << c.args << "\n" << r.out;
        // The expected texts begin with a line break so that they match a whole line from its
        // start. The break put before the output lets the first line match too, as when tapnode is
        // the first command and nothing was printed earlier.
        EXPECT_NE(("\n" + r.out).find(c.error), std::string::npos) << c.args << "\n" << r.out;
        EXPECT_EQ(r.out.find("not here"), std::string::npos) << c.args << "\n" << r.out;
    }
    harness::removeTree(dir);
}

TEST(Host, RelativeFoldersWorkAndContinueTakesUpTheLastRunsClock) {
    const std::string dir = harness::makeTempDir("velk-relative");
    // The link's target is made absolute first, because a relative one would be looked up from the
    // folder that holds the link and not from the one the test runs in.
    const std::string assets = std::filesystem::absolute(harness::Harness::defaultAssets()).string();
    // From a folder of its own, with both folders given relative to it.
    std::filesystem::create_directory_symlink(assets, dir + "pkg");
    // The cd happens in the shell that popen starts, so the test's own working folder stays as it
    // is. The host has to resolve pkg and island from there, and make island on the first run.
    const std::string host =
        std::string("cd ") + dir + " && " + VELK_HOST_BIN + " --assets pkg --data island ";
    HostRun first =
        runShell(host + "--clock 1800000000 --quiet -e 'until \"scene GameNode\" 15; wait 100; player'");
    EXPECT_EQ(WEXITSTATUS(first.status), 0) << first.out;
    EXPECT_NE(first.out.find("player level 1"), std::string::npos) << first.out;
    EXPECT_TRUE(std::filesystem::exists(dir + "island/database.sqlite"));
    HostRun next =
        runShell(host + "--clock continue --quiet -e 'sql SELECT 1; restart; until \"scene GameNode\" 15'");
    EXPECT_EQ(WEXITSTATUS(next.status), 0) << next.out;
    std::ifstream clock(dir + "island/.velk-host-clock");
    // Starts at 0, so a clock file that is not there fails the lower bound below instead of
    // passing on a chance value.
    long long ended = 0;
    clock >> ended;
    // The first run ended some 100 s after its start; the second went on from there.
    EXPECT_GT(ended, 1800000100LL);
    // The first run waits 100 s after the scene, and the second adds its loading and a restart,
    // with the scene due within 15 s. 400 s leaves room for that and still shows that the clock
    // went on from the first run.
    EXPECT_LT(ended, 1800000400LL);
    // A folder made for one run has no earlier clock, so continue without --data is refused before
    // the launch.
    HostRun temporary = runBare("--clock continue -e 'wait 1'");
    EXPECT_EQ(WEXITSTATUS(temporary.status), 2) << temporary.out;
    EXPECT_NE(temporary.out.find("--clock continue needs --data"), std::string::npos) << temporary.out;
    harness::removeTree(dir);
}

TEST(Host, AnInterruptRemovesTheTemporaryDataFolder) {
    const std::string dir = harness::makeTempDir("velk-interrupt");
    for (const std::string signal : {"INT", "TERM"}) {
        // The host runs as a job of its own (a plain background command would ignore SIGINT); the
        // signal comes once it has said its folder.
        std::ofstream(dir + "run.sh")
            << "set -m\n"
            << VELK_HOST_BIN << " -e 'until never 100000' > " << dir << "out 2>&1 &\n"
            << "pid=$!\n"
            << "for i in $(seq 100); do grep -q '^data ' " << dir << "out && break; sleep 0.1; done\n"
            << "sleep 0.5; kill -" << signal << " $pid; wait $pid; echo status=$?\n"
            << "cat " << dir << "out\n";
        // The shell script waits up to 100 x 0.1 s = 10 s for the host's folder line before it
        // sends the signal. Then it prints the host's status and after it the host's output, which
        // is what the searches below read.
        HostRun r = runShell("bash " + dir + "run.sh");
        // The status line is echoed before the host's output, so the data line has a line break in
        // front of it even when it is the host's first.
        const size_t at = r.out.find("\ndata ");
        ASSERT_NE(at, std::string::npos) << r.out;
        // The match begins at the line break, and "\ndata " has 6 characters, so the path starts
        // at at + 6. The end is sought from at + 1, or the search would stop at that same first
        // break.
        const std::string folder = r.out.substr(at + 6, r.out.find('\n', at + 1) - at - 6);
        EXPECT_FALSE(std::filesystem::exists(folder)) << folder << "\n" << r.out;
        EXPECT_NE(r.out.find("interrupted: removed the data folder " + folder), std::string::npos) << r.out;
        // A process ended by a signal is reported as 128 plus the signal's number: SIGINT is 2,
        // which gives 130, and SIGTERM is 15, which gives 143.
        EXPECT_NE(r.out.find("status=" + std::string(signal == "INT" ? "130" : "143")), std::string::npos)
            << r.out;
    }
    harness::removeTree(dir);
}

// The clock a folder keeps for the next --clock continue; -1 when it has none.
long long keptClock(const std::string& folder) {
    // When the file does not open, the read leaves the -1 in place. The tests assert on the value,
    // so a clock that was not kept fails them and is not taken for time 0.
    std::ifstream in(folder + ".velk-host-clock");
    long long at = -1;
    in >> at;
    return at;
}

TEST(Host, AnInterruptKeepsTheClockOfTheMomentForAFolderThatStays) {
    const std::string dir = harness::makeTempDir("velk-interrupt");
    const long long start = 1800000000;
    for (const std::string signal : {"INT", "TERM"}) {
        // Both kinds of folder that outlive a run are tried with both signals, four runs in all.
        // With --keep-data the host chooses the folder, so its path has to be read from the
        // output.
        for (const bool given : {false, true}) {
            const std::string data = dir + "island-" + signal + "/";
            const std::string folder = given ? "--data " + data : "--keep-data";
            // An hour moved at once, then a long wait that the signal cuts short.
            std::ofstream(dir + "run.sh")
                << "set -m\n"
                << VELK_HOST_BIN << " " << folder << " --clock " << start
                << " -e 'clock +3600; print ready; wait 100000' > " << dir << "out 2>&1 &\n"
                << "pid=$!\n"
                << "for i in $(seq 100); do grep -q '^ready' " << dir << "out && break; sleep 0.1; done\n"
                << "sleep 0.5; kill -" << signal << " $pid; wait $pid; echo status=$?\n"
                << "cat " << dir << "out\n";
            HostRun r = runShell("bash " + dir + "run.sh");
            const std::string what = signal + (given ? " --data" : " --keep-data");
            const size_t at = r.out.find("\ndata ");
            ASSERT_NE(at, std::string::npos) << what << "\n" << r.out;
            const std::string kept = r.out.substr(at + 6, r.out.find('\n', at + 1) - at - 6);
            if (given) {
                // The host names the folder exactly as it was given, closing slash included, and
                // keptClock needs that slash to find the file.
                EXPECT_EQ(kept, data);
            }
            // The clock starts at 1800000000 and moves by 3600 at once, so at least 1800003600
            // must be kept. The wait would end at 1800103600, and a value that high would mean the
            // end of the wait was stored and not the moment of the signal.
            const long long clock = keptClock(kept);
            // The hour moved, and short of the end of the wait: the moment of the signal.
            EXPECT_GE(clock, start + 3600) << what << "\n" << r.out;
            EXPECT_LT(clock, start + 3600 + 100000) << what << "\n" << r.out;
            // The message must carry the same number as the file, so the time the user is told is
            // the one that --clock continue will use.
            EXPECT_NE(r.out.find("interrupted: the clock " + std::to_string(clock) +
                                 " is kept for --clock continue in " + kept + "\n"),
                      std::string::npos)
                << what << "\n"
                << r.out;
            EXPECT_NE(r.out.find("status=" + std::string(signal == "INT" ? "130" : "143")), std::string::npos)
                << what << "\n"
                << r.out;
            // Removed in the loop because the folder of a --keep-data run lies outside dir, and
            // the removal at the end would not reach it.
            harness::removeTree(kept);
        }
    }
    harness::removeTree(dir);
}

TEST(Host, AClockBeforeTheFoldersLastRunIsSaid) {
    const std::string data = harness::makeTempDir("velk-clock");
    ASSERT_EQ(runHost("--quiet --clock 1800000000 -e 'wait 1'", data).status, 0);
    const long long last = keptClock(data);
    // One second of waiting moves 1800000000 to 1800000001. The differences in the table come from
    // this number: 1800000001 - 1767225600 = 32774401 for the default clock, and 1800000001 -
    // 1799990000 = 10001.
    ASSERT_EQ(last, 1800000001LL);
    const std::string notice = "clock: starting at ";
    const struct {
        const char* clock;
        const char* said;  // null: nothing about the clock
    } cases[] = {
        {"", "clock: starting at 1767225600, 32774401 s before the last run in "},
        {"--clock 1799990000", "clock: starting at 1799990000, 10001 s before the last run in "},
        {"--clock 1800000001", nullptr},
        {"--clock continue", nullptr},
    };
    for (const auto& c : cases) {
        // The folder's clock is put back each time, so that each case meets the same last run.
        std::ofstream(data + ".velk-host-clock") << last << "\n";
        HostRun r = runHost(std::string(c.clock) + " -e 'wait 1'", data);
        EXPECT_EQ(r.status, 0) << c.clock << "\n" << r.out;
        // Where a notice is due, the full line is put together with the folder and the end of the
        // last run. Where none is due, the common beginning is used, so that a notice with other
        // numbers would be caught as well.
        const std::string said =
            c.said ? std::string(c.said) + data +
                         " ended (1800000001); the folder keeps that later clock, and --clock continue goes "
                         "on from it\n"
                   : notice;
        // One comparison serves both kinds of case: whether the text was found must equal whether
        // it was expected. Starting exactly at the last clock, 1800000001, is not before it and
        // gives no notice.
        EXPECT_EQ(r.out.find(said) != std::string::npos, c.said != nullptr) << c.clock << "\n" << r.out;
        // A run started before the folder's clock does not take it back: the next --clock continue
        // goes on from the later time, and a day already paid stays paid.
        EXPECT_GE(keptClock(data), last) << c.clock << "\n" << r.out;
    }
    std::ofstream(data + ".velk-host-clock") << last << "\n";
    ASSERT_EQ(runHost("--quiet -e 'wait 9'", data).status, 0);
    // The run on the default clock ends about 9 s after 1767225600, far before the folder's time,
    // and must leave the file alone. The continued run then starts at last and ends one second
    // later, at last + 1.
    EXPECT_EQ(keptClock(data), last);
    HostRun next = runHost("--clock continue -e 'wait 1'", data);
    EXPECT_EQ(next.out.find(notice), std::string::npos) << next.out;
    EXPECT_EQ(keptClock(data), last + 1) << next.out;
    // A folder that never kept a clock is said to have none, with --quiet too.
    const std::string fresh = harness::makeTempDir("velk-clock");
    HostRun none = runHost("--quiet --clock continue -e 'wait 1'", fresh);
    EXPECT_EQ(none.status, 0) << none.out;
    // Without a clock to go on from, continue falls back to the default one and still ends with 0.
    // The whole output is compared, so this is the single line printed.
    EXPECT_EQ(none.out, "clock: no earlier run in " + fresh +
                            " left a clock; starting at the default clock 1767225600\n");
    harness::removeTree(fresh);
    // --quiet does not hide it, as it guards the player's data, but keeps it off standard output.
    const std::string quiet =
        std::string(VELK_HOST_BIN) + " --quiet --data " + data + " --clock 1799990000 -e 'print done'";
    // The same run is read once for each stream. The notice must be on standard error and not on
    // standard output, and "done" the other way round, so both checks compare with toError.
    for (const bool toError : {false, true}) {
        std::ofstream(data + ".velk-host-clock") << last << "\n";
        HostRun r = runShell("{ " + quiet + (toError ? " 2>&1 >/dev/null; }" : " 2>/dev/null; }"));
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.out.find("clock: starting at 1799990000, 10001 s before") != std::string::npos, toError)
            << r.out;
        EXPECT_EQ(r.out.find("done\n") != std::string::npos, !toError) << r.out;
    }
    harness::removeTree(data);
}

TEST(Host, APlayerFileThatCannotBeWrittenEndsTheRunWithAnError) {
    const std::string data = harness::makeTempDir("velk-readonly");
    // The first run makes the player file while it can still be written. The second then meets a
    // player that exists and fails on saving, not on making the file.
    ASSERT_EQ(runHost("--quiet -e 'wait 1'", data).status, 0);
    // The superuser writes everywhere: the run is made as an ordinary user, in a folder it may
    // write, on a player file it may only read.
    std::string as;
    if (geteuid() == 0) {
        if (runShell("command -v setpriv").status != 0) GTEST_SKIP() << "no setpriv to run as another user";
        as = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
        // The folder was made by the superuser, so the other user first gets the right to read and
        // write in it. The player file is closed to writing after this, or the chmod here would
        // open it again.
        ASSERT_EQ(runShell("chmod -R a+rwX " + data).status, 0);
    }
    const std::string player = data + "database.sqlite";
    ASSERT_EQ(chmod(player.c_str(), 0444), 0);
    HostRun r = runShell(as + VELK_HOST_BIN + " --quiet --data " + data +
                         " -e 'until \"scene GameNode\" 15; reward 1,500; print played'");
    chmod(player.c_str(), 0644);
    EXPECT_EQ(WEXITSTATUS(r.status), 1) << r.out;
    // The script plays to its end, as "played" comes first; the error follows when the run closes.
    // The status is 1 although each command worked, because the reward would be gone at the next
    // start.
    EXPECT_NE(r.out.find("played\nerror: nothing of this run was saved: " + player + ": Permission denied\n"),
              std::string::npos)
        << r.out;
    harness::removeTree(data);
}

TEST(Host, DataTheGameCannotOpenIsNamedAsTheCauseAndLeftAsItIs) {
    const std::string garbage(5000, 'x');
    // A player file of other bytes: the game stays on its loading scene, and the run's error says
    // why, whether a command waited for the island or not.
    const std::string data = harness::makeTempDir("velk-garbage");
    std::ofstream(data + "database.sqlite") << garbage;
    const std::string cause = "the game data could not be opened: the player database \"" + data +
                              "database.sqlite\" does not open as a database (file is not a database)";
    for (const char* script : {"until \"scene GameNode\" 5; print not here", "wait 2"}) {
        // The first script leaves a clock in the folder, and the second starts earlier on the
        // default clock. The notice about that would be a second line and break the count below.
        std::filesystem::remove(data + ".velk-host-clock");
        HostRun r = runHost(std::string("--quiet -e '") + script + "'", data);
        EXPECT_EQ(WEXITSTATUS(r.status), 1) << script << "\n" << r.out;
        EXPECT_NE(r.out.find(cause), std::string::npos) << script << "\n" << r.out;
        // The until that runs out of time in the first script adds no error of its own: the cause
        // is named once, and it is the database.
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << script << "\n" << r.out;
        std::ifstream in(data + "database.sqlite");
        // The file must still hold its 5000 bytes exactly. Replacing it with a new player's
        // database would destroy what may be a player's progress.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
    }
    harness::removeTree(data);

    // A package's database of other bytes is the package's fault, said before the launch.
    const std::string assets = harness::makeTempDir("velk-assets");
    std::filesystem::copy(harness::Harness::defaultAssets(), assets,
                          std::filesystem::copy_options::recursive);
    std::ofstream(assets + "database.sqlite") << garbage;
    HostRun r = runHost("--quiet --assets " + assets + " -e 'print launched'");
    // Status 2 here and 1 above: the package is checked before the launch, so the print does not
    // run, while the player file is opened by the running game.
    EXPECT_EQ(WEXITSTATUS(r.status), 2) << r.out;
    EXPECT_EQ(r.out,
              "error: the asset package " + assets +
                  " is at fault: its database.sqlite does not open as a database (file is not a database)\n");
    harness::removeTree(assets);
}

TEST(Host, QuietLeavesOutTheGamesOwnPrints) {
    // Collecting from the habitat stores the coins, which the resource table says in its own line.
    HostRun loud =
        runHost("-e 'until \"scene GameNode\" 15; finish-tutorial --unpaid; taptile 126 144; wait 0.5'");
    // The loud run shows that the tap on the habitat does make the game print this line. Without
    // it, the quiet run could pass simply because nothing was collected.
    EXPECT_NE(loud.out.find("Updated Resource Successfully..."), std::string::npos) << loud.out;
    HostRun quiet = runHost(
        "--quiet -e 'until \"scene GameNode\" 15; finish-tutorial --unpaid; taptile 126 144; wait 0.5'");
    EXPECT_EQ(quiet.status, 0) << quiet.out;
    // What remains is the line of finish-tutorial, a command's own result, which --quiet leaves
    // in. The game's print must not be on either stream, since both are read here.
    EXPECT_EQ(quiet.out, "finished 14 tutorial goal(s), unpaid\n");
}

// What a run opened on the HUD closes when it leaves, a restart included: the quit question of a
// new player's island, the tutorial's panels.
TEST(Host, EveryOpenHasItsCloseWhenTheHudGoes) {
    HostRun r = runHost(
        "-e 'until \"scene GameNode\" 15; key back; wait 0.5; key back; wait 0.5; print ==; restart; until "
        "\"scene GameNode\" 15'");
    EXPECT_EQ(r.status, 0) << r.out;
    // The printed == splits the run: what was opened up to the restart, and what is closed between
    // the restart and the first scene of the next launch.
    const std::string first = r.between("data ", "\n==\n");
    const std::string leaving = r.between("\n==\n", "scene IntroScene");
    std::istringstream lines(first);
    int opened = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("open ", 0) == 0) {
            ++opened;
            // The name is what follows "open ", and it is sought with a line break on both sides.
            // That way "close GoalList" is not satisfied by "close GoalList_2".
            EXPECT_NE(leaving.find("\nclose " + line.substr(5) + "\n"), std::string::npos) << line << "\n"
                                                                                           << r.out;
        }
    // Guards the loop above, which would pass without a single check if no panel had opened.
    EXPECT_GT(opened, 3) << r.out;
    EXPECT_NE(first.find("open AlertView"), std::string::npos) << r.out;
}

TEST(Host, LayoutReportsThePanelOnTopAndWhatIsOutOfReach) {
    // A new player's bare HUD has every button in reach.
    for (const char* window : {"1920x1080", "1280x720"}) {
        // finish-tutorial --unpaid is used to get the bare HUD: it ends the tutorial without
        // opening the panels that the paid form brings. The second window has the same shape at a
        // smaller size, so the layout must hold at both scales.
        HostRun r = runHost(std::string("--quiet --window ") + window +
                            " -e 'until \"scene GameNode\" 15; finish-tutorial --unpaid; wait 1; layout'");
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find(std::string("layout HUD ") + window +
                             ": every button in reach, every text on its panel"),
                  std::string::npos)
            << r.out;
    }
    // The settings strip leaves its button bright: the host names a press there that the strip
    // takes, as the layout table does.
    HostRun r = runHost(
        "--quiet -e 'until \"scene GameNode\" 15; finish-tutorial --unpaid; wait 1; "
        "tapnode btnSettings; wait 1; layout'");
    EXPECT_EQ(r.status, 0) << r.out;
    // The touch point is the middle of the button's box: (1841 + 1913) / 2 = 1877 and (1007 +
    // 1079) / 2 = 1043. The report does not fail the run, which ends with 0.
    EXPECT_NE(r.out.find("layout SettingsPanel 1920x1080: btnSettings [1841,1007]-[1913,1079] shows "
                         "undimmed over SettingsPanel but a touch at (1877,1043) goes to SettingsPanel"),
              std::string::npos)
        << r.out;
}

}  // namespace

// A level-6 player's next start: the start-up queue opens the dragon offers (Challenge3) over the
// HUD, then the daily bonus, then the pack offer.
constexpr const char* kLevel6Start =
    "until \"scene GameNode\" 15; finish-tutorial --unpaid; reward 0,1390; restart; until \"scene GameNode\" "
    "15; wait 1; ";

// kLevel6Start holds six commands, so the case's first one is command 7 in the errors. Adding a
// command to that start changes these numbers. The restart in it is needed because the panels open
// from the start-up queue, which has to see the new level.
TEST(Host, ATapOnANodeThatAPanelCoversIsRefusedWithWhatCoversIt) {
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"tapnode btnSpin",
         "error: command 7: tapnode: 'btnSpin' is covered: a touch at (1548, 65) goes to Challenge3"},
        {"taptile 133 131",
         "taptile: tile 133 131 is covered: a touch at (960, 552) goes to btnOffer-1 of "
         "Challenge3"},
        // A drag from a named node or tile is refused for its press, as a tap is.
        {"dragnode btnSpin btnMahjong",
         "error: command 7: dragnode: 'btnSpin' is covered: a touch at (1548, 65) goes to Challenge3"},
        {"dragtile 133 131 134 131",
         "dragtile: tile 133 131 is covered: a touch at (960, 552) goes to btnOffer-1 of "
         "Challenge3"},
        // The first close leaves the daily bonus over the HUD.
        {"close; wait 1; tapnode btnMahjong",
         "tapnode: 'btnMahjong' is covered: a touch at (50, 696) goes to "
         "DailyBonusPanel"},
    };
    for (const auto& c : cases) {
        HostRun r = runHost(std::string("--quiet -e '") + kLevel6Start + c.script + "; print not here'");
        // Status 1, as what covers a node is known only while the game runs. The print added after
        // each case shows that the script stops at the refusal.
        EXPECT_EQ(WEXITSTATUS(r.status), 1) << c.script << "\n" << r.out;
        EXPECT_NE(r.out.find(c.error), std::string::npos) << c.script << "\n" << r.out;
        EXPECT_EQ(r.out.find("not here"), std::string::npos) << c.script << "\n" << r.out;
    }
    // Closed as a player closes them, each panel by its own close button, the HUD is in reach;
    // a plain tap at a point goes wherever the touch dispatch sends it (outside the dragon offers,
    // which closes them).
    HostRun closed = runHost(std::string("-e '") + kLevel6Start +
                             "close; wait 1; close; wait 1; close; wait 1; tapnode btnSpin; wait 1; close'");
    // Three closes clear the three panels of the start, in the order they come up. tapnode
    // btnSpin, refused at the top of this test, then works and opens SpinPanel, which a fourth
    // close takes away.
    EXPECT_EQ(closed.status, 0) << closed.out;
    for (const char* step : {"close: tapped btnChallengeClose of Challenge3",
                             "close: tapped btnClose of "
                             "DailyBonusPanel",
                             "close: tapped btnCross of InAppPack2", "open SpinPanel",
                             "close: tapped the item of menuCross of SpinPanel", "close SpinPanel"})
        EXPECT_NE(closed.out.find(step), std::string::npos) << step << "\n" << closed.out;
    // The point is the same (1548, 65) that tapnode refused. A plain tap makes no promise about
    // what it hits, so it is carried out and lands outside the offers.
    HostRun plain = runHost(std::string("-e '") + kLevel6Start + "tap 1548 65'");
    EXPECT_EQ(plain.status, 0) << plain.out;
    EXPECT_NE(plain.out.find("close Challenge3"), std::string::npos) << plain.out;
    HostRun none = runHost("--quiet -e 'until \"scene GameNode\" 15; finish-tutorial --unpaid; close'");
    // close with nothing open is an error and not a silent success, so a script notices when a
    // panel it counted on did not come up.
    EXPECT_NE(none.out.find("error: command 3: close: no panel is open"), std::string::npos) << none.out;
}

// close takes the way out a player takes, where the panel keeps it: the rate prompt's words, the
// inventory's cross on the HUD above it.
TEST(Host, CloseTakesTheWayOutOfThePromptsAndPanelsWithoutACrossOfTheirOwn) {
    HostRun rate = runHost(
        "-e 'until \"scene GameNode\" 15; finish-tutorial --unpaid; reward 0,1390; wait 0.5; tapnode btnOk; "
        "wait 0.5; reward 0,900; wait 0.5; tapnode btnOk; wait 1; close; wait 0.5'");
    EXPECT_EQ(rate.status, 0) << rate.out;
    // The panel's own close line comes before the command's report: the panel closes while the tap
    // is handled, and close then says which button it pressed.
    EXPECT_TRUE(
        rate.follows("open RateUsPanel", "close RateUsPanel\nclose: tapped btnMaybeLater of RateUsPanel"))
        << rate.out;

    // The island offers' script hands the tower over into the inventory and opens it.
    std::ifstream in(hostScriptPath("island_offers.velk"));
    std::string script, line;
    // Copies the script up to the line that starts with "find lblName" and leaves that line out.
    // Renaming or moving it in island_offers.velk changes where this test takes over, which must
    // be with the inventory open.
    while (std::getline(in, line) && line.rfind("find lblName", 0) != 0)
        script += line + "\n";
    const std::string dir = harness::makeTempDir("velk-close");
    std::ofstream(dir + "inventory.velk") << script << "close\nwait 0.3\nfind InventoryPanel\n";
    HostRun inventory = runHost("--script " + dir + "inventory.velk");
    EXPECT_EQ(inventory.status, 0) << inventory.out;
    EXPECT_TRUE(inventory.follows("open InventoryPanel",
                                  "close InventoryPanel\nclose: tapped btnCross of InventoryPanel"))
        << inventory.out;
    // The close line alone says that the panel was told to go. The find after a short wait shows
    // that its node has left the scene as well.
    EXPECT_NE(inventory.out.find("find: no node named 'InventoryPanel'"), std::string::npos) << inventory.out;
    harness::removeTree(dir);
}

// The tower's floors each have a btnTowerBattle, most of them below the window: tapnode presses
// the first one a touch reaches, floor 1's, and its fight starts.
TEST(Host, TapnodePressesTheNodeOfThatNameThatATouchReaches) {
    std::ifstream in(hostScriptPath("island_offers.velk"));
    const std::string dir = harness::makeTempDir("velk-tower");
    // The whole script runs first and leaves the tower open; the two lines added press the button
    // and give the fight time to start.
    std::ofstream(dir + "tower.velk") << in.rdbuf() << "tapnode btnTowerBattle\nwait 1\n";
    HostRun r = runHost("--script " + dir + "tower.velk");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(r.follows("open TowerOblivionPanel", "close TowerOblivionPanel")) << r.out;
    // The two checks make a chain: the tower opens, closes, and the fight opens after that. The
    // check below adds that no locked floor was pressed on the way.
    EXPECT_TRUE(r.follows("close TowerOblivionPanel", "open FightDragon_2")) << r.out;
    EXPECT_EQ(r.out.find("This battle is Locked"), std::string::npos) << r.out;
    harness::removeTree(dir);
}

TEST(Host, LookingAtANodeThatIsNotThereSaysSoAndGoesOn) {
    // The quit question is an unnamed AlertView: tree finds it by its class, as find does.
    HostRun r = runHost(
        "--quiet -e 'until \"scene GameNode\" 15; find nothing; tree nothing; wait 1; key back; wait 0.5; "
        "tree "
        "AlertView; print went on'");
    EXPECT_EQ(r.status, 0) << r.out;
    // rfind at 0 ties the three lines to the start of the output, in this order. A find or tree
    // without a result prints its line and leaves the status at 0, unlike tapnode, which ends the
    // script.
    EXPECT_EQ(r.out.rfind("find: no node named 'nothing', nor of that class or picture\n"
                          "tree: no node named 'nothing', nor of that class\n"
                          "AlertView pos=",
                          0),
              0u)
        << r.out;
    EXPECT_NE(r.out.find("\nwent on\n"), std::string::npos) << r.out;
}

// At the tutorial's second step the arrow drawn is the habitat's own, an unnamed picture; the
// tutorial's named arrow waits outside the window, and find says so.
TEST(Host, FindListsTheArrowsDrawnByTheirPictureAndSaysWhatIsOutsideTheWindow) {
    HostRun r = runHost(
        "--quiet -e 'until \"scene GameNode\" 15; wait 0.7; tapnode SpeakerPanel; wait 0.7; tapnode "
        "SpeakerPanel; wait 0.7; find down-arrow.png; find goalArrow'");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("found Sprite pos=(96,64) size=(32,40) z=1001"), std::string::npos) << r.out;
    // The picture's file name is what finds the arrow, as it has no name of its own. Its pos is
    // relative to its parent, while world gives the place on the window, (960, 581).
    EXPECT_NE(r.out.find("file=Images/Store/down-arrow.png world=(960,581) shown=1\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("found Sprite name=goalArrow"), std::string::npos) << r.out;
    // shown=1 alone would suggest an arrow the player can see. The centre (3840, 2122) lies beyond
    // 1920x1080 in both directions, so find adds "outside the window".
    EXPECT_NE(r.out.find("world=(3840,2122) shown=1 outside the window\n"), std::string::npos) << r.out;
}

TEST(Host, FindSaysWhetherANodeIsShownBesidesItsOwnFlag) {
    // The calendar's collected marks are visible in themselves, under hidden squares.
    HostRun r = runHost(std::string("--quiet -e '") + kLevel6Start + "close; wait 1; find imgCollected'");
    EXPECT_EQ(r.status, 0) << r.out;
    // visible is the node's own flag and shown takes its parents into account. Here they differ, 1
    // and 0, so a script that wants to know what the player sees has to read shown.
    EXPECT_NE(r.out.find("visible=1 file=Images/Store/DailyBonusPanel/bg-day-collected.png world=(315,630) "
                         "shown=0\n"),
              std::string::npos)
        << r.out;
}
