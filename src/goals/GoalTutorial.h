// The tutorial pointer: while tutorial goals are pending it leads the player through the current
// one, first with the goal's speaker text (once per goal), then with a bouncing, blinking arrow
// ("goalArrow") on the button or island object that performs the step. The step to point at is
// the goal manager's `arrowTarget` code; island objects and panels change it while the player
// works through their own buttons. When the chain is over the pointer flies up and goes.
#pragma once

#include "engine/node.h"
#include "engine/types.h"

namespace engine {
class Sprite;
}

class GoalTutorial : public engine::Node {
  public:
    ~GoalTutorial() override;
    static GoalTutorial* create();
    bool init() override;
    void loadAnimation();
    // Shows the current tutorial goal's step: its speaker text first, then the arrow.
    void goalFullStep();
    // Places and starts the arrow for the manager's arrowTarget.
    void setAnimation();
    // The HUD point of an arrow target code; (2W, 2H), out of sight, for a code without one.
    static engine::Vec2 getGoalPosition(int code);
    void arrowAnimation(const engine::Vec2& point);
    void removeAnimation();
    // The arrow goes, the pointer moves up 140 points in 2 s and leaves the HUD.
    void selfRemoveAnimation();
    // Closes the object button bar, shows the bottom bar and deselects the selected object.
    static void removeOthers();
    std::string getTypeName() const override { return "GoalTutorial"; }

    engine::Sprite* arrowSprite = nullptr;
    engine::Color3B arrowColor{255, 255, 255};
    int lastSpokenGoalId = -1;
};
