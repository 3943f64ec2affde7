// What the habitat, its dragons and the nursery ask alike: the sell question of a catalogue row,
// and the spending report of their catalogue row.
#pragma once

#include <string>

class AlertViewDelegate;
class DBProduct;

namespace HabitatShared {

// The sell question of Objects::showSellQuestion for the catalogue row; none without a row.
void showSellQuestion(const DBProduct* product, AlertViewDelegate* delegate);
// Objects::reportSpent with what was bought ("UpdateStart" ...) and the catalogue name and
// product id (empty and 0 without a row).
void reportSpent(int type, int amount, const std::string& what, const DBProduct* product);

}  // namespace HabitatShared
