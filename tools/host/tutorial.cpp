// finish-tutorial: scripts that start past a new player's tutorial.
#include "core/GameApplication.h"
#include "engine/settings.h"
#include "goals/Goal.h"
#include "host/host.h"
#include "ui/SpeakerPanel.h"

namespace host {

int runTutorialCommand(const std::vector<std::string>& cmd, harness::Harness& h,
                       std::vector<std::string>& lines, std::string& why) {
    // The table lets --unpaid alone through.
    const bool unpaid = cmd.size() == 2;
    Goal* goal = Goal::sharedManager();
    if (!goal) {
        why = "finish-tutorial: no goal manager runs (the island is not there yet)";
        return -1;
    }
    // The goal-list step shows the goal list's button for good once it comes up; passing it here
    // must leave the button as the step would have.
    auto passGoalListStep = [](const GoalData& step) {
        if (step.goalInfo && step.goalInfo->goal_type == 202)
            engine::UserDefault::getInstance()->setBoolForKey("IsShowGoalListButton", true);
    };
    int finished = 0;
    if (unpaid) {
        // Stored as done without paying or opening anything: a new player's own amounts and a
        // clear screen, and the end of the tutorial counts as seen.
        const GoalDataList pending = goal->tutorialGoals;
        for (const auto& pair : pending) {
            passGoalListStep(*pair);
            pair->myGoal->goal_status = DBMyGoals::kFinished;
            pair->myGoal->updateDatabase(pair->myGoal->my_goalid);
            ++finished;
        }
        engine::UserDefault::getInstance()->setIntegerForKey("tutorial_complete", 1);
        goal->findAllGoal();
        goal->loadGoalTutorial();
    } else {
        // Each step as if the player had done it, rewards and the tutorial's end included. A step
        // that would not complete stops the walk rather than loop.
        while (!goal->tutorialGoals.empty()) {
            const int before = static_cast<int>(goal->tutorialGoals.size());
            std::shared_ptr<GoalData> step = goal->tutorialGoals.front();
            passGoalListStep(*step);
            goal->completeGoal(step.get());
            ++finished;
            goal = Goal::sharedManager();
            if (!goal || static_cast<int>(goal->tutorialGoals.size()) >= before) break;
        }
    }
    // A speaker of a step now done goes with it.
    if (SpeakerPanel* speaker = SpeakerPanel::sharedManager()) speaker->removeFromParentAndCleanup(true);
    if (Goal* now = Goal::sharedManager()) {
        now->loadGoalTutorial();
        now->showGoalListButton();
    }
    h.frame();
    lines.push_back("finished " + std::to_string(finished) + " tutorial goal(s)" +
                    (unpaid ? ", unpaid" : ""));
    return 1;
}

}  // namespace host
