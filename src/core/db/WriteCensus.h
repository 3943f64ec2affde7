// The census of writes: in the builds that run the tests, every write of a player's value made
// while no step (a db::Transaction) is open on the player's database is found, with the function
// that made it, so that a step that forgot to be one cannot hide.
//
// - A write is a row inserted, changed or deleted in the player's database (seen by SQLite itself, before the
// change,
//   whatever statement or helper made it) or a settings key set or deleted (seen by the settings
//   store). The settings of a step are journalled and set after its commit: that apply is the step's
//   own and never counted.
// - The function that made it is the first frame of the call stack outside the database and
//   settings layers (src/core/db, the row classes DB*.cpp of the areas, the settings store, SQLite,
//   the standard library). When that frame
//   is the harness's (a test, the host's commands preparing a player), the write is set-up, not the
//   game's, and is not counted.
// - A table, key or function listed in WriteCensus.cpp needs no step, with its reason there; every
//   other write found is unnamed and is reported once per caller: a log line, and the test program
//   fails the test or the host fails its run.
// Without VELK_WRITE_CENSUS (the benchmark build) every call here does nothing.
#pragma once

#include <sqlite3.h>

#include <string>

namespace db {

class WriteCensus {
  public:
    struct Write {
        std::string what;    // the table or the settings key
        bool setting;        // a settings key rather than a table
        std::string caller;  // "Class::function(args) (src/file.cpp:line)"
        std::string stack;   // the game's frames above the caller, one a line, for a closer look
        // Not a write: a step opened while another thread's step was open (`caller` opened it,
        // `owner` the step that was open), refused as lost.
        bool acrossThreads = false;
        std::string owner;
        // Across threads, not a step but a statement (`what` names its connection): `caller` ran it
        // on a thread that does not own the connection, `owner` names the owning thread and where
        // it took the connection.
        bool statement = false;
    };
    using Reporter = void (*)(const Write& write);

    // Watches the player's database on this connection, and the settings store from now on.
    static void watch(sqlite3* database);

    // Who hears of an unnamed write (by default it is logged); answers the one before.
    static Reporter setReporter(Reporter reporter);
    // Unnamed writes found since the process began (each caller and table or key once).
    static int unnamedWrites();
    // Forgets which callers were reported, so that the next test reports its own.
    static void forgetReported();
    // Counts the harness's own writes too (for the census's test).
    static void countHarnessWrites(bool count);
    // A step opened while another thread's step was open on the connection: `owner` and `late`
    // are return addresses in the functions that opened them. Reported as an unnamed write is.
    static void stepAcrossThreads(const void* owner, const void* late);
    // A statement compiled or stepped on `connection` (its name) by a thread that does not own it:
    // `ownerThread` names the owner and `took` is a return address in the function where it took
    // the connection; the statement's caller is read from this thread's stack. Reported once per
    // pair of functions, as an unnamed write is (see ConnectionOwner.h).
    static void statementAcrossThreads(const char* connection, const char* ownerThread, const void* took);

    // The line the log and the host print for a write.
    static std::string describe(const Write& write);

    // Marks the journal's apply after a step's commit (and at a start after a kill).
    class JournalApply {
      public:
        JournalApply();
        ~JournalApply();
        JournalApply(const JournalApply&) = delete;
        JournalApply& operator=(const JournalApply&) = delete;
    };
};

}  // namespace db
