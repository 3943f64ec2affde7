// The coins that the open dragons of the page earned while the board was closed, shown when the
// board opens.
//
// Rules it keeps:
// - Nothing is earned the first time ever, nor after less than 20 s away, nor when the clock went
//   back; each open item of the page earns a coin per 5 s, for at most an hour. Every count stamps
//   "MargeLastTimePlay".
// - The total is paid at most once by the buttons: Collect pays it (unless paid) and closes; the
//   double button pays it (unless paid) and shows a video, whose reward pays it once more.
#pragma once

#include <string>

#include "bridges/ads/VideoAdsManager.h"
#include "ui/StorePanel.h"

namespace engine {
class Label;
class MenuItemSprite;
}  // namespace engine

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
