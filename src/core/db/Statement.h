// One SQL statement on one of the two databases, released on every path.
//
// Compiling a statement costs several times more than running it, and the lists are rebuilt with
// the same few texts over and over, so compiled statements are kept per connection and reused:
// - A Statement takes a free compiled statement of its (connection, text) or compiles one. One in
//   use is never handed out twice: a nested read of the same text compiles its own.
// - When a Statement ends its statement is reset, its bindings cleared, and it goes back to the
//   connection's cache (a few dozen at most; the least recently used is finalised first).
// - A change of the connection's schema (a table created, dropped or altered, even through
//   sqlite3_exec) finalises the cached statements, so a statement on a table that is gone fails to
//   compile and prints its family's text, exactly as a fresh one would.
// - Closing the connection, by any close call, finalises its cached statements first.
// A text that does not compile is never kept: it is compiled, and fails, at each call.
// Rows are still read afresh each time; only the compiled form is kept.
#pragma once

#include <sqlite3.h>

#include <cstddef>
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
    // The text is read where it is, not copied: it must stay as it is until the parameter is bound
    // again or the Statement ends. For rows bound by the hundred, where the copies cost more than
    // the writes.
    void bindBorrowed(int index, const std::string& value);

    // One step: true when it produced a row.
    bool stepRow();
    // One step of a write: true when the statement ran to its end.
    bool stepDone();
    // Whether the last step ran the statement to its end: after the rows of a read, false when the
    // read stopped on an error (a database that cannot be read) rather than at its last row.
    bool finished() const { return lastStep_ == SQLITE_DONE; }

    int columnCount() const;
    int columnInt(int column) const;
    int64_t columnInt64(int column) const;
    double columnDouble(int column) const;
    // NULL reads as the empty text.
    std::string columnText(int column) const;
    // The same text written into `text`, which keeps its storage when it has room: a row read
    // into its members makes no string of its own per column.
    void readText(int column, std::string& text) const;

    void reset();

  private:
    sqlite3* database_;
    sqlite3_stmt* stmt_ = nullptr;
    std::string sql_;
    size_t hash_ = 0;
    uint64_t generation_ = 0;  // the connection's schema generation the statement was compiled in
    bool changesSchema_ = false;
    int lastStep_ = SQLITE_OK;
};

// Statements compiled so far in this process (a reused one is not counted again); the benchmarks
// and the cache's own tests read it.
int64_t statementsCompiled();

// Counts the statements one connection runs while it lives (each run of a statement, BEGIN and
// COMMIT through sqlite3_exec included), for the tests and benchmarks that hold a path to a
// budget of statements. The cache's own close handling stays in place while it counts and after.
class StatementCounter {
  public:
    explicit StatementCounter(sqlite3* database);
    ~StatementCounter();
    StatementCounter(const StatementCounter&) = delete;
    StatementCounter& operator=(const StatementCounter&) = delete;

    int64_t count() const { return count_; }
    void restart() { count_ = 0; }

  private:
    static int onTrace(unsigned type, void* self, void* connection, void* sql);
    sqlite3* database_ = nullptr;
    int64_t count_ = 0;
};

}  // namespace db
