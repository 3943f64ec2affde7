// What island tests do with the running goal manager: start past a new player's tutorial, or put
// a made-up tutorial step in front.
#pragma once

#include <memory>

#include "core/db/RowAccess.h"
#include "core/db/Transaction.h"
#include "engine/settings.h"
#include "goals/DBGoals.h"
#include "goals/Goal.h"
#include "ui/SpeakerPanel.h"

namespace goalsteps {

// Stores every pending tutorial step as done, unpaid, and rebuilds the lists (as velk-host's
// finish-tutorial --unpaid): the island takes every tap and nothing opens.
inline void skipTutorial() {
    Goal* goal = Goal::sharedManager();
    if (!goal) return;
    const GoalDataList pending = goal->tutorialGoals;
    {
        // One commit for the steps: a sync for each would be a good part of every island test.
        db::Transaction transaction(db::userDatabase());
        for (const auto& pair : pending) {
            pair->myGoal->goal_status = DBMyGoals::kFinished;
            pair->myGoal->updateDatabase(pair->myGoal->my_goalid);
        }
    }
    engine::UserDefault::getInstance()->setIntegerForKey("tutorial_complete", 1);
    goal->findAllGoal();
    // The first step's speaker, when it already shows, goes with the tutorial.
    if (SpeakerPanel* speaker = SpeakerPanel::sharedManager()) speaker->removeFromParentAndCleanup(true);
    goal->loadGoalTutorial();
}

// A tutorial pair of one type that lives only in memory.
inline std::shared_ptr<GoalData> madeUpStep(int goalType) {
    std::shared_ptr<GoalData> pair = GoalData::create();
    pair->goalInfo = DBGoals::create();
    pair->goalInfo->goal_type = goalType;
    pair->goalInfo->goal_tutorial = 1;
    pair->myGoal = DBMyGoals::create();
    return pair;
}

// The running manager with a made-up tutorial step of that type as its only one.
inline Goal* startTutorial(int goalType) {
    Goal* goal = Goal::sharedManager();
    if (!goal) return nullptr;
    // The manager's own first step, due 0.01 s after its start, gives way to the made-up one.
    goal->stopAllActions();
    goal->tutorialGoals = {madeUpStep(goalType)};
    return goal;
}

}  // namespace goalsteps
