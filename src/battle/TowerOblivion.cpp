/*
 * Runs the tower from one stored number, the floor. The floor picks the dragon from floorProducts
 * and sets its level, while the map and battle rows are the same on every floor. startBattle
 * reloads those rows and hands them to the HUD; insertTowerOblivionOpponent fills the enemy slots
 * for the current floor, loading the rows itself if none are held yet.
 */
#include "battle/TowerOblivion.h"

#include "battle/DBMyFighter.h"
#include "core/GameApplication.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "core/db/StepSettings.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "island/GameHud.h"
#include "ui/HudFeatureNode.h"
#include "ui/PanelHooks.h"

namespace {

constexpr char kLevelKey[] = "TowerOblivionLevel";
constexpr int kDragonCategory = 3;
constexpr int kTowerPanel = 304;
constexpr int kLevelAboveFloor = 10;

HudFeatureSlot<TowerOblivion>& slot() {
    static HudFeatureSlot<TowerOblivion> s("TowerOblivion");
    return s;
}

}  // namespace

TowerOblivion* TowerOblivion::sharedManager() {
    return slot().get();
}

TowerOblivion* TowerOblivion::create() {
    return engine::createWith<TowerOblivion>();
}

bool TowerOblivion::init() {
    if (!Node::init()) return false;
    setName("TowerOblivion");
    loadProductList();
    return true;
}

void TowerOblivion::loadProductList() {
    // The stored floor is an index into this list, so other arguments here would put different
    // dragons on floors players have already reached.
    floorProducts = DBProduct::loadProductsFromDbWithCatId(kDragonCategory, 1, 100, true);
}

int TowerOblivion::getTowerOblivionLevel() {
    return db::StepSettings::getIntegerForKey(kLevelKey, 0);
}

void TowerOblivion::updateTowerOblivionLevel() {
    // Inside the win's step, or one of its own.
    db::runStep([] { db::StepSettings::setIntegerForKey(kLevelKey, getTowerOblivionLevel() + 1); });
}

int TowerOblivion::getTowerOblivionFighter() {
    const auto& floors = sharedManager()->floorProducts;
    const int floor = getTowerOblivionLevel();
    // With 30 dragons, floors 0 to 29 are valid and floor 30 gives 0. The sign is tested first,
    // since a negative floor would turn into a huge index in the cast.
    if (floor < 0 || static_cast<size_t>(floor) >= floors.size()) return 0;
    return floors[static_cast<size_t>(floor)]->productid;
}

int TowerOblivion::getTowerOblivionFighterLevel() {
    sharedManager();
    // Floor 0 is fought at level 10, floor 7 at level 17.
    return getTowerOblivionLevel() + kLevelAboveFloor;
}

void TowerOblivion::loadTowerOblivionPanel() {
    PanelHooks::openPanel(kTowerPanel);
}

void TowerOblivion::insertMapAndBattleInfo() {
    mapInfo = DBMapInfo::create(kMapId);
    myMap = DBMyMap::createWithMapId(kMapId);
    // An id of 0 means the player has no row for the tower's map yet. It is inserted and read
    // again, so that myMap holds the stored row.
    if (myMap->my_mapid == 0) {
        DBMyMap::insertMyMapData(mapInfo.get(), 1, true);
        myMap = DBMyMap::createWithMapId(kMapId);
    }
    auto battles = DBBattleInfo::loadAllBattleForMapId(kMapId);
    // Only the first battle of the map is used. An empty list still needs an object here, because
    // the next line reads battleInfo->battleid.
    battleInfo = battles.empty() ? DBBattleInfo::create() : std::move(battles.front());
    myBattle = DBMyBattle::createWithBattleId(battleInfo->battleid);
}

void TowerOblivion::startBattle() {
    insertMapAndBattleInfo();
    GameApplication* app = GameApplication::sharedApplication();
    // The HUD gets plain pointers; the manager goes on owning both rows, and the next
    // insertMapAndBattleInfo replaces them.
    if (app && app->currentHud)
        app->currentHud->startBattle(kMapId, mapInfo.get(), battleInfo.get(), 0);
    else
        engine::log("TowerOblivion: no HUD to start the tower's battle on");
}

void TowerOblivion::insertTowerOblivionOpponent() {
    if (!battleInfo) insertMapAndBattleInfo();
    const int productId = getTowerOblivionFighter();
    auto dragon = DBProduct::getProductInfo(productId);
    if (productId == 0 || dragon->productid == 0) {
        // Every floor is behind the player: there is no one left to fight.
        engine::log("TowerOblivion: floor %d has no dragon", getTowerOblivionLevel());
        return;
    }
    const int level = getTowerOblivionFighterLevel();
    // Read once before the writes, so each slot is matched against the same list of existing
    // opponents.
    const auto existing = DBMyFighter::teamMemberBattleid(2, battleInfo->battleid);
    GameApplication* app = GameApplication::sharedApplication();
    const int teamSize = app ? app->teamSize : 3;
    // One step covers all the slots, with the same dragon and level in each; without an
    // application object three are filled.
    db::runStep(db::Transaction::Kind::Ordinary, [&] {
        for (int k = 0; k < teamSize; ++k)
            DBMyFighter::setOpponentInSlot(kMapId, dragon.get(), level, battleInfo.get(), existing,
                                           static_cast<size_t>(k));
    });
}
