// The compact goal panel. Until the goal chain is built none opens by itself: a test may open one.
#pragma once

#include "engine/node.h"

class GoalPanel : public engine::Node {
  public:
    ~GoalPanel() override;
    static GoalPanel* create();
    bool init() override;
    // The open panel, or null.
    static GoalPanel* sharedManager();
    // Takes the open panel away (logged).
    static void removeGoalPanel();
    std::string getTypeName() const override { return "GoalPanel"; }
};
