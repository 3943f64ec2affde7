// The daily fight's panel and the tower's: who stands where, which button starts what, and the
// floors the tower builds one by one.
#include <gtest/gtest.h>

#include "battle/DailyFightManager.h"
#include "battle/TowerOblivion.h"
#include "campaign/CampaignFixture.h"
#include "campaign/DailyFightPanel.h"
#include "campaign/TowerOblivionPanel.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "panels/StandInsBattle.h"
#include "ui/PanelHooks.h"

namespace {

// Opens the daily fight's panel through its manager and the tower's through the store panel
// loader, then reads the built nodes by name and tag. The tag on a button or floor is the index of
// its battle, and the callbacks are called directly with such a node instead of through a tap.
// Progress is set before the panel opens, since the panel is built from it. A started battle shows
// in two ways: the panel is gone and battleKey names the map and the battle.
class DailyTowerTest : public CampaignTest {
  protected:
    // The player's floor shows inside the tower's view as the panel opens.
    static void expectFloorInView(TowerOblivionPanel* panel, engine::Node* floor) {
        // The floor's origin is taken to world coordinates to compare it with the view's
        // rectangle; the rest of the floor may reach outside.
        const engine::Rect view = panel->scrollView->getViewRect();
        const engine::Vec2 at = floor->convertToWorldSpace(engine::Vec2::ZERO);
        EXPECT_TRUE(view.containsPoint(at))
            << "floor " << floor->getTag() << " at (" << at.x << "," << at.y << ") outside the view "
            << view.getMinY() << ".." << view.getMaxY();
    }
    // Walks depth first, a node before its children and siblings in child order. The tower tests
    // count on that order when they take the front as the lowest floor. The walker is a
    // std::function because it has to call itself.
    std::vector<engine::Node*> named(engine::Node* root, const std::string& name) {
        std::vector<engine::Node*> out;
        std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
            if (n->getName() == name) out.push_back(n);
            for (engine::Node* c : n->getChildren())
                walk(c);
        };
        walk(root);
        return out;
    }
    static std::string buttonCaption(engine::Node* floor) {
        auto* label = dynamic_cast<engine::Label*>(floor->findDescendant("lblButtonTitle"));
        return label ? label->getString() : "";
    }
};

TEST_F(DailyTowerTest, TheDailyPanelOffersTheNextBattleOnly) {
    launch();
    std::vector<std::string> reports;
    // Set before the panel opens, because the one expected report, "208,0,1", comes with the
    // opening and not with a button.
    PanelHooks::installed().checkGoalCompletion = [&](int type, const std::string& target, int amount) {
        reports.push_back(std::to_string(type) + "," + target + "," + std::to_string(amount));
    };
    DailyFightManager* daily = DailyFightManager::sharedManager();
    ASSERT_EQ(daily->battles.size(), 5u);
    // Three battles done make index 3 the next, and the single start button must carry that tag.
    daily->myMap->completed_count = 3;
    daily->dailyFightCallBack(nullptr);
    run->frame();
    auto* panel = findPanel<DailyFightPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(reports, std::vector<std::string>{"208,0,1"});
    EXPECT_EQ(named(panel, "nodeDailyDragon").size(), 5u);
    const auto starts = named(panel, "menuDailyFightStart");
    ASSERT_EQ(starts.size(), 1u);
    // Works out to (1335, 585): 960 + 375 across and 540 + 90 - 45 up.
    EXPECT_EQ(starts[0]->getPosition(), engine::Vec2(960 + 250 * 1.5f, 540 + 60 * 1.5f - 30 * 1.5f));
    auto* start = dynamic_cast<engine::MenuItem*>(starts[0]->getChildByName("btnDailyFightStart"));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->getTag(), 3);

    // A stale tag starts nothing; the right one starts the daily battle of that index.
    start->setTag(1);
    panel->batlleCallBack(start);
    EXPECT_EQ(findPanel<DailyFightPanel>(), panel);
    start->setTag(3);
    panel->batlleCallBack(start);
    run->frame();
    EXPECT_EQ(findPanel<DailyFightPanel>(), nullptr);
    EXPECT_EQ(app()->battleKey, "1201,1214");
}

TEST_F(DailyTowerTest, ACompleteDayOpensTheDailyPanelAtTheFirstBattle) {
    launch();
    DailyFightManager* daily = DailyFightManager::sharedManager();
    daily->myMap->completed_count = 5;
    // Writes the 5 to the row as well, so the 0 read from my_map below can come from the opening's
    // reset alone.
    daily->myMap->updateDatabase(daily->myMap->my_mapid);
    daily->dailyFightCallBack(nullptr);
    run->frame();
    auto* panel = findPanel<DailyFightPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(daily->myMap->completed_count, 0);
    EXPECT_EQ(rows("SELECT completed_count FROM my_map WHERE mapid=1201"), "0");
    const auto starts = named(panel, "btnDailyFightStart");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]->getTag(), 0);
}

TEST_F(DailyTowerTest, TheTowerBuildsFifteenFloorsAroundTheCurrentOne) {
    launch();
    TowerOblivion* tower = TowerOblivion::sharedManager();
    // A floor per sample dragon: at least 16, so floor 0 shows floors 0 to 14.
    ASSERT_GE(tower->floorProducts.size(), 16u);
    auto* panel = open<TowerOblivionPanel>(304);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->titleLabel->getString(), "Zoraz Udoraviv");
    EXPECT_EQ(panel->firstFloor, 0);
    // endFloor is one past the last floor: 0 to 15 means tags 0 to 14.
    EXPECT_EQ(panel->endFloor, 15);
    run->advance(0.5);
    // Floors appear over time: after 0.5 s some are still to come, after 0.8 s all fifteen stand.
    EXPECT_LT(named(panel, "btnTowerFloor").size(), 15u);
    run->advance(0.3);
    auto floors = named(panel, "btnTowerFloor");
    ASSERT_EQ(floors.size(), 15u);
    EXPECT_EQ(floors.front()->getTag(), 0);
    EXPECT_EQ(floors.back()->getTag(), 14);
    EXPECT_EQ(buttonCaption(floors[0]), "Battle");
    EXPECT_EQ(buttonCaption(floors[1]), "Locked");
    expectFloorInView(panel, floors[0]);
    // Floor 0 has the greater y, so higher floor numbers lie further down.
    EXPECT_FLOAT_EQ(floors[0]->getPositionY() - floors[1]->getPositionY(), 225);

    auto* battle = dynamic_cast<engine::MenuItem*>(floors[3]->findDescendant("btnTowerBattle"));
    ASSERT_NE(battle, nullptr);
    // Floor 3 is beyond the current floor 0 and is refused. The alert is then removed by hand, so
    // it is gone before the next battle starts.
    panel->battleCallBack(battle);
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->getTitle(), "Can't Battle???");
    EXPECT_EQ(alert()->getMessage(), "This battle is Locked.");
    alert()->removeFromParentAndCleanup(true);

    panel->battleCallBack(floors[0]->findDescendant("btnTowerBattle"));
    run->frame();
    EXPECT_EQ(findPanel<TowerOblivionPanel>(), nullptr);
    EXPECT_EQ(app()->battleKey, "1101,1111");
}

TEST_F(DailyTowerTest, AHighFloorShowsFourBelowAndTenAbove) {
    launch();
    TowerOblivion* tower = TowerOblivion::sharedManager();
    // Forty floors leave room on both sides of floor 20: four below gives 16, ten above gives 30,
    // and neither end cuts the window short.
    tower->floorProducts.clear();
    for (int i = 0; i < 40; ++i)
        tower->floorProducts.push_back(DBProduct::getProductInfo(3001));
    // Level 20 means floors 0 to 19 are done and 20 is the one to fight. It is stored before the
    // opening, which places the window by it.
    engine::UserDefault::getInstance()->setIntegerForKey("TowerOblivionLevel", 20);
    auto* panel = open<TowerOblivionPanel>(304);
    ASSERT_NE(panel, nullptr);
    run->advance(1);
    const auto floors = named(panel, "btnTowerFloor");
    ASSERT_EQ(floors.size(), 15u);
    EXPECT_EQ(floors.front()->getTag(), 16);
    EXPECT_EQ(floors.back()->getTag(), 30);
    for (engine::Node* floor : floors) {
        const int f = floor->getTag();
        EXPECT_EQ(buttonCaption(floor), f < 20 ? "Completed" : f == 20 ? "Battle" : "Locked") << f;
        if (f == 20) expectFloorInView(panel, floor);
    }
    // Here the callback gets the floor node itself, whose tag 16 lies below 20.
    panel->battleCallBack(floors[0]);
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->getTitle(), "Completed");
    EXPECT_EQ(alert()->getMessage(), "This battle is completed.");
    EXPECT_EQ(alert()->alertTag, 1);
}

}  // namespace
