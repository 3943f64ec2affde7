// Today's offer: its node on the score bar. The offer itself comes with the store.
#pragma once

#include "ui/HudFeatureNode.h"

class TodaysOffer : public HudFeatureNode {
  public:
    static TodaysOffer* create();
    static TodaysOffer* sharedManager();
    bool init() override;
    void showButton();
    void hideButton();
    std::string getTypeName() const override { return "TodaysOffer"; }
};
