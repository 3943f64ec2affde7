// The campaign offer's panel: the offered dragon with its name, elements and skeleton, its attack,
// defence and health at level 1, its coin income, the time left in the campaign window and a buy
// button with the catalogue price.
//
// Rules it keeps:
// - Everything it shows is read from CampaignOffer; it does not count down itself, and closes
//   once the offer's seconds left fall below 0.
// - The price label shows the price's amount beside the gems icon, whatever resource it is in.
// - Buy with too little of the price's resource opens the store for it and leaves the panel
//   open; otherwise it empties the start-up queue, closes and hands the dragon to the island:
//   an egg into the first nursery with a free slot (touch mode 10), or the inventory when there
//   is none (13). The island charges the price and then completes the offer.
// - Closing it asks the start-up queue for the next popup.
#pragma once

#include <string>

#include "ui/AlertView.h"
#include "ui/StorePanel.h"

namespace engine {
class Label;
}

class CampaignOfferPanel : public StorePanel, public AlertViewDelegate {
  public:
    // Null when there is no offer to show.
    static CampaignOfferPanel* create();
    bool init() override;
    void removeFromParentAndCleanup(bool cleanup) override;
    void alertViewCallBack(int, int) override {}

    void loadTimeInfo();
    void loadProductInfo();
    // One fight value: the image at the node's origin and "= value" to its right.
    static engine::Node* getNodeFightInfo(const std::string& image, int value);
    void updateTimeLeft(float dt);
    void buyCallBack(engine::Ref* sender);

    std::string getTypeName() const override { return "CampaignOfferPanel"; }

    engine::Label* timeLabel = nullptr;

  private:
    bool closed_ = false;
};
