// The lucky gift's node on the score bar.
#pragma once

#include "ui/HudFeatureNode.h"

class LuckyGiftManager : public HudFeatureNode {
  public:
    static LuckyGiftManager* create();
    static LuckyGiftManager* sharedManager();
    bool init() override;
    void showButton();
    void hideButton();
    std::string getTypeName() const override { return "LuckyGiftManager"; }
};
