// What the store's pages read of the goal manager: the tutorial step they serve and the goal the
// player asked to be guided to from the goal list. Every page reads them the same way, so they
// live here once.
#pragma once

#include <memory>

#include "engine/types.h"
#include "goals/DBGoals.h"

namespace engine {
class Sprite;
}

namespace CatalogueGoals {

// The first pending tutorial goal, or null when no tutorial goal is pending.
const DBGoals* tutorialGoal();
inline bool isTutorialPending() {
    return tutorialGoal() != nullptr;
}
// The goal of the goal list's open guidance request, or null; the request stays.
std::shared_ptr<DBGoals> assistGoal();
// The guidance request's goal, and the request cleared; null when none was open.
std::shared_ptr<DBGoals> takeAssistGoal();
// Puts the tutorial back at its first step (before the pointer shows again or the step replays).
void resetTutorialStep();
// Replays the current tutorial step from its start, when a tutorial goal is pending.
void replayTutorialStep();
// The target of a goal read as a product id (0 when it is not a number).
int targetProductId(const DBGoals* goal);
// The bouncing hint arrow of the store's lists at `at`: it moves there, nudges by `nudge`,
// squashes and pulses orange, forever.
engine::Sprite* createHintArrow(const engine::Vec2& at, float rotation, float scale,
                                const engine::Vec2& nudge);

}  // namespace CatalogueGoals
