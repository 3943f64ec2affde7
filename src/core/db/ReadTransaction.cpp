#include "core/db/ReadTransaction.h"

#include "engine/log.h"

namespace db {

ReadTransaction::ReadTransaction(sqlite3* database) : database_(database) {
    if (!database_ || !sqlite3_get_autocommit(database_)) return;  // none, or inside an outer one
    owns_ = sqlite3_exec(database_, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
}

ReadTransaction::~ReadTransaction() {
    // SQLite may have ended it already, after a write inside failed.
    if (!owns_ || sqlite3_get_autocommit(database_)) return;
    if (sqlite3_exec(database_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return;
    engine::log("transaction: the writes among the reads could not be committed (%s); rolled back",
                sqlite3_errmsg(database_));
    sqlite3_exec(database_, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace db
