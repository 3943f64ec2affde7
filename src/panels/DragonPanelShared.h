// What the two dragon panels (ProductFeedPanel_2 and the older ProductFeedPanel) do alike: the
// rows of a dragon by its index in the application root's lists, the first steps of a feed, the
// growth effect at levels 4 and 7, and the tutorial arrow's goal and loops.
#pragma once

#include <functional>

#include "engine/types.h"

class DBFighterAttributes;
class DBGoals;
class DBMyFighter;
class DBMyProduct;
class DBProduct;
class Habitat;
class ProductHabitat;
class SpineObject;
class StorePanel;

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace DragonPanelShared {

DBMyProduct* owned(int dragonIndex);
DBProduct* product(int dragonIndex);
DBMyFighter* fighter(int dragonIndex);
DBFighterAttributes* attributes(int dragonIndex);
ProductHabitat* dragonNode(int dragonIndex);
Habitat* habitat(int habitatIndex);
// The dragon's position among its habitat's dragons (0 when it is not there).
int slotOf(int habitatIndex, int dragonIndex);
bool tutorialPending();
// The slot previous (tag 1) or next (tag 2) pages to, without wrapping: the same slot at an end.
int pagedSlot(int habitatIndex, int slotIndex, int tag);

// The purchase origin: the panel a "YES" to the missing-resource question closes.
void takeOrigin(StorePanel* panel, int id);
// Clears it when it names `panel` (any panel for null).
void dropOrigin(StorePanel* panel);
// The panel open under that origin id, or null.
StorePanel* originPanel(int id);

// A feed's first steps once the food is there: the experience, the sound, the spending report and
// the dragon's own feed, stored together. False, with nothing changed, when the dragon is gone or
// its food is missing (the missing-food question is then offered).
bool feed(int dragonIndex);

// The growth effect under a panel's dragon at `at`; `done` runs when it has played.
SpineObject* playGrowthEffect(engine::Node* panel, const engine::Vec2& at, const std::function<void()>& done);

// The goal the tutorial arrow guides to: the pending tutorial step, else the goal list's request
// (taken). Null for none.
const DBGoals* arrowGoal();
// The arrow on `panel`, made at `at` when it is not there yet.
engine::Sprite* arrowOn(engine::Node* panel, engine::Sprite* arrow, const engine::Vec2& at);
// The arrow's endless loops: from `start` down to `target` with a squash, and an orange pulse.
void runArrowLoops(engine::Node* arrow, const engine::Vec2& start, const engine::Vec2& target);

}  // namespace DragonPanelShared
