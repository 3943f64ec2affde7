/*
 * Tests the game's application object: how the window size picks a scale, what launch and
 * backgrounding do to its state, and its helpers for text, time, random numbers, files, SQL and
 * images. Some tests build a bare GameApplication or call its static helpers directly. Others run
 * a whole app in harness::Harness, where launch() has to succeed before the app is fetched with
 * game() or frames are run with advance(). The engine's director, clock, random generator and log
 * are reached through shared static access, so a test puts in place the state it depends on before
 * it checks results.
 */
#include "core/GameApplication.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <ostream>

#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/director.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/random.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/threading.h"
#include "testing/harness.h"

namespace {

using Strings = std::vector<std::string>;

// Only the window is set; the other options keep their harness defaults.
harness::Options windowOf(float w, float h) {
    harness::Options options;
    options.window = {w, h};
    return options;
}

// The harness gets a function that builds the app instead of a finished one, and the returned
// unique_ptr hands ownership to whoever calls it.
harness::AppFactory gameFactory() {
    return [] { return std::make_unique<GameApplication>(); };
}

// The cast is unchecked, so it holds only for a harness that was given gameFactory(). The pointer
// is borrowed and must not be deleted.
GameApplication* game(harness::Harness& h) {
    return static_cast<GameApplication*>(h.app());
}

// 2026-03-07 12:00:00 UTC.
constexpr int64_t kMarch7Noon = 1772884800;

}  // namespace

struct ScaleCase {
    float width, height, scale;
};
// GoogleTest finds this overload through the namespace of ScaleCase, so the two have to stay in
// the same one. Without it a failing case would be printed as raw bytes.
void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height;
}

class ScaleTableTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleTableTest, WindowSizeChoosesScaleFactor) {
    const auto& c = GetParam();
    auto* director = engine::Director::getInstance();
    // setDeviceScaleFloat() takes no arguments, so the frame and safe area must be in the director
    // before it is called.
    director->setFrameSize({c.width, c.height});
    // The safe area is inset by 10 on the left and right so that it differs from the window: at
    // 1920 wide it is 1900. Copying the window size into safeAreaRect by mistake would therefore
    // fail.
    director->setSafeAreaRect(engine::Rect(10, 0, c.width - 20, c.height));
    GameApplication app;
    app.setDeviceScaleFloat();
    EXPECT_FLOAT_EQ(app.scaleFactor, c.scale) << c.width << "x" << c.height;
    EXPECT_EQ(app.touchMode, 1);
    EXPECT_EQ(app.winSize, engine::Size(c.width, c.height));
    EXPECT_EQ(app.safeAreaRect, engine::Rect(10, 0, c.width - 20, c.height));
    EXPECT_EQ(app.getUIRect(), app.safeAreaRect);
}

// Several cases sit on either side of a step, and both width and height have to reach it.
// 2048x1280 gives 2.0, while 2048x1279 (one row short) and 2047x1440 (one column short) both drop
// to 1.75. In the same way 720x480 gives 0.75 but 720x479 gives 0.5. Anything below 480x320, even
// a zero-sized window, ends at the floor of 0.4.
INSTANTIATE_TEST_SUITE_P(Windows, ScaleTableTest,
                         ::testing::Values(ScaleCase{1920, 1080, 1.5f}, ScaleCase{2960, 1440, 2.0f},
                                           ScaleCase{480, 320, 0.5f}, ScaleCase{479, 320, 0.4f},
                                           ScaleCase{720, 479, 0.5f}, ScaleCase{2048, 1280, 2.0f},
                                           ScaleCase{2048, 1279, 1.75f}, ScaleCase{1792, 1120, 1.75f},
                                           ScaleCase{2047, 1440, 1.75f}, ScaleCase{1280, 800, 1.25f},
                                           ScaleCase{1152, 720, 1.125f}, ScaleCase{960, 640, 1.0f},
                                           ScaleCase{840, 560, 0.875f}, ScaleCase{720, 480, 0.75f},
                                           ScaleCase{0, 0, 0.4f}));

TEST(GameApplicationLaunch, LaunchesAtWindowSizeWithBuildConfigurationAndTheLoadingScene) {
    harness::Harness h(windowOf(1920, 1080), gameFactory());
    // A fatal check, because the lines below dereference the app.
    ASSERT_TRUE(h.launch());
    GameApplication* app = game(h);
    ASSERT_EQ(GameApplication::sharedApplication(), app);
    EXPECT_FLOAT_EQ(app->scaleFactor, 1.5f);
    EXPECT_EQ(app->touchMode, 1);
    EXPECT_EQ(app->winSize, engine::Size(1920, 1080));
    // The fake Java side's package name is the main build's.
    EXPECT_EQ(app->appVariant, 1);
    EXPECT_EQ(app->themeWord, "Dragon");
    EXPECT_EQ(app->teamSize, 3);
    EXPECT_TRUE(engine::Log::contains("GameApplication launch 1920x1080 scale 1.5 variant 1"));
    EXPECT_DOUBLE_EQ(engine::Director::getInstance()->getAnimationInterval(), 1.0 / 60);

    // Frames are run before the scene is read, since the check is about the scene on show once the
    // app is going.
    h.advance(1);
    ASSERT_NE(h.scene(), nullptr);
    EXPECT_EQ(h.scene()->getName(), "IntroScene");

    const auto& attrs = engine::Application::getGLContextAttrs();
    // Only the total is compared; 8 bits for each of the four channels gives the 32.
    EXPECT_EQ(attrs.red + attrs.green + attrs.blue + attrs.alpha, 32);
    EXPECT_EQ(attrs.depth, 24);
    EXPECT_EQ(attrs.stencil, 8);
    EXPECT_FALSE(attrs.multisampling);
}

TEST(GameApplicationLaunch, BackgroundAndForegroundOnlyStopAndStartTheFrameLoop) {
    harness::Harness h(windowOf(1920, 1080), gameFactory());
    ASSERT_TRUE(h.launch());
    GameApplication* app = game(h);
    h.advance(1);  // after the start-up data load has set its defaults
    // These values differ from the ones launch leaves (touchMode starts at 1), so a return to the
    // foreground that ran the set-up again would overwrite them and be caught below.
    app->touchMode = 7;
    app->battleKey = "1,3";
    app->selectedObjectIds = {4, 5};
    auto* director = engine::Director::getInstance();
    // The frame count is the evidence for the loop: it must stand still through two seconds in the
    // background and grow again after the return.
    const uint64_t frames = director->getTotalFrames();

    h.background();
    EXPECT_FALSE(director->isAnimating());
    h.advance(2);
    EXPECT_EQ(director->getTotalFrames(), frames);
    h.foreground();
    EXPECT_TRUE(director->isAnimating());
    h.advance(1);
    EXPECT_GT(director->getTotalFrames(), frames);

    EXPECT_FLOAT_EQ(app->scaleFactor, 1.5f);
    EXPECT_EQ(app->touchMode, 7);
    EXPECT_EQ(app->battleKey, "1,3");
    EXPECT_EQ(app->selectedObjectIds, (std::vector<int>{4, 5}));
    EXPECT_EQ(app->appVariant, 1);
}

TEST(GameApplicationLaunch, CompletionHandlerReplacesTheEarlierOne) {
    GameApplication app;
    int first = 0, second = 0;
    app.setCompletionHandler([&](bool) { ++first; });
    // Adding 1 for true and 10 for false lets one number check two things: a final 1 means exactly
    // one call, and that call received true.
    app.setCompletionHandler([&](bool ok) { second += ok ? 1 : 10; });
    app.completionHandler(true);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

struct SplitCase {
    std::string text, separator;
    Strings parts;
};
void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << "'" << c.text << "' by '" << c.separator << "'";
}

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

// Both split functions are held to the same table, so a change to one has to be made to the other.
TEST_P(SplitTest, KeepsEmptyParts) {
    const auto& c = GetParam();
    EXPECT_EQ(GameApplication::componentSeparatedByString(c.text, c.separator), c.parts)
        << '"' << c.text << '"';
    EXPECT_EQ(GameApplication::componentSeparatedByWord(c.text, c.separator), c.parts);
}

// A text with n separators gives n + 1 parts, so "," gives two empty ones and an empty text gives
// one empty part, not an empty list. An empty separator leaves the text whole. In "1,100;2,5" the
// split by ";" keeps the commas, ready for a second split of each pair.
INSTANTIATE_TEST_SUITE_P(Texts, SplitTest,
                         ::testing::Values(SplitCase{"a,,b", ",", {"a", "", "b"}}, SplitCase{"", ",", {""}},
                                           SplitCase{"a,", ",", {"a", ""}}, SplitCase{",a", ",", {"", "a"}},
                                           SplitCase{"abc", ",", {"abc"}},
                                           SplitCase{"1,100;2,5", ";", {"1,100", "2,5"}},
                                           SplitCase{"1d 2h", " ", {"1d", "2h"}},
                                           // A separator of several characters is matched as a whole.
                                           SplitCase{"a--b-c--", "--", {"a", "b-c", ""}},
                                           SplitCase{",", ",", {"", ""}}, SplitCase{"a,b", "", {"a,b"}}));

struct TextCase {
    std::string in, out;
};

TEST(GameApplicationTexts, ReplaceAllDoesNotRescanReplacedText) {
    // Matches are taken from left to right and the search goes on after the inserted text. "aaaa"
    // with "aa" to "a" has matches at 0 and 2 and gives "aa"; a rescan would shrink it to "a", and
    // would never finish on "a" to "aa". An empty search text returns the input unchanged.
    const struct {
        std::string text, from, to, result;
    } cases[] = {
        {"aaa", "a", "aa", "aaaaaa"}, {"Dragon and dragon", "Dragon", "Monster", "Monster and dragon"},
        {"abab", "ab", "", ""},       {"xyz", "q", "w", "xyz"},
        {"aaaa", "aa", "a", "aa"},    {"", "a", "b", ""},
        {"abc", "", "x", "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameApplication::replaceAll(c.text, c.from, c.to), c.result) << c.text << " " << c.from;
}

TEST(GameApplicationTexts, CaseChanges) {
    // Only the first character of the whole text is raised and the rest is lowered. In "4 UP" the
    // digit takes that first place, so the "U" becomes small as well. The accented letter is
    // outside ASCII and passes through untouched.
    const TextCase capitalized[] = {{"hELLO wORLD", "Hello world"},
                                    {"", ""},
                                    {"4 UP", "4 up"},
                                    {"élan", "élan"},
                                    {"a", "A"},
                                    {"ABC", "Abc"}};
    for (const auto& c : capitalized)
        EXPECT_EQ(GameApplication::capitalize(c.in), c.out) << c.in;
    // Despite its name, capitalizeWord() raises every ASCII letter of the text, not just the first
    // of a word.
    const TextCase upper[] = {{"Level 4 up", "LEVEL 4 UP"}, {"", ""}, {"a-z_é", "A-Z_é"}};
    for (const auto& c : upper)
        EXPECT_EQ(GameApplication::capitalizeWord(c.in), c.out) << c.in;
}

TEST(GameApplicationTexts, CharacterPointersBecomeTexts) {
    EXPECT_EQ(GameApplication::convertCharPointerToString(nullptr), "");
    EXPECT_EQ(GameApplication::convertCharPointerToString("text"), "text");
    // SQLite returns column text as unsigned char pointers, and a null pointer for SQL NULL, which
    // is why this overload accepts both.
    const unsigned char column[] = "row";
    EXPECT_EQ(GameApplication::convertCharToString(column), "row");
    EXPECT_EQ(GameApplication::convertCharToString(nullptr), "");
}

class GameApplicationTime : public ::testing::Test {
  protected:
    // The offset is static and outlives a test, so 3600 left behind would shift local dates in
    // later ones. The clock itself is not put back, so a test that reads it has to set it first.
    void TearDown() override { engine::DeviceClock::setTimeZoneOffset(0); }
};

TEST_F(GameApplicationTime, TimeIsWholeSecondsOfTheDeviceClock) {
    engine::DeviceClock::set(kMarch7Noon);
    // Half a second past noon still reads as noon: the fraction is dropped.
    engine::DeviceClock::advanceTicks(engine::kTicksPerSecond / 2);
    EXPECT_EQ(GameApplication::getTime(), kMarch7Noon);
    // Past January 2038 the seconds still count up.
    engine::DeviceClock::set(int64_t{1} << 32);
    // 2^32 cut to 32 bits would read as 0, signed or unsigned, so any narrowing on the way shows
    // up here.
    EXPECT_EQ(GameApplication::getTime(), int64_t{1} << 32);
}

TEST_F(GameApplicationTime, CurrentDateIsTheLocalDatePadded) {
    engine::DeviceClock::set(kMarch7Noon);
    EXPECT_EQ(GameApplication::getCurrentDate(), "2026-03-07");
    // The fields hold calendar values, 2026 and 3, where the C library's convention would have 126
    // and 2. Such a result can't be passed on to getTimeFromTm(), which expects the C convention.
    const struct tm* now = GameApplication::getCurrentDateAndTime();
    EXPECT_EQ(now->tm_year, 2026);
    EXPECT_EQ(now->tm_mon, 3);
    EXPECT_EQ(now->tm_mday, 7);
    EXPECT_EQ(now->tm_hour, 12);

    // 23:30 UTC on the 6th is already the 7th one hour east.
    engine::DeviceClock::set(kMarch7Noon - 12 * 3600 - 1800);
    EXPECT_EQ(GameApplication::getCurrentDate(), "2026-03-06");
    engine::DeviceClock::setTimeZoneOffset(3600);
    EXPECT_EQ(GameApplication::getCurrentDate(), "2026-03-07");

    engine::DeviceClock::setTimeZoneOffset(0);
    engine::DeviceClock::set(4102444800);  // 2100-01-01
    EXPECT_EQ(GameApplication::getCurrentDate(), "2100-01-01");
}

TEST_F(GameApplicationTime, TimeFromBrokenDownUtcIn64Bits) {
    // Years are written in full and reduced by 1900 in the loop, while months count from 0, so
    // {2026, 2, 7} is 7 March. Months outside 0 to 11 carry into the neighbouring year.
    const struct {
        int year, month, day, hour, minute, second;
        int64_t expected;
    } cases[] = {
        {1970, 0, 1, 0, 0, 0, 0},
        {2026, 2, 7, 12, 0, 0, kMarch7Noon},
        {2024, 1, 29, 0, 0, 0, 1709164800},   // a leap day
        {2000, 2, 1, 0, 0, 0, 951868800},     // 2000 is a leap year
        {2100, 2, 1, 0, 0, 0, 4107542400},    // 2100 is not
        {2038, 0, 19, 3, 14, 8, 2147483648},  // one second past 32 bits
        {2025, 12, 1, 0, 0, 0, 1767225600},   // month 12 is January of the next year
        {2026, -1, 1, 0, 0, 0, 1764547200},   // month -1 is December of the year before
        {1969, 11, 31, 23, 59, 59, -1},
    };
    for (const auto& c : cases) {
        struct tm t {};
        t.tm_year = c.year - 1900;
        t.tm_mon = c.month;
        t.tm_mday = c.day;
        t.tm_hour = c.hour;
        t.tm_min = c.minute;
        t.tm_sec = c.second;
        EXPECT_EQ(GameApplication::getTimeFromTm(&t), c.expected) << c.year << "-" << c.month << "-" << c.day;
    }
    // A null pointer gives -1, which is also the correct time for the last second of 1969, so the
    // result alone doesn't tell the two apart.
    EXPECT_EQ(GameApplication::getTimeFromTm(nullptr), -1);
}

TEST(GameApplicationRandom, IntegersIncludeBothBounds) {
    // A fixed seed makes the run repeatable, and 400 draws from three values leave practically no
    // chance of missing one.
    engine::seedRandom(7);
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
        int v = GameApplication::randomIntBetween(1, 3);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(GameApplication::randomIntBetween(5, 5), 5);
    EXPECT_GE(GameApplication::randomIntBetween(-10, -8), -10);
    // The whole int range has no width in 32 bits; it must still answer.
    (void)GameApplication::randomIntBetween(INT32_MIN, INT32_MAX);
}

TEST(GameApplicationRandom, FloatsIncludeLowNotHighAndFollowTheSeed) {
    engine::seedRandom(11);
    std::vector<float> first;
    for (int i = 0; i < 200; ++i) {
        float v = GameApplication::randomFloatBetween(0.5f, 1.5f);
        ASSERT_GE(v, 0.5f);
        ASSERT_LT(v, 1.5f);
        first.push_back(v);
    }
    // Seeding again with 11 must replay the same 200 values. Exact comparison of floats is right
    // here because the same calculation is repeated.
    engine::seedRandom(11);
    for (float expected : first)
        ASSERT_EQ(GameApplication::randomFloatBetween(0.5f, 1.5f), expected);
    // With equal bounds the half-open range is empty, yet the answer is the bound itself.
    EXPECT_EQ(GameApplication::randomFloatBetween(2.0f, 2.0f), 2.0f);
}

class GameApplicationFiles : public ::testing::Test {
  protected:
    void SetUp() override { dir = harness::makeTempDir("velk-core"); }
    void TearDown() override { harness::removeTree(dir); }
    // Binary mode keeps each newline as the single byte the test wrote. The stream is a temporary
    // that closes at the end of its statement, so the content is on disk before the path is
    // returned.
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(dir + name, std::ios::binary) << text;
        return dir + name;
    }
    std::string dir;
};

// A newline ends a line and does not start another, so "one\n" is one line, while an empty line in
// the middle is kept. An empty file, a missing file and a directory all give an empty list, and
// the caller can't tell them apart.
TEST_F(GameApplicationFiles, LoadFileStringGivesLinesWithoutNewlines) {
    EXPECT_EQ(GameApplication::loadFileString(write("a.txt", "one\n\nthree\nlast")),
              (Strings{"one", "", "three", "last"}));
    EXPECT_EQ(GameApplication::loadFileString(write("b.txt", "one\n")), (Strings{"one"}));
    EXPECT_EQ(GameApplication::loadFileString(write("c.txt", "")), Strings{});
    EXPECT_EQ(GameApplication::loadFileString(dir + "missing.txt"), Strings{});
    EXPECT_EQ(GameApplication::loadFileString(dir), Strings{});
}

TEST_F(GameApplicationFiles, LoadFileStringReadsAReadOnlyFile) {
    std::string path = write("asset.txt", "x;y\nz\n");
    // With write permission gone, a loader that opened the file for reading and writing would
    // fail, unless the tests run as root.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    EXPECT_EQ(GameApplication::loadFileString(path), (Strings{"x;y", "z"}));
    // Reading must not have touched it.
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
}

TEST_F(GameApplicationFiles, ExecuteQueryRunsEachStatementAndSkipsFailures) {
    GameApplication app;
    app.executeQuery({"CREATE TABLE t (a INTEGER)"});  // no database yet: nothing happens
    // The test opens this handle itself and so has to close it at the end.
    ASSERT_EQ(sqlite3_open(":memory:", &app.UserDatabase), SQLITE_OK);
    app.executeQuery({"CREATE TABLE t (a INTEGER)", "INSERT INTO nowhere VALUES (1)", "not sql at all", "",
                      "INSERT INTO t VALUES (2)"});
    app.executeTextFile(
        write("update.sql", "INSERT INTO t VALUES (3)\nbroken line\nINSERT INTO t VALUES (4)\n"));

    sqlite3_stmt* st = nullptr;
    // group_concat folds the rows into one text: 2 shows that the list went on after its failures,
    // 3 and 4 that the file did so after its broken line.
    ASSERT_EQ(sqlite3_prepare_v2(app.UserDatabase, "SELECT group_concat(a) FROM t", -1, &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(GameApplication::convertCharToString(sqlite3_column_text(st, 0)), "2,3,4");
    // The statement must be finalized before the close, because sqlite3_close() refuses with
    // SQLITE_BUSY while one is still open. The column text also ends here, so it is compared
    // first.
    sqlite3_finalize(st);
    sqlite3_close(app.UserDatabase);
    // Cleared so that the app doesn't hold a closed handle when it is destroyed.
    app.UserDatabase = nullptr;
}

// The answer means that the attempt is over, not that a texture exists; only the log tells success
// from failure. A missing file is answered inside the call, an existing one on a later frame, so
// callers have to cope with both timings.
TEST_F(GameApplicationFiles, CacheImagesAlwaysAnswersTrue) {
    harness::Harness h(windowOf(1920, 1080), gameFactory());
    ASSERT_TRUE(h.launch());

    std::vector<bool> answers;
    GameApplication::cacheImages(dir + "missing.png", [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, std::vector<bool>{true});  // before it returns
    EXPECT_TRUE(engine::Log::contains("Does not exist imagePath: " + dir + "missing.png"));

    auto* image = engine::createWith<engine::Image>();
    // 4 by 4 pixels at 4 bytes each, 64 bytes in all.
    const unsigned char pixels[4 * 4 * 4] = {};
    ASSERT_TRUE(image->initWithRawData(pixels, 4, 4));
    ASSERT_TRUE(image->saveToFile(dir + "tip.png"));
    GameApplication::cacheImages(dir + "tip.png", [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers.size(), 1u);  // the load ends on a later frame
    h.advance(0.1);
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    EXPECT_TRUE(engine::Log::contains("texture load successfully"));

    // A file that exists but is no image still answers true.
    write("broken.png", "not a picture");
    GameApplication::cacheImages(dir + "broken.png", [&](bool ok) { answers.push_back(ok); });
    h.advance(0.1);
    EXPECT_EQ(answers.size(), 3u);
    EXPECT_TRUE(answers.back());
    EXPECT_TRUE(engine::Log::contains("texture not loaded successfully"));
}

TEST(GameApplicationNodes, IsContainObjectLooksAtDirectChildrenOnly) {
    // The parent and the stranger are held by RefPtr because no other node owns them; the child
    // and grandchild are held by the tree once they are added.
    engine::RefPtr<engine::Node> parent(engine::Node::create());
    engine::Node* child = engine::Node::create();
    engine::Node* grandchild = engine::Node::create();
    engine::RefPtr<engine::Node> stranger(engine::Node::create());
    EXPECT_FALSE(GameApplication::isContainObject(parent.get(), child));
    parent->addChild(child);
    child->addChild(grandchild);
    EXPECT_TRUE(GameApplication::isContainObject(parent.get(), child));
    EXPECT_FALSE(GameApplication::isContainObject(parent.get(), grandchild));
    EXPECT_FALSE(GameApplication::isContainObject(parent.get(), stranger.get()));
    EXPECT_FALSE(GameApplication::isContainObject(nullptr, child));
    parent.reset();
    stranger.reset();
    // Drained after the RefPtrs let go, so that nothing from this test is left waiting in the
    // shared pool.
    engine::AutoreleasePool::instance().drain();
}
