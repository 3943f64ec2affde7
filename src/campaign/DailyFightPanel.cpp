/*
 * Shows the day's battles held by DailyFightManager and starts the next one. init builds the
 * backdrop and the close button, then loadBattleButton places the dragons and puts a start button
 * at the battle whose index equals completed_count. The button carries that index as its tag, and
 * batlleCallBack compares it with the count again before it closes the panel and hands the battle
 * to the HUD.
 */
#include "campaign/DailyFightPanel.h"

#include "battle/DBMyFighter.h"
#include "battle/DailyFightManager.h"
#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/DBProduct.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "engine/layer_color.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "island/GameHud.h"
#include "ui/PanelHooks.h"
#include "ui/SpineObject.h"
#include "ui/UiMetrics.h"

namespace {

constexpr int kDailyGoalType = 208;

}  // namespace

DailyFightPanel* DailyFightPanel::create() {
    return engine::createWith<DailyFightPanel>();
}

// The first five battles have hand-set points. Any later index falls on a level row with steps of
// 100: index 5 gives -200 + 500 = 300, at height 0.
engine::Vec2 DailyFightPanel::battlePoint(int i) {
    switch (i) {
        case 0:
            return {-150, -180};
        case 1:
            return {-370, -20};
        case 2:
            return {50, 140};
        case 3:
            return {250, 60};
        case 4:
            return {370, -60};
        default:
            return {-200.0f + 100.0f * static_cast<float>(i), 0};
    }
}

bool DailyFightPanel::init() {
    if (!StorePanel::init()) return false;
    setName("DailyFightPanel");
    if (application) application->currentPanelName = "DailyFightPanel";
    PanelHooks::updateUserInfo("DailyFightPanel");
    const float s = UiMetrics::scale();
    const engine::Size win = getContentSize();
    if (colorBackground) {
        colorBackground->setColor(engine::Color3B(68, 68, 68));
        colorBackground->setOpacity(255);
    }
    loadBackGround(GlobalConstants::StagePath + "stage-background-1.png");
    const float width = background->getContentSize().width;
    // Only the width is fitted to the window; the height follows by the same factor. The test
    // avoids a division by zero for a picture without width.
    if (width > 0) background->setScale(win.width / width);
    auto* panel = engine::Sprite::create(GlobalConstants::FightDailyFightPath + "bg-daily-fight.png");
    panel->setName("imgDailyFight");
    panel->setScale(s);
    panel->setPosition(win.width / 2, win.height / 2);
    addChild(panel, 0);
    loadCrossButton();
    crossButton->setName("btnCross");
    loadBattleButton();
    PanelHooks::checkGoalCompletion(kDailyGoalType, "0", 1);
    return true;
}

void DailyFightPanel::loadBattleButton() {
    DailyFightManager* daily = DailyFightManager::sharedManager();
    DBMyMap& myMap = *daily->myMap;
    const int count = static_cast<int>(daily->battles.size());
    // The reset must come before the loop. With five battles and a count of 5, no index from 0 to
    // 4 would match and no start button would appear; back at 0, the first battle gets it.
    if (myMap.completed_count == count) {
        // A finished day's count starts again: it is the day's progress.
        db::runStep([&] {
            myMap.completed_count = 0;
            myMap.updateDatabase(myMap.my_mapid);
        });
    }
    const float s = UiMetrics::scale();
    const engine::Size win = getContentSize();
    for (int i = 0; i < count; ++i) {
        const engine::Vec2 offset = battlePoint(i);
        const engine::Vec2 at(win.width / 2 + offset.x * s, win.height / 2 + offset.y * s);
        const auto opponents =
            DBMyFighter::teamMemberBattleid(2, daily->battles[static_cast<size_t>(i)]->battleid);
        // The first opponent stands for the whole team. A battle without opponent rows shows no
        // dragon but can still get the start button.
        if (!opponents.empty()) {
            auto product = DBProduct::getProductInfo(opponents.front()->productid);
            auto* holder = engine::Node::create();
            holder->setName("nodeDailyDragon");
            holder->setPosition(at);
            addChild(holder, 1);
            SpineObject* dragon = SpineObject::create(product.get());
            dragon->setName("spineDailyDragon");
            holder->addChild(dragon);
            dragon->startAnimation(1);
        }
        // The test stands after the dragon code, so fought and coming battles keep their dragons
        // while a single one gets the button.
        if (i != myMap.completed_count) continue;
        auto* start = createButton(GlobalConstants::FightDailyFightPath + "btn-daily-fight-start.png");
        start->setName("btnDailyFightStart");
        start->setScale(s);
        start->setTag(i);
        start->setCallback([this](engine::Ref* sender) { batlleCallBack(sender); });
        auto* menu = engine::Menu::create(start);
        menu->setName("menuDailyFightStart");
        menu->setPosition(at.x, at.y - 30 * s);
        addChild(menu, 1);
    }
}

void DailyFightPanel::batlleCallBack(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    DailyFightManager* daily = DailyFightManager::sharedManager();
    // A tag that no longer matches the saved progress is ignored, so a battle can't be started out
    // of turn.
    if (!node || node->getTag() != daily->myMap->completed_count) return;
    const int index = node->getTag();
    if (index < 0 || static_cast<size_t>(index) >= daily->battles.size()) return;
    // Leaving the parent may drop the last reference, so the panel holds one of its own until the
    // battle is handed over.
    retain();
    removeFromParentAndCleanup(true);
    GameApplication* app = GameApplication::sharedApplication();
    if (app && app->currentHud)
        app->currentHud->startBattle(DailyFightManager::kMapId, daily->mapInfo.get(),
                                     daily->battles[static_cast<size_t>(index)].get(), index);
    release();
}
