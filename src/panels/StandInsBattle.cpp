#include "panels/StandInsBattle.h"

#include "battle/FightWinLoosePanel.h"
#include "core/GameApplication.h"
#include "engine/log.h"
#include "island/GameHud.h"

namespace {

GameHud* hud() {
    GameApplication* app = GameApplication::sharedApplication();
    return app ? app->currentHud : nullptr;
}

}  // namespace

bool MapList_2::init() {
    if (!StandInPanelOf::init()) return false;
    crossButton->setCallback([this](engine::Ref* sender) { crossCallBack(sender); });
    if (GameHud* h = hud()) h->showInterstitialAd(false);
    return true;
}

void MapList_2::crossCallBack(engine::Ref*) {
    removeFromParentAndCleanup(true);
    if (GameHud* h = hud()) h->showInterstitialAd(false);
}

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
