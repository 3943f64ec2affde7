// The nursery, as far as the rest of the game asks it where a new egg can go. Each nursery has
// one egg slot per level; an egg names its nursery and slot in its row ("nursery id,slot").
#pragma once

class DBMyProduct;

class Nursery {
  public:
    // The list index of the first nursery, in list order, with a free slot; -1 when none has.
    static int getNurseryIndex();
    // The lowest free slot of the nursery at that list index, -1 when it has none.
    static int freeSlotIndex(int nurseryIndex);
};
