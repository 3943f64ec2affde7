#include "battle/FightDragon.h"

#include "battle/FightWinLoosePanel.h"
#include "core/GameApplication.h"
#include "engine/log.h"
#include "ui/UiMetrics.h"

FightDragon* FightDragon::create() {
    return engine::createWith<FightDragon>();
}

bool FightDragon::init() {
    if (!Node::init()) return false;
    setName("FightDragon");
    setContentSize(UiMetrics::winSize());
    loadBattleRows();
    return true;
}

void FightDragon::changeOwnedFighters() {
    ++changeOwnedFightersCalls;
    engine::log("FightDragon: changeOwnedFighters");
}

void FightDragon::startFightCallBack() {
    ++startFightCalls;
    engine::log("FightDragon: startFightCallBack");
}

void FightDragon::fightReset() {
    ++fightResetCalls;
    engine::log("FightDragon: fightReset");
}

void FightDragon::endFight(int result) {
    if (FightWinLoosePanel* panel = FightWinLoosePanel::createWithFightDragon(this, result))
        addChild(panel, 1000);
}
