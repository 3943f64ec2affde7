// What the two dragon panels (ProductFeedPanel_2 and the older ProductFeedPanel) are alike: the
// dragon and habitat they show by list index, the rows read afresh by that index, the feed guards,
// the sale question and the close that the tutorial can refuse.
#pragma once

#include <string>

#include "engine/types.h"
#include "ui/AlertView.h"
#include "ui/StorePanel.h"

class DBFighterAttributes;
class DBMyFighter;
class DBMyProduct;
class DBProduct;
class Habitat;
class ProductHabitat;
class SpineObject;

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
class Sprite;
}  // namespace engine

class DragonPanel : public StorePanel, public AlertViewDelegate {
  public:
    ~DragonPanel() override;

    // The rows of the shown dragon and its habitat, by index (null when gone).
    DBMyProduct* owned() const;
    DBProduct* product() const;
    DBMyFighter* fighter() const;
    DBFighterAttributes* attributes() const;
    ProductHabitat* dragonNode() const;
    Habitat* habitat() const;
    int level() const;

    void resetFoodActionDone() { feedReady = true; }
    // Previous (tag 1) or next (tag 2) through the habitat's dragons.
    virtual void nextPriviousCallBack(engine::Ref* sender) = 0;
    void setSellComponent();
    // The close button: refused in a tutorial below level 4; otherwise the habitat is selected and
    // the panel leaves.
    void closeCallBack(engine::Ref* sender);

    int dragonIndex = -1;
    int habitatIndex = -1;
    int slotIndex = 0;
    bool productReady = false;
    bool feedReady = false;
    engine::Color3B feedButtonColour;

    SpineObject* actor = nullptr;
    engine::MenuItemSprite* feedButton = nullptr;
    engine::Label* priceLabel = nullptr;
    engine::Label* levelLabel = nullptr;
    engine::Label* coinLabel = nullptr;
    engine::Sprite* tutorialArrow = nullptr;

  protected:
    static bool tutorialPending();
    // The dragon's skeleton in place of the one shown, idle with its shadow: a young dragon (ages
    // 1 and 2) scaled up by `youngFactor`, mirrored when asked; `height` is the skeleton's after
    // one update. False when the dragon has no skeleton (nothing shows); else the panel is ready to
    // page.
    bool showActor(float youngFactor, int z, bool mirrored, float& height);
    // The previous and next buttons ("previous" tag 1, "next" tag 2) in a menu "menuPaging" at
    // (0, 0), `padding` apart.
    engine::Menu* makePagingMenu(const std::string& previousImage, const std::string& nextImage, float padding);
    // The slot a previous or next tap goes to, with the selection moved to its dragon; -1 (nothing
    // changed) when the panel is not ready or the tap goes nowhere.
    int pageTo(engine::Ref* sender);
    // Takes the dragon and habitat of the selection (5, dragon index, habitat index); false when
    // the selection names none. The panel is not ready to page until its dragon shows.
    bool takeSelection();
    // The close button "btnCross", wired to closeCallBack.
    void loadCloseButton();
    // A feed's common start: refused while not ready or above level 3 in a tutorial; false when
    // nothing was fed.
    bool startFeed();
    // A feed's common end: ready again 0.2 s later, and the spent food flies off the button.
    void finishFeed();
    // The tutorial's arrow: at the feed button while the tutorial asks for a feed (goal type 41),
    // else, when the panel shows one, turned to the close button; each loops from its start down
    // to its target.
    void loadTutorial();
    // Where the arrow points at the feed button (the arrow is on the panel): its start and target,
    // turned as it must.
    virtual void aimAtFeedButton(engine::Vec2& start, engine::Vec2& target) = 0;
    void clearPurchaseOrigin();
    // What a panel lets go of just before it closes from its button.
    virtual void beforeClose() {}
    // The close button of the panel of that kind registered under the purchase origin.
    template <class Panel>
    static void closeOriginPanel(int originId, engine::Ref* sender) {
        if (auto* open = dynamic_cast<Panel*>(originPanel(originId))) open->closeCallBack(sender);
    }
    static StorePanel* originPanel(int originId);

    bool removed_ = false;
};
