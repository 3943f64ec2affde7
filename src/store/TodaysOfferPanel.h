// The window of today's offer: the day's dragon with its name, element flags and skeleton, a
// -50% badge, the full and the half price beside the icon of the resource they are paid in, a bar
// of the time left in the day, a buy button and a video button with the count of videos watched
// out of those needed.
//
// Rules it keeps:
// - Everything it shows is read from TodaysOffer; the panel keeps no copy of the offer.
// - Opening it reports goal type 207 once.
// - Buy: short of the half price, the store opens for what is missing and the panel stays.
//   Otherwise the start-up queue is emptied, the panel closes and the island takes the dragon
//   (an egg into the first nursery with a free slot, touch mode 10; else the inventory, touch
//   mode 13); the island charges the half price and completes the offer.
// - Each watched video counts one; the video that makes the count equal the number needed hands
//   the dragon over free, and the panel stays open. With 0 videos needed videos never grant.
// - One hand-over per panel: once the dragon went, further Buy taps and videos hand over nothing
//   and charge nothing (the videos still count).
// - Every close stops its tick and asks the start-up queue for the next popup.
#pragma once

#include <string>

#include "bridges/ads/VideoAdsManager.h"
#include "ui/AlertView.h"
#include "ui/StorePanel.h"

namespace engine {
class Label;
class ProgressTimer;
}  // namespace engine

class TodaysOfferPanel : public StorePanel, public AlertViewDelegate, public VideoAdsDelegate {
  public:
    static TodaysOfferPanel* create();
    bool init() override;
    void removeFromParentAndCleanup(bool cleanup) override;
    std::string getTypeName() const override { return "TodaysOfferPanel"; }

    void loadTimeInfo();
    void loadProductInfo();
    void updateTimeLeft(float dt);
    void buyCallBack(engine::Ref* sender);
    void adsCallBack(engine::Ref* sender);
    void provideContentForViewAdd(std::string placement) override;
    void alertViewCallBack(int, int) override {}

    engine::ProgressTimer* timeBar = nullptr;
    engine::Label* timeText = nullptr;
    engine::Label* videoCounter = nullptr;
    // Set by the first hand-over of this panel.
    bool handedOver = false;

  private:
    // Gives the day's dragon to the island, once per panel.
    void handOver(bool free);
    void showVideoCount();
    bool closed_ = false;
};
