// The free-reward chests' node on the score bar: the nine prizes of the chests, the HUD button
// with its gift icon cycling through three frames every half second, and the panel's opening.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/HudFeatureNode.h"

namespace engine {
class Menu;
class MenuItemSprite;
class Sprite;
}  // namespace engine

// One prize of the chests: a row of the fixed prize table.
class FreeRewardsUnit {
  public:
    virtual ~FreeRewardsUnit() = default;
    // Row 0 to 8; null for any other row.
    static std::unique_ptr<FreeRewardsUnit> create(int index);
    virtual bool init(int index);
    void showData() {}

    static constexpr int kRows = 9;

    int unitIndex = 0;
    int resourceType = 0;
    int amount = 0;
    int weight = 0;
    // Handed out by a chest of the panel on screen; cleared each time a panel is built.
    bool isCollected = false;
};

class FreeRewardsManager : public HudFeatureNode {
  public:
    static FreeRewardsManager* create();
    static FreeRewardsManager* sharedManager();
    bool init() override;

    void loadHudButton();
    void loadData();
    void changeFreeRewardsIconImage(float dt);
    // Ignored while a tutorial goal is pending.
    void hudButtonCallBack(engine::Ref* sender);
    // Opens the panel with no condition.
    static void loadFreeRewardsPanel();
    void showButton();
    void hideButton();
    void setExclamatoryImage() {}
    void setExclamatoryImage(bool) {}
    std::string getTypeName() const override { return "FreeRewardsManager"; }

    std::vector<std::unique_ptr<FreeRewardsUnit>> freeRewardsUnits;
    engine::MenuItemSprite* hudButton = nullptr;
    engine::Menu* hudMenu = nullptr;
    engine::Sprite* giftIcon = nullptr;
    int iconFrame = 1;
};
