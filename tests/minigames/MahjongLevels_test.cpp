// The level file, its records and the results rows the loader keeps.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "MahjongFixture.h"
#include "engine/log.h"
#include "minigames/MahjongData.h"
#include "minigames/MahjongManager.h"

namespace {

// Wraps the given members in a file with the single level 1. They are pasted in as they are, so
// they must be valid JSON without a trailing comma.
std::string oneLevel(const std::string& members) {
    return R"({"MahjongData": [{"level": 1, )" + members + "}]}";
}

}  // namespace

// The durations stand in the order three, two, one star, and each needs a unit: "1m 30s" is 90 and
// "1h" is 3600. Three entries without units still count as three durations and read as 0, while
// two, four or no entries bring back 60, 120 and 180.
TEST(MahjongTimes, ThreeDurationsGiveTheLimitsAndAnythingElseKeepsTheDefaults) {
    struct Case {
        const char* text;
        int three, two, one;
    } cases[] = {
        {"1m,2m,3m", 60, 120, 180},      {"1m,2m", 60, 120, 180}, {"60,120,180", 0, 0, 0},
        {"1m 30s,2m,1h", 90, 120, 3600}, {"", 60, 120, 180},      {"1m,2m,3m,4m", 60, 120, 180},
    };
    for (const Case& c : cases) {
        auto levels = MahjongLevelFile::parse(oneLevel(std::string("\"total_time\": \"") + c.text + "\""));
        ASSERT_EQ(levels.size(), 1u) << c.text;
        EXPECT_EQ(levels[0]->timeThreeStars, c.three) << c.text;
        EXPECT_EQ(levels[0]->timeTwoStars, c.two) << c.text;
        EXPECT_EQ(levels[0]->timeOneStar, c.one) << c.text;
    }
}

// A package that leaves the times out on purpose is told of it once, not at every start.
TEST(MahjongTimes, LevelsWithoutTimesAreToldOfOncePerFile) {
    // The name makes this text unlike the other files parsed in the same run. The notice is
    // remembered per file, so a text seen earlier would not be logged again.
    const std::string file = oneLevel(R"("name": "told once", "data": [["5,5"]])");
    engine::Log::clear();
    for (int start = 0; start < 3; ++start)
        ASSERT_EQ(MahjongLevelFile::parse(file).size(), 1u);
    EXPECT_EQ(engine::Log::count("\"total_time\": not given, the limits are 60, 120 and 180 s"), 1u);
    EXPECT_EQ(
        MahjongLevelFile::parse(oneLevel(R"("name": "another file", "data": [["5,5"]])"))[0]->timeOneStar,
        180);
    // The log was not cleared in between, so this is one notice for each of the two files.
    EXPECT_EQ(engine::Log::count("\"total_time\": not given"), 2u);
}

// Each inner list is a layer and each string a row. The bottom layer's first row sets 4 columns
// although its second has only 2 places. Its tiles, in reading order, are columns 1 and 3 of row
// 0, then columns 0 and 1 of row 1.
TEST(MahjongLevelFile, ARowMakesATileOfEveryNonZeroPlaceAndTheFirstRowCountsTheColumns) {
    auto levels = MahjongLevelFile::parse(oneLevel(R"("data": [["0,12,0,12", "3,3"], ["1"]])"));
    ASSERT_EQ(levels.size(), 1u);
    const MahjongData& level = *levels[0];
    ASSERT_EQ(level.slaps.size(), 2u);
    const SingleSlapData& bottom = level.slaps[0];
    EXPECT_EQ(bottom.columns, 4);
    EXPECT_EQ(bottom.rows, 2);
    ASSERT_EQ(bottom.tiles.size(), 4u);
    EXPECT_EQ(bottom.tiles[0].column, 1);
    EXPECT_EQ(bottom.tiles[0].face, 12);
    EXPECT_EQ(bottom.tiles[1].column, 3);
    EXPECT_EQ(bottom.tiles[2].row, 1);
    EXPECT_EQ(level.slaps[1].tiles[0].layer, 1);
    EXPECT_EQ(level.maxColumns, 4);
    EXPECT_EQ(level.maxRows, 2);
    EXPECT_EQ(level.timeOneStar, 180);
}

// An entry reads column, row, layer: "1,0,2" names the 7, which stands in column 1 of row 0 on
// layer 2. Entries with too few or too many parts, a letter, or a place without a tile mark
// nothing, and a bare number in "x_offset" is passed over.
TEST(MahjongLevelFile, AnOffsetMarksTheTileItNamesAndNothingElse) {
    struct Case {
        const char* entry;
        bool marked;
    } cases[] = {{"1,0,2", true}, {"1,0", false}, {"5,5,2", false}, {"1,0,x", false}, {"1,0,2,0", false}};
    for (const Case& c : cases) {
        auto levels =
            MahjongLevelFile::parse(oneLevel(std::string(R"("data": [["1"], ["1"], ["0,7"]], )") +
                                             "\"y_offset\": [\"" + c.entry + "\"], \"x_offset\": [5]"));
        ASSERT_EQ(levels.size(), 1u);
        const SingleTileData& t = levels[0]->slaps[2].tiles[0];
        EXPECT_EQ(t.isYOffset, c.marked) << c.entry;
        EXPECT_FALSE(t.isXOffset);
        EXPECT_FALSE(levels[0]->slaps[0].tiles[0].isYOffset) << c.entry;
    }
}

TEST(MahjongLevelFile, TheShippedFileHoldsTwoFullPagesUpToALevelOf144TilesOnFiveLayers) {
    auto* files = engine::FileUtils::getInstance();
    files->setSearchPaths({harness::Harness::defaultAssets()});
    auto levels =
        MahjongLevelFile::parse(files->getStringFromFile("Images/MiniGame/Mahjong/mahjong-data.json"));
    ASSERT_EQ(levels.size(), 8u);
    for (size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(levels[i]->level, static_cast<int>(i) + 1);
        // Tiles leave the board in pairs, so a level with an odd count could never be cleared.
        EXPECT_EQ(levels[i]->tileCount() % 2, 0) << "level " << i + 1;
    }
    EXPECT_EQ(levels[7]->tileCount(), 144);
    EXPECT_EQ(levels[7]->slaps.size(), 5u);
    // The list counts from 0, so index 1 is level 2.
    EXPECT_EQ(levels[1]->timeThreeStars, 40);
    EXPECT_FLOAT_EQ(levels[1]->boardYOffset, 0.5f);
    EXPECT_TRUE(levels[1]->slaps[1].tiles[0].isXOffset);
    EXPECT_TRUE(levels[1]->slaps[1].tiles[1].isYOffset);
    EXPECT_EQ(levels[2]->timeOneStar, 180);
}

TEST_F(MahjongTest, EveryLevelGetsItsResultsRowOnceAndLaterRunsReuseIt) {
    // The first call loads the shipped file and inserts a row of zeros for each of its 8 levels.
    manager();
    EXPECT_EQ(number("SELECT COUNT(*) FROM my_mahjong"), 8);
    EXPECT_EQ(text("SELECT levelid,star,score,best_time,count_try,count_completed,ext1,ext9 FROM my_mahjong "
                   "WHERE levelid=3"),
              "3|0|0|0|0|0|0|0");
    exec("UPDATE my_mahjong SET star=2, best_time=77 WHERE levelid=3");
    // A second manager stands for a later start of the game: it must pick up the rows already
    // there, with the values changed above, and add none.
    MahjongManager* again = MahjongManager::create();
    EXPECT_EQ(number("SELECT COUNT(*) FROM my_mahjong"), 8);
    MahjongData* level = again->getLevelMahjongData(3);
    EXPECT_EQ(level->myMahjong.star, 2);
    EXPECT_EQ(level->myMahjong.best_time, 77);
    // The record carries its row's key, so it stays tied to the row it was read from.
    EXPECT_EQ(level->myMahjong.my_mahjong_id, number("SELECT my_mahjong_id FROM my_mahjong WHERE levelid=3"));
}

TEST_F(MahjongTest, AnUnknownLevelIdStillGivesALevel) {
    MahjongData* level = manager()->getLevelMahjongData(99);
    ASSERT_NE(level, nullptr);
    EXPECT_GE(level->level, 1);
    EXPECT_LE(level->level, 8);
    // With no levels at all the lookup still returns an object, one without tiles, so callers get
    // a level to work with instead of null.
    useLevelFile("{}");
    manager()->loadAllLevelInfo();
    ASSERT_NE(manager()->getLevelMahjongData(1), nullptr);
    EXPECT_EQ(manager()->getLevelMahjongData(1)->tileCount(), 0);
}

// Files a player's device could hold after a bad update or a damaged download: none crashes the
// game, each says what is wrong, the good levels still load and no earlier results are lost.
TEST_F(MahjongTest, ADamagedLevelFileLoadsWhatIsValidAndKeepsEarlierResults) {
    // The row goes in before the manager's first load, so it stands for results earned under an
    // earlier, good file.
    exec(
        "INSERT INTO my_mahjong (levelid,star,score,best_time,count_try,count_completed,ext1,ext2,ext3,ext4,"
        "ext5,ext6,ext7,ext8,ext9) VALUES (1,3,2,41,0,5,'0','0','0','0','0','0','0','0','0')");
    const std::string good = R"({"level": 1, "data": [["5,5"]]})";
    // About a million open brackets: the loader has to stop at its own depth limit, as following
    // each one could exhaust the stack.
    std::string nested(1 << 20, '[');
    std::string nul = "{\"MahjongData\": [" + good + "]}";
    // The NUL lands inside the key, between "Mah" and "jongData". The string keeps its full
    // length, so the bytes after it reach the file too.
    nul.insert(5, 1, '\0');
    // Each case names a piece of the expected log line and the number of levels left. A level with
    // a bad id or bad data still counts beside the good one, giving 2, while a repeated id is
    // dropped. Invalid UTF-8 in a name does no harm, so the line looked for there is only the
    // notice about missing times.
    struct Case {
        std::string name;
        std::string file;
        const char* logged;
        size_t levels;
    } cases[] = {
        {"empty", "", "does not parse", 0},
        {"open brace", "{", "does not parse", 0},
        {"array root", "[]", "no \"MahjongData\"", 0},
        {"number list", R"({"MahjongData": 5})", "not a list", 0},
        {"text level id", R"({"MahjongData": [{"level": "x", "data": [["1,1"]]}, )" + good + "]}",
         "\"level\": not an integer", 2},
        {"text data", R"({"MahjongData": [{"level": 2, "data": "5,5"}, )" + good + "]}",
         "not a list of layers", 2},
        {"letter in a row", R"({"MahjongData": [{"level": 2, "data": [["5,a,5"]]}]})",
         "\"a\" is not a number", 1},
        {"nested arrays", nested, "nests deeper", 0},
        {"NUL byte", nul, "does not parse", 0},
        {"invalid UTF-8",
         "{\"MahjongData\": [{\"level\": 1, \"name\": \"\xC3\x28\xFF\", \"data\": [[\"5,5\"]]}]}",
         "\"total_time\"", 1},
        {"truncated", R"({"MahjongData": [{"level": 1, "data": [["5,)", "offset", 0},
        {"byte-order mark", "\xEF\xBB\xBF{\"MahjongData\": [" + good + "]}", "byte-order mark", 1},
        {"duplicate id", R"({"MahjongData": [)" + good + ", " + good + "]}", "used before", 1},
    };
    for (const Case& c : cases) {
        // Clearing the log first keeps a line from an earlier case from satisfying this one.
        engine::Log::clear();
        useLevelFile(c.file);
        manager()->loadAllLevelInfo();
        EXPECT_EQ(manager()->levels.size(), c.levels) << c.name;
        EXPECT_TRUE(logHas(c.logged)) << c.name << ": no line with " << c.logged;
        EXPECT_EQ(text("SELECT star,score,best_time,count_completed FROM my_mahjong WHERE levelid=1"),
                  "3|2|41|5")
            << c.name;
        // One row at most: neither the repeated loads nor the file that lists level 1 twice may
        // add a second.
        EXPECT_LE(number("SELECT COUNT(*) FROM my_mahjong WHERE levelid=1"), 1) << c.name;
    }
    // The text id reads as level 0; the letter is an empty place between two tiles.
    useLevelFile(R"({"MahjongData": [{"level": 2, "data": [["5,a,5"]]}]})");
    manager()->loadAllLevelInfo();
    ASSERT_EQ(manager()->levels.size(), 1u);
    EXPECT_EQ(manager()->levels[0]->slaps[0].tiles.size(), 2u);
    EXPECT_EQ(manager()->levels[0]->slaps[0].columns, 3);
}

TEST_F(MahjongTest, ALoadInsertsAllItsRowsInOneTransaction) {
    std::string file = R"({"MahjongData": [)";
    for (int i = 1; i <= 30; ++i)
        file +=
            std::string(i > 1 ? ", " : "") + R"({"level": )" + std::to_string(i) + R"(, "data": [["1,1"]]})";
    useLevelFile(file + "]}");
    std::vector<std::string> statements;
    // SQLite calls back as each statement starts and passes its SQL text as the last argument. The
    // callback is a plain C function pointer and cannot capture, so the list travels through the
    // context pointer.
    sqlite3_trace_v2(
        db, SQLITE_TRACE_STMT,
        [](unsigned, void* list, void*, void* sql) {
            static_cast<std::vector<std::string>*>(list)->push_back(static_cast<const char*>(sql));
            return 0;
        },
        &statements);
    manager();
    // Tracing ends before the count below, so the list holds only the load's statements and is not
    // used after this test returns.
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    EXPECT_EQ(number("SELECT COUNT(*) FROM my_mahjong"), 30);
    auto starts = [&](const char* word) {
        // Searching backwards from position 0 can match only there, which makes this a test for a
        // prefix.
        return std::count_if(statements.begin(), statements.end(),
                             [&](const std::string& sql) { return sql.rfind(word, 0) == 0; });
    };
    EXPECT_EQ(starts("BEGIN"), 1);
    EXPECT_EQ(starts("COMMIT"), 1);
    EXPECT_EQ(starts("INSERT"), 30);
}
