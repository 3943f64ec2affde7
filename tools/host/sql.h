// The host's look into the databases: one SELECT on a read-only connection to the player's
// database in the writable folder, or with "ref" first to the copy of the shipped one. Anything
// but a single SELECT is refused there, so a look never changes what the game stored; a script
// that prepares its player says so with `sql write`, which the host runs between two runs.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace host {

// Runs `words` ("[ref] SELECT ...") against the databases under `dataDir`; each result row goes
// to `row` with its columns joined by "|" (NULL as nothing). Empty on success, else why not.
std::string runSelect(const std::string& dataDir, const std::vector<std::string>& words,
                      const std::function<void(const std::string&)>& row);

// Runs `words` (statements separated by ';') on the player's database under `dataDir` in one
// transaction, while no game runs on it; `changed` counts the rows. Empty on success, else why
// not (and nothing changed).
std::string runWrite(const std::string& dataDir, const std::vector<std::string>& words, int& changed);

}  // namespace host
