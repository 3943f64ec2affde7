// A step meets a failed write: every write of one kind ("INSERT", "UPDATE") to one table fails
// as a full disk does, and SQLite ends the transaction it was in. What the step wrote before is
// then gone with it.
#pragma once

#include <sqlite3.h>

#include <string>

namespace db_test {

class RefusedWrite {
  public:
    RefusedWrite(sqlite3* database, const std::string& operation, const std::string& table)
        : database_(database) {
        const std::string sql = "CREATE TEMP TRIGGER refused_write BEFORE " + operation + " ON " + table +
                                " BEGIN SELECT RAISE(ROLLBACK, 'database or disk is full'); END";
        sqlite3_exec(database_, sql.c_str(), nullptr, nullptr, nullptr);
    }
    ~RefusedWrite() {
        sqlite3_exec(database_, "DROP TRIGGER IF EXISTS refused_write", nullptr, nullptr, nullptr);
    }
    RefusedWrite(const RefusedWrite&) = delete;
    RefusedWrite& operator=(const RefusedWrite&) = delete;

  private:
    sqlite3* database_;
};

}  // namespace db_test
