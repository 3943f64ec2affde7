// The tower: a ladder of single battles, one per floor. Floor n (from 0) is fought against the
// n-th dragon of the floor list, every opponent slot holding it at level n + 10; each win moves the
// player one floor up. The floor is the settings integer "TowerOblivionLevel", never lowered and
// flushed at every rise.
#pragma once

#include <memory>
#include <vector>

#include "battle/DBBattleInfo.h"
#include "battle/DBMapInfo.h"
#include "battle/DBMyMap.h"
#include "core/db/DBProduct.h"
#include "engine/node.h"

class TowerOblivion : public engine::Node {
  public:
    static constexpr int kMapId = 1101;

    static TowerOblivion* sharedManager();
    // A further manager, set up the same way.
    static TowerOblivion* create();
    bool init() override;

    // The dragons (category 3) unlocking between levels 1 and 100, ascending: floor n is entry n.
    void loadProductList();
    static int getTowerOblivionLevel();
    static void updateTowerOblivionLevel();
    // The current floor's dragon (0 past the last floor) and its level.
    static int getTowerOblivionFighter();
    static int getTowerOblivionFighterLevel();
    static void loadTowerOblivionPanel();

    void insertMapAndBattleInfo();
    void startBattle();
    // The current floor's opponents, written over the battle's rows in place.
    void insertTowerOblivionOpponent();

    std::string getTypeName() const override { return "TowerOblivion"; }

    std::vector<std::unique_ptr<DBProduct>> floorProducts;
    std::unique_ptr<DBMapInfo> mapInfo;
    std::unique_ptr<DBMyMap> myMap;
    std::unique_ptr<DBBattleInfo> battleInfo;
    std::unique_ptr<DBMyBattle> myBattle;
};
