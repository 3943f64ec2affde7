// The campaign's entry panel "Quest" (panel 103): the valleys side by side in a strip, the
// finished ones plain, the current one enlarged with a sword on it, the later ones grey with a
// lock and "This valley has not been unlocked yet".
//
// Rules it keeps:
// - Opening creates the player's missing progress rows in one transaction: a map's row with its
//   battles' (only the first map unlocked, and of it only its first battle), and a battle added to
//   the catalogue since, unlocked while no current battle has been found before it.
// - The current battle is the last unlocked battle with no win, in map and battle order; without
//   one every valley is locked and none opens.
// - Only the current valley's cell reacts: it remembers the map and opens its battle list (116).
// - In the fight tutorial the panel never shows: 0.1 s later it starts the first map's first
//   battle, with no energy check.
// - The class carries an energy meter and a tower button that its opening builds neither of.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/DBBattleInfo.h"
#include "battle/DBMapInfo.h"
#include "battle/DBMyMap.h"
#include "campaign/CampaignEnergy.h"
#include "engine/table_view.h"
#include "ui/StorePanel.h"

class MapList_2 : public StorePanel,
                  public CampaignEnergy,
                  public engine::TableViewDataSource,
                  public engine::TableViewDelegate {
  public:
    MapList_2();
    static MapList_2* create();
    bool init() override;
    void removeFromParentAndCleanup(bool cleanup) override;

    void crossCallBack(engine::Ref* sender);
    void loadData();
    void loadMapList();
    void loadBattleList();
    void loadTableView();
    // "mapIndex,battleIndex".
    void startBattle(const std::string& text);
    void loadTowerOblivion();
    void towerOblivionCallBack(engine::Ref*) {}

    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    void tableCellHighlight(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellUnhighlight(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellWillRecycle(engine::TableView*, engine::TableViewCell*) override {}

    // The cell the strip scrolls to: the last map of the unlocked run from the first map.
    size_t leadingUnlockedMap() const;

    std::string getTypeName() const override { return "MapList_2"; }

    std::vector<std::unique_ptr<DBMapInfo>> maps;
    std::vector<std::unique_ptr<DBMyMap>> myMaps;
    std::vector<std::vector<std::unique_ptr<DBBattleInfo>>> battlesByMap;
    std::vector<std::vector<std::unique_ptr<DBMyBattle>>> myBattlesByMap;
    int currentMapIndex = -1;
    int currentBattleIndex = 0;
    engine::TableView* mapTable = nullptr;

  protected:
    engine::Node* energyHost() override { return this; }
};
