// Moving a dragon to another habitat and selling it, as both dragon panels offer them (the newer
// ProductFeedPanel_2 and the older ProductFeedPanel): the same texts, alert tags and answers.
//
// Rules it keeps:
// - A move acts at once: the island goes to state 12 with the habitats that take the dragon
//   marked, `movingDragon` names it, and the panel goes. Only when no habitat takes it does the
//   player get "Can't Place!" (tag 101), the island back in normal play and the panel left open.
// - A sale asks first ("Sell???", tag 102) and sells on "YES" only; a sell price that is not a
//   type and an amount joined by "," asks nothing.
// - Nothing happens while a tutorial goal is pending (the panels check that before calling).
#pragma once

#include <functional>
#include <string>

class AlertViewDelegate;
class DBProduct;

namespace DragonMoveSell {

constexpr int kNoHabitatAlertTag = 101;
constexpr int kSellAlertTag = 102;

// "You need EARTH or FIRE habitat to place this Dragon": the element, then each further element
// that exists.
std::string noHabitatText(const DBProduct* product);
// "Do you want to sell NAME for AMOUNT coins" (type 1) or "... bucks"; empty for a malformed price.
std::string sellText(const DBProduct* product);

// Starts moving the dragon at that index out of its habitat. True when the move is under way (the
// caller removes its panel); false after the "Can't Place!" alert.
bool startMove(int dragonIndex, int habitatIndex, AlertViewDelegate* delegate);
// The "Sell???" question, when the price reads.
void askSell(const DBProduct* product, AlertViewDelegate* delegate);
// The answers to tags 101 and 102; `removePanel` takes the asking panel away. False for any other
// tag (the caller's own alerts).
bool answer(int alertTag, int buttonIndex, int dragonIndex, int habitatIndex,
            const std::function<void()>& removePanel);

}  // namespace DragonMoveSell
