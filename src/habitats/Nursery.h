// The nursery: every egg lies in one until it hatches. It has one egg slot per level; an egg names
// its nursery and slot in its row ("nursery id,slot"), and timer slot i is the hatch of the egg in
// egg slot i (no bar over the nursery). A hatched egg wobbles; its slot opens the egg hatch panel,
// from which the dragon goes into a habitat of its element or is given up. An upgrade is paid in
// gems and takes no time.
//
// Rules it keeps:
// - `eggList` holds indexes into the application root's egg lists; they move whenever those lists
//   are rebuilt, so every nursery rebuilds its list after an egg leaves.
// - An egg link that does not hold two numbers belongs to no nursery; it is logged once.
// - The highest level is the catalogue's, but never more than the five timer slots.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "bridges/ads/VideoAdsManager.h"
#include "island/Objects.h"
#include "ui/AlertView.h"
#include "ui/VELKMenu.h"

class DBGoals;

class Nursery : public Objects,
                public ButtonCallBackDelegate,
                public AlertViewDelegate,
                public VideoAdsDelegate {
  public:
    static Nursery* create(int index);
    // Makes every owned nursery on the island with its eggs.
    static void createAll(engine::Node* layer);
    bool init(int index) override;
    void subClassFunction(ObjectProtocolCode code) override;
    void removeFromParentAndCleanup(bool cleanup) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // The list index of the first nursery, in list order, with a free slot; -1 when none has.
    static int getNurseryIndex();
    // The lowest free slot of this nursery, -1 when it has none.
    int freeSlotIndex() const;
    // The same for the nursery at that list index (the island asks before any nursery is made).
    static int freeSlotIndex(int nurseryIndex);
    bool isAddNurseryPossible() const { return freeSlotIndex() >= 0; }
    // The numbers of an egg's link; -1 for a link without two numbers.
    static int getNurseryId(const DBMyProduct* egg);
    static int getSlotIndex(const DBMyProduct* egg);
    // min(catalogue highest level, 5).
    int highestLevel() const;

    void addNurseryObjectAtIndex(int eggIndex);
    void loadActiveProductEgg();
    void reloadProductObject();
    void setHatchComplete(int slot);
    void runEggSlotAnimation(int position);
    static void loadEggAnimation(engine::Node* sprite);
    void setObjectMenu();
    void menuCallBack(engine::Ref* sender) override;
    void activeProductCallBack(int slot);
    void placeCallBack();
    void sellCallBack();
    // The hatched egg at the placing position given up: deleteHatchedEgg in a step of its own,
    // then showEggRemoved.
    void removeProductFromNursery();
    // Deletes the hatched egg's row and counts the hatch for the challenges, inside the caller's
    // step (the one that places its dragon); false when there is no such egg.
    bool deleteHatchedEgg();
    // Once its row is gone: the lists read again and the egg's picture removed.
    void showEggRemoved();
    void hatchInstantCallback(int position);
    void instantHatchFinish();
    void instantHatchAds();
    void provideContentForViewAdd(std::string placement) override;
    void updateNursery();
    std::string getUpdatePrice() const;
    void alertViewCallBack(int alertTag, int buttonIndex) override;
    void setSellComponent();
    void sellMySelf();
    void removeObjectMySelf();
    void setMove();
    void highLightSelf();
    void resetHighLightSelf();
    bool checkGoalTutorial(const DBGoals* goal) const;
    bool isGoalProductFound() override;
    bool isGoalListProductFound() override;
    int getProHabitatIndex(int productId) const;
    static void setAllPossibleNursery();
    static void resetAllPossibleNursery();
    void progressBarFinished() { subClassFunction(ObjectProtocolCode::TimerFinished); }
    void addSprite();

    std::string getTypeName() const override { return "Nursery"; }

    DBMyProduct* owned() const;
    DBProduct* info() const;
    // The position in `eggList` of the egg lying in a slot, -1 when the slot is free.
    int eggPositionInSlot(int slot) const;
    // The rows of the egg at a position of `eggList`.
    DBMyProduct* eggAt(int position) const;
    DBProduct* eggInfoAt(int position) const;

    bool newEggPending = false;
    std::vector<int> eggList;
    std::array<engine::Sprite*, kSlots> eggSprites{};
    int placeEggPosition = -1;
    int instantEggPosition = -1;

  private:
    bool hatched(int slot) const;
    // The indexes into the egg lists of the eggs whose link names this nursery, in list order.
    std::vector<int> eggsLyingHere() const;
};
