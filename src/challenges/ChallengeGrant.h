// The island's grant of a challenge component's reward dragon: into the first nursery with a free
// slot as an egg (that nursery focused and selected), or into the inventory. The caller puts the
// reward's catalogue row first in the pending-placement list and sets the island state to 10.
//
// Rules it keeps:
// - A type-1 reward costs its reduced price (Challenge::getComponentPrice); types 2 to 4 cost
//   nothing.
// - The placing ends once, and only a grant that was given completes the component
//   (Challenge::updateChallengeStatus); a grant that finds no product, no challenge or no free
//   nursery leaves the component as it was and tells the log.
#pragma once

#include <string>

class ChallengeGrant {
  public:
    static void createChallengeOption(int listIndex, int componentIndex, int ignored, bool toInventory);
    // The price the island charges for the reward of a component: "" when it is free.
    static std::string createObjectResource(int listIndex, int componentIndex);
    // Ends the placing and settles the grant once.
    static void resetMove(int listIndex, int componentIndex, bool given);
};
