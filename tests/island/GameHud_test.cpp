// The island's HUD: its panel router, the purchase question, the facts it passes to the Java
// side, and what the island does right after the switch from the loading scene.
#include "island/GameHud.h"

#include <gtest/gtest.h>

#include <string>

#include "core/db/DBResources.h"
#include "core/db/GameReports.h"
#include "engine/menu.h"
#include "engine/scroll_view.h"
#include "island/HudFixture.h"
#include "island/StartUpPanel.h"
#include "java/bridge.h"
#include "java/classes.h"
#include "ui/AlertView.h"
#include "ui/UiHooks.h"
#include "ui/VELKMenu.h"

namespace {

class GameHudTest : public HudTest {
  protected:
    AlertView* onlyAlert() const {
        AlertView* found = nullptr;
        int count = 0;
        for (engine::Node* child : hud()->getChildren())
            if (auto* a = dynamic_cast<AlertView*>(child)) {
                found = a;
                ++count;
            }
        return count == 1 ? found : nullptr;
    }
    void pressAlertButton(AlertView* a, int index) {
        // The alert goes with the answer: nothing of it is read afterwards.
        for (engine::Node* child : a->getButtonMenu()->getChildren())
            if (child->getTag() == index) return dynamic_cast<engine::MenuItem*>(child)->activate();
    }
};

TEST_F(GameHudTest, AShortCurrencyAsksWhetherToBuySomeAndYesOpensTheStore) {
    launch();
    DBResources::addResource("1,-950");
    ASSERT_EQ(DBResources::amountOfResource(1), 50);
    // As the row layer asks it, through the installed reports.
    EXPECT_FALSE(DBResources::isResourcesAvailable("1,100", true));
    AlertView* a = onlyAlert();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getTitle(), "Can't Purchase!");
    EXPECT_EQ(a->getMessage(), "You don't have 100 coins. Do you want to buy some coins?");
    EXPECT_EQ(a->getButtonTitles(), (std::vector<std::string>{"NO", "YES"}));
    EXPECT_EQ(a->alertTag, GameHud::kPurchaseAlertTag);
    pressAlertButton(a, 1);
    EXPECT_EQ(run->findAll("InAppPurchasePanel").size(), 1u);
    EXPECT_EQ(onlyAlert(), nullptr);
}

TEST_F(GameHudTest, GemsOfferTheVideoFourTimesInFive) {
    launch();
    size_t from = mark();
    hud()->inAppPurchaseCallBack("2,60,1,5", 6);
    EXPECT_EQ(countSince(from, "movie-theatre"), 1u);
    EXPECT_EQ(onlyAlert(), nullptr);
    hud()->inAppPurchaseCallBack("2,60,1,5", 5);
    ASSERT_NE(onlyAlert(), nullptr);
    EXPECT_EQ(onlyAlert()->getMessage(), "You don't have 60 bucks. Do you want to buy some bucks?");
    // A cost that names no currency asks nothing.
    onlyAlert()->removeFromParent();
    for (const char* cost : {"", "9,5", "abc"})
        hud()->inAppPurchaseCallBack(cost, 5);
    EXPECT_EQ(onlyAlert(), nullptr);
}

TEST_F(GameHudTest, UpdateUserInfoPassesThePlayToTheJavaSide) {
    launch();
    java::Bridge::clearCalls();
    hud()->updateUserInfo("X");
    std::vector<std::string> pairs;
    for (const auto& call : java::Bridge::calls())
        if (call.method == "setString") pairs.push_back(call.args.at(0) + "=" + call.args.at(1));
    EXPECT_EQ(pairs,
              (std::vector<std::string>{"LastClass=X", "SelectedTool=1", "SelectedBattle=", "UserLevel=1"}));
}

TEST_F(GameHudTest, ThePanelRouterOpensRegisteredPanelsAndNamesTheOthers) {
    launch();
    size_t from = mark();
    hud()->loadStorePanel(602);
    EXPECT_NE(hud()->getChildByName("InAppCollection"), nullptr);
    hud()->loadStorePanel(701);
    hud()->loadStorePanel(12345);
    EXPECT_EQ(countSince(from, "GameHud: panel 701 (DragonBookPanel) is not built yet"), 1u);
    EXPECT_EQ(countSince(from, "GameHud: panel"), 1u);

    // The rate prompt is counted before it opens.
    java::Bridge::clearCalls();
    hud()->loadStorePanel(114);
    bool counted = false;
    for (const auto& call : java::Bridge::calls())
        counted = counted || (!call.args.empty() && call.args.front() == "RateUsPanel");
    EXPECT_TRUE(counted);

    int opened = 0;
    GameHud::registerPanel(402, [&](GameHud* h) {
        EXPECT_EQ(h, hud());
        ++opened;
    });
    from = mark();
    hud()->loadStorePanel(402);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(countSince(from, "GameHud: panel"), 0u);

    // The level-up panel waits while a tutorial goal is pending.
    Goal* goal = startTutorial(203);
    from = mark();
    hud()->loadStorePanel(111);
    EXPECT_EQ(countSince(from, "GameHud: panel"), 0u);
    goal->removeFromParent();
    run->advance(0.02);
    EXPECT_EQ(Goal::sharedManager(), nullptr);
    DBUserInfo::sharedManager()->levelid = 9;
    hud()->loadStorePanel(111);
    EXPECT_NE(hud()->getChildByName("LevelUpdatePanel"), nullptr);
}

TEST_F(GameHudTest, ResetScoreBarEndsTheObjectMenuAndReplaysTheTutorialStep) {
    launch();
    std::vector<std::unique_ptr<VELKButtonItem>> items;
    items.push_back(VELKButtonItem::create("Images/Button/btn-move", "move"));
    VELKMenu::create(items);
    ASSERT_NE(VELKMenu::sharedManager(), nullptr);
    // Alerts and the object bar land on the real HUD.
    EXPECT_EQ(UiHooks::hudNode(), hud());
    startTutorial(206);
    const size_t from = mark();
    hud()->resetScoreBar();
    run->advance(0.1);
    EXPECT_EQ(VELKMenu::sharedManager(), nullptr);
    EXPECT_EQ(countSince(from, "Goal: tutorial step of goal type 206"), 1u);
}

TEST_F(GameHudTest, AfterTheSwitchTheIslandPaysTheCollectionAndQueuesTheStartUpPopups) {
    launch();
    EXPECT_NE(hud()->getChildByName("StartUpPanel"), nullptr);
    EXPECT_EQ(hud()->getParent()->getChildren().back(), hud());

    engine::UserDefault::getInstance()->setStringForKey("InAppCollection", "1,100");
    app()->newLookPending = true;
    app()->themeWord = "Dragon";
    app()->currentGameNode->gameScenceLoadCompleted();
    EXPECT_NE(hud()->getChildByName("InAppCollection"), nullptr);
    EXPECT_FALSE(app()->newLookPending);
    AlertView* a = onlyAlert();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getTitle(), "New Look!!!");
    EXPECT_EQ(a->getMessage(), "Your game got new look. Your habitat's and Dragon is sent to inventory.");
    EXPECT_EQ(a->getButtonTitles(), (std::vector<std::string>{"Go To Inventory"}));
    EXPECT_EQ(a->alertTag, GameHud::kNewLookAlertTag);
    const size_t answered = mark();
    pressAlertButton(a, 0);
    EXPECT_EQ(countSince(answered, "GameHud: panel 402 (InventoryPanel) is not built yet"), 1u);
}

TEST_F(GameHudTest, TheIslandMovesToAFarPointAtItsOwnSpeedAndIgnoresANearOne) {
    launch();
    GameNode* island = app()->currentGameNode;
    const engine::Vec2 offset = island->scrollView->getContentOffset();
    // The point now in the middle, moved 3000 points right: 3000 away, 2 s at 1500 a second.
    const engine::Vec2 middle = island->convertToNodeSpace(engine::Vec2(960, 540));
    size_t from = mark();
    island->setFocusOnPoint(middle + engine::Vec2(150, 0), -1, false);
    EXPECT_EQ(countSince(from, "GameNode: focus"), 0u);
    island->setFocusOnPoint(middle + engine::Vec2(3000, 0), -1, false);
    EXPECT_EQ(countSince(from, "over 2 s"), 1u);
    run->advance(1.0);
    EXPECT_GT(island->scrollView->getContentOffset().x, offset.x - 3000);
    run->advance(1.1);
    EXPECT_NEAR(island->scrollView->getContentOffset().x, offset.x - 3000, 0.5);
}

TEST_F(GameHudTest, TheStartUpQueueOpensItsPopupsInOrder) {
    launch();
    setLevel(6);
    StartUpPanel* queue = StartUpPanel::sharedManager();
    queue->queue = {3, 6, 7};
    queue->startUpCallBack();
    EXPECT_NE(hud()->getChildByName("SpinPanel"), nullptr);
    EXPECT_TRUE(app()->spinOpenedFromHud);
    queue->startUpCallBack();
    queue->startUpCallBack();
    size_t offers = 0;
    for (engine::Node* child : hud()->getChildren())
        offers += child->getName() == "InAppPack2";
    EXPECT_EQ(offers, 2u);
    queue->startUpCallBack();
    EXPECT_TRUE(queue->queue.empty());
}

}  // namespace
