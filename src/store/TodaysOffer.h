// Today's offer: its node on the score bar. The offer itself comes with the store; until then it
// answers what the island asks of it (whether it wants to show at start-up, its price at half)
// from the members below, which the store or a test sets.
#pragma once

#include <string>

#include "ui/HudFeatureNode.h"

class TodaysOffer : public HudFeatureNode {
  public:
    static TodaysOffer* create();
    static TodaysOffer* sharedManager();
    bool init() override;
    void showButton();
    void hideButton();

    // While its button is enabled and today's offer is not bought yet.
    bool isStartUpEnable() const;
    // Logged and counted until the offer's panel comes with the store.
    void loadTodaysOfferPanel();
    // The offer's price at half: the first item's resource with its amount x 50 / 100, rounded
    // down ("1,300" gives "1,150"); "0" when the price names no item.
    std::string getReducePrice() const;
    // Today becomes the last purchase date, and the button goes.
    void setCompleteTodaysOffer();

    bool startUpEnabled = false;
    std::string offerPrice = "0";
    std::string lastPurchaseDate;
    int panelOpens = 0;
    std::string getTypeName() const override { return "TodaysOffer"; }
};
