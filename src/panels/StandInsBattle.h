// The fight scenes as the HUD opens them: the turn-based scene and the automatic one, both built
// in src/fight.
#pragma once

#include "fight/FightDragon_2.h"
#include "fight/FightDragon_Auto.h"
