// Putting a hatched dragon into a habitat and moving a dragon to another habitat, as the island
// runs it: the accepting habitats are highlighted with a one-button bar to cancel, a tap on one
// takes the dragon in, and the island returns to normal play.
//
// The island's own placing code takes these over once it places objects of every kind; until then
// the dragons' share of it lives here.
#pragma once

#include <vector>

class DragonPlacement {
  public:
    // For a hatched dragon, the nursery's list index; for a dragon moving between habitats, the
    // dragon's and the source habitat's list indexes.
    static std::vector<int>& moveList();
    // Highlights every habitat that takes the first pending dragon; with one at least, a bar of
    // the single button "reset" and no bottom bar.
    static void createProHabitatOption();
    // The hatched dragon of the nursery in the move list goes into the habitat of the selection:
    // its row at level 1 and its fighter, then the egg leaves the nursery.
    static void createProductHabitat();
    // A dragon of level 1 or more kept in the inventory is placed like a hatched one: the habitats
    // that take it are highlighted and a tap on one moves it there with its levels and fighter.
    // False, with nothing changed, when the item is no such dragon or no habitat takes it.
    static bool createObjectFromInventory(int inventoryIndex);
    // Ends placing or moving: highlights off, the island idle, the bars reset.
    static void endPlacing();

  private:
    static void placeInventoryDragon();
};
