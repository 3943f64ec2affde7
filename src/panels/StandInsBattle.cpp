#include "panels/StandInsBattle.h"

#include "core/GameApplication.h"
#include "core/SharedManager.h"
#include "engine/log.h"
#include "island/GameHud.h"

namespace {

GameHud* hud() {
    GameApplication* app = GameApplication::sharedApplication();
    return app ? app->currentHud : nullptr;
}

SharedManager<TowerOblivion> sTower("TowerOblivion");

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

TowerOblivion* TowerOblivion::sharedManager() {
    return sTower.get();
}

void TowerOblivion::loadTowerOblivionPanel() {
    if (GameHud* h = hud()) h->loadStorePanel(304);
}

void TowerOblivion::insertTowerOblivionOpponent() {
    ++opponentInserts;
    engine::log("TowerOblivion: the opponents of the current floor are not built yet");
}
