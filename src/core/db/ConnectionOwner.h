// One thread at a time uses each of the game's two connections. They open in SQLite's
// multi-thread mode (SQLITE_OPEN_NOMUTEX), which takes no lock around a call: two threads on one
// connection at once would damage it without a word. The start-up load's thread owns both from
// their opening until the load has committed and filled the lists; the engine thread owns them from
// the hand-over on.
//
// In the builds that run the tests, a statement compiled or stepped on a connection another thread
// owns is reported through the census (WriteCensus.h), which fails the test: it names the function
// that ran the statement and the owning thread with the function in which it took the connection,
// once per pair. A
// connection nobody claimed (a test's own fixture) is not checked. In the other builds every call
// here does nothing and Statement checks nothing.
#pragma once

#include <sqlite3.h>

namespace db {

// This thread owns `database` from now on; `what` names it in a report ("player database").
void ownConnection(sqlite3* database, const char* what);
// The engine thread owns every connection claimed so far (the load hands them over, from its
// own thread, once it has committed and filled the lists).
void handConnectionsToEngineThread();
// The connection closes: nobody owns it any more.
void forgetConnectionOwner(sqlite3* database);
// Reports a use of `database` from a thread that does not own it; a connection nobody claimed
// passes.
void checkConnectionOwner(sqlite3* database);

}  // namespace db
