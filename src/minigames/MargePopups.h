// The merge game's popups: the coins earned while the board was closed, the special-box offer
// and the first dragon of a new level. Each keeps the rules written above its class.
#pragma once

#include <memory>
#include <string>

#include "bridges/ads/VideoAdsManager.h"
#include "core/db/DBProduct.h"
#include "ui/StorePanel.h"

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
}  // namespace engine

// The coins that the open dragons of the page earned while the board was closed, shown when the
// board opens.
//
// Rules it keeps:
// - Nothing is earned the first time ever, nor after less than 20 s away, nor when the clock went
//   back; each open item of the page earns a coin per 5 s, for at most an hour. Every count stamps
//   "MargeLastTimePlay" in the step that owes what it counted; a count not stored leaves the old
//   stamp (see MargeManager.h).
// - The total is paid at most once by the buttons: Collect pays it (unless paid) and closes; the
//   double button pays it (unless paid) and shows a video, whose reward pays it once more.

class MargeOfflineEarning : public StorePanel, public VideoAdsDelegate {
  public:
    static constexpr int kMinSecondsAway = 20;
    static constexpr int kMaxSecondsAway = 3600;
    static constexpr double kSecondsPerCoin = 5;

    ~MargeOfflineEarning() override;
    // The popup, made (and its total counted) on first use; null after it is removed.
    static MargeOfflineEarning* sharedManager();
    static MargeOfflineEarning* currentPopup();
    static MargeOfflineEarning* create();
    bool init() override;
    void removeFromParentAndCleanup(bool cleanup) override;
    void provideContentForViewAdd(std::string text) override;

    void getTotalOfflineEarning();
    void updateOffineEarning();
    void loadTotalCoin();
    void acceptCallBack(engine::Ref* sender);
    void crossCallBack(engine::Ref* sender);
    void acceptReward();

    // The same for any panel of the game: the note that no video is loaded, rising and fading.
    static void showNoVideoNote(engine::Node* parent);

    std::string getTypeName() const override { return "MargeOfflineEarning"; }

    int total = 0;
    engine::Label* amountLabel = nullptr;
    engine::MenuItemSprite* doubleButton = nullptr;
    bool paid = false;
    bool rewardPaid = false;

  private:
    void pay();
};

// The special-box offer: a video buys a box of the highest level reached less two, which the
// board drops in. The close button gives nothing.

class MargeSpecialBox : public StorePanel, public VideoAdsDelegate {
  public:
    ~MargeSpecialBox() override;
    static MargeSpecialBox* create();
    bool init() override;
    void removeFromParentAndCleanup(bool cleanup) override;
    void provideContentForViewAdd(std::string text) override;
    void adsCallBack(engine::Ref* sender);
    // The close button of a small popup: the background's top-right corner, 5 x scale in.
    static void placeCrossOnBackground(StorePanel* panel);

    std::string getTypeName() const override { return "MargeSpecialBox"; }

    engine::MenuItemSprite* videoButton = nullptr;
    engine::Menu* videoMenu = nullptr;
};

// The popup of a level reached for the first time: it shows the new dragon and pays 3 gems when
// closed, or 6 after a video, counting the gem counter up in quarter steps while ten gems fly to
// it, and goes 2.5 s after the claim. It can only be left through a claim. The gems are those the
// level's step left owed (see MargeManager): the claim settles the debt with the payment, and a
// popup whose level was not stored goes at the claim without paying.

class MargeProductData;

class MargeUnlockProduct : public StorePanel, public VideoAdsDelegate {
  public:
    static constexpr int kReward = 3;

    ~MargeUnlockProduct() override;
    static MargeUnlockProduct* create(MargeProductData* data);
    using StorePanel::init;
    virtual bool init(MargeProductData* data);
    void removeFromParentAndCleanup(bool cleanup) override;
    void provideContentForViewAdd(std::string text) override;

    void loadScoreBar();
    void crossCallBack(engine::Ref* sender);
    void adsCallBack(engine::Ref* sender);
    void actionCoinFlow();
    void coinExplosion(float x, float y);
    void showResourceValueIncremental(int type, int from, int to);
    // One step of the count: a quarter of the difference, at least 1 when it is 3 or less.
    static int nextCountValue(int from, int to);

    std::string getTypeName() const override { return "MargeUnlockProduct"; }

    // A copy of the new level's dragon: the page list the item came from may be reloaded while
    // the popup is open.
    std::unique_ptr<DBProduct> product;
    engine::MenuItemSprite* videoButton = nullptr;
    engine::Menu* videoMenu = nullptr;
    int reward = kReward;
    int multiplier = 1;
    int targetGems = 0;
    engine::Label* gemLabel = nullptr;
    engine::Node* gemIcon = nullptr;
    engine::Node* gemCounter = nullptr;
    int gemsOnScreen = 0;
    bool claimedReward = false;

  private:
    void claim();
};
