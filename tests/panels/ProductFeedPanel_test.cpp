// The older dragon panel: the powers a level unlocks, a level bought for gems, the breed button's
// three answers, and the score bar above it while it is open.
#include "panels/ProductFeedPanel.h"

#include <functional>

#include "battle/DBFighterAttributes.h"
#include "battle/DBMyFighter.h"
#include "core/db/DBMyBreed.h"
#include "farm/BreedLab.h"
#include "goals/DailyTaskManager.h"
#include "habitats/HabitatFixture.h"
#include "panels/CrossBreedPanel.h"
#include "ui/VELKScoreBar.h"

namespace {

TEST(OlderDragonPanelRules, ALevelUnlocksThePowersUpToIt) {
    // A power listed as id-level becomes id-1 once the dragon has that level and id-0 before. At
    // level 5, 8003-5 is just unlocked and 8005-8 is not. The level here is the one shown to the
    // player, not my_level.
    const struct {
        const char* powers;
        int level;
        const char* flags;
    } cases[] = {{"8001-1;8003-5;8005-8", 5, "8001-1;8003-1;8005-0"},
                 {"8001-1;8003-5;8005-8", 8, "8001-1;8003-1;8005-1"},
                 {"8001-2", 1, "8001-0"},
                 {"8001-1", 1, "8001-1"}};
    for (const auto& c : cases)
        EXPECT_EQ(ProductFeedPanel::powersForLevel(c.powers, c.level), c.flags) << c.powers;
}

// Creates the panel directly and presses at points on the screen, so a button that is covered or
// still sliding in does not get its press.
class OlderDragonPanelTest : public HabitatStoryTest {
  protected:
    // The selection is set first because create reads it. A bad selection gives null, and then
    // nothing is added to the HUD.
    ProductFeedPanel* open(int dragonIndex = 0) {
        app()->selectedObjectIds = {5, dragonIndex, 0};
        ProductFeedPanel* panel = ProductFeedPanel::create();
        if (panel) hud()->addChild(panel, 1);
        // The info block with the level button slides in from the left edge first.
        run->advance(1.2);
        return panel;
    }
    // A press at the button's place on the screen.
    void tap(engine::Node* root, const std::string& name) {
        auto* item = dynamic_cast<engine::MenuItem*>(root->findDescendant(name));
        ASSERT_NE(item, nullptr) << name;
        // The press lands on the item's centre as it stands now, and the extra frame lets what it
        // set off take effect.
        run->tap(harness::Harness::centreOf(item));
        run->frame();
    }
    // A press on the alert's button of that index, at its place.
    void tapAlert(AlertView* alert, int index) {
        // Searches the alert's tree depth first for the menu item whose tag is the button's index.
        // It is a std::function because a plain lambda has no name to call itself by.
        std::function<engine::MenuItem*(engine::Node*)> find = [&](engine::Node* n) -> engine::MenuItem* {
            if (auto* item = dynamic_cast<engine::MenuItem*>(n); item && item->getTag() == index) return item;
            for (engine::Node* child : n->getChildren())
                if (engine::MenuItem* f = find(child)) return f;
            return nullptr;
        };
        engine::MenuItem* button = find(alert);
        ASSERT_NE(button, nullptr) << index;
        run->tap(harness::Harness::centreOf(button));
        run->frame();
    }
};

TEST_F(OlderDragonPanelTest, ALevelForGemsAsksThenRaisesTheDragonAndItsPowers) {
    launch();
    ProductFeedPanel* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(app()->resourcePromptPanelId, 105);
    // The score bar is lifted to 10 while the panel is open and must be back at 0 once it has
    // closed.
    EXPECT_EQ(bar()->getLocalZOrder(), 10);
    const int gems = amount(2);
    tap(p, "addLevel");
    AlertView* alert = lastAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getTitle(), "Update Level?");
    EXPECT_EQ(alert->getMessage(), "Do want to update Pebble to level 5 for 20 bucks?");
    EXPECT_EQ(alert->alertTag, ProductFeedPanel::kLevelAlertTag);
    // Button 0 turns the offer down: the alert goes and no gems are spent.
    tapAlert(alert, 0);
    EXPECT_EQ(lastAlert(), nullptr);
    EXPECT_EQ(amount(2), gems);
    tap(p, "addLevel");
    alert = lastAlert();
    ASSERT_NE(alert, nullptr);
    // Marked after the question is up, so the reports counted are those of the answer alone.
    const size_t from = mark();
    tapAlert(alert, 1);
    EXPECT_EQ(amount(2), gems - 20);
    // From 16 to 20, one whole level, the same step a feed makes.
    EXPECT_EQ(dragon(0)->owned()->my_level, 20);
    EXPECT_EQ(countSince(from, "Goal: report 41 \"3001,5\" 1"), 1u);
    // Worked out from the fighter's attributes at level 5, so the purchase must also have
    // rewritten the dragon's unlocked powers.
    const std::string expected = ProductFeedPanel::powersForLevel(dragon(0)->attributes()->powers, 5);
    EXPECT_EQ(dragon(0)->fighter()->powers, expected);

    // A feed reports no daily task.
    run->advance(0.3);
    const int tasks = DailyTaskManager::reportCount(3);
    tap(p, "feed");
    // The level proves that the feed took place, so the unchanged task count is not just a refused
    // feed. The newer panel adds one to that count.
    EXPECT_EQ(dragon(0)->owned()->my_level, 24);
    EXPECT_EQ(DailyTaskManager::reportCount(3), tasks);

    // The HUD's "YES" to a purchase closes it; the score bar goes back down.
    ProductFeedPanel::crossCallBack(nullptr);
    // Called directly with no frame run since, so p can still be read without a retain. A tap runs
    // frames, which is why the breed test holds its panel first.
    EXPECT_EQ(p->getParent(), nullptr);
    EXPECT_EQ(app()->resourcePromptPanelId, -1);
    EXPECT_EQ(bar()->getLocalZOrder(), 0);
}

TEST_F(OlderDragonPanelTest, BreedGoesToAnIdleLabWithTheDragonAndSaysWhatALowDragonNeeds) {
    launch();
    ProductFeedPanel* p = open();
    ASSERT_NE(p, nullptr);
    // Below level 4, whatever the labs do.
    dragon(0)->owned()->my_level = 12;
    // my_level 12 is level 3 (12 / 4). The labs are idle here, so the level alone brings up the
    // refusal.
    tap(p, "breed");
    AlertView* alert = lastAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getTitle(), "Can't Breed???");
    EXPECT_EQ(alert->getMessage(), "For Breed you need level 4 Dragon.Update Pebble to level 4.");
    EXPECT_EQ(alert->alertTag, ProductFeedPanel::kBreedAlertTag);
    // Taken away by hand so it does not lie over the button at the next press.
    alert->removeFromParentAndCleanup(true);
    dragon(0)->owned()->my_level = 16;

    // Every lab busy: nothing.
    auto* lab = dynamic_cast<BreedLab*>(app()->breedLabObjects.at(0));
    ASSERT_NE(lab, nullptr);
    // The record names the lab by its my_productid and starts now, which makes that lab busy.
    auto breed = std::make_shared<DBMyBreed>();
    breed->my_productid_lab = app()->breedLabProducts[0]->my_productid;
    breed->time_stamp = GameApplication::getTime();
    breed->result_productid = 3001;
    app()->activeBreeds.push_back(breed);
    tap(p, "breed");
    // With no lab free the button does nothing: the panel stays and no cross-breed panel opens.
    EXPECT_EQ(p->getParent(), hud());
    EXPECT_EQ(CrossBreedPanel::sharedManager(), nullptr);
    app()->activeBreeds.clear();

    // An idle lab: the cross-breed panel with the dragon on the left.
    p->retain();
    tap(p, "breed");
    EXPECT_EQ(p->getParent(), nullptr);
    p->release();
    ASSERT_NE(CrossBreedPanel::sharedManager(), nullptr);
    EXPECT_TRUE(app()->breedPreselected);
    // 0 is the index of the dragon the panel was showing.
    EXPECT_EQ(CrossBreedPanel::sharedManager()->leftSelection, 0);
    CrossBreedPanel::sharedManager()->crossCallBack(nullptr);
    // Closing the cross-breed panel clears the flag, so the choice does not carry over to the next
    // opening.
    EXPECT_FALSE(app()->breedPreselected);
}

TEST_F(OlderDragonPanelTest, ATutorialKeepsTheButtonsQuietAndTheSettingsButtonDoesNothing) {
    launch();
    ProductFeedPanel* p = open();
    ASSERT_NE(p, nullptr);
    tap(p, "settings");
    EXPECT_EQ(lastAlert(), nullptr);
    startTutorial(41);
    const int gems = amount(2);
    tap(p, "addLevel");
    tap(p, "breed");
    tap(p, "sell");
    // One check covers the three taps, since any of them would have left its question up.
    EXPECT_EQ(lastAlert(), nullptr);
    EXPECT_EQ(amount(2), gems);
    // The player has no dragon at index 4, so create returns null.
    app()->selectedObjectIds = {5, 4, 0};
    EXPECT_EQ(ProductFeedPanel::create(), nullptr);
}

}  // namespace
