// The locks SQLite takes around every call on a connection, a column read included. A serialized
// connection stays serialized: the phone's reports may reach the engine thread while the start-up
// load still reads on its own thread. What changes is the cost of a lock nobody else holds, which
// is what nearly every one of the hundred thousand a big account's start takes is.
#pragma once

namespace db {

// Makes SQLite take the game's locks; done once, before SQLite's first use (the program's start
// does it). False when SQLite was in use already and keeps its own.
bool installConnectionLocks();

}  // namespace db
