// The egg hatch panel (panel 115), opened by a tap on a nursery slot whose egg has hatched, with
// the selection (11, the nursery's list index, the egg's position in that nursery's list). It
// plays the hatching: the egg under a one-shot effect, then the new dragon, mirrored, at its first
// age under a looping effect. Sell gives the dragon up, place puts it into a habitat; both close
// the panel first and leave the work to the nursery.
//
// Rules it keeps:
// - It opens only for a selection that names a nursery and a hatched product in it (create() is
//   null otherwise) and keeps a copy of that product's catalogue row, since the nursery's lists
//   change when it sells or places.
// - Before the reveal every touch is taken and ignored (the buttons still work); after it, a touch
//   outside the background closes the panel and one inside does nothing.
// - The panel writes nothing itself.
#pragma once

#include <memory>
#include <string>

#include "ui/StorePanel.h"

class DBProduct;
class Nursery;
class SpineObject;

namespace engine {
class Sprite;
}

class EggHatchPanel : public StorePanel {
  public:
    static constexpr const char* kName = "EggHatchPanel";
    static EggHatchPanel* create();
    bool init() override;
    std::string getTypeName() const override { return kName; }

    void loadEgg();
    void loadProduct();
    void loadPlaceSell();
    // The panel's own one-by-one listener, swallowing every touch.
    void setTouchEnable();
    bool onHatchTouchBegan(engine::Touch* touch, engine::Event* event);
    void onHatchTouchMoved(engine::Touch*, engine::Event*) {}
    void onHatchTouchEnded(engine::Touch* touch, engine::Event* event);
    void onHatchTouchCancelled(engine::Touch*, engine::Event*) {}

    void sellCallBack(engine::Ref* sender);
    void placeCallBack(engine::Ref* sender);

    int nurseryIndex = -1;
    int nurseryPosition = -1;
    std::shared_ptr<DBProduct> hatchedProduct;
    bool hatchRevealed = false;
    engine::Sprite* egg = nullptr;
    SpineObject* dragon = nullptr;
    SpineObject* hatchEffect = nullptr;
    SpineObject* dragonEffect = nullptr;

  private:
    Nursery* nursery() const;
    void reveal();
    // Closes the panel, then gives the nursery the answer.
    void closeThen(void (Nursery::*answer)());
};
