// The merge game's node on the score bar.
#pragma once

#include "ui/HudFeatureNode.h"

class MargeManager : public HudFeatureNode {
  public:
    static MargeManager* create();
    static MargeManager* sharedManager();
    bool init() override;
    void showButton();
    void hideButton();
    std::string getTypeName() const override { return "MargeManager"; }
};
