// The campaign, tower and fight screens as the HUD opens them, until their own screens come: each
// panel is a stand-in (see StandInPanel.h). The campaign map list offers an interstitial when it
// opens and when it closes.
#pragma once

#include "battle/FightScene.h"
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

// Both fight scenes read GameApplication::battleKey for the map and battle to fight. Until they
// are built they carry the battle's rows and end a fight only when told to (endFight).
class FightDragon_2 : public StandInPanelOf<FightDragon_2>, public FightScene {
  public:
    static constexpr const char* kName = "FightDragon_2";
    bool init() override;
    engine::Node* sceneNode() override { return this; }
    void endFight(int result) override;
};

class FightDragon_Auto : public StandInPanelOf<FightDragon_Auto>, public FightScene {
  public:
    static constexpr const char* kName = "FightDragon_Auto";
    bool init() override;
    engine::Node* sceneNode() override { return this; }
    void endFight(int result) override;
};

class TowerOblivionPanel : public StandInPanelOf<TowerOblivionPanel> {
  public:
    static constexpr const char* kName = "TowerOblivionPanel";
};
