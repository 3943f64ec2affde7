// Where the toolkit meets parts of the game that are built later. The island's HUD (GameHud) and
// the fight calculation are not linked into the toolkit directly: the HUD gives its node here when
// it is made, and the battle code gives the level-scaled values of a fighter. Both sources are
// dropped at a restart, so a new run never reaches the HUD of the old one.
#pragma once

#include <functional>

namespace engine {
class Node;
}

namespace UiHooks {

// The HUD that alerts and the object bar are added to; null while there is none.
using HudNodeSource = std::function<engine::Node*()>;
void setHudNodeSource(HudNodeSource source);
engine::Node* hudNode();
// The HUD, or the running scene with a log line naming `who` when there is no HUD yet, so that
// what is shown can still be answered. Null when there is no scene either.
engine::Node* hudNodeOrScene(const char* who);

// What the attribute box of a fighter shows. The defaults are those of a fighter without a row.
struct FighterInfoValues {
    int hitPoints = 90;
    int stamina = 0;
    int firstAccuracy = 50;
    int secondAccuracy = 100;
};
using FighterInfoSource = std::function<FighterInfoValues(int myFighterId)>;
void setFighterInfoSource(FighterInfoSource source);
// The source's values, or the defaults while no source is set.
FighterInfoValues fighterInfoValues(int myFighterId);

}  // namespace UiHooks
