// The two rewarded-video offers that float over the island: a button on the right edge that
// switches on double coins for five minutes, and a coin bubble that drifts across the screen and,
// tapped, asks whether the player wants 6000 coins for a video (AdsZonePanel).
//
// Rules it keeps:
// - The node sits on the HUD from the first island on; its positions are window coordinates.
// - It looks for a loaded video 120 s after it is made, and again every 120 s until one is
//   there; then it builds whichever offer is not shown yet and whose gate is open.
// - Gates, in the settings store with the device clock's seconds: the double button only when
//   "CoinsDoubleFor5Min" is 300 s old or more, the bubble only when "CoinsRewardTime" is 5 s old
//   or more. Both hold across restarts.
// - `pendingReward` says what the video being shown pays (1 the double coins, 2 the coins); a
//   watched video pays that, removes both offers and looks again after 300 s or 5 s.
// - The bubble moves every 10 s in a straight line to a random point towards the opposite
//   quarter of the screen, so it may leave the screen by up to 100 points before it turns back.
// - Draws take the 32-bit source `random`, which tests replace.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bridges/ads/VideoAdsManager.h"
#include "engine/types.h"
#include "ui/AlertView.h"
#include "ui/StorePanel.h"

namespace engine {
class Menu;
}

class AdsAnimation : public StorePanel, public VideoAdsDelegate, public AlertViewDelegate {
  public:
    static AdsAnimation* sharedManager();
    static AdsAnimation* create();
    bool init() override;
    void removeFromParentAndCleanup(bool cleanup) override;
    std::string getTypeName() const override { return "AdsAnimation"; }

    void loadAds(float dt);
    void loadAdsAnimation();
    void loadCoinsDoubleFor5Min();
    void loadCoinsNode();
    void loadCoinsNodeAnimation();
    void coinsDoubleFor5MinCallback(engine::Ref* sender);
    void coinsCallback(engine::Ref* sender);
    void coinsCallbackFinal();
    void giveCoinsDoubleFor5MinReward();
    void giveCoinsReward();
    void provideContentForViewAdd(std::string placement) override;
    void alertViewCallBack(int, int) override {}
    void removeAdsAnimation();
    int getCoinsValue() const { return coinsValue; }
    void setCoinsValue() { coinsValue = kCoinsReward; }

    // The drift targets from a point of a window of that size at scale s; r(k) draws below k.
    static std::vector<engine::Vec2> driftTargets(engine::Vec2 at, engine::Size window, float s,
                                                  const std::function<uint32_t(uint32_t)>& r);

    static constexpr int kCoinsReward = 6000;
    static constexpr int kDoubleGate = 300;
    static constexpr int kCoinsGate = 5;
    static std::function<uint32_t()> random;

    int pendingReward = -1;
    engine::Node* doubleNode = nullptr;
    engine::Node* coinNode = nullptr;
    int coinsValue = 0;

  private:
    // Runs loadAds once after that many seconds; each delay keeps a timer of its own.
    void loadAdsAfter(int seconds);
    void removeNode(engine::Node*& node);
    engine::Node* addOfferNode(const char* nodeName, const std::string& image, const char* buttonName,
                               std::function<void(engine::Ref*)> tap, engine::Menu*& menu);
};
