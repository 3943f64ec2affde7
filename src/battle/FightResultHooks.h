// What the results panel asks of the island and of the challenge panels: granting and placing a
// challenge dragon, selecting a challenge object and opening the two challenge panels. Their
// owners install the answers; until they do, each call is a log line and nothing else.
#pragma once

#include <functional>

class Challenge;

namespace FightResultHooks {

struct Hooks {
    // GameNode::createChallengeOption(challenge id, component index, -1, true): the selected
    // product goes to the inventory.
    std::function<void(int challengeId, int componentIndex)> createChallengeOption;
    // GameNode::createObjectFromInventory(index)
    std::function<void(int inventoryIndex)> createObjectFromInventory;
    // Objects::setObjectSelected on the challenge's island object.
    std::function<void(Challenge* challenge)> selectChallenge;
    // Challenge1MapList::create(challenge) and Challenge2::create(challenge), added to the HUD.
    std::function<void(Challenge* challenge)> openChallenge1MapList;
    std::function<void(Challenge* challenge)> openChallenge2;
};

// Changes answers; an empty member keeps the log line. A restart drops every installed answer.
Hooks& installed();

void createChallengeOption(int challengeId, int componentIndex);
void createObjectFromInventory(int inventoryIndex);
void selectChallenge(Challenge* challenge);
void openChallenge1MapList(Challenge* challenge);
void openChallenge2(Challenge* challenge);

}  // namespace FightResultHooks
