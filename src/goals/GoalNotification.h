// The popup of a finished ordinary goal: it slides in at the top left of the HUD with the goal's
// icon, title and rewards (experience last), stays three seconds, slides out and removes itself;
// 4.75 s in all. Several may overlap when goals finish in quick succession.
#pragma once

#include <memory>
#include <string>

#include "engine/node.h"
#include "goals/DBGoals.h"

namespace engine {
class Sprite;
}

class GoalNotification : public engine::Node {
  public:
    static GoalNotification* create(std::shared_ptr<GoalData> goal);
    using engine::Node::init;
    bool init(std::shared_ptr<GoalData> goal);
    // One reward item "type,amount": its icon and amount; unscaled sizes when `fixedSize`.
    static engine::Node* loadRewardNode(const std::string& item, bool fixedSize);

    std::string getTypeName() const override { return "GoalNotification"; }

    // Shared with the goal manager's lists; kept alive while the popup shows.
    std::shared_ptr<GoalData> goal;
    engine::Sprite* background = nullptr;
};
