// The campaign, tower and fight screens as the HUD opens them, until their own screens come: each
// panel is a stand-in (see StandInPanel.h). The campaign map list offers an interstitial when it
// opens and when it closes.
#pragma once

#include "battle/TowerOblivion.h"
#include "panels/StandInPanel.h"

class MapList_2 : public StandInPanelOf<MapList_2> {
  public:
    static constexpr const char* kName = "MapList_2";
    bool init() override;
    void crossCallBack(engine::Ref* sender);
};

class MapSubList_2 : public StandInPanelOf<MapSubList_2> {
  public:
    static constexpr const char* kName = "MapSubList_2";
};

class TowerOblivionPanel : public StandInPanelOf<TowerOblivionPanel> {
  public:
    static constexpr const char* kName = "TowerOblivionPanel";
};
