#include "core/db/Transaction.h"

#include <map>
#include <mutex>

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

// The outermost transaction of each connection that has one open.
std::mutex gOpenMutex;
std::map<sqlite3*, Transaction*> gOpen;
// Transactions the database would not begin, per connection, while they last.
std::map<sqlite3*, int> gUnbegun;

Transaction* openOn(sqlite3* database) {
    std::lock_guard lock(gOpenMutex);
    auto it = gOpen.find(database);
    return it == gOpen.end() ? nullptr : it->second;
}

constexpr char kJournalTable[] =
    "CREATE TABLE IF NOT EXISTS settings_journal (seq INTEGER PRIMARY KEY, key TEXT NOT NULL, "
    "kind TEXT NOT NULL, value)";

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

// Every key of a step in one write of the settings file, on the disk before the step's journal
// goes: a lost power must not leave neither.
// Whether the keys reached the settings file.
bool storeAll(const std::vector<SettingWrite>& writes) {
    engine::UserDefault::Batch batch;
    for (const SettingWrite& write : writes)
        addToBatch(batch, write);
    return engine::UserDefault::getInstance()->apply(batch, true);
}

// The journal goes once its keys are in the settings file. When the file could not be written (a
// full or failing disk) the keys live in memory only: the journal stays, so that the next start
// sets them again, and the next step whose keys reach the file empties it.
void emptyJournal(sqlite3* database, bool stored) {
    if (!stored) {
        engine::log(
            "settings journal: the settings file could not be written; the step's keys wait "
            "in the journal for the next start");
        return;
    }
    if (sqlite3_exec(database, "DELETE FROM settings_journal WHERE 1", nullptr, nullptr, nullptr) !=
        SQLITE_OK)
        engine::log("settings journal: could not be emptied (%s)", sqlite3_errmsg(database));
}

bool insertJournalRow(sqlite3* database, const SettingWrite& write) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        {
            Statement insert(database, "INSERT INTO settings_journal (key, kind, value) VALUES (?, ?, ?)");
            if (insert.prepared()) {
                insert.bind(1, write.key);
                insert.bind(2, write.kind);
                if (const auto* number = std::get_if<int64_t>(&write.value))
                    insert.bind(3, *number);
                else if (const auto* real = std::get_if<double>(&write.value))
                    insert.bind(3, *real);
                else if (const auto* text = std::get_if<std::string>(&write.value))
                    insert.bind(3, *text);
                return insert.stepDone();
            }
        }
        // A database made before the journal existed (or a bare test file): it joins the action.
        if (attempt == 0 && !ensureSettingsJournal(database)) return false;
    }
    return false;
}

}  // namespace

bool ensureSettingsJournal(sqlite3* database) {
    if (!database) return false;
    if (tableExists(database, "settings_journal")) return true;
    if (sqlite3_exec(database, kJournalTable, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    engine::log("settings journal: the table could not be made (%s)", sqlite3_errmsg(database));
    return false;
}

int applySettingsJournal(sqlite3* database) {
    if (!database) return 0;
    std::vector<SettingWrite> writes;
    if (!tableExists(database, "settings_journal")) return 0;
    {
        Statement read(database, "SELECT key, kind, typeof(value), value FROM settings_journal ORDER BY seq");
        while (read.prepared() && read.stepRow()) {
            SettingWrite write{read.columnText(0), read.columnText(1), std::monostate{}};
            const std::string type = read.columnText(2);
            if (type == "integer")
                write.value = read.columnInt64(3);
            else if (type == "real")
                write.value = read.columnDouble(3);
            else if (type == "text")
                write.value = read.columnText(3);
            writes.push_back(std::move(write));
        }
    }
    if (writes.empty()) return 0;
    const WriteCensus::JournalApply apply;
    emptyJournal(database, storeAll(writes));
    engine::log("load: %zu settings of an interrupted step applied", writes.size());
    return static_cast<int>(writes.size());
}

Transaction::Transaction(sqlite3* database, Kind kind)
    : database_(database), allOrNothing_(kind == Kind::AllOrNothing) {
    if (!database_) return;
    // Inside an outer action it joins that one, even when SQLite has ended the outer transaction:
    // what it writes then belongs to the rest of the outer action and is rolled back with it.
    if ((outer_ = openOn(database_))) {
        // A paying step inside makes the rest of the action all or nothing with it.
        if (allOrNothing_) outer_->allOrNothing_ = true;
        beforeWrite(database_);
        return;
    }
    // A panel's reads end where the action begins; a transaction begun by hand is joined.
    if (!sqlite3_get_autocommit(database_) && !ReadTransaction::endFor(database_)) return;
    if (sqlite3_exec(database_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        engine::log("transaction: could not begin (%s); the writes run one by one",
                    sqlite3_errmsg(database_));
        unbegun_ = true;
        std::lock_guard lock(gOpenMutex);
        ++gUnbegun[database_];
        return;
    }
    owns_ = true;
    if (engine::isEngineThread()) shownBefore_ = shownBeforeStep();
    {
        std::lock_guard lock(gOpenMutex);
        gOpen[database_] = this;
    }
    sqlite3_commit_hook(database_, &Transaction::refuseStrayCommit, this);
}

Transaction::~Transaction() {
    commit();
}

bool Transaction::stepOpenOn(sqlite3* database) {
    std::lock_guard lock(gOpenMutex);
    return gOpen.count(database) > 0 || gUnbegun.count(database) > 0;
}

bool Transaction::lost() const {
    return lost_ || (outer_ && outer_->lost_);
}

// Any commit while an action's transaction is open but our own is a write that ran on its own
// after SQLite ended the transaction: it is turned into a rollback.
int Transaction::refuseStrayCommit(void* transaction) {
    static_cast<Transaction*>(transaction)->lost_ = true;
    return 1;
}

void Transaction::beforeWrite(sqlite3* database) {
    if (!database) return;
    Transaction* open = openOn(database);
    if (!open || !sqlite3_get_autocommit(database)) return;
    open->lost_ = true;
    if (sqlite3_exec(database, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        engine::log("transaction: could not begin again (%s)", sqlite3_errmsg(database));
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
    beforeWrite(database);
    if (!insertJournalRow(database, write)) {
        // Without its journal row the key could not follow the rows: the action keeps neither.
        engine::log("transaction: the setting \"%s\" could not be journalled (%s)", write.key.c_str(),
                    sqlite3_errmsg(database));
        open->lost_ = true;
    }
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
    // While the settings file's writes are held (the island being built at a start), the journal
    // waits for the one write that ends the hold.
    engine::UserDefault::getInstance()->apply(batch, true, [database = database_](bool stored) {
        const WriteCensus::JournalApply emptying;
        emptyJournal(database, stored);
    });
}

void Transaction::commit() {
    if (unbegun_) {
        unbegun_ = false;
        std::lock_guard lock(gOpenMutex);
        if (--gUnbegun[database_] <= 0) gUnbegun.erase(database_);
    }
    if (!owns_) return;
    owns_ = false;
    sqlite3_commit_hook(database_, nullptr, nullptr);
    {
        std::lock_guard lock(gOpenMutex);
        gOpen.erase(database_);
    }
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

void Transaction::showWhatIsStored() {
    // What the step changed in memory (a credit in the resource list, experience in the player's
    // row) is read back from the database, whichever panel ran the step and whether or not it
    // looks at lost(). The start-up load on its worker thread reads everything afterwards anyway.
    if (engine::isEngineThread()) reloadAfterLostStep(shownBefore_.get());
}

}  // namespace db
