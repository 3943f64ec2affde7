// What the challenge panels share: the floating notice, the nursery-full question, the reward
// grant through the island, and a few layout helpers.
#pragma once

#include <memory>
#include <string>

#include "engine/types.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

class AlertViewDelegate;
class Challenge;
class DBProduct;

namespace ChallengePanelParts {

constexpr int kNurseryFullTag = 1;

// A yellow line in the middle of the window that rises and fades away.
void showNotice(const std::string& text);
// "Can't Buy?": the nursery is full; NO (0) or YES (1), tag 1.
void askNurseryFull(AlertViewDelegate* delegate, const std::string& productName);
// The reward dragon of a component (its catalogue row; null when it has none).
std::shared_ptr<DBProduct> rewardProduct(const Challenge* challenge, int componentIndex);
// Puts the reward first in the pending-placement list, sets the island state to 10 and asks the
// island to grant it.
void grantReward(Challenge* challenge, int componentIndex, bool toInventory);
engine::Size scaledSize(const engine::Node* node);
// A panel shown for a challenge object; the object closes it when it goes, so no panel outlives
// the object it shows. The panel forgets itself when it is destroyed.
void watchPanel(engine::Node* panel, const Challenge* challenge);
void forgetPanel(const engine::Node* panel);
void closePanelsOf(const Challenge* challenge);
// Forgets the panels of an object that goes with its whole scene, which takes the panels too.
void forgetPanelsOf(const Challenge* challenge);
// A white, bold, centred label in a box.
engine::Label* boxLabel(const std::string& text, float fontSize, engine::Size box);
// The product's name, a blank and the creature word.
std::string dragonName(const DBProduct* product);

}  // namespace ChallengePanelParts
