/*
 * Reads and writes the energy amount and its clock in the user settings, flushing after each
 * write; an amount never stored reads as 0.
 */
#include "fight/FightEnergy.h"

#include "engine/settings.h"

namespace FightEnergy {

int getEnergyAmount() {
    return engine::UserDefault::getInstance()->getIntegerForKey("energy_amount", 0);
}

void setEnergyAmount(int amount) {
    engine::UserDefault::getInstance()->setIntegerForKey("energy_amount", amount);
    engine::UserDefault::getInstance()->flush();
}

void setEnergyTime(int64_t time) {
    engine::UserDefault::getInstance()->setIntegerForKey("last_energy_time", static_cast<int>(time));
    engine::UserDefault::getInstance()->flush();
}

}  // namespace FightEnergy
