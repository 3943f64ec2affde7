// The result panel of a battle. For now only what others ask of it: whether one is on screen.
// A panel counts as shown from its init until its removal.
#pragma once

#include "ui/StorePanel.h"

class FightWinLoosePanel : public StorePanel {
  public:
    static FightWinLoosePanel* create();
    // The result panel on screen, or null.
    static FightWinLoosePanel* sharedManager();
    ~FightWinLoosePanel() override;
    bool init() override;
    void removeFromParentAndCleanup(bool cleanup) override;

    std::string getTypeName() const override { return "FightWinLoosePanel"; }
};
