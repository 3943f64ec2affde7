// The daily bonus panel and the dragon book as the HUD opens them, until their own
// screens come: stand-in panels (see StandInPanel.h). The daily bonus panel calls the start-up
// queue back when it closes; the dragon book on screen answers `sharedManager()`.
#pragma once

#include "panels/StandInPanel.h"

class DailyBonusPanel : public StandInPanelOf<DailyBonusPanel> {
  public:
    static constexpr const char* kName = "DailyBonusPanel";
    bool init() override;
    void crossCallBack(engine::Ref* sender);
};

class DragonBookPanel : public StandInPanelOf<DragonBookPanel> {
  public:
    static constexpr const char* kName = "DragonBookPanel";
    ~DragonBookPanel() override;
    bool init() override;
    // The open dragon book, or null.
    static DragonBookPanel* sharedManager();
};
