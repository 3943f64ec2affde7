// A run of reads that belong together (a list rebuilt from a few statements per row) holds one
// deferred transaction: one snapshot and one file lock for all of them, where each statement on
// its own would take and drop the lock and look for a journal left by a crash.
//
// It takes no write lock unless a write runs inside it; one opened inside another transaction
// joins it and does nothing. It ends when it goes out of scope, before any hand-off to another
// thread.
#pragma once

#include <sqlite3.h>

namespace db {

class ReadTransaction {
  public:
    explicit ReadTransaction(sqlite3* database);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

  private:
    sqlite3* database_;
    bool owns_ = false;
};

}  // namespace db
