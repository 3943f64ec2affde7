// One item of the merge board, bound to the entry of the manager's page list at its index: a box
// that drops in and opens when tapped, or an open dragon that earns a coin every 5 s and can be
// dragged onto its equal to merge.
//
// Rules it keeps:
// - The arrival position is also a code: (-1, -1) an item shown with its page, at a random spot
//   in its stored state; (0, 0) a new item dropping in from above; anything else a merge result,
//   open at once exactly there.
// - A level never reached before opens at once, raises the highest level and shows its unlock
//   popup, whatever it arrived as.
// - A box accepts taps only once it has landed; a finger that moves 5 x scale or more in one step
//   over it takes the tap back.
// - The listener does not swallow: the board's own listener hears the touch after the items.
#pragma once

#include "engine/node.h"
#include "engine/types.h"
#include "minigames/MargeCoinClock.h"

namespace engine {
class Event;
class Label;
class Sprite;
class Touch;
}  // namespace engine

class MargeProductData;
class SpineObject;

class MargeProduct : public engine::Node {
  public:
    static constexpr float kFallTime = 0.5f;
    static constexpr float kCoinInterval = 5;
    // The coin over a dragon that earns rises this far (x scale) over this time, then hides.
    static constexpr float kCoinRise = 40;
    static constexpr float kCoinFlightTime = 1;

    ~MargeProduct() override;
    static MargeProduct* create(int index, engine::Vec2 arrival);
    using engine::Node::init;
    virtual bool init(int index, engine::Vec2 arrival);
    void removeFromParentAndCleanup(bool cleanup) override;

    void loadBox();
    void setBoxTouch();
    void loadProduct();
    void setProductPosition();
    void loadCoins(float dt);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    void removeBox();
    bool isCollidWithOthers(MargeProduct* other);
    void removeMargeProduct();
    void removeMargeProductFromPlay();
    void loadUnlockProduct();
    static engine::Vec2 getRandomPosition();
    void startProductMove();
    void updateObjectAtIndex(int index);

    // The page-list entry, null when the index lies outside the list.
    MargeProductData* data() const;
    bool isOpen() const;

    std::string getTypeName() const override { return "MargeProduct"; }

    int index = 0;
    engine::Vec2 arrivalPosition;
    engine::Sprite* boxImage = nullptr;
    bool boxTouchEnabled = false;
    SpineObject* dragon = nullptr;
    bool claimed = false;

  private:
    void listenForTouches();
    void saveState(int state);
    // The coin that rises over an open dragon when it earns, built hidden with the dragon and
    // shown again by each round.
    void buildCoin(int coins);
    void showCoin(int coins);
    void stopCoins();
    bool listening_ = false;
    engine::Node* coinFlyer_ = nullptr;
    engine::Label* coinLabel_ = nullptr;
    MargeCoinFlight coinFlight_;
    int coinShown_ = -1;
};
