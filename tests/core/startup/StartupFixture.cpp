/*
 * Runs the game on a temporary folder and looks into the player's database through short-lived
 * connections of its own. SetUp makes the folder, launch builds a harness run on it, load drives
 * the data load to its end, and TearDown ends the run before the folder is removed. One folder
 * serves several runs of a test, so a launch finds what the run before left. load needs a launch
 * first, because it uses the application without a null check.
 */
#include "StartupFixture.h"

#include <sqlite3.h>

#include <fstream>
#include <iterator>

#include "engine/registry.h"
#include "engine/settings.h"
#include "engine/threading.h"

namespace {

// SQLite can hand back a handle even when the open fails, so it is closed on that path too.
// Neither caller passes the create flag, so a missing file is a failure here and not a new empty
// database.
sqlite3* openPlayer(const std::string& path, int flags) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << path;
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

}  // namespace

std::string sampleDatabasePath() {
    return harness::Harness::defaultAssets() + "/database.sqlite";
}

std::vector<unsigned char> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void StartupTest::SetUp() {
    folder = harness::makeTempDir("velk-startup");
    ASSERT_FALSE(folder.empty());
}

void StartupTest::TearDown() {
    shutdown();
    harness::removeTree(folder);
}

void StartupTest::launch(int appVariant) {
    shutdown();
    harness::Options options;
    options.data = folder;
    options.keepData = true;
    options.clock = kStartClock;
    run = std::make_unique<harness::Harness>(options, [] { return std::make_unique<GameApplication>(); });
    ASSERT_TRUE(run->launch());
    // The build configuration is made at launch; the load only asks for it again.
    app()->appVariant = appVariant;
}

std::optional<bool> StartupTest::start(int appVariant) {
    launch(appVariant);
    return load();
}

std::optional<bool> StartupTest::load() {
    auto answer = std::make_shared<std::optional<bool>>();
    GameApplication* game = app();
    game->setCompletionHandler([answer](bool loaded) { *answer = loaded; });
    engine::startBackgroundThread([game] { game->loadAllData(); });
    // The answer is read only after this wait. It stays empty if the handler was not called, which
    // callers can tell from a false.
    engine::waitForBackgroundThreads();
    return *answer;
}

void StartupTest::shutdown() {
    if (run) run->shutdown(true);
    run.reset();
}

GameApplication* StartupTest::app() const {
    return run ? static_cast<GameApplication*>(run->app()) : nullptr;
}

std::vector<std::vector<std::string>> StartupTest::rows(const std::string& sql) const {
    std::vector<std::vector<std::string>> result;
    sqlite3* db = openPlayer(playerDatabasePath(), SQLITE_OPEN_READONLY);
    if (!db) return result;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
    } else {
        while (sqlite3_step(s) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                const unsigned char* t = sqlite3_column_text(s, c);
                // A NULL column comes back as a null pointer, from which no std::string may be
                // built.
                row.emplace_back(t ? reinterpret_cast<const char*>(t) : "<null>");
            }
            result.push_back(std::move(row));
        }
    }
    // Finalizing comes before closing, since an open statement would keep the connection from
    // closing. After a failed prepare the statement is null and this does nothing.
    sqlite3_finalize(s);
    sqlite3_close(db);
    return result;
}

int StartupTest::number(const std::string& sql) const {
    auto result = rows(sql);
    // A failed query also gives -1. A NULL value, such as max() over an empty table, arrives as
    // "<null>" and makes stoi throw.
    return result.empty() ? -1 : std::stoi(result[0][0]);
}

std::string StartupTest::text(const std::string& sql) const {
    auto result = rows(sql);
    return result.empty() ? "<none>" : result[0][0];
}

void StartupTest::exec(const std::string& sql) const {
    sqlite3* db = openPlayer(playerDatabasePath(), SQLITE_OPEN_READWRITE);
    if (!db) return;
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
        ADD_FAILURE() << sql << ": " << (error ? error : "?");
    sqlite3_free(error);
    sqlite3_close(db);
}

void StartupTest::storeVersion(const std::string& version) {
    engine::UserDefault::getInstance()->setStringForKey("lastDBUpdateVersion", version);
}
