// A habitat on the island: it houses dragons and pays coins for them. The coins are never stored:
// the habitat keeps the second it was last collected, and the amount follows from its dragons'
// levels and the time since, capped by its level's capacity.
#pragma once

#include <cstdint>
#include <vector>

#include "bridges/ads/VideoAdsManager.h"
#include "island/Objects.h"
#include "ui/AlertView.h"
#include "ui/VELKMenu.h"

class DBGoals;

// Rules of its button bar and dragons:
// - The bar shows one button per dragon slot (a dressed dragon, or "BUY EGGS"), collect, the
//   upgrade or its finishes, and move; while the habitat itself moves, only reset and set.
// - During a tutorial goal the bar takes only the press the goal asks for.
// - A dragon's home is kept only in its row (`my_product_id`, the habitat's key); the habitats'
//   dragon lists are rebuilt from it at start-up and after a sale.
class Habitat : public Objects,
                public ButtonCallBackDelegate,
                public AlertViewDelegate,
                public VideoAdsDelegate {
  public:
    // The habitat of the lists' entry at that index; null when it cannot be made.
    static Habitat* create(int index);
    // Makes every owned habitat on the island, each with the dragons living in it.
    static void createAll(engine::Node* layer);
    // The same a part at a time, for an island built over several frames: goes on from `made`
    // (the habitats, then the dragons, counted together from 0) with at most `budget` more, and
    // moves `made` on. True once every habitat and dragon is made and the coins are shown.
    static bool createSome(engine::Node* layer, size_t& made, size_t budget);

    bool init(int index) override;
    void subClassFunction(ObjectProtocolCode code) override;
    void removeFromParentAndCleanup(bool cleanup) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    bool touchedOnPicture() const override { return true; }
    engine::Node* touchPicture() override { return mainSprite; }
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    int calculateCollectCoin() const;
    // The earned coins of a summed rate (coins a minute) over some seconds, before the cap.
    static int earnedCoins(int32_t coinsPerMinute, int64_t seconds);
    int habitatCapacity() const;
    int getNumberOfSlot() const;
    int getExpandSize() const;
    int getUdateExpandSize() const;
    void loadCollectCoin();
    void collectCoin();
    void updateCoinCollection();
    void finishLevelUpdate();
    // Starts the next level when the player's level allows it, the grown footprint fits and the
    // price is paid; otherwise says why.
    void updateLevelCallBack();
    void alertViewCallBack(int alertTag, int buttonIndex) override;
    // Ends the running timer for gems, when the player has them.
    void instantLevelFinish();
    // Asks first whether to finish for that many gems.
    void instantLevelAlert();
    // A rewarded video for the running timer; its reward takes 600 s off it.
    void instantLevelAds();
    void provideContentForViewAdd(std::string text) override;
    void setObjectTileRect();
    void addSprite();
    void highLightSelf();
    void resetHighLightSelf();
    void setMove();
    void sellMySelf();
    void removeObjectMySelf();
    bool isEnableForMovieTheater() const { return actionKind == 0; }
    void actionCallBack() { subClassFunction(ObjectProtocolCode::ActionIconTapped); }

    // ---- the button bar and the dragon slots
    void setObjectMenu();
    void loadResourceCollectionMenuItemInfo(int buttonIndex);
    void menuCallBack(engine::Ref* sender) override;
    void activeProductCallBack(int slot);
    void setSellComponent();
    // The coins caption beside the collect button, on the HUD; gone with the bar.
    void removeCoinCaption();
    int getProHabitatIndex(int productId) const;
    int getProHabitatIndexForMyProduct(const DBMyProduct* dragon) const;
    int getProHabitatIndexForLevel(int level) const;
    bool checkGoalTutorial(const DBGoals* step) const;
    bool isGoalProductFound() override;
    bool isGoalListProductFound() override;

    // ---- placing and moving dragons
    // Whether the dragon first in the pending list may live here.
    bool isAddProHabitatPossible() const;
    static void setAllPossibleProHabitat();
    static void resetAllPossibleProHabitat();
    void addProHabitatObjectAtIndex(int dragonIndex);
    void removeMoveProHabitat(int dragonIndex);
    void addMoveProHabitat();
    void updateSellProHabitat();
    // Every habitat's dragon list rebuilt from the dragons' rows, as after a sale: one look at
    // each dragon for all the habitats, not one for each habitat.
    static void updateAllSellProHabitat();
    // The dragons in a row, in the order they joined.
    void layoutDragons();

    std::string getTypeName() const override { return "Habitat"; }

    DBMyProduct* owned() const;
    DBProduct* info() const;

    // Indexes into the dragon lists of the dragons living here, in the order they joined.
    std::vector<int> dragonList;
    bool possibleTarget = false;

  private:
    void progressBarFinished();
    // The slot of a tutorial step of type 41 (its target dragon), -1 when none here.
    int goalSlot(const DBGoals* step) const;
    bool coinCaptionShown = false;
};
