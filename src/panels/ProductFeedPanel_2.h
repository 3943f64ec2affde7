// The dragon panel (panel 105), opened from a habitat's dragon slot with the selection
// (5, the dragon's list index, the habitat's list index). It shows the dragon animated, its name
// to edit, the feed button with the level and the food of one feed, previous and next through the
// habitat's dragons, the fighter board with its stats and coin rate, and move and sell.
//
// Rules it keeps:
// - It opens only for a selection that names a dragon and a habitat of the application root's
//   lists (create() is null otherwise), and re-reads the rows by index whenever it uses them.
// - It is the purchase origin 116 from opening until it closes, so a "YES" to the missing-food
//   question closes it before the store opens.
// - A feed starts only with `feedReady` (again 0.2 s after a feed) and, while a tutorial goal is
//   pending, only up to level 4. A feed that cannot be paid changes nothing (no experience, sound
//   or report); the food question is the one offered.
// - At levels 4 and 7 the growth effect plays; feed and close wait for it, then the dragon stands
//   in its new look.
// - A typed name is saved when the field lets go of the keyboard, unless the edit is empty; below
//   level 4 in a tutorial the field saves nothing. Paging shows the new dragon's name in the field.
// - Closing is refused in a tutorial below level 4; otherwise the habitat is selected. Every
//   removal reports goal 43 when it is the tutorial's step and resets the score bar, except after
//   a started move, whose "reset" bar must stay so the move can be cancelled.
#pragma once

#include <memory>
#include <string>

#include "engine/text_field.h"
#include "engine/types.h"
#include "panels/DragonPanel.h"

class DBFighterAttributes;
class DBMyFighter;
class DBMyProduct;
class DBProduct;
class FighterCalAttributes;
class Habitat;
class ProductHabitat;
class SpineObject;

namespace engine {
class Label;
class MenuItemSprite;
class Sprite;
}  // namespace engine

class ProductFeedPanel_2 : public DragonPanel {
  public:
    static constexpr const char* kName = "ProductFeedPanel_2";
    static constexpr int kOriginId = 116;

    // The player's experience after a feed of that food: three fifths of it added, in single
    // precision, rounded toward zero.
    static int feedExperience(int experience, int price);
    // The selection names a dragon and a habitat of the application root's lists.
    static bool selectionIsValid();

    ProductFeedPanel_2();
    ~ProductFeedPanel_2() override;
    static ProductFeedPanel_2* create();
    bool init() override;
    std::string getTypeName() const override { return kName; }

    void initAllData();
    void setProductHabitatData();
    void loadScoreBar();
    void loadProduct();
    void loadChangeName();
    void loadFeedButton();
    void loadFighterInfo();
    void loadMoveSell();
    void aimAtFeedButton(engine::Vec2& start, engine::Vec2& target) override;

    void feedCallBack(engine::Ref* sender);
    void infoForLevelUpdate();
    void updateFeedButton();
    void updateFighterInfo();
    void updateScoreBar();
    void nextPriviousCallBack(engine::Ref* sender) override;
    void loadNewProductHabitat();
    void textFieldEvent(engine::Ref* sender, engine::TextField::EventType event);
    // The close button of the panel registered as purchase origin 116 (the HUD calls it with no
    // sender when the player goes to buy food).
    static void crossCallBack(engine::Ref* sender);
    void removeFromParentAndCleanup(bool cleanup) override;

    void moveSellCallBack(engine::Ref* sender);
    void setMoveComponent();
    void alertViewCallBack(int alertTag, int buttonIndex) override;

    // Four feed-progress segments that stay hidden.
    void updateProgressBar();
    void nameChangeCallBack(engine::Ref*) {}
    void loadNameChanger() {}
    void loadNextPrivious() {}

    // The habitat's product row, by index (null when gone).
    DBProduct* habitatProduct() const;

    std::string editedName;
    std::unique_ptr<FighterCalAttributes> fighterStats;

    engine::Label* foodLabel = nullptr;
    engine::TextField* nameField = nullptr;
    engine::Node* feedGroup = nullptr;
    engine::Node* feedMenu = nullptr;
    engine::Sprite* fighterBoard = nullptr;
    engine::Label* boardTitle = nullptr;
    engine::Label* statLabels[4] = {nullptr, nullptr, nullptr, nullptr};
    engine::Node* progressSegments[4] = {nullptr, nullptr, nullptr, nullptr};

  private:
    void beforeClose() override;
    void wireNameField();
    bool moveStarted_ = false;
};
