// The dragon book as the HUD opens it, until its own screen comes: a stand-in panel (see
// StandInPanel.h). The dragon book on screen answers `sharedManager()`.
#pragma once

#include "panels/StandInPanel.h"

class DragonBookPanel : public StandInPanelOf<DragonBookPanel> {
  public:
    static constexpr const char* kName = "DragonBookPanel";
    ~DragonBookPanel() override;
    bool init() override;
    // The open dragon book, or null.
    static DragonBookPanel* sharedManager();
};
