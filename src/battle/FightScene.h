// What every fight scene carries for the results panel: the fight type and the four rows of the
// running battle, read from the battle key ("map,battle") when the scene is set up. The results
// panel reads them, may call fightReset() and removes the scene when the player leaves it.
//
// The fight type is 1 for a campaign map (map group 1), else the special map's id when it is
// 1001, 1002, 1101 or 1201, else 1; the automatic scene knows only 1001 and 1101 and fights every
// other battle as a campaign one. A key without a second field reads battle 0, whose rows are all
// zeros.
#pragma once

#include <memory>
#include <string>

#include "battle/DBBattleInfo.h"
#include "battle/DBMapInfo.h"
#include "battle/DBMyMap.h"

class AlertViewDelegate;

namespace engine {
class Node;
}

class FightScene {
  public:
    virtual ~FightScene() = default;
    // The scene's own node, which the results panel goes on and which it removes.
    virtual engine::Node* sceneNode() = 0;
    // Reads the rows and the fight type of GameApplication::battleKey.
    void loadBattleRows(bool automatic = false);
    virtual void fightReset() {}
    // Ends the fight: the results panel with the result (1 a win, 0 a loss), on top of the scene.
    virtual void endFight(int result) = 0;

    // The map and battle ids of a battle key; 0 where a field is missing or no number.
    static int mapIdOfKey(const std::string& key);
    static int battleIdOfKey(const std::string& key);
    static int fightTypeOfMap(const DBMapInfo& map, bool automatic = false);
    // The "Quit?" question of the scene's close button (tag 1; "YES" is button 1).
    static void askQuit(AlertViewDelegate* delegate);

    int fightType = 1;
    std::unique_ptr<DBBattleInfo> battleInfo = DBBattleInfo::create();
    std::unique_ptr<DBMyBattle> myBattle = DBMyBattle::create();
    std::unique_ptr<DBMapInfo> mapInfo = DBMapInfo::create();
    std::unique_ptr<DBMyMap> myMap = DBMyMap::create();
};
