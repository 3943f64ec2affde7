// The habitats' and nurseries' share of the island's placing: the answers the island layer asks
// of them while it places and grants (eggs into nurseries, hatched dragons into habitats, the
// habitats' highlights), and the road of a levelled dragon out of the inventory, which goes into a
// habitat like a hatched one instead of into a nursery.
#pragma once

class DragonPlacement {
  public:
    // Gives the island layer its answers for nurseries, dragons and habitat highlights (again at
    // every island build, so an answer replaced meanwhile is the habitats' own again).
    static void installIslandHooks();
    // A dragon of level 1 or more kept in the inventory: the habitats that take it are highlighted
    // (island state 11). False, with nothing changed, when the item is no such dragon or no habitat
    // takes it.
    static bool createObjectFromInventory(int inventoryIndex);
    // A tap on a highlighted habitat in state 11: the inventory dragon being placed moves in with
    // its levels and fighter, or else the island creates the hatched dragon there.
    static void createProductHabitat();
    // The island's highlight of the habitats that take the pending dragon, with its cancel bar.
    static void createProHabitatOption();
    // Ends placing or moving: highlights off, the island idle, the bars reset.
    static void endPlacing();

  private:
    static void placeInventoryDragon();
};
