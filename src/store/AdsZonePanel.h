// The coin bubble's question window: an icon (gold for the coins offer, kind 2, and any kind but
// 3; gems for kind 3), a cancel and a watch button. Watching in the coins offer starts the
// 6000-coins video of AdsAnimation; every other kind only closes.
#pragma once

#include <string>

#include "ui/StorePanel.h"

class AdsZonePanel : public StorePanel {
  public:
    static AdsZonePanel* create(int kind);
    bool init(int kind);
    void removeFromParentAndCleanup(bool cleanup) override;
    std::string getTypeName() const override { return "AdsZonePanel"; }

    void loadAllButtons();
    void cancelCallBack(engine::Ref* sender);
    void watchCallBack(engine::Ref* sender);

    int zoneKind = 0;
};
