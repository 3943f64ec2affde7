// Writes that belong together (a purchase that charges and grants, a new player's island) run in
// one transaction, so that a crash leaves all of them or none.
//
// The outermost transaction on a connection begins with BEGIN IMMEDIATE and commits when it ends;
// one opened inside it joins it, so helpers that use a transaction can be called from a caller that
// already holds one. A statement that fails inside still prints and the work goes on, as every row
// operation does; the commit always runs.
#pragma once

#include <sqlite3.h>

namespace db {

class Transaction {
  public:
    explicit Transaction(sqlite3* database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Commits now instead of at the end of the scope; later calls do nothing.
    void commit();
    // Whether this object began the transaction (false when it joined an outer one, or when the
    // database would not begin one and the writes run one by one).
    bool owns() const { return owns_; }

  private:
    sqlite3* database_;
    bool owns_ = false;
};

}  // namespace db
