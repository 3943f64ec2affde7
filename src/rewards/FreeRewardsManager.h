// The free-reward chests' node on the score bar.
#pragma once

#include "ui/HudFeatureNode.h"

class FreeRewardsManager : public HudFeatureNode {
  public:
    static FreeRewardsManager* create();
    static FreeRewardsManager* sharedManager();
    bool init() override;
    void showButton();
    void hideButton();
    std::string getTypeName() const override { return "FreeRewardsManager"; }
};
