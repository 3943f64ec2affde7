// A run of reads that belong together (a list rebuilt from a few statements per row) holds one
// deferred transaction: one snapshot and one file lock for all of them, where each statement on
// its own would take and drop the lock and look for a journal left by a crash.
//
// It takes no write lock unless a write runs inside it; one opened inside another transaction
// joins it and does nothing. It ends when it goes out of scope, before any hand-off to another
// thread. A db::Transaction begun inside it (a step that pays or records a claim in the middle of
// a panel's reads) ends it first, committing what ran so far, and keeps its own rules: the reads
// after it run on their own.
#pragma once

#include <sqlite3.h>

namespace db {

class ReadTransaction {
  public:
    explicit ReadTransaction(sqlite3* database);
    ~ReadTransaction();

    // Ends the read transaction open on the connection, if one is: called by a db::Transaction
    // that begins inside it. Answers whether the connection is back in autocommit.
    static bool endFor(sqlite3* database);
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

  private:
    void end();

    sqlite3* database_;
    bool owns_ = false;
};

}  // namespace db
