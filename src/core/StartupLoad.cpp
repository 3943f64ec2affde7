// The start-up data load: the shipped reference data copied and opened, the player's database made
// on the first run and opened, older installations migrated, a new player created, the game's own
// tables brought up to date, analytics started and the in-memory lists filled. It runs once per
// process on the loading scene's worker thread; each stage leaves a "load: " line in the log.
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "bridges/VELKFirebase.h"
#include "bridges/VELKFirebaseManager.h"
#include "bridges/config/Config.h"
#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/IntroScene.h"
#include "core/PlayerReports.h"
#include "core/db/ConnectionOwner.h"
#include "core/db/DBCategories.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/DBUserInfo.h"
#include "core/db/OwnedLists.h"
#include "core/db/ReadTransaction.h"
#include "core/db/RowAccess.h"
#include "core/db/Statement.h"
#include "core/db/Step.h"
#include "core/db/Transaction.h"
#include "core/db/WriteCensus.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "goals/DBGoals.h"
#include "island/Objects.h"
#include "store/InApp.h"

namespace {

constexpr char kLastVersionKey[] = "lastDBUpdateVersion";
constexpr char kFirstRunVersion[] = "1.0";
constexpr char kDatabaseName[] = "database.sqlite";
constexpr char kShippedCopyFolder[] = "BinaryDatabase/";
constexpr char kStartEvent[] = "gaeAppStart";

constexpr int kFirstRunCode = 10000;        // "1.0", also what an absent version reads as
constexpr int kOrbTablesDroppedTo = 10100;  // 1.1.0 and older lose my_orb and orders
constexpr int kMigrationATo = 10210;        // 1.2.10: farm plots of level 0 get level 1
constexpr int kMigrationBTo = 10258;        // 1.2.58: the island's new look

constexpr int kObstacleCategory = 9;

struct Tile {
    int productId;
    int tileX;
    int tileY;
};

// Where the new island look puts the buildings that stay on the island; everything else goes to
// the inventory.
constexpr Tile kNewLookTiles[] = {
    {111, 120, 130}, {121, 148, 129},  {131, 198, 123},  {132, 225, 146},
    {133, 194, 144}, {1002, 128, 119}, {4301, 114, 138},
};

struct SpecialBuildings {
    Tile buildings[3];
    int count;
};

constexpr SpecialBuildings kMonsterSpecials = {{{131, 271, 174}, {132, 264, 202}, {133, 255, 175}}, 3};
constexpr SpecialBuildings kVariant4Specials = {{{131, 289, 201}, {132, 283, 235}, {133, 272, 200}}, 3};
constexpr SpecialBuildings kVariant5Specials = {{{131, 198, 123}, {0, 0, 0}, {0, 0, 0}}, 1};
constexpr SpecialBuildings kMainSpecials = {{{131, 198, 123}, {132, 225, 146}, {133, 194, 144}}, 3};

const SpecialBuildings& specialsFor(int appVariant) {
    switch (appVariant) {
        case 2:
        case 3:
            return kMonsterSpecials;
        case 4:
            return kVariant4Specials;
        case 5:
            return kVariant5Specials;
        default:
            return kMainSpecials;
    }
}

// What the row layer reads of the application root's lists.
class ApplicationLists final : public OwnedLists {
  public:
    explicit ApplicationLists(GameApplication& app) : app_(app) {}
    ResourceList& resourceList() override { return app_.resourceList; }
    void reloadAllResources() override { app_.reloadAllResources(); }
    const MyProductList& dragonProducts() override { return app_.dragonProducts; }
    MyHumanList& builderHumans() override { return app_.builderHumans; }
    void addNewUser() override { app_.addNewUser(); }

  private:
    GameApplication& app_;
};

// Opens a database file that must be there already. Opening is lazy, so only a first read tells a
// database from a folder or a file of other bytes; a file that fails it is closed again untouched.
// Opened in SQLite's multi-thread mode, owned by this thread (see db/ConnectionOwner.h).
// A file in the write-ahead log whose shared index cannot be written (a full disk) is opened again
// with the index in memory: the game is the file's only user, and locks it for the session.
sqlite3* openExisting(const std::string& path, int flags, const char* what) {
    sqlite3* database = nullptr;
    int opened = sqlite3_open_v2(path.c_str(), &database, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    for (int attempt = 0; opened == SQLITE_OK && attempt < 2; ++attempt) {
        db::ownConnection(database, what);
        if (attempt == 1) sqlite3_exec(database, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
        {
            db::Statement probe(database, "SELECT count(*) FROM sqlite_master");
            if (probe.prepared() && probe.stepRow()) return database;
        }
        if (attempt == 1 || !(flags & SQLITE_OPEN_READWRITE) ||
            (sqlite3_extended_errcode(database) & 0xff) != SQLITE_IOERR)
            break;
        engine::log("load: the %s's log index cannot be written (%s); it is kept in memory", what,
                    sqlite3_errmsg(database));
        db::forgetConnectionOwner(database);
        sqlite3_close_v2(database);
        database = nullptr;
        opened = sqlite3_open_v2(path.c_str(), &database, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    }
    engine::log("load: the %s \"%s\" does not open as a database (%s); it is left as it is", what,
                path.c_str(), database ? sqlite3_errmsg(database) : sqlite3_errstr(opened));
    db::forgetConnectionOwner(database);
    sqlite3_close_v2(database);
    return nullptr;
}

// The player's steps go to a write-ahead log that a commit does not sync (`synchronous=NORMAL`):
// a killed game keeps every committed step whole, as before, and a frame does not wait for the disk;
// a power cut may take the last few steps back, each whole. A purchase's credit asks for the sync
// itself (db::runDurableStep). An older file in the rollback journal is converted here, its hot
// journal played back first by the read that proved it a database. At each start everything the
// log holds is made durable (on the load's thread, where a sync costs no frame), so that the
// settings file, synced next, never holds keys of a step the disk does not; a file that stays in
// the rollback journal (a read-only folder) keeps SQLite's full sync.
void useWriteAheadLog(sqlite3* database) {
    std::string mode;
    {
        db::Statement wal(database, "PRAGMA journal_mode=WAL");
        if (wal.prepared() && wal.stepRow()) mode = wal.columnText(0);
    }
    if (mode != "wal") {
        engine::log("load: the player database stays in its \"%s\" journal (%s)", mode.c_str(),
                    sqlite3_errmsg(database));
        return;
    }
    sqlite3_exec(database, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (sqlite3_wal_checkpoint_v2(database, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) !=
        SQLITE_OK)
        engine::log("load: the player database's log could not be written back (%s)",
                    sqlite3_errmsg(database));
}

// Whether two files hold the same bytes (`size` their length then), read side by side in pieces:
// the shipped database and its last copy are compared at every start, and reading both whole
// into memory cost more than the comparison.
bool sameBytes(const std::string& first, const std::string& second, size_t& size) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> a(std::fopen(first.c_str(), "rb"), std::fclose);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> b(std::fopen(second.c_str(), "rb"), std::fclose);
    if (!a || !b) return false;
    size = 0;
    char left[16 * 1024];
    char right[sizeof left];
    for (;;) {
        const size_t n = std::fread(left, 1, sizeof left, a.get());
        const size_t m = std::fread(right, 1, sizeof right, b.get());
        if (n != m || std::memcmp(left, right, n) != 0) return false;
        size += n;
        if (n < sizeof left) return !std::ferror(a.get()) && !std::ferror(b.get());
    }
}

// Whether the table a "CREATE TABLE IF NOT EXISTS name (...)" defines is in the file already, when
// its definition would change nothing: looked up in the schema the connection has read, where a
// compile of the definition would cost more and drop every compiled statement of the connection.
bool tableIsThere(sqlite3* database, const std::string& definition) {
    static constexpr std::string_view kPrefix = "CREATE TABLE IF NOT EXISTS ";
    if (!std::string_view(definition).starts_with(kPrefix)) return false;
    const size_t end = definition.find_first_of(" (", kPrefix.size());
    if (end == std::string::npos) return false;
    return db::tableExists(database, definition.substr(kPrefix.size(), end - kPrefix.size()));
}

// The indexes the player's file has, by name, read once for the definitions below.
std::vector<std::string> indexesOf(sqlite3* database) {
    std::vector<std::string> names;
    db::Statement s(database, "SELECT name FROM sqlite_master WHERE type='index'");
    while (s.stepRow())
        names.push_back(s.columnText(0));
    return names;
}

// Whether the index a "CREATE INDEX IF NOT EXISTS name ON ..." defines is among `indexes`.
bool indexIsThere(const std::vector<std::string>& indexes, const std::string& definition) {
    static constexpr std::string_view kPrefix = "CREATE INDEX IF NOT EXISTS ";
    if (!std::string_view(definition).starts_with(kPrefix)) return false;
    const size_t end = definition.find(' ', kPrefix.size());
    if (end == std::string::npos) return false;
    const std::string name = definition.substr(kPrefix.size(), end - kPrefix.size());
    return std::find(indexes.begin(), indexes.end(), name) != indexes.end();
}

bool pathIsTaken(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

// An empty file at the player's path (a crash or a full disk while it was first made) holds
// nothing to lose. One beside a write-ahead log that holds data is not empty.
bool isEmptyFile(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(path, ec)) || fs::file_size(path, ec) != 0 || ec)
        return false;
    const std::string wal = path + "-wal";
    return !fs::exists(wal, ec) || fs::file_size(wal, ec) == 0;
}

// The answer of "PRAGMA quick_check" on a database file ("ok" for a sound one), or why the file
// does not open.
std::string quickCheck(const std::string& path) {
    sqlite3* database = nullptr;
    std::string answer;
    if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        answer = database ? sqlite3_errmsg(database) : "cannot open";
    } else {
        db::Statement check(database, "PRAGMA quick_check");
        if (check.prepared() && check.stepRow())
            answer = check.columnText(0);
        else
            answer = sqlite3_errmsg(database);
    }
    sqlite3_close_v2(database);
    return answer;
}

// The temporary files a write of ours makes beside its target (".name.tmp-XXXXXX", six letters
// or digits) and the shipped copy waiting for its check; a write that was killed leaves them.
bool isLeftTemporary(const std::string& name) {
    if (name == std::string(kDatabaseName) + ".incoming") return true;
    constexpr std::string_view kMark = ".tmp-";
    constexpr size_t kUnique = 6;
    if (name.size() < 1 + 1 + kMark.size() + kUnique || name[0] != '.') return false;
    const size_t mark = name.size() - kUnique - kMark.size();
    if (name.compare(mark, kMark.size(), kMark) != 0) return false;
    return std::all_of(name.end() - kUnique, name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

void removeLeftTemporaries(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code kind;
        if (!isLeftTemporary(name) || !it->is_regular_file(kind)) continue;
        std::error_code removed;
        if (fs::remove(it->path(), removed))
            engine::log("load: removed \"%s\", left by an interrupted write", name.c_str());
    }
}

// A folder or a file the game cannot write is played without a sign otherwise: every change of
// the session would be lost at the next start.
void reportUnsaveableData(const std::string& folder, const std::string& player, sqlite3* database) {
    std::string reason;
    if (access(folder.c_str(), W_OK) != 0)
        reason = folder + ": " + std::strerror(errno);
    else if (access(player.c_str(), W_OK) != 0)
        reason = player + ": " + std::strerror(errno);
    else if (database && sqlite3_db_readonly(database, "main") == 1)
        reason = player + ": the database opened read-only";
    if (!reason.empty()) engine::log("load: the player's data cannot be saved: %s", reason.c_str());
}

// The version code kept in the player's database beside the settings store's text, for a start
// whose settings are gone. 0 when none was recorded (a real 1.0 install, a fresh copy).
int recordedVersionCode(sqlite3* database) {
    db::Statement read(database, "PRAGMA user_version");
    return read.prepared() && read.stepRow() ? read.columnInt(0) : 0;
}

GameApplication::LoadStageHook gLoadStageHook;

void stage(const char* name) {
    if (gLoadStageHook) gLoadStageHook(name);
}

}  // namespace

void GameApplication::setLoadStageHook(LoadStageHook hook) {
    gLoadStageHook = std::move(hook);
}

void GameApplication::loadAllData() {
    engine::log("load: start");
    finishLoad(loadPlayerData());
}

bool GameApplication::loadPlayerData() {
    hudReady = false;
    if (!listsView_) listsView_ = std::make_unique<ApplicationLists>(*this);
    OwnedLists::install(listsView_.get());

    engine::log("load: billing start");
    InApp::initInApp();
    stage("billing started");
    const std::string writable = engine::FileUtils::getInstance()->getWritablePath();
    removeLeftTemporaries(writable);
    removeLeftTemporaries(writable + kShippedCopyFolder);
    createEditableCopyOfDatabaseBinaryIfNeeded();
    createEditableCopyOfDatabaseIfNeeded();
    stage("databases open");
    // Nothing that writes may run on a database that did not open: the player's file stays exactly
    // as it is, for a later version or for support to look at.
    if (!ReferenceDatabase || !UserDatabase) {
        engine::log("load: stopped before any change, a database does not open");
        return false;
    }
    // The shipped copy is only read: one snapshot of it for the whole load, instead of a file lock
    // taken and dropped for each of its statements. It ends with this function, before the hand-off.
    db::ReadTransaction shipped(ReferenceDatabase);
    initUserDefaults();
    Config::sharedManager();
    stage("settings read");
    // What the start writes after the migrations (a new player's island, the version, the schema,
    // the rows of new orb kinds) commits once, at the end of the load: one sync for all of it, and
    // a start killed on the way leaves none of it, so the next start makes the new player again.
    // A player with nothing to write takes the write lock and gives it back without a sync.
    bool loaded = false;
    db::runStep(db::Transaction::Kind::Ordinary, [&] {
        stage("step begun");
        DBUserInfo* user = DBUserInfo::sharedManager();
        if (user->uid == 0) {
            engine::log("load: stopped, there is no player row and none could be stored");
            return;
        }
        engine::log("load: player %d at level %d", user->uid, user->levelid);
        stage("player read");
        // Only now: a start that stopped before would otherwise skip the migrations the next time.
        storeCurrentVersion();
        updateDBSchema();
        stage("schema updated");
        initVariable();
        stage("lists filled");
        loaded = true;
    });
    return loaded;
}

void GameApplication::finishLoad(bool loaded) {
    engine::log(loaded ? "load: done" : "load: failed");
    stage("done");
    // The load's thread is done with the connections either way: after a failed load the engine
    // thread may still look at what is stored (it never builds the island on it).
    db::handConnectionsToEngineThread();
    // Committed and the lists filled: from here the data is the engine thread's, and the reports
    // that waited for it run there first.
    if (loaded) PlayerReports::handOver();
    if (!completionHandler) {
        // Only a caller that runs the load on the engine thread goes without a handler: the
        // island scene follows at once.
        engine::log("load: no completion handler is set");
        if (loaded) {
            if (IntroScene* intro = IntroScene::sharedManager()) intro->callGameNode();
        }
        return;
    }
    auto handler = std::move(completionHandler);
    completionHandler = nullptr;
    handler(loaded);
}

void GameApplication::createEditableCopyOfDatabaseBinaryIfNeeded() {
    shippedCopyBytes_.clear();
    auto* files = engine::FileUtils::getInstance();
    const std::string folder = files->getWritablePath() + kShippedCopyFolder;
    files->createDirectory(folder);
    // A last copy of the same bytes passed its check when it was made: writing, syncing, checking
    // and renaming the same bytes again would leave exactly the same file, at the cost of two
    // syncs at every start. A first start has no last copy, which is no fault to report.
    const std::string shipped = files->fullPathForFilename(kDatabaseName);
    size_t shippedSize = 0;
    if (!shipped.empty() && pathIsTaken(folder + kDatabaseName) &&
        sameBytes(shipped, folder + kDatabaseName, shippedSize) && shippedSize > 0) {
        engine::log("load: the reference database is as shipped (%zu bytes); the last copy stays",
                    shippedSize);
        return;
    }
    std::vector<unsigned char> bytes = files->getDataFromFile(kDatabaseName);
    if (bytes.empty()) {
        engine::log("load: the asset package has no \"%s\"; the last copy stays", kDatabaseName);
        return;
    }
    // The last good copy is replaced only by one that has proved sound.
    const std::string incoming = folder + kDatabaseName + ".incoming";
    if (!files->writeDataToFile(bytes, incoming)) {
        engine::log("load: the reference database could not be copied; the last copy stays");
        return;
    }
    const std::string check = quickCheck(incoming);
    if (check != "ok") {
        engine::log("load: the shipped database fails its check (%s); the last copy stays", check.c_str());
        files->removeFile(incoming);
        return;
    }
    if (!files->renameFile(incoming, folder + kDatabaseName)) {
        engine::log("load: the reference database could not be copied; the last copy stays");
        files->removeFile(incoming);
        return;
    }
    engine::log("load: reference database copied (%zu bytes)", bytes.size());
    shippedCopyBytes_ = std::move(bytes);
}

void GameApplication::createEditableCopyOfDatabaseIfNeeded() {
    closeLoadedDatabases();
    auto* files = engine::FileUtils::getInstance();
    const std::string writable = files->getWritablePath();
    const std::string shippedCopy = writable + kShippedCopyFolder + kDatabaseName;
    const std::string player = writable + kDatabaseName;

    // Only ever read: every shipped table is reference data.
    ReferenceDatabase = openExisting(shippedCopy, SQLITE_OPEN_READONLY, "reference database");
    openedReferenceDatabase_ = ReferenceDatabase;

    // Whatever stands at the player's path, even a folder or a broken file, is the player's and
    // is never written over. So a shipped copy that is no database must not become the player's
    // file: it would stay broken after a fixed package arrives.
    if (isEmptyFile(player)) {
        // Its journal belongs to the empty file; beside the fresh copy it would be played back
        // into it.
        engine::log("load: the player database is an empty file; a fresh copy takes its place");
        std::error_code ignored;
        std::filesystem::remove(player + "-journal", ignored);
    }
    if (!pathIsTaken(player) || isEmptyFile(player)) {
        std::vector<unsigned char> bytes;
        if (ReferenceDatabase)
            bytes = shippedCopyBytes_.empty() ? files->getDataFromFile(shippedCopy)
                                              : std::move(shippedCopyBytes_);
        if (!ReferenceDatabase)
            engine::log("load: the player database is not made from a shipped copy that does not open");
        else if (!bytes.empty() && files->writeDataToFile(bytes, player))
            engine::log("load: player database created from the shipped copy");
        else
            engine::log("load: the player database could not be created");
    }
    // An empty file that could not be replaced would open as a database without tables.
    if (isEmptyFile(player)) {
        engine::log("load: the player database is still an empty file; it is not opened");
        UserDatabase = nullptr;
    } else {
        UserDatabase = openExisting(player, SQLITE_OPEN_READWRITE, "player database");
        if (UserDatabase) useWriteAheadLog(UserDatabase);
    }
    openedUserDatabase_ = UserDatabase;
    if (UserDatabase) {
        engine::log("load: player database opened");
        db::WriteCensus::watch(UserDatabase);
        // A step killed between its commit and its settings: its keys are set before anything
        // reads the settings store.
        db::applySettingsJournal(UserDatabase);
    }
    reportUnsaveableData(writable, player, UserDatabase);
    shippedCopyBytes_.clear();
    shippedCopyBytes_.shrink_to_fit();
}

void GameApplication::closeLoadedDatabases() {
    if (openedUserDatabase_) {
        if (UserDatabase == openedUserDatabase_) UserDatabase = nullptr;
        db::Transaction::forgetConnection(openedUserDatabase_);
        db::forgetConnectionOwner(openedUserDatabase_);
        sqlite3_close_v2(openedUserDatabase_);
        openedUserDatabase_ = nullptr;
    }
    if (openedReferenceDatabase_) {
        if (ReferenceDatabase == openedReferenceDatabase_) ReferenceDatabase = nullptr;
        db::forgetConnectionOwner(openedReferenceDatabase_);
        sqlite3_close_v2(openedReferenceDatabase_);
        openedReferenceDatabase_ = nullptr;
    }
}

int GameApplication::getAppVersion(const std::string& version) {
    const auto parts = componentSeparatedByString(version, ".");
    std::string digits;
    for (size_t i = 0; i < 3; ++i) {
        if (i >= parts.size()) {
            digits += "00";
            continue;
        }
        // The game writes these texts itself; a part that is no number counts as 0.
        const int n = std::max(0, db::leadingInt(parts[i]));
        digits += n > 9 ? std::to_string(n) : "0" + std::to_string(n);
    }
    const int64_t code = db::leadingInt64(digits);
    return code > INT32_MAX ? INT32_MAX : static_cast<int>(code);
}

void GameApplication::initUserDefaults() {
    auto* settings = engine::UserDefault::getInstance();
    const std::string stored = settings->getStringForKey(kLastVersionKey, "");
    previousVersionCode = getAppVersion(stored.empty() ? kFirstRunVersion : stored);
    // Settings that were lost must not make a player's start look like a first run: the player's
    // database remembers the version it was last brought up to.
    if (stored.empty()) {
        if (const int recorded = recordedVersionCode(UserDatabase); recorded != 0) {
            engine::log("load: no stored version in the settings; the player database was last at %d",
                        recorded);
            previousVersionCode = recorded;
        }
    }
    engine::log("lastDBUpdateVersion----------1 %d", previousVersionCode);
    if (previousVersionCode != kFirstRunCode && previousVersionCode <= kMigrationATo) runMigrationA();
    engine::log("lastDBUpdateVersion------2 %d", previousVersionCode);
    newLookPending = false;
    if (previousVersionCode != kFirstRunCode && previousVersionCode <= kMigrationBTo) runMigrationB();

    const std::string version = getVersion();
    engine::log("strAppVersion %s", version.c_str());
    currentVersionCode = getAppVersion(version);
    engine::log("currentAppVersion %d lastDBUpdateVersion %d ", currentVersionCode, previousVersionCode);
}

void GameApplication::storeCurrentVersion() {
    const std::string version = getVersion();
    // A new player's volumes go with it: one write of the settings file, synced as the volumes
    // were. A version already stored costs no write.
    engine::UserDefault::Batch keys;
    keys.setString(kLastVersionKey, version);
    const bool volumes = newPlayerVolumesPending_;
    if (volumes) {
        keys.setFloat("EffectsVolume", 1.0f);
        keys.setFloat("BgVolume", 1.0f);
        newPlayerVolumesPending_ = false;
    }
    engine::UserDefault::getInstance()->apply(keys, volumes);
    // Written again unchanged it would still cost a commit and its syncs at every start.
    const int code = getAppVersion(version);
    if (recordedVersionCode(UserDatabase) != code) {
        db::Statement record(UserDatabase, ("PRAGMA user_version=" + std::to_string(code)).c_str());
        if (!record.prepared() || !record.stepDone())
            engine::log("load: the version could not be recorded in the player database (%s)",
                        sqlite3_errmsg(UserDatabase));
    }
    engine::log("load: version %s stored", version.c_str());
}

void GameApplication::runMigrationA() {
    engine::log("load: migration A, farm plots of level 0 get level 1");
    db::runStep(db::Transaction::Kind::Ordinary, [&] {
        for (int id : db::loadIds(
                 UserDatabase, "SELECT my_productid FROM my_product where productid=1002 and my_level==0")) {
            auto row = DBMyProduct::create(id);
            row->my_level = Objects::getLevelFactor(1);
            row->updateDatabase(id);
        }
    });
}

void GameApplication::runMigrationB() {
    engine::log("load: migration B, the new island look");
    newLookPending = true;
    db::runStep(db::Transaction::Kind::Ordinary, [&] {
        // The ids are read first: rows are deleted and rewritten while the list is walked.
        for (int id : db::loadIds(UserDatabase, "SELECT my_productid FROM my_product")) {
            auto row = DBMyProduct::create(id);
            auto info = DBProduct::getProductInfo(row->productid);
            if (DBCategories::getMainCategory(info->categoryid) == kObstacleCategory) {
                DBMyProduct::deleteProduct(id);
                continue;
            }
            bool stays = false;
            for (const Tile& tile : kNewLookTiles) {
                if (tile.productId != row->productid) continue;
                row->tileposx = tile.tileX;
                row->tileposy = tile.tileY;
                stays = true;
            }
            if (!stays) row->ext1 = "1";
            row->updateDatabase(id);
        }
        addDefaultOuterDecor();
        // Old players skip the tutorial.
        for (int goalId :
             db::loadIds(ReferenceDatabase, "select goalid from goals ORDER BY goal_order ASC")) {
            auto pair = GoalData::create();
            pair->goalInfo = DBGoals::create(goalId);
            pair->myGoal = GoalData::getActiveGoal(pair->goalInfo.get());
            if (pair->goalInfo->goal_tutorial == 0) continue;
            pair->myGoal->goal_status = DBMyGoals::kFinished;
            pair->myGoal->updateDatabase(pair->myGoal->my_goalid);
        }
    });
}

void GameApplication::runSchemaStatement(const std::string& sql) {
    db::Statement statement(UserDatabase, sql.c_str());
    if (statement.prepared() && statement.stepDone()) return;
    engine::log("load: schema statement skipped (%s): %.60s", sqlite3_errmsg(UserDatabase), sql.c_str());
}

void GameApplication::updateDBSchema() {
    engine::log("load: schema update");
    // The drops, the special buildings and the table definitions commit together: a start killed
    // half way leaves the schema as it was, and the next start runs the step again.
    db::runStep(db::Transaction::Kind::Ordinary, [&] {
        if (previousVersionCode <= kOrbTablesDroppedTo) {
            runSchemaStatement("DROP TABLE IF EXISTS my_orb");
            runSchemaStatement("DROP TABLE IF EXISTS orders");
        }
        const SpecialBuildings& specials = specialsFor(appVariant);
        for (int i = 0; i < specials.count; ++i) {
            const Tile& building = specials.buildings[i];
            if (DBMyProduct::numberOfProduct(building.productId) == 0)
                insertDefaultProduct(building.productId, 1, building.tileX, building.tileY);
        }
        for (const std::string& definition : GlobalConstants::TableDefinitions)
            if (!tableIsThere(UserDatabase, definition)) runSchemaStatement(definition);
        const std::vector<std::string> indexes = indexesOf(UserDatabase);
        for (const std::string& definition : GlobalConstants::IndexDefinitions)
            if (!indexIsThere(indexes, definition)) runSchemaStatement(definition);
        db::ensureSettingsJournal(UserDatabase);
    });
}

void GameApplication::initVariable() {
    engine::log("load: analytics and remote configuration start");
    VELKFirebase::initFireAnalytics();
    VELKFirebase::initGoogleAnalytics();
    VELKFirebase::initRemoteConfig();
    VELKFirebaseManager::sharedManager()->sendAnalyticsEvent(kStartEvent, "0", "0", 1);

    objectTouchTaken = false;
    spinOpenedFromHud = false;
    inventoryNoticePending = true;
    currentHud = nullptr;
    viewMode = 1;
    resourcePromptPanelId = -1;
    elementFilter = "1,2";

    emptyLists();
    {
        // A few statements per owned row: one read transaction on each database keeps them from
        // taking and dropping the file locks for every statement. Both end before the hand-off.
        db::ReadTransaction reference(ReferenceDatabase);
        db::ReadTransaction player(UserDatabase);
        reloadAllResources();
        reloadAllChallengeResources();
        reloadObjects();
        reloadActiveBreed();
        reloadHumans();
        reloadIsLandUnlock();
        reloadOrbs();
    }
    engine::log(
        "load: lists filled: %zu resources, %zu dragons, %zu eggs, %zu obstacles, %zu islands, %zu orbs",
        resourceList.size(), dragonProducts.size(), eggProducts.size(), obstacleProducts.size(),
        islands.size(), ownedOrbs.size());
}
