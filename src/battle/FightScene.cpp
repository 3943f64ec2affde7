/*
 * Turns the battle key into the rows and the fight type of the running battle, and asks the
 * question before quitting.
 */
#include "battle/FightScene.h"

#include <cstdlib>

#include "core/GameApplication.h"
#include "ui/AlertView.h"

namespace {

// Fields count from 0: "1001,7" gives 7 for field 1. atoi stops at the first character that is no
// digit, so "12x" gives 12.
int fieldOfKey(const std::string& key, size_t field) {
    const auto parts = GameApplication::componentSeparatedByString(key, ",");
    if (parts.size() <= field) return 0;
    return std::atoi(parts[field].c_str());
}

}  // namespace

int FightScene::mapIdOfKey(const std::string& key) {
    return fieldOfKey(key, 0);
}

int FightScene::battleIdOfKey(const std::string& key) {
    return fieldOfKey(key, 1);
}

// The group is tested before the id, so map 1002 in group 1 gives 1; in another group it gives
// 1002, or 1 when automatic.
int FightScene::fightTypeOfMap(const DBMapInfo& map, bool automatic) {
    if (map.map_group == 1) return 1;
    switch (map.mapid) {
        case 1001:
        case 1101:
            return map.mapid;
        case 1002:
        case 1201:
            return automatic ? 1 : map.mapid;
        default:
            return 1;
    }
}

// The fight type comes last because it reads the mapInfo row loaded here.
void FightScene::loadBattleRows(bool automatic) {
    GameApplication* app = GameApplication::sharedApplication();
    const std::string key = app ? app->battleKey : "";
    const int mapId = mapIdOfKey(key);
    const int battleId = battleIdOfKey(key);
    mapInfo = DBMapInfo::create(mapId);
    myMap = DBMyMap::createWithMapId(mapId);
    battleInfo = DBBattleInfo::create(battleId);
    myBattle = DBMyBattle::createWithBattleId(battleId);
    fightType = fightTypeOfMap(*mapInfo, automatic);
}

// NO is added first so that YES becomes button 1.
void FightScene::askQuit(AlertViewDelegate* delegate) {
    if (AlertView* alert = AlertView::create("Quit?", "Do you want to quit this battle.", delegate)) {
        alert->addButtonWithTitle("NO");
        alert->addButtonWithTitle("YES");
        alert->alertTag = 1;
        alert->show();
    }
}
