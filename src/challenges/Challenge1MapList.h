// The battle strip of a type-1 challenge: one dot per battle of map 1001, the battles won in the
// current cycle and a bouncing pointer over the next one, which alone starts a battle.
//
// Rules it keeps:
// - The cycle lives in the player's row of map 1001 (`completed_count`), shared by every type-1
//   challenge; a full cycle found at opening starts over at 0 and is saved.
// - The first opening ever creates the player's rows of the map and its battles.
#pragma once

#include <memory>
#include <vector>

#include "ui/StorePanel.h"

class Challenge;
class DBBattleInfo;
class DBMapInfo;
class DBMyBattle;
class DBMyMap;

class Challenge1MapList : public StorePanel {
  public:
    ~Challenge1MapList() override;
    static Challenge1MapList* create(Challenge* challenge);
    using StorePanel::init;
    bool init(Challenge* challenge);

    void backCallBack(engine::Ref* sender);
    void batlleCallBack(engine::Ref* sender);
    void insertMapAndBattleInfo();
    void loadBattleButton();

    std::string getTypeName() const override { return "Challenge1MapList"; }

    Challenge* challenge = nullptr;
    std::unique_ptr<DBMapInfo> map;
    std::unique_ptr<DBMyMap> myMap;
    std::vector<std::unique_ptr<DBBattleInfo>> battles;
    std::vector<std::unique_ptr<DBMyBattle>> myBattles;
};
