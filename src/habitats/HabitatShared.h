// What the habitat, its dragons and the nursery ask alike: the sell question of a catalogue row,
// and whether the running tutorial step (or the step chosen in the goal list) points at them.
#pragma once

#include <functional>
#include <string>

class AlertViewDelegate;
class DBGoals;
class DBProduct;

namespace HabitatShared {

// "Sell???" with "NO" and "YES", tag 1: "Do you want to sell NAME for AMOUNT coins" (a coin
// reward) or "... bucks" (any other).
void showSellQuestion(const DBProduct* product, AlertViewDelegate* delegate);
// "gae" + the capitalised name of the resource + "Spent", with what was bought ("UpdateStart" ...),
// the catalogue name, product id and amount joined by ",", and the amount.
void reportSpent(int type, int amount, const std::string& what, const DBProduct* product);
// The first running tutorial goal passes the test; false when none runs.
bool isTutorialStep(const std::function<bool(const DBGoals*)>& test);
// When the goal list asked to go to a goal: the request is taken and its goal is tested.
bool isGoalListStep(const std::function<bool(const DBGoals*)>& test);

}  // namespace HabitatShared
