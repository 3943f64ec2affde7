// What the island relies on of the panels and offers that are still stand-ins: the inventory's
// use buttons, the feed panels as purchase origin, the daily bonus panel's call back and today's
// offer at half price.
#include <gtest/gtest.h>

#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "goals/DailyBonusNode.h"
#include "habitats/Nursery.h"
#include "island/HudFixture.h"
#include "island/StartUpPanel.h"
#include "panels/StandInsCatalogue.h"
#include "ui/AlertView.h"

namespace {

class StandInsTest : public HudTest {
  protected:
    void store(int categoryId) {
        auto product = std::make_shared<DBProduct>();
        product->categoryid = categoryId;
        app()->inventoryProductInfos.push_back(product);
        app()->inventoryProducts.push_back(std::make_shared<DBMyProduct>());
    }
    void press(engine::Node* panel, const std::string& name) {
        auto* item = dynamic_cast<engine::MenuItem*>(panel->findDescendant(name));
        ASSERT_NE(item, nullptr) << name;
        tapOn(item);
    }
};

TEST_F(StandInsTest, TheFeedPanelsAreThePurchaseOriginWhileOpen) {
    launch();
    // The dragon panel opens on a dragon of a habitat: the new player's first.
    app()->selectedObjectIds = {5, 0, 0};
    hud()->loadStorePanel(105);
    EXPECT_EQ(app()->resourcePromptPanelId, 116);
    engine::Node* panel = hud()->getChildByName("ProductFeedPanel_2");
    ASSERT_NE(panel, nullptr);
    press(panel, "btnCross");
    EXPECT_EQ(hud()->getChildByName("ProductFeedPanel_2"), nullptr);
    EXPECT_EQ(app()->resourcePromptPanelId, -1);
    // Gone another way, it leaves no dangling origin once it is freed.
    app()->selectedObjectIds = {5, 0, 0};
    hud()->loadStorePanel(105);
    hud()->getChildByName("ProductFeedPanel_2")->removeFromParent();
    run->advance(0.02);
    EXPECT_EQ(app()->resourcePromptPanel, nullptr);
    EXPECT_EQ(app()->resourcePromptPanelId, -1);
}

TEST_F(StandInsTest, TheDailyBonusPanelAndTheSmallOfferCallTheQueueBackWhenTheyClose) {
    launch();
    StartUpPanel::sharedManager()->queue = {3};
    engine::UserDefault::getInstance()->setBoolForKey("IsShowSpinButton", true);
    setLevel(6);
    DailyBonusNode::sharedManager()->loadDailyBonusPanel();
    engine::Node* panel = hud()->getChildByName("DailyBonusPanel");
    ASSERT_NE(panel, nullptr);
    press(panel, "btnClose");
    EXPECT_NE(hud()->getChildByName("SpinPanel"), nullptr);
    // The small purchase offer calls back whenever it goes.
    hud()->getChildByName("SpinPanel")->removeFromParent();
    StartUpPanel::sharedManager()->queue = {3};
    hud()->loadStorePanel(603);
    hud()->getChildByName("InAppSmallPanel")->removeFromParent();
    EXPECT_NE(hud()->getChildByName("SpinPanel"), nullptr);
    EXPECT_TRUE(StartUpPanel::sharedManager()->queue.empty());
    // Not while a tutorial goal runs.
    startTutorial(203);
    DailyBonusNode::sharedManager()->loadDailyBonusPanel();
    EXPECT_EQ(hud()->getChildByName("DailyBonusPanel"), nullptr);
}

}  // namespace
