// The fight screens as the HUD opens them, until their own screens come: each panel is a stand-in
// (see StandInPanel.h).
#pragma once

#include "battle/FightScene.h"
#include "panels/StandInPanel.h"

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
    // Team selection hands over a changed team (counted only).
    void changeOwnedFighters() { ++changeOwnedFightersCalls; }
    int changeOwnedFightersCalls = 0;
};
