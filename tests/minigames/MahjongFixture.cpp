/*
 * Gives each mahjong test a player of its own: a temporary folder holds the settings file and an
 * SQLite database, which the application object then uses as its user database. The SQL helpers go
 * straight to that database, so a test can arrange a state behind the game's back and compare what
 * was stored with what the game holds in memory. The board helpers select a level, put the panel
 * on the HUD and act by taps, while advance() turns seconds into frames.
 */
#include "MahjongFixture.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "bridges/ads/VideoAdsManager.h"
#include "core/GlobalConstants.h"
#include "core/db/DBUserInfo.h"
#include "core/db/OwnedLists.h"
#include "engine/settings.h"
#include "java/bridge.h"
#include "java/classes.h"
#include "minigames/MahjongManager.h"
#include "minigames/MahjongPanel.h"
#include "minigames/MahjongTile.h"

void MahjongTest::SetUp() {
    UiTest::SetUp();
    folder = harness::makeTempDir("velk-mahjong");
    // File names are appended to the folder without a separator, so the folder's path has to end
    // in one.
    engine::UserDefault::getInstance()->setFilePath(folder + "UserDefault.xml");
    ASSERT_EQ(sqlite3_open((folder + "user.sqlite").c_str(), &db), SQLITE_OK);
    // SQLite no longer waits for the disk, which makes the many small writes quick. Durability
    // does not matter here, as the folder is removed after the test.
    exec("PRAGMA synchronous=OFF");
    for (const std::string& definition : GlobalConstants::TableDefinitions)
        exec(definition);
    // The inserts below name no columns, so their values follow the order given here: the player
    // row has experience 0, levelid 1 and max_population 5. A new column needs a new value in each
    // insert.
    exec(
        "CREATE TABLE users (uid INTEGER PRIMARY KEY, experience INTEGER, levelid INTEGER, visitat INTEGER, "
        "visitat_neighbour INTEGER, landid INTEGER, max_population INTEGER, uext2 TEXT, uext3 TEXT, uext4 "
        "TEXT, "
        "uext5 TEXT, uext6 TEXT)");
    exec(
        "CREATE TABLE resources (resourceid INTEGER PRIMARY KEY, resource_name TEXT, amount INTEGER, "
        "capacity INTEGER, c1 TEXT, c2 TEXT, c3 TEXT, c4 TEXT, c5 TEXT, c6 TEXT, c7 TEXT, c8 TEXT, c9 TEXT)");
    exec("INSERT INTO users VALUES (1, 0, 1, 0, 0, 1, 5, '0', '0', '0', '0', '0')");
    exec("INSERT INTO resources VALUES (1, 'coins', 100, 1000000, '0','0','0','0','0','0','0','0','0')");
    // Resource 2 starts at 10 gems, and the game-over tests build on it: a reward of 3 must give
    // 13.
    exec("INSERT INTO resources VALUES (2, 'gems', 10, 1000000, '0','0','0','0','0','0','0','0','0')");
    // The application must hold this database before the resources are reloaded, so that the
    // reload finds the rows inserted above.
    app->UserDatabase = db;
    OwnedLists::shared().reloadAllResources();
}

// The UI goes down while the database is still open, and the database is closed before its folder
// is removed. Resetting the bridge keeps an answer set by setVideoLoaded() from reaching the next
// test.
void MahjongTest::TearDown() {
    UiTest::TearDown();
    java::Bridge::resetAll();
    sqlite3_close(db);
    harness::removeTree(folder);
}

void MahjongTest::useLevelFile(const std::string& content) {
    const std::string dir = folder + "package/" + GlobalConstants::MiniGameMahjongPath;
    std::filesystem::create_directories(dir);
    // Binary mode keeps NUL bytes and a byte-order mark exactly as the test wrote them. The
    // unnamed stream closes at the end of this statement, so the file is complete before anything
    // reads it.
    std::ofstream(dir + "mahjong-data.json", std::ios::binary) << content;
    // The test's package comes first and hides the shipped level file; everything else is still
    // found in the default assets.
    engine::FileUtils::getInstance()->setSearchPaths(
        {folder + "package/", harness::Harness::defaultAssets()});
}

// The level lives both in the row and in the loaded user object, and both have to change or the
// two would disagree.
void MahjongTest::setPlayerLevel(int level) {
    exec("UPDATE users SET levelid=" + std::to_string(level));
    if (DBUserInfo* user = DBUserInfo::sharedManager()) user->levelid = level;
}

// A failing statement marks the test as failed but does not stop it, so the lines after the call
// still run.
void MahjongTest::exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        ADD_FAILURE() << sql << ": " << (error ? error : "?");
        sqlite3_free(error);
    }
}

// Reads the first column of the first row. A statement that does not prepare or finds no row gives
// -1, which keeps "no row" apart from a stored 0.
int MahjongTest::number(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    int value = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        value = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    return value;
}

std::string MahjongTest::text(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    std::string value = "<none>";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK) {
        value.clear();
        while (sqlite3_step(s) == SQLITE_ROW) {
            if (!value.empty()) value += "\n";
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                const unsigned char* t = sqlite3_column_text(s, c);
                value += (c ? "|" : "") + std::string(t ? reinterpret_cast<const char*>(t) : "");
            }
        }
    }
    sqlite3_finalize(s);
    return value;
}

MahjongManager* MahjongTest::manager() {
    return MahjongManager::sharedManager();
}

MahjongPanel* MahjongTest::openLevel(int level) {
    // The level is selected before the panel is fetched, so that a panel built by that call
    // already finds it.
    manager()->selectedLevel = level;
    MahjongPanel* board = MahjongPanel::sharedManager();
    hud->addChild(board, 3);
    advance(0.05);
    return board;
}

MahjongTile* MahjongTest::tile(int layer, int row, int column) {
    return dynamic_cast<MahjongTile*>(scene->findDescendant(MahjongTile::nodeName(layer, row, column)));
}

void MahjongTest::tapTile(int layer, int row, int column) {
    MahjongTile* t = tile(layer, row, column);
    // A fatal assertion in a helper leaves only the helper; the calling test goes on without the
    // tap.
    ASSERT_NE(t, nullptr) << MahjongTile::nodeName(layer, row, column);
    tap(t->convertToWorldSpace(engine::Vec2::ZERO));
}

void MahjongTest::tapName(const std::string& name) {
    engine::Node* node = scene->findDescendant(name);
    ASSERT_NE(node, nullptr) << name;
    tap(centreOf(node));
}

void MahjongTest::advance(double seconds) {
    // Rounding keeps a product that falls just below a whole number from losing a frame: 0.05 s is
    // 3 frames and 0.75 s is 45.
    const int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i)
        director->runFrame();
}

bool MahjongTest::logHas(const std::string& fragment) {
    for (const std::string& line : engine::Log::lines())
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

void MahjongTest::setVideoLoaded(bool loaded) {
    java::Bridge::answer(java::kApplovinMaxAdsManager, "isRewardedAdLoaded", loaded ? "true" : "false");
}

void MahjongTest::watchVideo() {
    VideoAdsManager* ads = VideoAdsManager::sharedManager();
    ads->videoAdsShowCompleted();
    ads->loadRewardAdsComplete();
}
