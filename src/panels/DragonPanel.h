// What the two dragon panels (ProductFeedPanel_2 and the older ProductFeedPanel) are alike: the
// dragon and habitat they show by list index, the rows read afresh by that index, the feed guards,
// the sale question and the close that the tutorial can refuse.
#pragma once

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
