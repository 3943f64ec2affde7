// Writes that belong together (a purchase that charges and grants, a new player's island) run in
// one transaction, so that a crash leaves all of them or none.
//
// The outermost transaction on a connection begins with BEGIN IMMEDIATE and commits when it ends;
// one opened inside it joins it, so helpers that use a transaction can be called from a caller that
// already holds one. A statement that fails inside still prints and the work goes on, as every row
// operation does.
//
// SQLite itself may end the transaction when a statement fails (a full disk, an I/O error): what
// was written before is then gone. The rest of the action must not be stored bit by bit, so
// from there on its writes go into a new transaction of their own (the row layer asks for it
// before each write) and that one is rolled back at the end instead of committed, with one log
// line: such an action leaves none of itself. A write that bypasses the row layer meanwhile is
// refused rather than committed on its own.
#pragma once

#include <sqlite3.h>

namespace db {

class Transaction {
  public:
    explicit Transaction(sqlite3* database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Commits now instead of at the end of the scope (rolls back when SQLite ended the
    // transaction on the way); later calls do nothing.
    void commit();
    // Whether this object began the transaction (false when it joined an outer one, or when the
    // database would not begin one and the writes run one by one).
    bool owns() const { return owns_; }
    // Whether SQLite ended this transaction before its end, so that it leaves nothing.
    bool lost() const { return lost_; }

    // Called before each write of the row layer: when an action's transaction on the database was
    // ended by SQLite, opens the new one that keeps the rest of the action from being stored.
    static void beforeWrite(sqlite3* database);

  private:
    static int refuseStrayCommit(void* transaction);

    sqlite3* database_;
    bool owns_ = false;
    bool lost_ = false;
};

}  // namespace db
