// The gather-amount strip at the bottom of the orb panel, for one orb and one dragon: the number of
// orbs to gather (1 up to the dragon's level) with minus and plus, the cost and the total time of
// that many, and the gather button that sends the dragon out.
//
// Rules it keeps:
// - A dragon that is busy (a parent of a running breeding, or away gathering) gets its busy alert
//   and nothing changes; an orb whose gathering is still running is refused the same way (logged),
//   so a running gathering is never written over.
// - The cost is shown, never charged.
// - Starting hides the dragon, records the start, the amount and the dragon in the orb's row,
//   closes the orb panel (and the strip with it) and opens the portal.
#pragma once

#include <string>

#include "ui/StorePanel.h"

namespace engine {
class Label;
class MenuItemSprite;
}  // namespace engine

class OrbCollectInfo : public StorePanel {
  public:
    ~OrbCollectInfo() override;
    // Null when the strip cannot be built or either index is outside its list.
    static OrbCollectInfo* create(int orbIndex, int dragonIndex);
    void removeFromParentAndCleanup(bool cleanup) override;
    virtual bool init(int orbIndex, int dragonIndex);

    void loadOrbCollectInfo();
    void gatherOrbCallBack(engine::Ref* sender);
    // Tag 1 plus, tag 2 minus.
    void plusMinusCallBack(engine::Ref* sender);
    void updatePlusMinus();
    // The dragon's level: the most orbs it gathers at once.
    int dragonLevel() const;

    std::string getTypeName() const override { return "OrbCollectInfo"; }

    int orbIndex = 0;
    int dragonIndex = 0;
    int amount = 1;
    engine::Label* gatherLabel = nullptr;
    engine::MenuItemSprite* plusButton = nullptr;
    engine::MenuItemSprite* minusButton = nullptr;
    engine::Node* costNode = nullptr;
    engine::Label* costLabel = nullptr;
    engine::Label* timeLabel = nullptr;
};
