// The watch-ads chests as the player sees them on a 1920 x 1080 screen (UI scale 1.5): the
// cells and their counts, a video watched for a chest, a ready chest opened, and a panel that
// goes while its video plays.
#include "bridges/ads/AdsPackChest.h"

#include <deque>

#include "bridges/AppTrackingManager.h"
#include "bridges/IslandFixture.h"
#include "bridges/ads/AdsPackChestUnit.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "island/GameHud.h"
#include "island/StartUpPanel.h"
#include "skeleton/skeleton.h"
#include "ui/ScrollableButton.h"
#include "ui/SpineObject.h"

namespace {

// App id of the build with three chests. It leaves out the 75 and 200 video chests of the full
// table.
constexpr char kVariant2[] = "org.velk.islands.one";

// A missing cell or label turns into readable text, so a failed comparison prints "(no count)"
// instead of crashing on a null pointer.
std::string countText(engine::TableViewCell* cell) {
    auto* label = cell ? dynamic_cast<engine::Label*>(cell->getChildByName("lblVideoCount")) : nullptr;
    return label ? label->getString() : "(no count)";
}

// Null when the cell is missing or has no such button; tapChest() checks for that before it uses
// the result.
ScrollableButton* chestButton(engine::TableViewCell* cell) {
    return cell ? dynamic_cast<ScrollableButton*>(cell->getChildByName("btnAdsPackChest")) : nullptr;
}

class ChestTest : public IslandTest {
  protected:
    // As the pack button and the start-up queue open it: panel 601 of the HUD.
    AdsPackChest* open() {
        app()->currentHud->loadStorePanel(601);
        // The panel is looked up after a frame has run, not straight after the request.
        run->frame();
        auto* panel = dynamic_cast<AdsPackChest*>(run->find("AdsPackChest"));
        // A fatal ASSERT cannot be used in a function that returns a value, so the failure is only
        // noted and callers may receive null.
        EXPECT_NE(panel, nullptr);
        return panel;
    }
    // Returns the live queue by reference, so tests can fill it directly and see what the panel
    // leaves in it.
    static std::deque<int>& startUpQueue() { return StartUpPanel::sharedManager()->queue; }
    engine::TableViewCell* cell(AdsPackChest* panel, int index) {
        // The table builds only the cells it shows, four of the five chests when it opens, so a
        // later cell has to be scrolled into view before it can be fetched.
        panel->tableView->scrollToCell(index, false);
        return panel->tableView->cellAtIndex(index);
    }
    void tapChest(AdsPackChest* panel, int index) {
        ScrollableButton* button = chestButton(cell(panel, index));
        // Fatal for this helper only: the calling test goes on after a failed tap, so its later
        // checks may fail as a consequence.
        ASSERT_NE(button, nullptr);
        run->tap(harness::Harness::centreOf(button->getSprite()));
    }
};

}  // namespace

TEST_F(ChestTest, ANewPlayerSeesEveryChestOfTheBuildCountingFromZeroWithItsDragon) {
    // Counts and dragons are parallel lists, matched by cell index. In the smaller build the
    // remaining chests move up without gaps, so cell 1 there is the 100 video chest with dragon
    // 3502.
    const struct {
        const char* appId;
        std::vector<std::string> counts;
        std::vector<int> dragons;
    } cases[] = {
        {"", {"0/50", "0/75", "0/100", "0/150", "0/200"}, {3501, 3506, 3502, 3504, 3507}},
        {kVariant2, {"0/50", "0/100", "0/150"}, {3501, 3502, 3504}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.appId);
        launch(c.appId);
        AdsPackChest* panel = open();
        ASSERT_EQ(panel->numberOfCellsInTableView(panel->tableView), static_cast<ssize_t>(c.counts.size()));
        for (size_t i = 0; i < c.counts.size(); ++i) {
            engine::TableViewCell* shown = cell(panel, static_cast<int>(i));
            EXPECT_EQ(countText(shown), c.counts[i]) << i;
            EXPECT_NE(shown->getChildByName("imgVideo"), nullptr) << i;
            auto* dragon =
                dynamic_cast<SpineObject*>(chestButton(shown)->getChildByName("spineAdsPackDragon"));
            // Stops the test before the null pointer would be used in the lines that follow.
            ASSERT_NE(dragon, nullptr);
            ASSERT_NE(dragon->skeleton, nullptr);
            EXPECT_EQ(dragon->skeleton->getJsonFile(),
                      "Images/Animal/Animation/p" + std::to_string(c.dragons[i]) + "b.json");
            ASSERT_NE(dragon->skeleton->getCurrent(0), nullptr);
            EXPECT_EQ(dragon->skeleton->getCurrent(0)->getAnimationName(), "idle");
        }
        // GoogleTest evaluates the streamed part only when the check fails, so front() is not
        // called on an empty list.
        EXPECT_TRUE(run->missingAssets().empty()) << run->missingAssets().front();
    }
    // The units of variant 2 keep their table positions.
    std::vector<int> numbers;
    // The last launch was the smaller build, so this reads its table. Unit numbers 2 and 5 are
    // skipped, which means a unit number must not be used as a cell index.
    for (const auto& unit : AdsPackChestUnit::getAllAdsPackChestUnit())
        numbers.push_back(unit->unitNumber);
    EXPECT_EQ(numbers, (std::vector<int>{1, 3, 4}));
}

TEST_F(ChestTest, TheChestTableHoldsTheFiveBuiltInChests) {
    launch();
    const auto& units = AdsPackChestUnit::getAllAdsPackChestUnit();
    ASSERT_EQ(units.size(), 5u);
    // Same address on both calls: the table is shared and not rebuilt, so pointers to its units
    // stay usable between the two calls.
    EXPECT_EQ(&AdsPackChestUnit::getAllAdsPackChestUnit(), &units);
    const AdsPackChestUnit* last = AdsPackChestUnit::getAdsPackChestUnit("adspacks.200");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->unitNumber, 5);
    EXPECT_EQ(last->unitType, 102);
    // Semicolons separate the rewards, and each reward is a resource type and an amount. "2,395"
    // therefore means 395 of resource 2, the one drawn with the r-2 icon.
    EXPECT_EQ(last->rewardString, "2,395;1,127000;3,6300");
    EXPECT_EQ(last->productId, 3507);
    EXPECT_EQ(last->requiredVideos, 200);
    EXPECT_EQ(last->unitName, "Pile of Gems");
    EXPECT_EQ(last->imagePath, "Images/Ads/PackChest/ads_pack_cell_bg");
    EXPECT_EQ(last->unitDetails, "No Details");
    // Lookup wants the whole id. Neither the beginning of "adspacks.200" nor an id with a trailing
    // space finds a unit.
    EXPECT_EQ(AdsPackChestUnit::getAdsPackChestUnit("adspacks.20"), nullptr);
    EXPECT_EQ(AdsPackChestUnit::getAdsPackChestUnit("adspacks.50 "), nullptr);
}

TEST_F(ChestTest, TheWindowAndACellAreLaidOutAtTheScreensScale) {
    launch();
    AdsPackChest* panel = open();
    // Sizes are layout units times 1.5, so 1020 x 525 comes from 680 x 350. The left edge at 450
    // centres the table across the screen, as (1920 - 1020) / 2 = 450.
    EXPECT_EQ(panel->tableView->getViewSize(), engine::Size(1020, 525));
    EXPECT_EQ(panel->tableView->getPosition(), engine::Vec2(450, 240));
    EXPECT_EQ(panel->tableView->getLocalZOrder(), 15);
    EXPECT_EQ(panel->tableView->getDirection(), engine::ScrollView::Direction::Horizontal);
    EXPECT_EQ(panel->scrollCrossButton->getPosition(), engine::Vec2(1440, 802.5f));
    // The table, 1020 wide, builds the cells it shows.
    EXPECT_EQ(panel->tableView->visibleCellCount(), 4u);

    engine::TableViewCell* first = panel->tableView->cellAtIndex(0);
    ASSERT_NE(first, nullptr);
    // Z orders are all 0 and so tell nothing about the sequence; the child list itself is
    // compared, with the chest button first and the reward rows last.
    std::vector<std::string> order;
    for (auto* child : first->getChildren()) {
        order.push_back(child->getName());
        EXPECT_EQ(child->getLocalZOrder(), 0) << child->getName();
    }
    EXPECT_EQ(order,
              (std::vector<std::string>{"btnAdsPackChest", "imgWatchAds", "lblVideoCount", "imgVideo",
                                        "nodeAdsPackReward", "nodeAdsPackReward", "nodeAdsPackReward"}));

    ScrollableButton* chest = chestButton(first);
    EXPECT_EQ(chest->getPosition(), engine::Vec2(142.5f, 247.5f));
    EXPECT_EQ(chest->getTag(), 0);
    EXPECT_EQ(chest->getChildByName("spineAdsPackDragon")->getPosition(), engine::Vec2(0, 45));
    EXPECT_EQ(first->getChildByName("imgWatchAds")->getPosition(), engine::Vec2(150, 60));
    auto* count = dynamic_cast<engine::Label*>(first->getChildByName("lblVideoCount"));
    EXPECT_EQ(count->getPosition(), engine::Vec2(112.5f, 60));
    EXPECT_EQ(count->getContentSize(), engine::Size(120, 75));
    EXPECT_EQ(first->getChildByName("imgVideo")->getPosition(), engine::Vec2(202.5f, 60));

    // Rows follow the order of the reward string and are 61.5 apart, which is 41 units at scale
    // 1.5. The first chest holds 27500 of resource 1, shown shortened and rounded down as 27K,
    // while 1500 is written out.
    const struct {
        float y;
        std::string icon;
        std::string amount;
    } rewards[] = {{232.5f, "Images/Resources/r-2.png", "95"},
                   {171, "Images/Resources/r-1.png", "27K"},
                   {109.5f, "Images/Resources/r-3.png", "1500"}};
    size_t k = 0;
    for (auto* child : first->getChildren()) {
        // The three rows share one name, so a lookup by name cannot tell them apart; walking the
        // children and counting matches does.
        if (child->getName() != "nodeAdsPackReward") continue;
        // Keeps a fourth row from reading past the end of rewards. The check after the loop
        // catches the opposite case, too few rows.
        ASSERT_LT(k, 3u);
        EXPECT_EQ(child->getPosition(), engine::Vec2(150, rewards[k].y)) << k;
        EXPECT_EQ(child->getContentSize(), engine::Size(225, 54));
        auto* icon = dynamic_cast<engine::Sprite*>(child->getChildByName("imgResource"));
        EXPECT_EQ(icon->getFileName(), rewards[k].icon);
        EXPECT_FLOAT_EQ(icon->getScale(), 30.0f / 64);
        EXPECT_EQ(icon->getPosition(), engine::Vec2(-82.5f, 0));
        auto* amount = dynamic_cast<engine::Label*>(child->getChildByName("lblAmount"));
        EXPECT_EQ(amount->getString(), rewards[k].amount);
        EXPECT_EQ(amount->getPosition(), engine::Vec2(52.5f, 0));
        ++k;
    }
    EXPECT_EQ(k, 3u);
}

TEST_F(ChestTest, AWatchedVideoCountsForTheChestAndItsCellShowsItASecondLater) {
    launch();
    // One video short of the 50 required, and stored before the panel opens so that its cells are
    // built from it.
    settings()->setIntegerForKey("adspacks.50", 49);
    AdsPackChest* panel = open();
    java::Bridge::clearCalls();
    tapChest(panel, 0);
    // The dot of the chest id becomes an underscore in the event name: adspacks.50 is reported as
    // adspacks_50.
    EXPECT_EQ(events(), std::vector<std::string>{"showVideoAds_AdsPackChest_adspacks_50"});
    ASSERT_FALSE(java::Bridge::callsOf(java::kApplovinMaxAdsManager, "showRewardedAd").empty());

    java::FakeJava::watchVideo();
    run->frame();
    EXPECT_EQ(settings()->getIntegerForKey("adspacks.50"), 50);
    // The count is stored at once, but the cell follows about a second later. The steps of 0.9 and
    // 0.2 put one check on either side of that moment.
    run->advance(0.9);
    EXPECT_EQ(countText(panel->tableView->cellAtIndex(0)), "49/50");
    run->advance(0.2);
    // Fetched again after the refresh instead of reusing a cell pointer from before it.
    engine::TableViewCell* ready = panel->tableView->cellAtIndex(0);
    EXPECT_EQ(countText(ready), "Free");
    EXPECT_EQ(ready->getChildByName("imgVideo"), nullptr);
    auto* label = dynamic_cast<engine::Label*>(ready->getChildByName("lblVideoCount"));
    // Without the video icon the label has the row to itself: it moves from x 112.5 to 150 and
    // widens from 120 to 225.
    EXPECT_EQ(label->getPosition(), engine::Vec2(150, 60));
    EXPECT_EQ(label->getContentSize(), engine::Size(225, 75));
}

TEST_F(ChestTest, OnlyAVideoWatchedToItsEndCountsAndForTheChestTappedLast) {
    launch();
    AdsPackChest* panel = open();
    tapChest(panel, 0);
    // Closes the video without a reward. Waiting past the one second refresh makes sure that no
    // late count arrives either.
    java::FakeJava::videoClosed();
    run->advance(1.2);
    EXPECT_EQ(settings()->getIntegerForKey("adspacks.50"), 0);

    // Two taps are followed by a single finished video. The second tap replaces the chest
    // remembered by the first, so only adspacks.75 gains a count.
    tapChest(panel, 0);
    tapChest(panel, 1);
    java::FakeJava::watchVideo();
    run->advance(1.2);
    EXPECT_EQ(settings()->getIntegerForKey("adspacks.50"), 0);
    EXPECT_EQ(settings()->getIntegerForKey("adspacks.75"), 1);
    EXPECT_EQ(countText(panel->tableView->cellAtIndex(1)), "1/75");
}

TEST_F(ChestTest, AReadyChestKeepsItsRewardForTheRewardPanelAndStartsAgainFromZero) {
    // 60 is more than the chest needs. It is handed over like 50, and the ten extra videos are not
    // carried into the next round.
    for (int count : {50, 60}) {
        SCOPED_TRACE(count);
        launch();
        settings()->setIntegerForKey("adspacks.50", count);
        AdsPackChest* panel = open();
        EXPECT_EQ(countText(panel->tableView->cellAtIndex(0)), "Free");
        startUpQueue().push_back(1);
        java::Bridge::clearCalls();
        engine::Log::clear();
        // Baseline for the write count, taken after the setup has done its own writes.
        const int writes = settings()->writeCount();
        tapChest(panel, 0);
        // A ready chest opens without an ad, so the tap sends no show event.
        EXPECT_TRUE(events().empty());
        // The unit's reward string comes first, followed by its dragon as an entry of type -1 with
        // the product id, here 3501.
        EXPECT_EQ(settings()->getStringForKey("InAppCollection"), "2,95;1,27500;3,1500;-1,3501");
        // The default of -1 separates a stored 0 from a key that was removed or not written.
        EXPECT_EQ(settings()->getIntegerForKey("adspacks.50", -1), 0);
        // Both keys reach the settings file together, in one write of the step.
        EXPECT_EQ(settings()->writeCount() - writes, 1);
        EXPECT_EQ(run->find("AdsPackChest"), nullptr);
        // The queue is emptied, not continued, and the reward panel is asked for.
        EXPECT_TRUE(startUpQueue().empty());
        EXPECT_EQ(logCount("StartUpPanel: popup 1"), 0u);
        EXPECT_EQ(logCount("GameHud: panel 602 (InAppCollection)"), 1u);
    }
    // Until that panel pays it, the reward waits and the next start asks again.
    engine::Log::clear();
    ASSERT_TRUE(run->restart());
    ASSERT_TRUE(run->waitForText("scene GameNode", 15));
    EXPECT_EQ(logCount("GameHud: panel 602 (InAppCollection)"), 1u);
    EXPECT_EQ(settings()->getStringForKey("InAppCollection"), "2,95;1,27500;3,1500;-1,3501");
}

// A pack's dragon still waiting in the reward chest stays there beside the handed-over chest.
TEST_F(ChestTest, AHandedOverChestJoinsWhatWaitsInTheRewardChest) {
    launch();
    settings()->setIntegerForKey("adspacks.50", 50);
    // The waiting entry stays in front and the chest's rewards are appended after a semicolon.
    // Overwriting the key would lose dragon 3626.
    settings()->setStringForKey("InAppCollection", "-1,3626");
    tapChest(open(), 0);
    EXPECT_EQ(settings()->getStringForKey("InAppCollection"), "-1,3626;2,95;1,27500;3,1500;-1,3501");
    EXPECT_EQ(settings()->getIntegerForKey("adspacks.50", -1), 0);
}

TEST_F(ChestTest, EachOpeningReportsToTheGoalsAndAClosingShowsTheNextStartUpPopup) {
    launch();
    // Two rounds, one for each way of closing. Clearing the log at the start of a round makes the
    // counts below apply to that opening alone.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        engine::Log::clear();
        AdsPackChest* panel = open();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getParent(), app()->currentHud);
        EXPECT_EQ(panel->getLocalZOrder(), 1);
        EXPECT_EQ(logCount("Goal: report 210 \"0\" 1"), 1u);

        // Closed by a tap outside the window, then by its close button.
        startUpQueue().assign({1, 2});
        run->tap(i == 0 ? engine::Vec2(100, 100)
                        : harness::Harness::centreOf(panel->scrollCrossButton->getSprite()));
        EXPECT_EQ(run->find("AdsPackChest"), nullptr);
        EXPECT_EQ(logCount("GameHud: panel 112 (DailyBonusPanel)"), 1u);
        EXPECT_EQ(startUpQueue(), std::deque<int>{2});
    }
    // A tap inside the window keeps it open.
    AdsPackChest* panel = open();
    // The point lies 180 above the background's position, still within the window, so it must not
    // count as an outside tap.
    run->tap(panel->background->getPosition() + engine::Vec2(0, 180));
    EXPECT_NE(run->find("AdsPackChest"), nullptr);
}

TEST_F(ChestTest, TheIslandStartsTheAdsAndPutsTheTrackingQuestionOnceAFifthOfASecondLater) {
    launch();
    ASSERT_NE(VideoAdsManager::currentManager(), nullptr);
    EXPECT_EQ(java::Bridge::callsOf(java::kApplovinMaxAdsManager, "initApplovinMax").size(), 1u);
    // This platform never asks.
    run->advance(0.5);
    EXPECT_EQ(settings()->typeForKey("isShownAppTrackingPopPup_1"), "");

    // The first run is already past its moment for asking. A new start brings that moment back,
    // and the forced state has to be set before it arrives.
    ASSERT_TRUE(run->restart());
    ASSERT_TRUE(run->waitForText("scene GameNode", 15));
    AppTrackingManager::setAsIfNotDeterminedForTesting(true);
    java::Bridge::clearCalls();
    // 0.1 and then 0.15 seconds put the checks on either side of the 0.2 second mark.
    run->advance(0.1);
    EXPECT_TRUE(events().empty());
    run->advance(0.15);
    EXPECT_EQ(events(), std::vector<std::string>{"gaeAppTrackingDirectShow"});
    EXPECT_TRUE(settings()->getBoolForKey("isShownAppTrackingPopPup_1"));
    // Another second without a second event shows that the question is not repeated.
    run->advance(1);
    EXPECT_EQ(events().size(), 1u);
}

TEST_F(ChestTest, APanelClosedWhileItsVideoPlaysIsNeverPaid) {
    launch();
    AdsPackChest* panel = open();
    tapChest(panel, 0);
    // Outside the window.
    run->tap({100, 100});
    run->advance(0.1);
    EXPECT_EQ(run->find("AdsPackChest"), nullptr);
    engine::Log::clear();
    java::FakeJava::watchVideo();
    // Runs past the one second after which an open panel would refresh its cell, so a delayed step
    // that still used the closed panel would show here.
    run->advance(1.2);
    // A result of -1 means the key does not exist: the counter was not even written as 0. The log
    // line then confirms that the finished video found no one waiting.
    EXPECT_EQ(settings()->getIntegerForKey("adspacks.50", -1), -1);
    EXPECT_EQ(logCount("nothing waits for its reward"), 1u);
}
