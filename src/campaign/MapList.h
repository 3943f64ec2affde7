// The older campaign panel: one large picture per valley in a strip, the valley's battles drawn on
// it as dots at fixed points, a bouncing pointer over the current battle, and the energy meter.
// No panel number opens it; its energy statics are the ones the fight scenes use.
//
// Rules it keeps:
// - The dot layouts are five texts of ten points, repeated for the first fifteen valleys: a
//   valley past the fifteenth, or a battle past the tenth, gets no dot.
// - A press checks, in this order: energy (the video offer), the valley's lock, the battle's
//   lock. An unlocked battle starts even when it is already won.
// - A battle without a progress row reads as locked; this panel creates no battle rows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/DBBattleInfo.h"
#include "battle/DBMapInfo.h"
#include "battle/DBMyMap.h"
#include "campaign/CampaignEnergy.h"
#include "engine/table_view.h"
#include "ui/AlertView.h"
#include "ui/StorePanel.h"

class MapList : public StorePanel,
                public CampaignEnergy,
                public engine::TableViewDataSource,
                public engine::TableViewDelegate,
                public AlertViewDelegate {
  public:
    static constexpr int kLayoutCount = 15;

    MapList();
    static MapList* create();
    bool init() override;
    void removeFromParentAndCleanup(bool cleanup) override;

    void crossCallBack(engine::Ref* sender);
    void loadInfoButton();
    void infoCallBack(engine::Ref*) {}
    void loadData();
    void loadMapList();
    void loadBattleList();
    void loadTableView();
    void setBattlePostionInCell(engine::Node* cell, int mapIndex);
    void batlleCallBack(engine::Ref* sender);
    // "mapIndex,battleIndex".
    void startBattle(const std::string& text);
    // Takes every touch that begins on the sprite and does nothing with it.
    void setTouchEnable(engine::Node* sprite);
    void alertViewCallBack(int alertTag, int buttonIndex) override;

    // The dot layout of a valley: its points in unscaled cell coordinates; empty past the table.
    static std::vector<engine::Vec2> layoutForMap(int mapIndex);

    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellHighlight(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellUnhighlight(engine::TableView*, engine::TableViewCell*) override {}
    void tableCellWillRecycle(engine::TableView*, engine::TableViewCell*) override {}

    std::string getTypeName() const override { return "MapList"; }

    std::vector<std::unique_ptr<DBMapInfo>> maps;
    std::vector<std::unique_ptr<DBMyMap>> myMaps;
    std::vector<std::vector<std::unique_ptr<DBBattleInfo>>> battlesByMap;
    std::vector<std::vector<std::unique_ptr<DBMyBattle>>> myBattlesByMap;
    engine::TableView* mapTable = nullptr;

  protected:
    engine::Node* energyHost() override { return this; }
};
