// The older layout of the dragon panel, made only through its own create() with the dragon
// panel's selection (5, the dragon's list index, the habitat's list index); no panel number opens
// it. It shows the dragon, feeding with food, a level for gems, the feed progress, a name plate,
// page dots through the habitat's dragons, and four action buttons: settings (no action), breed,
// sell and move.
//
// Rules it keeps:
// - It opens only for a selection of a dragon and a habitat of the application root's lists, and
//   is the purchase origin 105 until it closes; while open the top score bar sits above it,
//   its side and bottom buttons put away.
// - A feed follows the newer panel's first steps (the tutorial and 0.2 s guards, the food check,
//   experience, sound and spending report); it reports no daily task.
// - A whole level (fed or bought) unlocks the fighter's powers up to the new level, then the owned
//   lists are read again; the bought level and the powers are stored together.
// - The breed button takes a level-4 dragon to the first idle breeding lab's panel with the dragon
//   as left parent; every lab busy does nothing; below level 4 it says what is needed.
// - Closing is refused in a tutorial below level 4; otherwise the habitat stays selected.
#pragma once

#include <string>

#include "panels/DragonPanel.h"

class DBMyFighter;
class DBFighterAttributes;
class DBMyProduct;
class DBProduct;
class Habitat;
class ProductHabitat;
class SpineObject;

namespace engine {
class Label;
class MenuItemSprite;
class ProgressTimer;
class Sprite;
}  // namespace engine

class ProductFeedPanel : public DragonPanel {
  public:
    static constexpr const char* kName = "ProductFeedPanel";
    static constexpr int kOriginId = 105;
    static constexpr int kLevelAlertTag = 103;
    static constexpr int kBreedAlertTag = 104;

    // The fighter's powers at a level: each "power-unlock level" of the attributes' list becomes
    // "power-1" when the level reaches it, else "power-0".
    static std::string powersForLevel(const std::string& attributePowers, int level);

    static ProductFeedPanel* create();
    bool init() override;
    std::string getTypeName() const override { return kName; }

    void initAllData();
    void loadProduct();
    void loadFeedButton();
    void loadProductInfo();
    void loadProductName();
    void loadNextPrivious();
    void loadOtherButton();
    void aimAtFeedButton(engine::Vec2& start, engine::Vec2& target) override;

    void feedCallBack(engine::Ref* sender);
    void infoForLevelUpdate();
    void updateFeedButton();
    void updateFighterSkill();
    void feedCallBackBucks(engine::Ref* sender);
    void updateLevelBucks();
    void nextPriviousCallBack(engine::Ref* sender) override;
    void updateProductName();
    void addHabitatNodeFlag();
    void loadNewProductHabitat();
    void setProductPosition();
    void setNextPriviousEnable() { productReady = true; }
    void otherButtonCallBack(engine::Ref* sender);
    void setInfoComponent();
    void setCrossBreedComponent();
    void setMoveComponent();
    void alertViewCallBack(int alertTag, int buttonIndex) override;
    // The close button of the panel registered as purchase origin 105.
    static void crossCallBack(engine::Ref* sender);
    void removeFromParentAndCleanup(bool cleanup) override;

    engine::Sprite* foodIcon = nullptr;
    engine::Node* infoBlock = nullptr;
    engine::ProgressTimer* progressBar = nullptr;
    engine::Node* namePlate = nullptr;
    engine::Label* fighterNameLabel = nullptr;
    engine::Label* productNameLabel = nullptr;
    engine::Node* pageRow = nullptr;
};
