// The assist arrow ("assistArrow") of the goal lists' go-to, once no tutorial goal is pending: one
// shared node on the HUD, shown by the goal manager's setAnimation at the arrowTarget's point and
// hidden by the island objects when the player follows it. gotoGoal takes the player to where a
// goal is worked on: the store, the battle button or the island object the goal is about.
#pragma once

#include <memory>

#include "engine/node.h"
#include "engine/types.h"

namespace engine {
class Sprite;
}
class GoalData;

class GoalAssistAnimation : public engine::Node {
  public:
    // The shared node, made on first use (null when it cannot be made).
    static GoalAssistAnimation* sharedManager();
    // The shared node when one exists; never makes one.
    static GoalAssistAnimation* peek();
    static GoalAssistAnimation* create();
    bool init() override;
    // Shows the node and bounces the arrow at the arrowTarget's point.
    void setAnimation();
    // Hides the arrow (logged).
    void removeAnimation();
    void removeFromParentAndCleanup(bool cleanup) override;
    void gotoGoal(const std::shared_ptr<GoalData>& goal);
    std::string getTypeName() const override { return "GoalAssistAnimation"; }

    engine::Sprite* arrowSprite = nullptr;
    engine::Color3B arrowColor{255, 255, 255};
};
