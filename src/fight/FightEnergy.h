// The campaign energy as a fight spends it: the two settings the map lists keep it in. A fight
// moves the refill clock to now before it takes its point, as the map lists expect.
#pragma once

#include <cstdint>

namespace FightEnergy {

int getEnergyAmount();
void setEnergyAmount(int amount);
void setEnergyTime(int64_t time);

}  // namespace FightEnergy
