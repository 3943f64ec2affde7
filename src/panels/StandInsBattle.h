// The campaign, tower and fight screens as the HUD opens them, until their own screens come: each
// panel is a stand-in (see StandInPanel.h). The campaign map list offers an interstitial when it
// opens and when it closes; the tower mode counts the opponent teams it is asked to write.
#pragma once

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

// Both fight scenes read GameApplication::battleKey for the map and battle to fight.
class FightDragon_2 : public StandInPanelOf<FightDragon_2> {
  public:
    static constexpr const char* kName = "FightDragon_2";
};

class FightDragon_Auto : public StandInPanelOf<FightDragon_Auto> {
  public:
    static constexpr const char* kName = "FightDragon_Auto";
};

class TowerOblivionPanel : public StandInPanelOf<TowerOblivionPanel> {
  public:
    static constexpr const char* kName = "TowerOblivionPanel";
};

class TowerOblivion {
  public:
    // Made on first use; a restart drops it.
    static TowerOblivion* sharedManager();
    void init() {}
    // Opens the tower panel (panel 304).
    void loadTowerOblivionPanel();
    // The opponents of the current floor (counted and logged until the tower is built).
    void insertTowerOblivionOpponent();

    int opponentInserts = 0;
};
