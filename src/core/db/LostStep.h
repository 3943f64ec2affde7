// What a paying step leaves in memory when its transaction was lost (a failed write, a refused
// commit): the resource list and the player's row it changed are read back from what is stored,
// and the score bar shows them, so the screen shows the amounts the next start will show. Every
// lost step on the engine thread runs this one function when its transaction ends (see
// Transaction::commit), and a panel that puts back something of its own (an order's status, a
// goal's step) calls it again after that.
//
// When the database cannot even be read back (it stopped answering after the refused write), the
// amounts the screen showed when the step began are put back instead: nothing of the step was
// stored, so they are what is stored.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/db/DBResources.h"
#include "core/db/DBUserInfo.h"

namespace db {

// The resource rows and the player's row as the screen showed them when a step began.
struct ShownBeforeStep {
    std::vector<DBResources> resources;
    std::optional<DBUserInfo> player;
};
std::unique_ptr<ShownBeforeStep> shownBeforeStep();

void reloadAfterLostStep(const ShownBeforeStep* before = nullptr);

}  // namespace db
