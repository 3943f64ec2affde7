#include "core/db/Transaction.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <thread>

#include "core/db/LostStep.h"
#include "core/db/ReadTransaction.h"
#include "core/db/RowAccess.h"
#include "core/db/Statement.h"
#include "core/db/StoredNumbers.h"
#include "core/db/WriteCensus.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "engine/threading.h"

namespace db {

namespace {

// What is known of each connection that has had a step: its open step and the thread that owns
// it, and how far the settings journal is in the settings file and emptied.
struct Connection {
    Transaction* open = nullptr;
    std::thread::id owner;
    int64_t durable = 0;  // journal rows up to this one are in the settings file on the disk
    int64_t emptied = 0;  // and up to this one gone from the journal
};
std::mutex gOpenMutex;
std::map<sqlite3*, Connection> gConnections;
// Steps of this thread refused because another thread's step was open, innermost last.
thread_local std::vector<Transaction*> tRefused;

constexpr char kAppliedKey[] = "settingsJournalApplied";

constexpr char kJournalTable[] =
    "CREATE TABLE IF NOT EXISTS settings_journal (seq INTEGER PRIMARY KEY, key TEXT NOT NULL, "
    "kind TEXT NOT NULL, value)";

// Sets the connection's sync level back at the end of a step that began with the full sync.
class SyncLevelBack {
  public:
    SyncLevelBack(sqlite3* database, const std::string& level) : database_(database), level_(level) {}
    ~SyncLevelBack() {
        if (level_.empty()) return;
        const std::string set = "PRAGMA synchronous=" + level_;
        sqlite3_exec(database_, set.c_str(), nullptr, nullptr, nullptr);
    }

  private:
    sqlite3* database_;
    std::string level_;
};

// Whether each commit on the connection already waits for the disk (FULL or EXTRA).
bool syncsEachCommit(sqlite3* database) {
    Statement read(database, "PRAGMA synchronous");
    return read.prepared() && read.stepRow() && read.columnInt(0) >= 2;
}

void markDurable(sqlite3* database, int64_t row) {
    std::lock_guard lock(gOpenMutex);
    Connection& connection = gConnections[database];
    connection.durable = std::max(connection.durable, row);
}

void addToBatch(engine::UserDefault::Batch& batch, const SettingWrite& write) {
    const auto* number = std::get_if<int64_t>(&write.value);
    const auto* real = std::get_if<double>(&write.value);
    const auto* text = std::get_if<std::string>(&write.value);
    const int64_t n = number ? *number : 0;
    const double d = real ? *real : 0.0;
    if (write.kind == "delete")
        batch.remove(write.key);
    else if (write.kind == "bool")
        batch.setBool(write.key, n != 0);
    else if (write.kind == "int")
        // A journal row is a stored number like any other: one beyond an int is read as its end.
        batch.setInteger(write.key, clampToInt(n));
    else if (write.kind == "int64")
        batch.setInt64(write.key, n);
    else if (write.kind == "float")
        batch.setFloat(write.key, static_cast<float>(d));
    else if (write.kind == "double")
        batch.setDouble(write.key, d);
    else if (write.kind == "string")
        batch.setString(write.key, text ? *text : std::string());
    else
        engine::log("settings journal: \"%s\" has an unknown kind \"%s\"; skipped", write.key.c_str(),
                    write.kind.c_str());
}

// The row's number follows every row there and every row the settings file has taken, so that a
// row the file holds never shares its number with a new one (the journal may have been emptied).
// 0 when the row was not stored.
int64_t insertJournalRow(sqlite3* database, const SettingWrite& write) {
    int64_t applied = engine::UserDefault::getInstance()->getInt64ForKey(kAppliedKey, 0);
    {
        std::lock_guard lock(gOpenMutex);
        applied = std::max(applied, gConnections[database].durable);
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        {
            Statement insert(database,
                             "INSERT INTO settings_journal (seq, key, kind, value) VALUES ((SELECT "
                             "max(coalesce(max(seq), 0), ?4) + 1 FROM settings_journal), ?1, ?2, ?3)");
            if (insert.prepared()) {
                insert.bind(4, applied);
                insert.bind(1, write.key);
                insert.bind(2, write.kind);
                if (const auto* number = std::get_if<int64_t>(&write.value))
                    insert.bind(3, *number);
                else if (const auto* real = std::get_if<double>(&write.value))
                    insert.bind(3, *real);
                else if (const auto* text = std::get_if<std::string>(&write.value))
                    insert.bind(3, *text);
                return insert.stepDone() ? sqlite3_last_insert_rowid(database) : 0;
            }
        }
        // A database made before the journal existed (or a bare test file): it joins the action.
        if (attempt == 0 && !ensureSettingsJournal(database)) return 0;
    }
    return 0;
}

}  // namespace

bool ensureSettingsJournal(sqlite3* database) {
    if (!database) return false;
    if (tableExists(database, "settings_journal")) return true;
    if (sqlite3_exec(database, kJournalTable, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    engine::log("settings journal: the table could not be made (%s)", sqlite3_errmsg(database));
    return false;
}

namespace {

std::mutex gLogMutex;
std::string gLogPath;  // the player's database file, as it was last opened

// Before the settings file waits for the disk: the player's committed steps go there first, so that
// the synced file never holds keys of a step a power cut could take back. It writes the log back
// through a connection of its own: a flush may come from a thread that does not own the player's
// connection, and a step open there keeps only its uncommitted rows from the disk.
void syncPlayerLog() {
    std::string path;
    {
        std::lock_guard lock(gLogMutex);
        path = gLogPath;
    }
    if (path.empty()) return;
    sqlite3* log = nullptr;
    // A connection finds the log only with its first read: the header's schema version, which opens
    // a read of the file without parsing its schema (a large one costs millions of instructions).
    if (sqlite3_open_v2(path.c_str(), &log, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK ||
        sqlite3_exec(log, "PRAGMA schema_version", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_wal_checkpoint_v2(log, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) != SQLITE_OK)
        engine::log("settings journal: the player's log could not be synced (%s)",
                    log ? sqlite3_errmsg(log) : "no connection");
    sqlite3_close_v2(log);
}

}  // namespace

int applySettingsJournal(sqlite3* database) {
    if (!database) return 0;
    {
        const char* file = sqlite3_db_filename(database, "main");
        std::lock_guard lock(gLogMutex);
        gLogPath = file ? file : "";
    }
    engine::UserDefault::setBeforeSync(&syncPlayerLog);
    Transaction::forgetConnection(database);
    engine::UserDefault& store = *engine::UserDefault::getInstance();
    const int64_t applied = store.getInt64ForKey(kAppliedKey, 0);
    if (!tableExists(database, "settings_journal")) {
        markDurable(database, applied);
        return 0;
    }
    std::vector<SettingWrite> writes;
    int64_t last = applied;
    {
        Statement read(database,
                       "SELECT seq, key, kind, typeof(value), value FROM settings_journal WHERE seq > ? "
                       "ORDER BY seq");
        if (read.prepared()) read.bind(1, applied);
        while (read.prepared() && read.stepRow()) {
            last = read.columnInt64(0);
            SettingWrite write{read.columnText(1), read.columnText(2), std::monostate{}};
            const std::string type = read.columnText(3);
            if (type == "integer")
                write.value = read.columnInt64(4);
            else if (type == "real")
                write.value = read.columnDouble(4);
            else if (type == "text")
                write.value = read.columnText(4);
            writes.push_back(std::move(write));
        }
    }
    if (writes.empty()) {
        // The file was written without a sync: the rows it holds may be emptied only once it is on
        // the disk, or a power cut would take their keys with it.
        Statement held(database, "SELECT count(*) FROM settings_journal");
        if (held.prepared() && held.stepRow() && held.columnInt64(0) > 0) {
            const WriteCensus::JournalApply apply;
            engine::UserDefault::Batch same;
            same.setInt64(kAppliedKey, applied);
            if (store.apply(same, true)) markDurable(database, applied);
        } else {
            markDurable(database, applied);
        }
        return 0;
    }
    const WriteCensus::JournalApply apply;
    engine::UserDefault::Batch batch;
    for (const SettingWrite& write : writes)
        addToBatch(batch, write);
    batch.setInt64(kAppliedKey, last);
    // Every key of the step in one write of the settings file, with the number that says it holds
    // them: a lost power leaves both or neither.
    if (store.apply(batch, true))
        markDurable(database, last);
    else
        engine::log(
            "settings journal: the settings file could not be written; the step's keys wait "
            "in the journal for the next start");
    engine::log("load: %zu settings of an interrupted step applied", writes.size());
    return static_cast<int>(writes.size());
}

void Transaction::forgetConnection(sqlite3* database) {
    std::lock_guard lock(gOpenMutex);
    auto it = gConnections.find(database);
    if (it != gConnections.end() && !it->second.open) gConnections.erase(it);
}

Transaction* Transaction::openOn(sqlite3* database) {
    for (auto it = tRefused.rbegin(); it != tRefused.rend(); ++it)
        if ((*it)->database_ == database) return *it;
    std::lock_guard lock(gOpenMutex);
    auto it = gConnections.find(database);
    if (it == gConnections.end() || !it->second.open || it->second.owner != std::this_thread::get_id())
        return nullptr;
    return it->second.open;
}

Transaction::Transaction(sqlite3* database, Kind kind, Sync sync, const void* openedBy)
    : database_(database),
      allOrNothing_(kind == Kind::AllOrNothing),
      fullSync_(sync == Sync::Full),
      caller_(openedBy ? openedBy : __builtin_return_address(0)) {
    if (!database_) return;
    // Inside an outer action of this thread it joins that one, even when SQLite has ended the outer
    // transaction: what it writes then belongs to the rest of the outer action and is rolled back
    // with it.
    if ((outer_ = openOn(database_))) {
        // A paying step inside makes the rest of the action all or nothing with it.
        if (allOrNothing_) outer_->allOrNothing_ = true;
        if (fullSync_) {
            Transaction* outermost = outer_;
            while (outermost->outer_)
                outermost = outermost->outer_;
            outermost->fullSync_ = true;
        }
        (void)beforeWrite(database_);
        return;
    }
    const void* ownerCaller = nullptr;
    {
        std::lock_guard lock(gOpenMutex);
        Connection& connection = gConnections[database_];
        if (connection.open) {
            ownerCaller = connection.open->caller_;
            refused_ = true;
        }
    }
    if (refused_) {
        engine::log(
            "transaction: another thread's step is open on the database; this step is refused, none "
            "of it is stored");
        lost_ = true;
        tRefused.push_back(this);
        WriteCensus::stepAcrossThreads(ownerCaller, caller_);
        return;
    }
    // A panel's reads end where the action begins; a transaction begun by hand is joined.
    if (!sqlite3_get_autocommit(database_) && !ReadTransaction::endFor(database_)) return;
    // The level cannot change inside a transaction: it is set for this step before it begins.
    if (fullSync_) {
        std::string level;
        {
            Statement read(database_, "PRAGMA synchronous");
            if (read.prepared() && read.stepRow()) level = read.columnText(0);
        }
        if (level == "0" || level == "1") {
            if (sqlite3_exec(database_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) == SQLITE_OK)
                syncLevel_ = level;
        }
    }
    const bool begun = sqlite3_exec(database_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!begun) {
        engine::log("transaction: could not begin (%s); the step is lost, none of it is stored",
                    sqlite3_errmsg(database_));
        lost_ = true;
    }
    owns_ = begun;
    registered_ = true;
    if (engine::isEngineThread()) shownBefore_ = shownBeforeStep();
    int64_t durable = 0;
    int64_t emptied = 0;
    {
        std::lock_guard lock(gOpenMutex);
        Connection& connection = gConnections[database_];
        connection.open = this;
        connection.owner = std::this_thread::get_id();
        durable = connection.durable;
        emptied = connection.emptied;
    }
    // Any write on its own while the step is open is rolled back (one that bypasses the row layer
    // after SQLite ended the step, or any write of a step that never began).
    sqlite3_commit_hook(database_, &Transaction::refuseStrayCommit, this);
    // The journal rows the settings file holds go with this step; when it is lost they stay, and
    // a start skips them all the same.
    if (begun && durable > emptied) {
        Statement empty(database_, "DELETE FROM settings_journal WHERE seq <= ?");
        if (empty.prepared()) {
            empty.bind(1, durable);
            if (empty.stepDone()) emptiesTo_ = durable;
        }
    }
}

Transaction::~Transaction() {
    commit();
}

bool Transaction::stepOpenOn(sqlite3* database) {
    return openOn(database) != nullptr;
}

bool Transaction::lost() const {
    return lost_ || (outer_ && outer_->lost_);
}

void Transaction::onLost(std::function<void()> putBack) {
    Transaction* outermost = this;
    while (outermost->outer_)
        outermost = outermost->outer_;
    outermost->putBack_.push_back(std::move(putBack));
}

// Any commit while an action's transaction is open but our own is a write that ran on its own
// after SQLite ended the transaction: it is turned into a rollback.
int Transaction::refuseStrayCommit(void* transaction) {
    static_cast<Transaction*>(transaction)->lost_ = true;
    return 1;
}

bool Transaction::beforeWrite(sqlite3* database) {
    if (!database) return true;
    Transaction* open = openOn(database);
    if (!open) return true;
    if (open->refused_) return false;
    if (!sqlite3_get_autocommit(database)) return true;
    open->lost_ = true;
    if (sqlite3_exec(database, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    // Without a transaction to roll back, the write is not run at all.
    engine::log("transaction: could not begin again (%s); the write is not run", sqlite3_errmsg(database));
    return false;
}

void Transaction::noteFailedWrite(sqlite3* database) {
    Transaction* open = database ? openOn(database) : nullptr;
    if (!open) return;
    ++open->failedWrites_;
    if ((open->allOrNothing_ || !open->settings_.empty()) && !open->lost_) {
        engine::log("transaction: a write of a paying step failed; none of the step is stored");
        open->lost_ = true;
    }
}

bool Transaction::journalSetting(sqlite3* database, SettingWrite write) {
    Transaction* open = database ? openOn(database) : nullptr;
    if (!open) return false;
    // A claim recorded after a write of its step failed would be recorded unpaid.
    if (open->failedWrites_ > 0 && !open->lost_) {
        engine::log("transaction: a write of a paying step failed; none of the step is stored");
        open->lost_ = true;
    }
    if (open->lost_ && (open->refused_ || sqlite3_get_autocommit(database))) {
        // A step that never began, or another thread's: the key goes nowhere, as its rows.
        open->settings_.push_back(std::move(write));
        return true;
    }
    if (!beforeWrite(database)) {
        open->settings_.push_back(std::move(write));
        return true;
    }
    const int64_t row = insertJournalRow(database, write);
    if (row == 0) {
        // Without its journal row the key could not follow the rows: the action keeps neither.
        engine::log("transaction: the setting \"%s\" could not be journalled (%s)", write.key.c_str(),
                    sqlite3_errmsg(database));
        open->lost_ = true;
    }
    open->lastJournalRow_ = std::max(open->lastJournalRow_, row);
    open->settings_.push_back(std::move(write));
    return true;
}

std::optional<SettingWrite> Transaction::pendingSetting(sqlite3* database, const std::string& key) {
    Transaction* open = database ? openOn(database) : nullptr;
    if (!open) return std::nullopt;
    for (auto it = open->settings_.rbegin(); it != open->settings_.rend(); ++it)
        if (it->key == key) return *it;
    return std::nullopt;
}

void Transaction::applySettings() {
    if (settings_.empty()) return;
    const WriteCensus::JournalApply apply;
    engine::UserDefault::Batch batch;
    for (const SettingWrite& write : settings_)
        addToBatch(batch, write);
    settings_.clear();
    batch.setInt64(kAppliedKey, lastJournalRow_);
    // Without a sync: the journal's rows keep the keys until the next start has the file on the
    // disk, so a frame does not wait for it. A write that fails leaves them for the next start too.
    if (!engine::UserDefault::getInstance()->apply(batch, false))
        engine::log(
            "settings journal: the settings file could not be written; the step's keys wait in the "
            "journal for the next start");
}

void Transaction::commit() {
    if (refused_) {
        refused_ = false;
        auto it = std::find(tRefused.begin(), tRefused.end(), this);
        if (it != tRefused.end()) tRefused.erase(it);
        settings_.clear();
        // The connection is in the other thread's step: nothing is read back from it here, but
        // the step's own memory goes back.
        putBackMemory();
        return;
    }
    if (!registered_) return;
    registered_ = false;
    sqlite3_commit_hook(database_, nullptr, nullptr);
    const SyncLevelBack levelBack(database_, syncLevel_);
    {
        std::lock_guard lock(gOpenMutex);
        gConnections[database_].open = nullptr;
    }
    owns_ = false;
    if (sqlite3_get_autocommit(database_)) lost_ = true;
    if (lost_) {
        engine::log(
            "transaction: a failed write ended it; the rest of the action is rolled back, "
            "none of it is stored");
        if (!sqlite3_get_autocommit(database_))
            sqlite3_exec(database_, "ROLLBACK", nullptr, nullptr, nullptr);
        settings_.clear();
        showWhatIsStored();
        return;
    }
    // The hook is off by now: this commit is the action's own.
    if (sqlite3_exec(database_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
        // A step that began at the normal level and was joined by one that must be on the disk:
        // writing the log back syncs it first, with every step in it.
        if (fullSync_ && syncLevel_.empty() && !syncsEachCommit(database_) &&
            sqlite3_wal_checkpoint_v2(database_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) !=
                SQLITE_OK)
            engine::log("transaction: the step could not be synced (%s)", sqlite3_errmsg(database_));
        putBack_.clear();
        if (emptiesTo_ > 0) {
            std::lock_guard lock(gOpenMutex);
            Connection& connection = gConnections[database_];
            connection.emptied = std::max(connection.emptied, emptiesTo_);
        }
        applySettings();
        return;
    }
    engine::log("transaction: commit failed (%s); rolled back", sqlite3_errmsg(database_));
    lost_ = true;
    settings_.clear();
    // Left open, the transaction would swallow every later write of the session.
    if (!sqlite3_get_autocommit(database_)) sqlite3_exec(database_, "ROLLBACK", nullptr, nullptr, nullptr);
    showWhatIsStored();
}

// The step's own memory, the last given back first.
void Transaction::putBackMemory() {
    auto putBack = std::move(putBack_);
    putBack_.clear();
    for (auto it = putBack.rbegin(); it != putBack.rend(); ++it)
        (*it)();
}

void Transaction::showWhatIsStored() {
    putBackMemory();
    // What the step changed in memory (a credit in the resource list, experience in the player's
    // row) is read back from the database, whichever panel ran the step and whether or not it
    // looks at lost(). The start-up load on its worker thread reads everything afterwards anyway.
    if (engine::isEngineThread()) reloadAfterLostStep(shownBefore_.get());
}

}  // namespace db
