// What a paying step leaves in memory when its transaction was lost (a failed write, a refused
// commit): the resource list and the player's row it changed are read back from what is stored,
// and the score bar shows them, so the screen shows the amounts the next start will show. Every
// panel that meets a lost step calls this one function, whatever else it puts back of its own (an
// order's status, a goal's step).
#pragma once

namespace db {

void reloadAfterLostStep();

}  // namespace db
