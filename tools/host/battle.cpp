// The host's battle commands. Both prepare the map's rows as the map lists do and start the battle
// through the HUD (which writes the teams and opens the build variant's scene). `battle` leaves the
// fight to be played; `fight` ends it at once with the result through the scene's own end, which
// opens the results panel. A battle a panel has started already ends in the scene it opened.
#include <cstdlib>
#include <string>
#include <vector>

#include "battle/DBBattleInfo.h"
#include "battle/DBMapInfo.h"
#include "battle/DBMyMap.h"
#include "battle/DailyFightManager.h"
#include "battle/FightScene.h"
#include "core/GameApplication.h"
#include "fight/FightDragon_2.h"
#include "fight/FightDragon_Auto.h"
#include "host/host.h"
#include "island/GameHud.h"
#include "panels/StandInsBattle.h"

namespace host {

namespace {

bool toInt(const std::string& text, int& value) {
    char* end = nullptr;
    const long read = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || !end || *end != '\0') return false;
    value = static_cast<int>(read);
    return true;
}

// A campaign map's rows are made for its whole group, the first map unlocked; a special map's
// rows come unlocked with every battle.
void prepareMapRows(const DBMapInfo& map) {
    if (DBMyMap::createWithMapId(map.mapid)->my_mapid != 0) return;
    if (map.map_group != 1) {
        DBMyMap::insertMyMapData(&map, 1, true);
        return;
    }
    const auto maps = DBMapInfo::loadAllMap(1);
    for (size_t i = 0; i < maps.size(); ++i)
        if (DBMyMap::createWithMapId(maps[i]->mapid)->my_mapid == 0)
            DBMyMap::insertMyMapData(maps[i].get(), i == 0 ? 1 : 0, false);
}

// `battle MAP BATTLE` starts the battle and leaves the fight to the player; `fight MAP BATTLE
// RESULT` ends it at once.
int startBattle(const std::vector<std::string>& cmd, bool play, harness::Harness& h,
                std::vector<std::string>& lines, std::string& why) {
    int mapId = 0, battleId = 0, result = 0;
    toInt(cmd[1], mapId);
    toInt(cmd[2], battleId);
    if (!play) toInt(cmd[3], result);
    GameApplication* app = GameApplication::sharedApplication();
    GameHud* hud = app ? app->currentHud : nullptr;
    if (!hud) {
        why = "fight: the island's HUD is not there yet";
        return -1;
    }
    auto map = DBMapInfo::create(mapId);
    if (map->mapid == 0) {
        why = "fight: no map " + cmd[1];
        return -1;
    }
    if (mapId == DailyFightManager::kMapId)
        DailyFightManager::sharedManager();
    else
        prepareMapRows(*map);
    const auto battles = DBBattleInfo::loadAllBattleForMapId(mapId);
    size_t index = 0;
    while (index < battles.size() && battles[index]->battleid != battleId)
        ++index;
    if (index == battles.size()) {
        why = "fight: map " + cmd[1] + " has no battle " + cmd[2];
        return -1;
    }
    auto openScene = [hud]() -> FightScene* {
        FightScene* scene = dynamic_cast<FightDragon_2*>(hud->getChildByName("FightDragon_2"));
        if (!scene) scene = dynamic_cast<FightDragon_Auto*>(hud->getChildByName("FightDragon_Auto"));
        return scene;
    };
    // A panel (a challenge's battle strip or path) may have started this battle already: its
    // scene is the one that ends.
    FightScene* scene = openScene();
    if (!scene || app->battleKey != cmd[1] + "," + cmd[2]) {
        const int fightType = FightScene::fightTypeOfMap(*map);
        hud->startBattle(fightType, map.get(), battles[index].get(), static_cast<int>(index));
        scene = openScene();
    }
    if (!scene) {
        why = "fight: the battle opened no fight scene";
        return -1;
    }
    if (play) {
        h.frame();
        lines.push_back("battle " + app->battleKey + " type " + std::to_string(scene->fightType));
        return 1;
    }
    scene->endFight(result);
    h.frame();
    lines.push_back("fight " + app->battleKey + " type " + std::to_string(scene->fightType) +
                    (result >= 1 ? " won" : " lost"));
    return 1;
}

}  // namespace

int runBattleCommand(const std::vector<std::string>& cmd, harness::Harness& h,
                     std::vector<std::string>& lines, std::string& why) {
    return startBattle(cmd, true, h, lines, why);
}

int runFightCommand(const std::vector<std::string>& cmd, harness::Harness& h, std::vector<std::string>& lines,
                    std::string& why) {
    return startBattle(cmd, false, h, lines, why);
}

}  // namespace host
