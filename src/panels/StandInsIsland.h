// A panel the HUD reaches whose own screen comes with its feature: the first challenge's panel,
// as a stand-in (see StandInPanel.h). It names itself the purchase origin (201) while it is open.
#pragma once

#include "panels/StandInPanel.h"

class Challenge1 : public PurchaseOriginPanelOf<Challenge1> {
  public:
    static constexpr const char* kName = "Challenge1";
    static constexpr int kOriginId = 201;
};
