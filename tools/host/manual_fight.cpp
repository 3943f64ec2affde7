// The host's commands for the older manual fight, which no path of the game opens. `manualfight
// MAP BATTLE` readies the battle as the HUD's battle start does (its opponents and the team of its
// fight type) and puts the manual fight scene on the HUD as a test would; `manualteam` opens the
// first team chooser over the manual fight on screen, for that fight's team.
#include <cstdlib>
#include <string>
#include <vector>

#include "battle/DBBattleInfo.h"
#include "battle/DBMapInfo.h"
#include "battle/DBMyMap.h"
#include "battle/FightDragon.h"
#include "core/GameApplication.h"
#include "fight/ChooseTeamMember.h"
#include "host/host.h"
#include "island/GameHud.h"

namespace host {

namespace {

bool readInt(const std::string& text, int& value) {
    char* end = nullptr;
    const long read = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || !end || *end != '\0') return false;
    value = static_cast<int>(read);
    return true;
}

FightDragon* manualFightOn(GameHud* hud) {
    return hud ? dynamic_cast<FightDragon*>(hud->getChildByName("FightDragon")) : nullptr;
}

// The HUD a manual fight stands on; null, with the reason in `why`, before the island's is there.
GameHud* hudFor(const std::string& command, std::string& why) {
    GameApplication* app = GameApplication::sharedApplication();
    GameHud* hud = app ? app->currentHud : nullptr;
    if (!hud) why = command + ": the island's HUD is not there yet";
    return hud;
}

}  // namespace

int runManualTeamCommand(const std::vector<std::string>& cmd, harness::Harness& h,
                         std::vector<std::string>& lines, std::string& why) {
    GameHud* hud = hudFor(cmd[0], why);
    if (!hud) return -1;
    {
        FightDragon* scene = manualFightOn(hud);
        if (!scene) {
            why = "manualteam: no manual fight is open";
            return -1;
        }
        if (ChooseTeamMember* panel =
                ChooseTeamMember::create(scene, scene->fightType, ChooseTeamMember::kOwnerFightDragon))
            scene->addChild(panel, 1000);
        h.frame();
        lines.push_back("manualteam team " + std::to_string(scene->fightType));
        return 1;
    }
}

int runManualFightCommand(const std::vector<std::string>& cmd, harness::Harness& h,
                          std::vector<std::string>& lines, std::string& why) {
    GameHud* hud = hudFor(cmd[0], why);
    if (!hud) return -1;
    GameApplication* app = GameApplication::sharedApplication();
    int mapId = 0, battleId = 0;
    readInt(cmd[1], mapId);
    readInt(cmd[2], battleId);
    auto map = DBMapInfo::create(mapId);
    const auto battles = DBBattleInfo::loadAllBattleForMapId(mapId);
    size_t index = 0;
    while (index < battles.size() && battles[index]->battleid != battleId)
        ++index;
    if (map->mapid == 0 || index == battles.size()) {
        why = "manualfight: map " + cmd[1] + " has no battle " + cmd[2];
        return -1;
    }
    // The results panel writes the map's progress: the map stands open.
    if (DBMyMap::createWithMapId(mapId)->my_mapid == 0)
        DBMyMap::insertMyMapData(map.get(), 1, map->map_group != 1);
    hud->setFighter(FightScene::fightTypeOfMap(*map), map.get(), battles[index].get(),
                    static_cast<int>(index));
    app->battleKey = cmd[1] + "," + cmd[2];
    if (FightDragon* old = manualFightOn(hud)) old->removeFromParentAndCleanup(true);
    FightDragon* scene = FightDragon::create();
    if (!scene) {
        why = "manualfight: the scene did not build";
        return -1;
    }
    hud->addChild(scene, 1);
    h.frame();
    lines.push_back("manualfight " + app->battleKey + " type " + std::to_string(scene->fightType) + " team " +
                    std::to_string(scene->ownedFighters.size()) + " opponents " +
                    std::to_string(scene->opponentFighters.size()));
    return 1;
}

}  // namespace host
