/*
 * Builds the battle rows of each fight scene once its window is up, and at the end lays a result
 * panel made for that scene over it; if none can be created, nothing is added.
 */
#include "panels/StandInsBattle.h"

#include "battle/FightWinLoosePanel.h"

bool FightDragon_2::init() {
    if (!StandInPanelOf::init()) return false;
    loadBattleRows();
    return true;
}

void FightDragon_2::endFight(int result) {
    if (FightWinLoosePanel* panel = FightWinLoosePanel::createWithFightDragon_2(this, result))
        addChild(panel, 1000);
}

bool FightDragon_Auto::init() {
    if (!StandInPanelOf::init()) return false;
    loadBattleRows(true);
    return true;
}

void FightDragon_Auto::endFight(int result) {
    if (FightWinLoosePanel* panel = FightWinLoosePanel::createWithFightDragon_Auto(this, result))
        addChild(panel, 1000);
}
