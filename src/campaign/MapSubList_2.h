// A campaign valley's battle list (panel 116): the map's name, the energy meter, a strip of
// numbered battle cells locked beyond the current one, and a preview in which the campaign team
// and the current battle's opponents fight an endless mock fight.
//
// Rules it keeps:
// - The current battle is the first unlocked battle with no win; the progress rows are read up to
//   it. A map without one shows its strip, scrolls nowhere, builds no mock fight, and its fight
//   button does nothing.
// - Fight starts the current battle only while energy is above 0 and spends nothing (the fight
//   scene does); at 0 it offers a video for a point. The cells themselves do nothing.
// - Choose team closes the list and opens team selection (team 1), which reopens the list.
// - Mock fight: turns in the order of stamina (high to low, the player's side first at equal
//   stamina), cyclic; each attacker walks 0.3 s to a random enemy, waits 0.1 s, attacks with a
//   random power whose effect plays on the target, walks back 0.5 s, waits 0.1 s and rests 0.75 s.
//   An attacker without powers walks back at once. No hit points, no end: removing the panel
//   stops it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/DBBattleInfo.h"
#include "battle/DBMapInfo.h"
#include "battle/DBMyFighter.h"
#include "battle/DBMyMap.h"
#include "battle/DBPowerInfo.h"
#include "battle/FighterCalAttributes.h"
#include "campaign/CampaignEnergy.h"
#include "engine/table_view.h"
#include "ui/AlertView.h"
#include "ui/StorePanel.h"

class SpineObject;

class MapSubList_2 : public StorePanel,
                     public CampaignEnergy,
                     public engine::TableViewDataSource,
                     public engine::TableViewDelegate,
                     public AlertViewDelegate {
  public:
    MapSubList_2();
    ~MapSubList_2() override;
    static MapSubList_2* create();
    bool init() override;

    void crossCallBack(engine::Ref* sender);
    void chooseTeamCallBack(engine::Ref* sender);
    void fightCallBack(engine::Ref* sender);
    void battleCallBack(engine::Ref*) {}
    void alertViewCallBack(int alertTag, int buttonIndex) override;

    void loadData();
    void loadTeamMember();
    void loadBattleList();
    void loadTableView();
    // Whether currentBattleIndex names one of the battles.
    bool hasCurrentBattle() const;

    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellHighlight(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellUnhighlight(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellWillRecycle(engine::TableView*, engine::TableViewCell*) override {}

    // --- The mock fight. ---
    void loadAllFighters();
    engine::Vec2 getFighterPosition(int side, int slot) const;
    static int getFighterZorder(int slot);
    void loadFighterForFight();
    int getStaminaForFight(const std::string& entry) const;
    void setFighterForFight();
    void setOwnedForOwnedAttact();
    void setOpponentForOpponentAttact();
    // One attack of the show fight by a side (1 the player's, 2 the opponent's): the walk up, the
    // strike, the power's effect, the walk back, the next turn.
    void fight(int side);
    void strikeAnimation(int side);
    void powerAnimation(int side);
    void moveBack(int side);
    void reset(int side);
    int& indexOf(int side);
    std::vector<engine::Node*>& nodesOf(int side);
    void setDragonAnimation(SpineObject* actor);

    std::string getTypeName() const override { return "MapSubList_2"; }

    std::unique_ptr<DBMapInfo> mapInfo;
    std::unique_ptr<DBMyMap> myMap;
    std::vector<std::unique_ptr<DBBattleInfo>> battles;
    std::vector<std::unique_ptr<DBMyBattle>> myBattles;
    int currentBattleIndex = -1;
    engine::Sprite* teamBackground = nullptr;

    std::vector<std::shared_ptr<DBMyFighter>> ownedFighters;
    std::vector<std::unique_ptr<DBMyFighter>> opponentFighters;
    std::vector<engine::Node*> ownedNodes;
    std::vector<SpineObject*> ownedSpines;
    std::vector<int> ownedStates;
    std::vector<engine::Node*> opponentNodes;
    std::vector<SpineObject*> opponentSpines;
    std::vector<int> opponentStates;
    float fighterScale = 0;
    engine::ScrollView* fightView = nullptr;
    int turnIndex = -1;
    std::vector<std::string> turnOrder;
    std::vector<std::unique_ptr<FighterCalAttributes>> ownedStats;
    std::vector<int> ownedStaminas;
    std::vector<std::unique_ptr<DBPowerInfo>> ownedPowers;
    std::vector<std::unique_ptr<FighterCalAttributes>> opponentStats;
    std::vector<int> opponentStaminas;
    std::vector<std::unique_ptr<DBPowerInfo>> opponentPowers;
    int ownedIndex = -1;
    int opponentIndex = -1;
    int powerIndex = -1;
    SpineObject* ownedPowerEffect = nullptr;
    SpineObject* opponentPowerEffect = nullptr;

    engine::TableView* battleTable = nullptr;

    static constexpr int kStatePrep = 5;
    static constexpr int kStateAttack = 6;
    static constexpr int kStateDefence = 7;

  protected:
    engine::Node* energyHost() override { return this; }
};
