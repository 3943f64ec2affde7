/*
 * Runs the daily fight on one special map. Set-up loads the map, the player's row for it and its
 * battles, renews wins and opponents when the stored date is not today's, and then compares wins
 * with the number of battles to decide whether a button is built. Showing and hiding only move the
 * button's menu into or out of the window, and a tap opens the panel on the current HUD. The map
 * data must be loaded before the renewal, which writes through the row's key.
 */
#include "battle/DailyFightManager.h"

#include "battle/DBMyFighter.h"
#include "campaign/DailyFightPanel.h"
#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/DBProduct.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "core/db/StepSettings.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "island/GameHud.h"
#include "ui/HudFeatureNode.h"
#include "ui/PanelHooks.h"
#include "ui/StorePanel.h"
#include "ui/UiMetrics.h"

namespace {

constexpr char kLastPlayKey[] = "DailyFightLastTimePlay";
constexpr char kShowButtonKey[] = "isShowDailyFightButton";
constexpr int kDailyGoalType = 208;
constexpr int kDragonCategory = 3;

HudFeatureSlot<DailyFightManager>& slot() {
    static HudFeatureSlot<DailyFightManager> s("DailyFightManager");
    return s;
}

// Null before the application object exists or while it has no HUD, so the caller has to check.
engine::Node* currentHud() {
    GameApplication* app = GameApplication::sharedApplication();
    return app ? app->currentHud : nullptr;
}

}  // namespace

DailyFightManager* DailyFightManager::sharedManager() {
    return slot().get();
}

DailyFightManager* DailyFightManager::create() {
    return engine::createWith<DailyFightManager>();
}

bool DailyFightManager::init() {
    if (!Node::init()) return false;
    setName("DailyFightManager");
    loadDailyFightData();
    return true;
}

void DailyFightManager::insertMapAndBattleInfo() {
    mapInfo = DBMapInfo::create(kMapId);
    myMap = DBMyMap::createWithMapId(kMapId);
    // Id 0 means the rows are still to be made. They are read again after the insert because it
    // returns nothing, and the renewal needs the new key for its update.
    if (myMap->my_mapid == 0) {
        DBMyMap::insertMyMapData(mapInfo.get(), 1, true);
        myMap = DBMyMap::createWithMapId(kMapId);
    }
    battles = DBBattleInfo::loadAllBattleForMapId(kMapId);
}

void DailyFightManager::loadDailyFightData() {
    completedToday = false;
    insertMapAndBattleInfo();
    auto* settings = engine::UserDefault::getInstance();
    const std::string today = GameApplication::getCurrentDate();
    // Any difference counts, not just a later date, so a clock set back also renews the day.
    if (settings->getStringForKey(kLastPlayKey, "") != today) {
        // The day's rows, its opponents and its date are stored together.
        db::runStep([&] {
            // Reset in the loaded object as well as in its row, because the completion test below
            // reads this object and does not load it again.
            myMap->completed_count = 0;
            myMap->updateDatabase(myMap->my_mapid);
            for (size_t i = 0; i < battles.size(); ++i)
                insertDailyFightOpponent(static_cast<int>(i));
            // Written inside the step because a date kept without its rows would make the next
            // start take the old opponents for today's.
            db::StepSettings::setStringForKey(kLastPlayKey, today);
        });
        settings->flush();
        engine::log("DailyFightManager: the opponents of %s are drawn", today.c_str());
    }
    // With 5 battles the day is complete at 5 wins. With no battles the test already holds at 0
    // wins, so no button is built.
    completedToday = myMap->completed_count >= static_cast<int>(battles.size());
    if (completedToday)
        hideButton();
    else
        loadDailyFightButton();
}

void DailyFightManager::insertDailyFightOpponent(int battleIndex) {
    const auto list = DBBattleInfo::loadAllBattleForMapId(kMapId);
    if (list.empty()) return;
    // An index outside the list, such as -1, picks a random battle instead. The empty list has
    // returned above, so the remainder never divides by zero.
    const size_t at = battleIndex >= 0 && static_cast<size_t>(battleIndex) < list.size()
                          ? static_cast<size_t>(battleIndex)
                          : engine::arc4random() % list.size();
    const DBBattleInfo* battle = list[at].get();
    // Read once before the loop and handed over with each slot number, so that the team already
    // stored for this battle can be rewritten slot by slot.
    const auto existing = DBMyFighter::teamMemberBattleid(2, battle->battleid);
    const auto dragons = DBProduct::loadProductsFromDbWithCatId(kDragonCategory);
    if (dragons.empty()) {
        engine::log("DailyFightManager: no dragon in the catalogue to fight in battle %d", battle->battleid);
        return;
    }
    GameApplication* app = GameApplication::sharedApplication();
    const int teamSize = app ? app->teamSize : 3;
    for (int k = 0; k < teamSize; ++k) {
        // Each slot draws on its own, so one dragon can appear several times in a team.
        const DBProduct* dragon = dragons[engine::arc4random() % dragons.size()].get();
        const int level = DBMyFighter::getOpponentLevel(battleIndex);
        DBMyFighter::setOpponentInSlot(kMapId, dragon, level, battle, existing, static_cast<size_t>(k));
    }
}

// Changes only the flag and the button; the next load works the flag out again from the stored win
// count.
void DailyFightManager::setCompleteDailyFight() {
    completedToday = true;
    hideButton();
}

void DailyFightManager::loadDailyFightButton() {
    // A repeated load keeps the button that is already there instead of adding a second one.
    if (menu) return;
    auto* item = StorePanel::createButton(GlobalConstants::FightDailyFightPath + "btn-daily-fight.png");
    item->setName("btnDailyFight");
    item->setScale(UiMetrics::scale());
    item->setTag(0);
    item->setCallback([this](engine::Ref* sender) { dailyFightCallBack(sender); });
    button = item;
    menu = engine::Menu::create(item);
    menu->setName("menuDailyFight");
    addChild(menu, 1);
}

void DailyFightManager::showButton() {
    auto* settings = engine::UserDefault::getInstance();
    bool enabled = settings->getBoolForKey(kShowButtonKey, false);
    if (!enabled) {
        PanelHooks::TutorialGoal goal;
        // Level 6 is enough, level 5 is not. The permission is stored, so it outlasts the tutorial
        // goal that granted it.
        if ((PanelHooks::firstTutorialGoal(goal) && goal.goalType == kDailyGoalType) ||
            HudFeatureNode::playerLevel() > 5) {
            enabled = true;
            settings->setBoolForKey(kShowButtonKey, true);
        }
    }
    // Tested after the permission is stored, so a day already complete does not stop the button
    // from being unlocked for later days.
    if (!enabled || completedToday || !menu || !button) return;
    const float s = UiMetrics::scale();
    const engine::Size size = button->getContentSize() * button->getScale();
    // At scale 1, with a button of 100 by 80 and a safe area starting at 0, the menu goes to x 50
    // + 5 = 55 and y 80 + 90 = 170.
    menu->setPosition(UiMetrics::safeArea().origin.x + size.width / 2 + 5 * s, size.height + 90 * s);
}

// Moves the menu past the right edge instead of removing it: a window 1000 wide and a button 100
// wide give x 1000 + 50 + 15 = 1065. On the first load of a completed day there is no menu yet and
// nothing happens.
void DailyFightManager::hideButton() {
    if (!menu || !button) return;
    const float s = UiMetrics::scale();
    const engine::Size size = button->getContentSize() * button->getScale();
    menu->setPosition(UiMetrics::winSize().width + size.width / 2 + 15 * s, size.height + 85 * s);
}

void DailyFightManager::dailyFightCallBack(engine::Ref*) {
    PanelHooks::TutorialGoal goal;
    // While the tutorial's first goal is of another type the tap is ignored; without any goal it
    // goes through.
    if (PanelHooks::firstTutorialGoal(goal) && goal.goalType != kDailyGoalType) return;
    engine::Node* hud = currentHud();
    if (!hud) {
        engine::log("DailyFightManager: no HUD to open the daily fight on");
        return;
    }
    if (DailyFightPanel* panel = DailyFightPanel::create()) hud->addChild(panel, 1);
}
