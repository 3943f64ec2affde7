#include "core/db/Transaction.h"

#include <map>
#include <mutex>

#include "core/db/ReadTransaction.h"
#include "engine/log.h"

namespace db {

namespace {

// The outermost transaction of each connection that has one open.
std::mutex gOpenMutex;
std::map<sqlite3*, Transaction*> gOpen;

Transaction* openOn(sqlite3* database) {
    std::lock_guard lock(gOpenMutex);
    auto it = gOpen.find(database);
    return it == gOpen.end() ? nullptr : it->second;
}

}  // namespace

Transaction::Transaction(sqlite3* database) : database_(database) {
    if (!database_) return;
    // Inside an outer action it joins that one, even when SQLite has ended the outer transaction:
    // what it writes then belongs to the rest of the outer action and is rolled back with it.
    if (openOn(database_)) {
        beforeWrite(database_);
        return;
    }
    // A panel's reads end where the action begins; a transaction begun by hand is joined.
    if (!sqlite3_get_autocommit(database_) && !ReadTransaction::endFor(database_)) return;
    if (sqlite3_exec(database_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        engine::log("transaction: could not begin (%s); the writes run one by one",
                    sqlite3_errmsg(database_));
        return;
    }
    owns_ = true;
    {
        std::lock_guard lock(gOpenMutex);
        gOpen[database_] = this;
    }
    sqlite3_commit_hook(database_, &Transaction::refuseStrayCommit, this);
}

Transaction::~Transaction() {
    commit();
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

void Transaction::commit() {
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
        return;
    }
    // The hook is off by now: this commit is the action's own.
    if (sqlite3_exec(database_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return;
    engine::log("transaction: commit failed (%s); rolled back", sqlite3_errmsg(database_));
    // Left open, the transaction would swallow every later write of the session.
    if (!sqlite3_get_autocommit(database_)) sqlite3_exec(database_, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace db
