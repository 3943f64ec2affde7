// The piggy bank's node on the score bar. The bank takes a few gems from the player's activities
// up to a capacity; from a minimum on, buying one product breaks it and pays the banked gems.
// The remote configuration switches it (enable type 0 is off: it then neither shows nor fills)
// and gives the level it starts at and the minimum and maximum.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "store/InAppUnit.h"
#include "ui/AlertView.h"
#include "ui/HudFeatureNode.h"

namespace engine {
class Menu;
class MenuItemSprite;
class Sprite;
}  // namespace engine

// The remote numbers of the bank.
struct PiggyBankRemote {
    int enableType = 0;
    int showFromLevel = 6;
    int minGems = 300;
    int maxGems = 400;
};

class PiggyBankManager : public HudFeatureNode, public AlertViewDelegate {
  public:
    // What reported the gems.
    enum PiggyBankRewardType {
        WinBattle = 1,
        BreedDragon = 2,
        UserLevelUp = 3,
        FarmingComplete = 4,
        RewardedAds = 5
    };
    // Where the panel was opened from.
    enum CallFrom { FromHud = 1, FromMiniGame = 2, FromMaxLimit = 3, FromMinLimit = 4 };

    static PiggyBankManager* create();
    static PiggyBankManager* sharedManager();
    static PiggyBankManager* peekManager();
    bool init() override;
    void removeFromParentAndCleanup(bool cleanup) override;
    void alertViewCallBack(int alertTag, int buttonIndex) override;

    void setOfferString();
    // The same as setOfferString; nothing calls it.
    void loadInitialOffer();
    const InAppUnit* getInAppOffer() const { return inAppOffer.get(); }
    void loadHudButton();
    void loadPiggyBankGems();
    int getPiggyBankGems() const { return piggyBankGems; }
    // Gems put by for a game event of the given kind (a level-up credits 2 of kind 3).
    void addGemsInPiggyBankGems(int gems, int kind);
    void resetPiggyBankGems();
    // The break's emptying as its step stores it (inside the credit's transaction), and the bank
    // shown from what is stored, once the break's animation has shown the gems fly.
    void storeEmptyBank();
    void showStoredBank();
    void hudButtonCallBack(engine::Ref* sender);
    void showButton();
    void hideButton();
    void loadPiggyBankPanel(CallFrom from);
    // The HUD's progress popup; nothing calls it.
    void loadHudAnimation(float dt);
    void updateTimeLetf(float) {}
    void setExclamatoryImage(bool visible);
    // The mark shows until the bank was first opened from its button, then while it holds the minimum.
    void setExclamatoryImage();
    std::string getTypeName() const override { return "PiggyBankManager"; }

    // Where the remote numbers come from; tests replace it.
    static std::function<PiggyBankRemote()> remote;

    static constexpr int kPeriodSeconds = 1296000;

    engine::MenuItemSprite* hudButton = nullptr;
    engine::Menu* hudMenu = nullptr;
    engine::Sprite* exclamation = nullptr;
    int maxGemsValue = 0;
    int minGemsValue = 0;
    int piggyBankGems = 0;
    int64_t periodStartTime = 0;
    int64_t periodEndTime = 0;
    int64_t periodSecondsLeft = 0;
    bool isPiggyBankClaimed = false;
    std::unique_ptr<InAppUnit> inAppOffer;
};
