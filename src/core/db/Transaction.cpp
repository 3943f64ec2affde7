#include "core/db/Transaction.h"

#include "engine/log.h"

namespace db {

Transaction::Transaction(sqlite3* database) : database_(database) {
    if (!database_ || !sqlite3_get_autocommit(database_)) return;  // none, or inside an outer one
    if (sqlite3_exec(database_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {
        owns_ = true;
    } else {
        engine::log("transaction: could not begin (%s); the writes run one by one",
                    sqlite3_errmsg(database_));
    }
}

Transaction::~Transaction() {
    commit();
}

void Transaction::commit() {
    if (!owns_) return;
    owns_ = false;
    if (sqlite3_exec(database_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return;
    engine::log("transaction: commit failed (%s); rolled back", sqlite3_errmsg(database_));
    // Left open, the transaction would swallow every later write of the session.
    sqlite3_exec(database_, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace db
