// The loading scene as the player sees it: tips, the bar, the image chain and the one switch to
// the island, on the sample package.
#include "core/IntroScene.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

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
#include "goals/DailyBonusNode.h"
#include "island/GameHud.h"
#include "island/GameNode.h"
#include "island/Objects.h"
#include "java/bridge.h"
#include "java/classes.h"
#include "testing/harness.h"
#include "ui/VELKScoreBar.h"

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

namespace {

// A player who has played a while, written into the folder of a game that is not running: the
// new player's island, `habitats` habitats with three hatched dragons each (with their fighter
// rows) and `decorations` decorations.
void writeIsland(const std::string& folder, int habitats, int decorations) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder + "database.sqlite").c_str(), &db), SQLITE_OK);
    const auto insert = [db](int product, int level, int x, int y, const std::string& link) {
        const std::string sql =
            "INSERT INTO my_product (productid, seedid, my_level, createat, collect_time_stamp, tileposx, "
            "tileposy, prd_view, is_rotate, time_stamp, my_product_id, level_time_stamp, ext1, ext2, ext3, "
            "ext4, ext5, ext6, ext7, ext8, ext9) VALUES (" +
            std::to_string(product) + ", 0, " + std::to_string(level) + ", 0, 0, " + std::to_string(x) +
            ", " + std::to_string(y) + ", 0, 0, 0, '" + link +
            "', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0')";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    };
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int h = 0; h < habitats; ++h) {
        insert(5002, 4, 60 + (h % 10) * 6, 60 + (h / 10) * 6, "0");
        const std::string habitat = std::to_string(sqlite3_last_insert_rowid(db));
        for (int d = 0; d < 3; ++d) {
            insert(3001, 16, 0, 0, habitat);
            EXPECT_EQ(
                sqlite3_exec(db,
                             "INSERT INTO my_fighter (my_productid, productid, fighter_name, fighter_level, "
                             "hp, stamina, powers, perks, ownership, team_info, battleid, fighter_order, "
                             "win_loose_count, ext1, ext2, ext3, ext4, ext5, ext6, ext7, ext8, ext9) VALUES "
                             "(last_insert_rowid(), 3001, 'Fighter', 4, '0', '0', '8001-1', '0', 1, '0', 0, "
                             "'0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0')",
                             nullptr, nullptr, nullptr),
                SQLITE_OK);
        }
    }
    for (int i = 0; i < decorations; ++i)
        insert(8001 + i % 6, 4, 40 + i % 100, 40 + i / 100, "0");
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

bool inRunningScene(const engine::Node* node) {
    const engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    for (; node; node = node->getParent())
        if (node == running) return true;
    return false;
}

// What the first frame of the island must show: a live object on the scene for every owned row of
// each kind the island makes, and the HUD with its score bar and goals.
void expectWholeIsland(const std::string& label) {
    GameApplication* a = GameApplication::sharedApplication();
    ASSERT_NE(a, nullptr);
    const struct {
        const char* kind;
        size_t rows;
        const std::vector<Objects*>& objects;
    } kinds[] = {
        {"other", a->otherProductInfos.size(), a->otherObjects},
        {"production", a->productionProductInfos.size(), a->productionObjects},
        {"farm", a->farmProducts.size(), a->farmObjects},
        {"habitat", a->habitatProducts.size(), a->habitatObjects},
        {"dragon", a->dragonProductInfos.size(), a->dragonObjects},
        {"obstacle", a->obstacleProducts.size(), a->obstacleObjects},
        {"decoration", a->decorProductInfos.size(), a->decorObjects},
        {"nursery", a->nurseryProductInfos.size(), a->nurseryObjects},
        {"breed lab", a->breedLabProducts.size(), a->breedLabObjects},
        {"special", a->specialProducts.size(), a->specialObjects},
    };
    for (const auto& k : kinds) {
        EXPECT_EQ(k.objects.size(), k.rows) << label << ": " << k.kind;
        for (const Objects* object : k.objects)
            EXPECT_TRUE(inRunningScene(object)) << label << ": a " << k.kind << " is not on the island";
    }
    GameHud* hud = a->currentHud;
    ASSERT_NE(hud, nullptr) << label;
    EXPECT_TRUE(inRunningScene(hud)) << label;
    EXPECT_NE(hud->getChildByName("Goal"), nullptr) << label;
    ASSERT_NE(VELKScoreBar::sharedManager(), nullptr) << label;
    EXPECT_EQ(VELKScoreBar::sharedManager()->getParent(), hud) << label;
    EXPECT_TRUE(a->currentGameNode && inRunningScene(a->currentGameNode)) << label;
}

size_t countSince(size_t from, const std::string& text) {
    return engine::Log::countSince(from, text);
}

// The island is built a part a frame while the loading scene shows, and is seen only once whole:
// the first frame whose scene is the island shows every object and the HUD, for a new player and
// for a player with a hundred objects more (built in several batches).
TEST(IntroScene, TheIslandFirstShowsWholeAfterBeingBuiltOverSeveralFramesOfTheLoadingScene) {
    struct Case {
        const char* label;
        int habitats;
        int decorations;
    } cases[] = {{"new player", 0, 0}, {"played a while", 12, 80}};
    for (const auto& c : cases) {
        const std::string data = harness::makeTempDir("velk-data");
        {
            harness::Options o;
            o.data = data;
            o.keepData = true;
            harness::Harness h(o, gameFactory());
            if (c.habitats > 0) {
                ASSERT_TRUE(h.launch());
                ASSERT_TRUE(h.waitForText("scene GameNode", 20));
                h.shutdown(true);
                writeIsland(data, c.habitats, c.decorations);
            }
            const size_t from = engine::Log::size();
            ASSERT_TRUE(h.launch());
            int buildFrames = 0;
            for (int frame = 0; frame < 60 * 20 && runningSceneName() != "GameNode"; ++frame) {
                h.frame();
                // Once the island has begun, the loading scene shows on until it is whole.
                if (countSince(from, "Gamenode--------------------------1") > 0 &&
                    runningSceneName() != "GameNode") {
                    ++buildFrames;
                    EXPECT_NE(h.find("proIntroBar"), nullptr) << c.label;
                }
            }
            ASSERT_EQ(runningSceneName(), "GameNode") << c.label;
            expectWholeIsland(c.label);
            // The background with the first objects, the other objects, the layer with the HUD, the
            // goals: a frame each.
            EXPECT_GE(buildFrames, c.habitats > 0 ? 4 : 3) << c.label;
            EXPECT_GE(GameApplication::sharedApplication()->dragonObjects.size(),
                      static_cast<size_t>(c.habitats) * 3)
                << c.label;
            // The start goes on as before: the HUD's start-up step comes 0.2 s after the island
            // shows, and the island is built once.
            EXPECT_EQ(DailyBonusNode::sharedManager()->getParent(), nullptr) << c.label;
            h.advance(0.25);
            EXPECT_EQ(DailyBonusNode::sharedManager()->getParent(),
                      GameApplication::sharedApplication()->currentHud)
                << c.label;
            h.advance(1);
            EXPECT_EQ(countSince(from, "Gamenode--------------------------1"), 1u) << c.label;
            EXPECT_EQ(runningSceneName(), "GameNode") << c.label;
        }
        harness::removeTree(data);
    }
}

}  // namespace

namespace {

// The player closes the game while the island is half built: what was built goes with the loading
// scene, and the next start builds the island whole again.
TEST(IntroScene, AStartClosedWhileTheIslandIsBuiltStartsAgainWhole) {
    const std::string data = harness::makeTempDir("velk-data");
    {
        harness::Options o;
        o.data = data;
        o.keepData = true;
        harness::Harness h(o, gameFactory());
        ASSERT_TRUE(h.launch());
        ASSERT_TRUE(h.waitForText("scene GameNode", 20));
        h.shutdown(true);
        writeIsland(data, 6, 150);
        const size_t from = engine::Log::size();
        ASSERT_TRUE(h.launch());
        ASSERT_TRUE(
            h.runUntil([&] { return countSince(from, "Gamenode--------------------------1") > 0; }, 20));
        h.frame();
        ASSERT_EQ(runningSceneName(), "IntroScene");
        ASSERT_TRUE(h.restart());
        ASSERT_TRUE(h.runUntil([] { return runningSceneName() == "GameNode"; }, 20));
        expectWholeIsland("after the restart");
    }
    harness::removeTree(data);
}

}  // namespace
