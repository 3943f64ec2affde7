// Mahjong's node on the score bar.
#pragma once

#include "ui/HudFeatureNode.h"

// Puts the mahjong button on the score bar, with one shared node that can show or hide it.
class MahjongManager : public HudFeatureNode {
  public:
    static MahjongManager* create();
    static MahjongManager* sharedManager();
    bool init() override;
    void showButton();
    void hideButton();
    std::string getTypeName() const override { return "MahjongManager"; }
};
