#include "core/db/ReadTransaction.h"

#include <map>
#include <mutex>

#include "engine/log.h"

namespace db {

namespace {

// The read transaction that owns each connection's open transaction.
std::mutex gReadsMutex;
std::map<sqlite3*, ReadTransaction*> gReads;

}  // namespace

ReadTransaction::ReadTransaction(sqlite3* database) : database_(database) {
    if (!database_ || !sqlite3_get_autocommit(database_)) return;  // none, or inside an outer one
    owns_ = sqlite3_exec(database_, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!owns_) return;
    std::lock_guard lock(gReadsMutex);
    gReads[database_] = this;
}

ReadTransaction::~ReadTransaction() {
    end();
}

void ReadTransaction::end() {
    if (!owns_) return;
    owns_ = false;
    {
        std::lock_guard lock(gReadsMutex);
        gReads.erase(database_);
    }
    // SQLite may have ended it already, after a write inside failed.
    if (sqlite3_get_autocommit(database_)) return;
    if (sqlite3_exec(database_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return;
    engine::log("transaction: the writes among the reads could not be committed (%s); rolled back",
                sqlite3_errmsg(database_));
    sqlite3_exec(database_, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool ReadTransaction::endFor(sqlite3* database) {
    ReadTransaction* open = nullptr;
    {
        std::lock_guard lock(gReadsMutex);
        auto it = gReads.find(database);
        if (it != gReads.end()) open = it->second;
    }
    if (open) open->end();
    return sqlite3_get_autocommit(database) != 0;
}

}  // namespace db
