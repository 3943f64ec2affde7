// A hatched dragon shown in its habitat: its animated skeleton walks about inside the habitat's
// picture. The class carries the dragon's economy: the food of a feed, the level a feed reaches,
// the gems of a bought level, its coins a minute, whether it is busy, and its sale.
//
// Rules it keeps:
// - It re-reads its four rows (owned, catalogue, fighter, attributes) at its list index before
//   every operation; a sale shifts the later dragons down one index.
// - Its node has an empty content rectangle, so a touch on a habitat reaches the habitat; a
//   dragon is reached through its habitat's slot buttons.
// - A feed or a bought level arms again only 0.2 s after the last one, so a double press pays once.
#pragma once

#include <string>

#include "island/Objects.h"
#include "ui/AlertView.h"

class DBFighterAttributes;
class DBMyFighter;
class SpineObject;

class ProductHabitat : public Objects, public AlertViewDelegate {
  public:
    // The dragon of the dragon lists' entry at that index; null when it cannot be made.
    static ProductHabitat* create(int index);
    // A dragon freed with its habitat's node leaves an empty entry, so the lists stay in step.
    ~ProductHabitat() override;
    bool init(int index) override;
    void subClassFunction(ObjectProtocolCode code) override;
    void removeFromParentAndCleanup(bool cleanup) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    bool touchedOnPicture() const override { return true; }
    engine::Node* touchPicture() override { return this; }
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    // 0 free, 1 a parent of a running breeding, 2 away gathering an orb (breeding is asked first).
    int getWorkStatus() const;
    int getCollectCoinAmount() const;
    int getCollectCoinTime() const;
    // The food of one feed at a level.
    static int productFeedValue(int level, const DBProduct* product);
    static int productFeedValue(const DBMyProduct* owned, const DBProduct* product);
    void feedCallBack();
    static int feedBucksValue(const DBMyProduct* owned, const DBProduct* product);
    // Buys the next level for gems; the caller has checked the player has them.
    void updateLevelBucks();
    void resetFoodActionDone() { foodActionReady = true; }
    void sellMySelf();
    void removeObjectMySelf();
    void setSellComponent();
    void showBusyAlert();
    void addAnimation();
    void startSpineObjectMove();
    void progressBarFinished() { subClassFunction(ObjectProtocolCode::TimerFinished); }
    void alertViewCallBack(int alertTag, int buttonIndex) override;

    std::string getTypeName() const override { return "ProductHabitat"; }

    DBMyProduct* owned() const;
    DBProduct* info() const;
    DBMyFighter* fighter() const;
    DBFighterAttributes* attributes() const;

    SpineObject* actor = nullptr;
    bool foodActionReady = true;

  private:
    // A level gained by a feed or for gems: a new actor at the ages' edges, the fighter a level up.
    void levelGained(int oldLevel);
    void armAgain();
};
