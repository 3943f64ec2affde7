// Two panels the HUD reaches whose own screens come with their features: the finish-now panel
// and the first challenge's panel, as stand-ins (see StandInPanel.h). The challenge panel names
// itself the purchase origin (201) while it is open.
#pragma once

#include "panels/StandInPanel.h"

class InstantPanel : public StandInPanelOf<InstantPanel> {
  public:
    static constexpr const char* kName = "InstantPanel";
};

class Challenge1 : public PurchaseOriginPanelOf<Challenge1> {
  public:
    static constexpr const char* kName = "Challenge1";
    static constexpr int kOriginId = 201;
};
