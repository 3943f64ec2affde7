// The loading scene as the player sees it: tips, the bar, the image chain and the one switch to
// the island, on the sample package.
#include "core/IntroScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <thread>

#include "bridges/config/BuildSettings.h"
#include "core/GameApplication.h"
#include "core/db/DBResources.h"
#include "core/db/DBUserInfo.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "java/bridge.h"
#include "java/classes.h"
#include "testing/harness.h"

namespace {

harness::AppFactory gameFactory() {
    return [] { return std::make_unique<GameApplication>(); };
}

std::string runningSceneName() {
    auto* s = engine::Director::getInstance()->getRunningScene();
    return s ? s->getName() : "";
}

size_t logCount(const std::string& text) {
    return engine::Log::count(text);
}

std::vector<std::string> chainOrder() {
    std::vector<std::string> paths;
    const std::string mark = "cacheImage filePath ";
    for (const auto& line : engine::Log::lines()) {
        auto at = line.find(mark);
        if (at != std::string::npos) paths.push_back(line.substr(at + mark.size()));
    }
    return paths;
}

const std::vector<std::string> kChain = {
    "Images/Stage/stage-island-1.png",     "Images/Stage/stage-island-2.png",
    "Images/Stage/stage-island-3.png",     "Images/Stage/stage-island-4.png",
    "Images/Stage/stage-island-5.png",     "Images/Stage/stage-island-6.png",
    "Images/Stage/stage-island-7.png",     "Images/Stage/stage-island-8.png",
    "Images/Stage/stage-background-1.png", "Images/Store/wizard-1.png",
    "Images/Store/bg-message-bar-2.png",
};

TEST(IntroScene, SwitchesToTheIslandOnceAtTheFirstCheckAfterTheBarIsFull) {
    harness::Harness h({}, gameFactory());
    ASSERT_TRUE(h.launch());
    EXPECT_EQ(runningSceneName(), "IntroScene");
    h.advance(2);
    EXPECT_NE(logCount("load: done"), 0u);  // data and images are ready long before the bar
    EXPECT_NE(logCount("this->imageLoaded true"), 0u);
    h.advance(5.9);  // 7.9 s: the bar is full, but the next check comes at 8 s
    EXPECT_EQ(runningSceneName(), "IntroScene");
    h.advance(0.2);
    EXPECT_EQ(runningSceneName(), "GameNode");
    h.advance(10);
    EXPECT_EQ(logCount("Gamenode--------------------------1"), 1u);
    EXPECT_EQ(java::Bridge::callsOf(java::kAppActivity, "cancelLocalNotification").size(), 1u);
    EXPECT_EQ(chainOrder(), kChain);
    EXPECT_TRUE(h.missingAssets().empty());
}

const std::set<std::string> kDragonTipTexts = {"Water beats Fire",
                                               "Fire beats Earth",
                                               "Baby dragons transform at level 4",
                                               "Level up dragons and make 'em strong",
                                               "Upgrade your habitat to earn more coins",
                                               "Take your dragons to battle and collect rewards",
                                               "Experiment in the breed cave and get a new dragon.",
                                               "Some dragons can adapt to more than one habitat.",
                                               "Produce food in the farm to level up.",
                                               "Tap your dragons, make 'em roar!"};
const std::set<std::string> kMonsterTipTexts = {"Water beats Fire",
                                                "Fire beats Earth",
                                                "Baby monsters transform at level 4",
                                                "Level up monsters and make 'em strong",
                                                "Upgrade your habitat to earn more coins",
                                                "Take your monsters to battle and collect rewards",
                                                "Experiment in the breed cave and get a new monster.",
                                                "Some monsters can adapt to more than one habitat.",
                                                "Produce food in the farm to level up.",
                                                "Tap your monsters, make 'em roar!"};

TEST(IntroScene, EachVariantShowsItsOwnTipsWithoutRepeatsInTheFirstTen) {
    struct Case {
        std::string appId;
        const std::set<std::string>* texts;
    } cases[] = {
        {"", &kDragonTipTexts},
        {BuildSettings::kOtherBuildIds[0], &kMonsterTipTexts},
        {BuildSettings::kOtherBuildIds[1], &kMonsterTipTexts},
        {BuildSettings::kOtherBuildIds[2], &kDragonTipTexts},
        {BuildSettings::kOtherBuildIds[3], &kDragonTipTexts},
    };
    for (const auto& c : cases) {
        harness::Options o;
        o.appId = c.appId;
        harness::Harness h(o, gameFactory());
        ASSERT_TRUE(h.launch());
        IntroScene* intro = IntroScene::sharedManager();
        ASSERT_NE(intro, nullptr);
        auto* label = dynamic_cast<engine::Label*>(h.find("lblAdvice"));
        ASSERT_NE(label, nullptr);
        std::vector<std::string> tips{label->getString()};
        for (int i = 0; i < 9; ++i)
            tips.push_back(intro->getStrAdviceForIndex());
        // Ten tips without a repeat: each text of the variant exactly once.
        EXPECT_EQ(std::set<std::string>(tips.begin(), tips.end()), *c.texts) << c.appId;
    }
}

TEST(IntroScene, AMissingImageStillAdvancesTheChain) {
    // A copy of the sample package without the third island picture.
    std::string assets = harness::makeTempDir("velk-assets");
    std::filesystem::copy(harness::Harness::defaultAssets(), assets,
                          std::filesystem::copy_options::recursive);
    std::filesystem::remove(assets + "Images/Stage/stage-island-3.png");
    {
        harness::Options o;
        o.assets = assets;
        harness::Harness h(o, gameFactory());
        ASSERT_TRUE(h.launch());
        ASSERT_TRUE(h.waitForText("scene GameNode", 10));
        EXPECT_EQ(chainOrder(), kChain);
        EXPECT_NE(logCount("Does not exist imagePath: Images/Stage/stage-island-3.png"), 0u);
    }
    harness::removeTree(assets);
}

TEST(IntroScene, DataThatCannotBeOpenedKeepsTheLoadingSceneWithAnErrorLine) {
    std::string data = harness::makeTempDir("velk-data");
    std::filesystem::create_directory(data + "database.sqlite");  // a folder where the database belongs
    {
        harness::Options o;
        o.data = data;
        harness::Harness h(o, gameFactory());
        ASSERT_TRUE(h.launch());
        h.advance(20);
        EXPECT_EQ(runningSceneName(), "IntroScene");
        auto* label = dynamic_cast<engine::Label*>(h.find("lblAdvice"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), IntroScene::kDataErrorText);
        EXPECT_EQ(logCount("GameNode:"), 0u);
        EXPECT_TRUE(std::filesystem::is_directory(data + "database.sqlite"));
    }
    harness::removeTree(data);
}

// A first start sets the volumes, the version, the offers' clocks and today's dragon: the load's
// keys in one write and the island's in one more once it is built, all of them in the file
// afterwards, so the next start has no journal row to set again (the rows the file holds stay until
// a start has that file on the disk).
TEST(IntroScene, AFirstStartToTheIslandWritesTheSettingsFileAtMostThreeTimes) {
    harness::Harness h(harness::Options{}, gameFactory());
    const int64_t before = engine::FileUtils::writesOf("UserDefault.xml");
    ASSERT_TRUE(h.launch());
    ASSERT_TRUE(h.waitForText("scene GameNode", 10));
    h.advance(1);
    EXPECT_LE(engine::FileUtils::writesOf("UserDefault.xml") - before, 3);

    auto* settings = engine::UserDefault::getInstance();
    settings->reload();
    for (const char* key : {"EffectsVolume", "BgVolume", "lastDBUpdateVersion", "LuckyGiftSpinTimeKey",
                            "TodaysOfferKeyForDate"})
        EXPECT_NE(settings->typeForKey(key), "") << key;
    EXPECT_EQ(settings->getFloatForKey("EffectsVolume"), 1.0f);
    sqlite3_stmt* journal = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(GameApplication::sharedApplication()->UserDatabase,
                           "SELECT count(*) FROM settings_journal WHERE seq > ?", -1, &journal, nullptr),
        SQLITE_OK);
    sqlite3_bind_int64(journal, 1, settings->getInt64ForKey("settingsJournalApplied"));
    ASSERT_EQ(sqlite3_step(journal), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(journal, 0), 0);
    sqlite3_finalize(journal);
}

TEST(IntroScene, ASecondStartOnTheSameFolderFindsTheSamePlayer) {
    std::string data = harness::makeTempDir("velk-data");
    {
        harness::Options o;
        o.data = data;
        harness::Harness h(o, gameFactory());
        ASSERT_TRUE(h.launch());
        ASSERT_TRUE(h.waitForText("scene GameNode", 10));
        const int coins = DBResources::amountOfResource(1);
        ASSERT_TRUE(h.restart());
        ASSERT_TRUE(h.waitForText("scene GameNode", 10));
        EXPECT_EQ(coins, 1000);
        EXPECT_EQ(DBResources::amountOfResource(1), coins);
        EXPECT_EQ(DBUserInfo::sharedManager()->levelid, 1);
    }
    EXPECT_EQ(logCount("load: new player's island written"), 1u);
    harness::removeTree(data);
}

}  // namespace

namespace {

TEST(IntroScene, TheSwitchIsMadeOnceWhenTheLoadRunsBesideTheFrames) {
    // As on a phone: frames go on while the worker loads.
    harness::Options o;
    o.waitForThreads = false;
    harness::Harness h(o, gameFactory());
    ASSERT_TRUE(h.launch());
    // Virtual time runs far ahead of the worker here: the bar fills and waits for the data.
    for (int i = 0; i < 2000 && runningSceneName() != "GameNode"; ++i) {
        h.advance(0.1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(runningSceneName(), "GameNode");
    h.advance(2);
    EXPECT_EQ(logCount("Gamenode--------------------------1"), 1u);
    EXPECT_EQ(logCount("load: done"), 1u);
}

}  // namespace
