// What a paying step leaves in memory when its transaction was lost (a failed write, a refused
// commit): the resource list and the player's row it changed are read back from what is stored,
// so the screen shows the amounts the next start will show.
#pragma once

namespace db {

void reloadAfterLostStep();

}  // namespace db
