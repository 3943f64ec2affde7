// One SQL statement on one of the two databases, released on every path. Statements are
// prepared for each call and never cached: the row layer reads the database afresh each time.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace db {

// The texts printed when SQLite refuses a statement. Each table family has always printed its own
// wording, and people read these lines in device logs, so they stay exactly as they are.
enum class Failure {
    PrepareQuoted,         // Error: failed to prepare statement with message '%s'.\n
    PrepareQuotedNoBreak,  // Error: failed to prepare statement with message '%s'.
    MessageLine,           // the database's text alone, on a line of its own
    PreparePlain,          // Error: failed to prepare statement with message %s\n
    PreparePlainDot,       // Error: failed to prepare statement with message %s.
    InsertQuoted,          // Error: failed to insert into the database with message '%s'.\n
    InsertPlain,           // Error: failed to insert into the database with message %s\n
    UpdatePlain,           // Error: failed to insert into the database with message %s\n.
    DeleteQuoted,          // Error: failed to insert into the database with message '%s'\n.
};

// Prints the failure with the database's current error text on standard output.
void printFailure(Failure failure, sqlite3* database);

class Statement {
  public:
    // Prepares the whole text (read up to its terminating zero). A null handle counts as a
    // statement that could not be prepared.
    Statement(sqlite3* database, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool prepared() const { return stmt_ != nullptr; }

    // Parameters are 1-based. Texts are copied by SQLite.
    void bind(int index, int value);
    void bind(int index, int64_t value);
    void bind(int index, double value);
    void bind(int index, const std::string& value);

    // One step: true when it produced a row.
    bool stepRow();
    // One step of a write: true when the statement ran to its end.
    bool stepDone();

    int columnInt(int column) const;
    int64_t columnInt64(int column) const;
    double columnDouble(int column) const;
    // NULL reads as the empty text.
    std::string columnText(int column) const;

    void reset();

  private:
    sqlite3* database_;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace db
