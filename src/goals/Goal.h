// The goal manager of the island: a node on the HUD for as long as the island scene lives.
// - It keeps the player's goals in four lists rebuilt from the databases: every loaded goal, the
//   ones that count reports (in progress or active), the ones waiting for the rest of their group,
//   and the pending tutorial steps of the player's level (the first is the current step).
// - A report advances the first matching active goal that is not yet full, capped at its amount,
//   and the player's row is written at every change, so a rebuild or a restart keeps the step.
// - A goal finishing in an open group waits (status 1); the last goal of a group pays the whole
//   group at once in one transaction, and only after the commit come the events, the popup and a
//   level-up's panel.
// - The end of the tutorial chain runs once per install ("tutorial_complete"); the key is stored
//   in the step that pays the chain's last goal, so no kill can leave the chain paid and not ended.
// - Log lines "Goal: <id> <step>/<required>" and "Goal: paid <id>" let scripts follow the chain.
// The running manager is a static pointer: null before the HUD starts goals and after removeGoal.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"
#include "goals/DBGoals.h"

namespace engine {
class Menu;
class MenuItemSprite;
class Ref;
}  // namespace engine

class GoalTutorial;

class Goal : public engine::Node {
  public:
    ~Goal() override;
    static Goal* create();
    bool init() override;
    // The running goal manager, or null.
    static Goal* sharedManager();
    // Takes the running goal manager off the HUD; none runs afterwards.
    static void removeGoal();
    void removeFromParentAndCleanup(bool cleanup) override;

    void findAllGoal();
    // A game event for the goals (nothing while no goal manager runs).
    static void checkGoalCompletion(int goalType, const std::string& target, int amount);
    void updateGoal_Status(int index);
    // Pays a goal with its whole group; also the goal list's claim.
    void finishGoal(GoalData* goal);
    // Completes a goal at once (the older goal list's skip).
    void completeGoal(GoalData* goal);

    static bool isGoalFightType(const DBGoals* goal);
    static bool isGoalBuyProductType(const DBGoals* goal);
    static bool isGoalBreedType(const DBGoals* goal);

    // The tutorial pointer's entry points: the pointer on the HUD while tutorial steps are
    // pending, the assist arrow once the chain is over.
    void loadGoalTutorial();
    void setAnimation();
    void goalFullStep();
    bool willGoalTutorialShow() const { return true; }

    // The goal-list button on the HUD.
    void loadGoalListButton();
    void showGoalListButton();
    void hideGoalListButton();
    void goalCallBack(engine::Ref* sender);

    // A goal text with its product names, numbers and the build's creature word filled in.
    static std::string convertedString(const std::string& text, const DBGoals* goal);
    static std::string replaceString(const std::string& text, const std::string& find,
                                     const std::string& with);
    static std::string getGoalIconName(const DBGoals* goal);
    static std::string getIconForGoal(const GoalData* goal);
    static engine::Node* getGoalIconNode(const DBGoals* goal);

    // The current tutorial step's goal row, or null.
    const DBGoals* currentTutorialGoal() const;

    std::string getTypeName() const override { return "Goal"; }

    GoalDataList allGoals;
    GoalDataList activeGoals;
    GoalDataList waitingGoals;
    GoalDataList tutorialGoals;
    GoalTutorial* goalTutorial = nullptr;
    // The arrow target code of the current pointer step (0: none).
    int arrowTarget = 0;
    engine::MenuItemSprite* goalListItem = nullptr;
    engine::Menu* goalListMenu = nullptr;
    // A go-to from the goal list is under way; the object that serves it clears the flag.
    bool listGoalPending = false;
    // The goal list's go-to focused an object and shows the assist arrow.
    bool assistArrowShown = false;
    // The goal chosen with go-to in the goal list.
    std::shared_ptr<GoalData> listGoal;

  private:
    void report(int goalType, const std::string& target, int amount);
    void endTutorialOnce();
    // Inside a goal's step: with no tutorial step left and the chain not yet ended, keeps
    // "tutorial_complete" with the step; endTutorialOnce then shows the end.
    void storeTutorialEnd();

    // The running step stored the tutorial's end; its event and panels are still to come.
    bool tutorialEndStored_ = false;
};
