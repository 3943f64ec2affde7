// The portal and ship panels as the HUD opens them, until the orbs bring their own screens:
// stand-in panels (see StandInPanel.h).
#pragma once

#include "panels/StandInPanel.h"

class PortalPanel : public StandInPanelOf<PortalPanel> {
  public:
    static constexpr const char* kName = "PortalPanel";
};
