// The piggy bank's node on the score bar. The piggy bank is switched off by the remote
// configuration's built-in enable type 0, and then neither shows nor fills.
#pragma once

#include "ui/HudFeatureNode.h"

class PiggyBankManager : public HudFeatureNode {
  public:
    static PiggyBankManager* create();
    static PiggyBankManager* sharedManager();
    bool init() override;
    void showButton();
    void hideButton();
    // Gems put by for a game event of the given kind (a level-up credits 2 of kind 3).
    void addGemsInPiggyBankGems(int gems, int kind);
    std::string getTypeName() const override { return "PiggyBankManager"; }
};
