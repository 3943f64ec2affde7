// The goal manager of the island. Until the goal chain itself is built it holds only what the HUD
// reads of it: the list of pending tutorial goals, the first one being the current tutorial step.
// None runs by itself: `sharedManager()` stays null until one is made with a tutorial list.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"
#include "goals/DBGoals.h"

class Goal : public engine::Node {
  public:
    ~Goal() override;
    // A goal manager with these tutorial goals; it becomes the running one.
    static Goal* create(std::vector<std::shared_ptr<DBGoals>> tutorial);
    // The island's goal manager; until the goal chain is built it runs no tutorial.
    static Goal* create();
    // Takes the running goal manager off the HUD; none runs afterwards.
    static void removeGoal();
    using engine::Node::init;
    bool init(std::vector<std::shared_ptr<DBGoals>> tutorial);
    // The running goal manager, or null.
    static Goal* sharedManager();

    void findAllGoal();
    void loadGoalTutorial();
    void goalFullStep();
    // Shows the tutorial pointer at the point of `pointerTarget` (logged until the tutorial lands).
    void setAnimation();
    void showGoalListButton();
    void hideGoalListButton();
    // A game event for the goals.
    static void checkGoalCompletion(int goalType, const std::string& target, int amount);

    static bool isGoalFightType(const DBGoals* goal);
    static bool isGoalBuyProductType(const DBGoals* goal);
    // The breeding goals, 51 to 54.
    static bool isGoalBreedType(const DBGoals* goal);

    std::string getTypeName() const override { return "Goal"; }

    std::vector<std::shared_ptr<DBGoals>> tutorialGoals;
    bool goalListButtonShown = false;
    // The goal list's request to go to a goal; the object that answers it clears the flag.
    bool gotoGoalRequested = false;
    std::shared_ptr<DBGoals> gotoGoal;
    // Set while the guidance arrow shows.
    bool assistArrowShown = false;
    // The position id the tutorial pointer turns into a screen point.
    int pointerTarget = 0;
    // Which object list the tutorial pointer searches (3 habitats ...).
    int tutorialTargetKind = 0;
    // The step of the current tutorial goal the pointer is on; the store puts it back to 0.
    int tutorialStep = 0;
};
