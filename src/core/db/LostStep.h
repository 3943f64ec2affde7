// What a paying step leaves in memory when its transaction was lost (a failed write, a refused
// commit): the resource list and the player's row it changed are read back from what is stored,
// and the score bar shows them, so the screen shows the amounts the next start will show. Every
// lost step on the engine thread runs this one function when its transaction ends (see
// Transaction::commit), and a panel that puts back something of its own (an order's status, a
// goal's step) calls it again after that.
#pragma once

namespace db {

void reloadAfterLostStep();

}  // namespace db
