// The farm: a plot's crop cycle with its pictures, finishing for gems or a video, harvest all from
// the farm house, the bars by kind and state, upgrades, and the crop row kept over a restart.
#include <functional>

#include "core/db/DBUserInfo.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "farm/FarmFixture.h"
#include "panels/FarmProductList.h"
#include "rewards/PiggyBankManager.h"

namespace {

// The planting and clock helpers are shared with FarmHouseTest, which derives from this class.
class FarmCropTest : public FarmTest {
  protected:
    void TearDown() override {
        // The static would carry one test's piggy bank values into the next.
        PiggyBankManager::remote = [] { return PiggyBankRemote{}; };
        FarmTest::TearDown();
    }
    // Plants the crop on the plot the way the crop list does.
    void plant(Farm* target, int cropId) {
        target->setObjectSelected();
        // Selecting an empty plot opens the crop list. A failed ASSERT leaves only this helper,
        // not the calling test, which then goes on without a crop.
        ASSERT_NE(FarmProductList::sharedManager(), nullptr);
        FarmProductList::sharedManager()->buyCrop(cropId);
    }
    // Runs the island's clock until the plot's crop timer shows that many seconds left.
    void runUntilLeft(Farm* target, int left) {
        // 200 steps of a quarter second cap the run at 50 seconds, so a timer that stands still
        // fails the caller's checks instead of hanging the test. The steps are shorter than a
        // second so that no count of the timer is passed over.
        for (int i = 0; i < 200 && target->slots[0].secondsLeft > left; ++i)
            run->advance(0.25);
    }
    // The growth pictures lie side by side in one texture, so the left edge of the shown part
    // tells them apart: 0, 85 and 170 for the first, second and third.
    static float frameOf(const Farm* target) { return target->cropSprites[0]->getTextureRect().origin.x; }
};

TEST_F(FarmCropTest, SunberriesGrowInThreePicturesAndATapHarvestsThem) {
    PiggyBankManager::remote = [] { return PiggyBankRemote{1, 1, 300, 400}; };
    launch();
    Farm* p = plot();
    const int coins = amount(1);
    plant(p, 1101);
    EXPECT_EQ(amount(1), coins - 10);
    // A plot's my_product_id holds the id of the crop growing on it, and "0" when it is empty.
    EXPECT_EQ(app()->farmProducts[0]->my_product_id, "1101");
    ASSERT_NE(p->cropSprites[2], nullptr);
    EXPECT_EQ(frameOf(p), 0);
    // Neighbouring sprites are mirrored in turn, the first and third flipped and the second not.
    EXPECT_TRUE(p->cropSprites[0]->isFlippedX());
    EXPECT_FALSE(p->cropSprites[1]->isFlippedX());
    EXPECT_TRUE(p->cropSprites[2]->isFlippedX());

    // The crop takes 60 seconds. With exactly half of them left the first picture still stands;
    // the second appears one second later, at 29.
    runUntilLeft(p, 30);
    EXPECT_EQ(frameOf(p), 0);
    runUntilLeft(p, 29);
    EXPECT_EQ(p->slots[0].secondsLeft, 29);
    EXPECT_EQ(frameOf(p), 85);
    // A target of -1 keeps the clock going past zero instead of stopping at the last count.
    runUntilLeft(p, -1);
    run->advance(0.1);
    EXPECT_EQ(frameOf(p), 170);
    // Kind 1 is the ripe crop. It is shown by the third picture alone, without an icon of its own.
    EXPECT_EQ(p->actionKind, 1);
    EXPECT_EQ(p->actionSprite, nullptr);

    const int food = amount(3);
    const int experience = DBUserInfo::sharedManager()->experience;
    const int piggy = PiggyBankManager::sharedManager()->getPiggyBankGems();
    const size_t from = mark();
    p->subClassFunction(ObjectProtocolCode::ActionIconTapped);
    EXPECT_EQ(amount(3), food + 20);
    EXPECT_EQ(DBUserInfo::sharedManager()->experience, experience + 1);
    EXPECT_EQ(PiggyBankManager::sharedManager()->getPiggyBankGems(), piggy + 3);
    // One harvest makes two reports with the same amount: 33 with "0" as its target and 34 with
    // the crop's id.
    EXPECT_EQ(countSince(from, "Goal: report 33 \"0\" 20"), 1u);
    EXPECT_EQ(countSince(from, "Goal: report 34 \"1101\" 20"), 1u);
    EXPECT_EQ(countSince(from, "DailyTaskManager: task 6 done"), 1u);
    // Read afresh from the database, so the check covers the stored row and not only the app's
    // copy.
    EXPECT_EQ(DBMyProduct::create(app()->farmProducts[0]->my_productid)->my_product_id, "0");
    EXPECT_EQ(p->cropSprites[0], nullptr);
    EXPECT_EQ(p->actionKind, 0);
}

TEST_F(FarmCropTest, FinishingForGemsCostsAGemPerFull180SecondsAndNothingWhenRipe) {
    launch();
    Farm* p = plot();
    // 179 seconds hold no full span of 180 but still cost 1 gem, 180 cost 1 as well, and 360 cost
    // 2.
    const struct {
        int left;
        int gems;
    } cases[] = {{179, 1}, {180, 1}, {360, 2}};
    for (const auto& c : cases) {
        plant(p, 1101);
        // Changes the shown time only, which sets the price; the crop itself still takes 60
        // seconds.
        p->slots[0].secondsLeft = c.left;
        const int gems = amount(2);
        p->instantCropFinish();
        EXPECT_EQ(amount(2), gems - c.gems) << c.left;
        // The start is put 65 seconds back, the crop's 60 and 5 more, so the crop counts as
        // overdue by the stored time as well.
        EXPECT_EQ(app()->farmProducts[0]->time_stamp, GameApplication::getTime() - 60 - 5);
        // The finish moves the start; a later tick makes the crop ripe.
        run->advance(0.5);
        ASSERT_EQ(p->actionKind, 1) << c.left;
        // The same button on a ripe crop harvests it for nothing.
        const int food = amount(3);
        // The harvest also empties the plot, which the next round needs in order to plant again.
        p->instantCropFinish();
        EXPECT_EQ(amount(2), gems - c.gems);
        EXPECT_EQ(amount(3), food + 20);
    }
}

TEST_F(FarmCropTest, AVideoFinishesAtMost600SecondsAndOtherwiseTakes600Off) {
    launch();
    Farm* p = plot();
    plant(p, 1101);
    // Set by hand because no video button is pressed in this test.
    p->videoKind = 1;
    // 600 is the highest value that a video finishes outright; 601 below is the first that only
    // gets a reduction.
    p->slots[0].secondsLeft = 600;
    p->provideContentForViewAdd("");
    run->advance(0.5);
    EXPECT_EQ(p->actionKind, 1);
    p->subClassFunction(ObjectProtocolCode::ActionIconTapped);

    plant(p, 1101);
    p->slots[0].secondsLeft = 601;
    const int64_t stamp = app()->farmProducts[0]->time_stamp;
    p->provideContentForViewAdd("");
    // 600 off, and the tick that follows at once counts one more second.
    EXPECT_EQ(p->slots[0].secondsLeft, 0);
    EXPECT_EQ(DBMyProduct::create(app()->farmProducts[0]->my_productid)->time_stamp, stamp - 600);
    // No seconds left is not yet ripe: 601 less 600 less 1 gives 0, and the crop turns ripe only
    // with a later tick.
    EXPECT_EQ(p->actionKind, 0);
    run->advance(1.0);
    EXPECT_EQ(p->actionKind, 1);
}

class FarmHouseTest : public FarmCropTest {
  protected:
    // The farm house and, after the new player's plot, plots growing 1102 with 200 and 400
    // seconds left and a ripe 1101.
    void launchWithGrowingPlots(bool growing) {
        launch();
        const int64_t now = GameApplication::getTime();
        addRow(1001, 122, 108, 1);
        if (growing) {
            // A crop of 1102 takes 600 seconds, so starts 400 and 200 seconds ago leave 200 and
            // 400. 1101 takes 60 and is long ripe after 100. The farm list follows the order of
            // the rows: the plot is 0, the house 1, and these plots come from 2 on.
            addRow(1002, 116, 108, 1, "1102", now - 400);
            addRow(1002, 112, 108, 1, "1102", now - 200);
        }
        addRow(1002, 108, 108, 1, "1101", now - 100);
        restart();
        run->advance(0.1);
    }
    Farm* house() const { return farm(1); }
    // Null when the button is not in the bar or is no label, so callers check the result before
    // they read its text.
    static engine::Label* label(const std::string& name) {
        return dynamic_cast<engine::Label*>(menuButton(name));
    }
};

TEST_F(FarmHouseTest, HarvestAllChargesEachGrowingPlotAndHarvestsEveryCrop) {
    launchWithGrowingPlots(true);
    ASSERT_EQ(app()->farmObjects.size(), 5u);
    house()->setObjectSelected();
    EXPECT_EQ(buttonName(0), "harvest-all");
    // Each plot is priced by itself: 200 seconds cost 1 gem and 400 cost 2, while the ripe plot
    // adds nothing.
    EXPECT_EQ(house()->getHarvestAllBucks(), 3);
    ASSERT_NE(label("harvest-all-price"), nullptr);
    EXPECT_EQ(label("harvest-all-price")->getString(), "-3");
    EXPECT_TRUE(menuButton("harvest-all-icon")->isVisible());
    // farm(3) is the plot with the most time left, and the clock shows its time, not a sum.
    EXPECT_EQ(label("harvest-all-clock")->getString(),
              Objects::convertTimeToClockString(farm(3)->slots[0].secondsLeft));
    // The button follows the clock every second while the house stays selected.
    run->advance(2.0);
    EXPECT_EQ(label("harvest-all-clock")->getString(),
              Objects::convertTimeToClockString(farm(3)->slots[0].secondsLeft));
    EXPECT_TRUE(house()->harvestAllRefresh);
    const int gems = amount(2);
    const int food = amount(3);
    house()->harvestAllCallBack();
    run->advance(0.1);
    EXPECT_EQ(amount(2), gems - 3);
    // Two crops of 1102 give 60 each and the 1101 gives 20.
    EXPECT_EQ(amount(3), food + 60 + 60 + 20);
    // Starts at 2 because index 0 is the new player's plot, which never had a crop here, and index
    // 1 is the house.
    for (size_t i = 2; i < 5; ++i)
        EXPECT_FALSE(farm(i)->hasCrop()) << i;
    // With nothing left to harvest the button leaves the bar, and the refresh that kept its clock
    // up to date ends with it.
    EXPECT_EQ(menuButton("harvest-all"), nullptr);
    EXPECT_FALSE(house()->harvestAllRefresh);
}

TEST_F(FarmHouseTest, WithOnlyRipePlotsHarvestAllIsFree) {
    launchWithGrowingPlots(false);
    house()->setObjectSelected();
    ASSERT_NE(label("harvest-all-price"), nullptr);
    EXPECT_EQ(label("harvest-all-price")->getString(), "Free");
    // The gem icon stays in the button and is only hidden, so it is looked up without a null
    // check.
    EXPECT_FALSE(menuButton("harvest-all-icon")->isVisible());
    EXPECT_EQ(label("harvest-all-clock")->getString(), "");
    const int gems = amount(2);
    house()->harvestAllCallBack();
    EXPECT_EQ(amount(2), gems);
    // Without the two growing plots the ripe one moves up to index 2.
    EXPECT_FALSE(farm(2)->hasCrop());
}

TEST_F(FarmHouseTest, ThePlotBuyButtonFollowsTheAllowanceAndPlantingMovesOnToTheNextEmptyPlot) {
    launch();
    addRow(1001, 122, 108, 1);
    addRow(1002, 116, 108, 1);
    addRow(1002, 112, 108, 1);
    restart();
    setLevel(4);
    // The house and 3 plots under an allowance of 4 plots.
    plot()->setObjectSelected();
    EXPECT_EQ(buttonName(0), "farm-plot-buy");
    EXPECT_EQ(buttonName(1), "update-level");
    EXPECT_EQ(buttonName(2), "move");
    ASSERT_NE(menuButton("farm-plot-buy"), nullptr);
    // The price label has no name to look up, so the button's children are searched for its text.
    bool price = false;
    for (engine::Node* child : menuButton("farm-plot-buy")->getChildren())
        if (auto* l = dynamic_cast<engine::Label*>(child); l && l->getString() == "100") price = true;
    EXPECT_TRUE(price);

    // Planting selects the next empty plot in list order and keeps the list open; the last
    // empty plot hands over to the farm house and closes it.
    FarmProductList::sharedManager()->buyCrop(1101);
    // The second number is the index in the farm list. From plot 0 the selection skips the house
    // at 1 and goes on to 2, then 3, and ends on the house.
    EXPECT_EQ(app()->selectedObjectIds, (std::vector<int>{1, 2}));
    EXPECT_NE(FarmProductList::sharedManager(), nullptr);
    FarmProductList::sharedManager()->buyCrop(1101);
    EXPECT_EQ(app()->selectedObjectIds, (std::vector<int>{1, 3}));
    FarmProductList::sharedManager()->buyCrop(1101);
    EXPECT_EQ(app()->selectedObjectIds, (std::vector<int>{1, 1}));
    EXPECT_EQ(FarmProductList::sharedManager(), nullptr);

    // The fourth plot uses up the allowance, so the buy button goes. The first plot still grows
    // the crop planted above, which puts its finish button in first place.
    addRow(1002, 108, 108, 1);
    restart();
    setLevel(4);
    plot()->setObjectSelected();
    EXPECT_EQ(buttonName(0), "instant-food");
    EXPECT_EQ(menuButton("farm-plot-buy"), nullptr);
}

TEST_F(FarmHouseTest, UpgradesReportTheirLevelAndRefuseBelowThePlayersLevel) {
    launch();
    addRow(1001, 122, 108, 0);
    addRow(1001, 116, 108, 2);
    restart();
    size_t from = mark();
    // Going from level 0 to 1 counts as the end of a purchase: the event is the buy one, and no
    // upgrade goal is reported.
    farm(1)->finishLevelUpdate();
    EXPECT_EQ(farm(1)->currentLevel, 1);
    EXPECT_TRUE(reported("\"gaeFarmBuyComplete\", \"1001,0\""));
    EXPECT_EQ(countSince(from, "Goal: report 35"), 0u);

    from = mark();
    farm(2)->finishLevelUpdate();
    // my_level counts four to a level, so 12 is level 3. The goal report carries the level
    // reached, 3, while the event carries the one left behind, 2.
    EXPECT_EQ(DBMyProduct::create(app()->farmProducts[2]->my_productid)->my_level, 12);
    EXPECT_EQ(countSince(from, "Goal: report 35 \"1001,3\" 1"), 1u);
    EXPECT_TRUE(reported("\"gaeFarmUpdateComplete\", \"1001,2\""));

    // Level 3 to 4 needs player level 10; a level-2 farm needs 6.
    farm(2)->finishLevelUpdate();
    // farm(2) has gone on to level 4 by now, so a fresh level 2 farm is needed; it takes index 3.
    // The player's level 5 is one short of the 6 it asks for.
    addRow(1001, 112, 108, 2);
    restart();
    setLevel(5);
    farm(3)->updateLevelCallBack();
    EXPECT_TRUE(alertSays(onlyAlert(), "User Level 6 Requried."));
}

TEST_F(FarmHouseTest, AnUpgradeChargesRunsOnTheTimerAndCompletesAtItsEnd) {
    launch();
    setLevel(3);
    Farm* p = plot();
    const int coins = amount(1);
    p->updateLevelCallBack();
    EXPECT_EQ(amount(1), coins - 500);
    // A level_time_stamp other than 0 marks a running upgrade, and no crop can be planted until it
    // is back at 0.
    EXPECT_NE(app()->farmProducts[0]->level_time_stamp, 0);
    EXPECT_FALSE(p->isCropAddPossible());
    p->setObjectSelected();
    EXPECT_EQ(buttonName(1), "instant-level");
    EXPECT_EQ(buttonName(2), "instant-level-ads");
    const int gems = amount(2);
    p->instantLevelFinish();
    run->advance(0.5);
    // No clock has run since the upgrade began, so its full 600 seconds are paid for.
    EXPECT_EQ(amount(2), gems - Objects::bucksValueOfTime(600));
    EXPECT_EQ(p->currentLevel, 2);
    EXPECT_EQ(app()->farmProducts[0]->level_time_stamp, 0);
    EXPECT_TRUE(p->isCropAddPossible());
}

// Each paying step of a plot, first with the plot's row refused (a full disk), then again: the
// refused one charges and pays nothing and the plot shows what is stored; the next one holds.
TEST_F(FarmHouseTest, APlotStepWhoseRowIsRefusedChargesAndPaysNothingAndTheNextOneHolds) {
    launch();
    setLevel(3);
    // Stored: a lost step reads the player's row back.
    DBUserInfo::sharedManager()->updateUserDatabase(DBUserInfo::sharedManager()->uid);
    Farm* p = plot();
    sqlite3* player = app()->UserDatabase;
    // A tap on a button of the plot's bar, the plot selected first when its bar is not up.
    const auto press = [&](const std::string& button) {
        if (!menuButton(button)) p->setObjectSelected();
        EXPECT_TRUE(run->tapNode(button)) << button;
    };
    const auto refused = [&](const char* step, const std::function<void()>& action) {
        SCOPED_TRACE(step);
        // A copy of the row, not a pointer: the step may change the app's row or load it again,
        // and there would be nothing left to compare with.
        const DBMyProduct before = *app()->farmProducts[0];
        const int coins = amount(1), gems = amount(2), food = amount(3);
        const int experience = DBUserInfo::sharedManager()->experience;
        // Only updates of my_product fail. Coins, gems, food and experience could still be
        // written, so a step that pays before its row is stored is caught by the checks below.
        sqlite3_exec(player,
                     "CREATE TRIGGER full BEFORE UPDATE ON my_product BEGIN SELECT RAISE(ABORT, 'full'); END",
                     nullptr, nullptr, nullptr);
        action();
        sqlite3_exec(player, "DROP TRIGGER full", nullptr, nullptr, nullptr);
        EXPECT_EQ(amount(1), coins);
        EXPECT_EQ(amount(2), gems);
        EXPECT_EQ(amount(3), food);
        EXPECT_EQ(DBUserInfo::sharedManager()->experience, experience);
        const auto stored = DBMyProduct::create(before.my_productid);
        // The stored row and the app's copy must both be as before; if they differed, the plot
        // would show something that the next start takes away.
        for (const DBMyProduct* row : {stored.get(), app()->farmProducts[0].get()}) {
            EXPECT_EQ(row->my_product_id, before.my_product_id);
            EXPECT_EQ(row->time_stamp, before.time_stamp);
            EXPECT_EQ(row->level_time_stamp, before.level_time_stamp);
        }
    };

    refused("planting", [&] { plant(p, 1101); });
    // The refused planting must leave no pictures on the plot.
    EXPECT_EQ(p->cropSprites[0], nullptr);
    int coins = amount(1);
    plant(p, 1101);
    EXPECT_EQ(amount(1), coins - 10);
    ASSERT_NE(p->cropSprites[0], nullptr);

    p->slots[0].secondsLeft = 179;
    refused("finishing for gems", [&] { press("instant-food"); });
    // Gives the plot time to turn ripe if the start had been moved after all.
    run->advance(0.5);
    EXPECT_EQ(p->actionKind, 0);
    const int gems = amount(2);
    // Set again so that the price is 1 gem whatever the refused step and the clock have left in
    // the timer.
    p->slots[0].secondsLeft = 179;
    press("instant-food");
    EXPECT_EQ(amount(2), gems - 1);
    run->advance(0.5);
    ASSERT_EQ(p->actionKind, 1);

    // On a ripe crop the same button harvests, so here the food is what must not be paid.
    refused("harvesting", [&] { press("instant-food"); });
    EXPECT_NE(p->cropSprites[0], nullptr);
    EXPECT_EQ(p->actionKind, 1);
    const int food = amount(3);
    press("instant-food");
    EXPECT_EQ(amount(3), food + 20);
    EXPECT_EQ(p->cropSprites[0], nullptr);

    refused("upgrading", [&] { press("update-level"); });
    // Still open for planting, so the refused upgrade has not left the plot looking busy.
    EXPECT_TRUE(p->isCropAddPossible());
    coins = amount(1);
    press("update-level");
    EXPECT_EQ(amount(1), coins - 500);
    ASSERT_NE(app()->farmProducts[0]->level_time_stamp, 0);

    refused("finishing the upgrade for gems", [&] { press("instant-level"); });
    run->advance(0.5);
    // The upgrade is still running at level 1, and the next press can finish it.
    EXPECT_EQ(p->currentLevel, 1);
    press("instant-level");
    run->advance(0.5);
    EXPECT_EQ(p->currentLevel, 2);
}

TEST_F(FarmHouseTest, ACropReadsItsRowsAtItsOwnPlotsLevelAlsoAfterARestart) {
    launch();
    // 12 is level 3. It is saved and loaded again by a restart, so the plot is made at that level.
    app()->farmProducts[0]->my_level = 12;
    app()->farmProducts[0]->updateDatabase(app()->farmProducts[0]->my_productid);
    restart();
    setLevel(2);
    plant(plot(), 1102);
    ASSERT_NE(plot()->cropLevelRow, nullptr);
    // The level 1 plots of the harvest-all test give 60 for this crop; 90 shows that the row for
    // the plot's own level was read.
    EXPECT_EQ(plot()->cropLevelRow->capacity, 90);
    EXPECT_EQ(plot()->cropTime, 600);
    restart();
    // With nothing selected after a start, the level has to come from the plot itself and not from
    // the selected object.
    EXPECT_TRUE(app()->selectedObjectIds.empty());
    ASSERT_NE(plot()->cropLevelRow, nullptr);
    EXPECT_EQ(plot()->cropLevelRow->capacity, 90);
    EXPECT_EQ(plot()->cropTime, 600);
}

TEST_F(FarmHouseTest, BuyingAPlotStartsTheIslandsPlacingWhichChargesAndMakesTheNewPlot) {
    launch();
    plot()->setObjectSelected();
    const int coins = amount(1);
    plot()->menuCallBack(menuButton("farm-plot-buy"));
    // Pressing the button costs nothing yet; the 100 coins go only when createObject() sets the
    // plot down.
    EXPECT_EQ(amount(1), coins);
    EXPECT_EQ(app()->touchMode, 3);
    ASSERT_EQ(app()->pendingPlacementList.size(), 1u);
    EXPECT_EQ(app()->pendingPlacementList.front()->productid, 1002);
    // The old plot's selection and its crop list have to be gone while the new plot is being
    // placed.
    EXPECT_TRUE(app()->selectedObjectIds.empty());
    EXPECT_EQ(FarmProductList::sharedManager(), nullptr);
    EXPECT_NE(app()->currentGameNode->findDescendant("ghostNode"), nullptr);
    // The ghost's "set" places it where it stands.
    app()->currentGameNode->createObject();
    EXPECT_EQ(amount(1), coins - 100);
    ASSERT_EQ(app()->farmObjects.size(), 2u);
    EXPECT_EQ(farm(1)->productId, 1002);
    EXPECT_NE(farm(1)->getParent(), nullptr);
}

TEST_F(FarmHouseTest, ASoldPlotPaysItsRewardAndTheLaterFarmsMoveDownOneIndex) {
    launch();
    addRow(1001, 122, 108, 1);
    restart();
    // Noted before the sale, which takes the row out of the list.
    const int id = app()->farmProducts[0]->my_productid;
    const int coins = amount(1);
    plot()->subClassFunction(ObjectProtocolCode::Sell);
    EXPECT_EQ(amount(1), coins + 25);
    EXPECT_FALSE(DBMyProduct::create(id)->isProductExist());
    ASSERT_EQ(app()->farmObjects.size(), 1u);
    // The house was at index 1. Objects and rows are matched by index, so both lists have to close
    // the gap together.
    EXPECT_EQ(farm(0)->objectIndex, 0);
    EXPECT_TRUE(farm(0)->isFarmHouse());
    EXPECT_EQ(app()->farmProducts.size(), 1u);
}

TEST_F(FarmHouseTest, TutorialStepsLetOnlyTheirOwnButtonWork) {
    launch();
    // Type 32 lets the planting through but not the finish for gems; type 33, set below, opens
    // that button.
    Goal* goals = startTutorial(32);
    plant(plot(), 1101);
    plot()->setObjectSelected();
    engine::Node* instant = menuButton("instant-food");
    ASSERT_NE(instant, nullptr);
    const int gems = amount(2);
    plot()->menuCallBack(instant);
    EXPECT_EQ(amount(2), gems);
    goals->tutorialGoals.front()->goalInfo->goal_type = 33;
    plot()->menuCallBack(instant);
    // The crop has at most 60 seconds left, under one span of 180, so the lowest price of 1 gem
    // applies.
    EXPECT_EQ(amount(2), gems - 1);
}

}  // namespace
