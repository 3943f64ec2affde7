// The daily bonus panel as the HUD opens it, until its own screen comes: a stand-in panel (see
// StandInPanel.h). It calls the start-up queue back when it closes.
#pragma once

#include "panels/StandInPanel.h"

class DailyBonusPanel : public StandInPanelOf<DailyBonusPanel> {
  public:
    static constexpr const char* kName = "DailyBonusPanel";
    bool init() override;
    void crossCallBack(engine::Ref* sender);
};
