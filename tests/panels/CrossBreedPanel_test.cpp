// The cross-breed panel: the cross rule and its draw as tables of cases, then the panel as a
// player uses it (choosing parents on both sides, the unavailable dragons, the level-4 question,
// the tutorial's breeding goal and a dragon chosen from its panel).
#include "panels/CrossBreedPanel.h"
#include "battle/DBFighterAttributes.h"
#include "core/db/DBMyBreed.h"
#include "core/db/DBUserInfo.h"
#include "core/db/Statement.h"
#include "engine/random.h"
#include "farm/BreedLab.h"
#include "habitats/HabitatFixture.h"
#include "panels/ProductFeedPanel_2.h"
#include "ui/SpineObject.h"

namespace {

// Fills only the fields that the cross rule and the draw are tested on. The further elements stay
// text, so the parsing of that text is tested as well.
DBProduct dragonOf(int id, int element, const std::string& further, int weight = 1) {
    DBProduct p;
    p.productid = id;
    p.element = element;
    p.extraElements = further;
    p.breedWeight = weight;
    return p;
}

// The parents hold the pairs (1,0) and (2,0), and 0 counts as an element like the others. So (1,0)
// passes with 1 from the left and 0 from the right, and (0,0) passes with a 0 from each. (1,1)
// fails because the right parent has no 1, and (3,0) because neither parent has a 3.
TEST(CrossRule, ACandidateTakesOneElementFromEachParentInEitherOrder) {
    const DBProduct left = dragonOf(1, 1, "0");
    const DBProduct right = dragonOf(2, 2, "0");
    const struct {
        int e, x;
        bool cross;
    } cases[] = {{1, 2, true}, {2, 1, true}, {1, 0, true},  {2, 0, true},  {0, 2, true},
                 {0, 1, true}, {0, 0, true}, {1, 1, false}, {3, 0, false}, {2, 2, false}};
    for (const auto& c : cases)
        EXPECT_EQ(CrossBreedPanel::matchesCross(dragonOf(9, c.e, std::to_string(c.x)), left, right), c.cross)
            << c.e << "," << c.x;
    // The first further element counts; a text that is no number reads 0.
    EXPECT_EQ(CrossBreedPanel::elementPair(dragonOf(9, 5, "7,3")), std::make_pair(5, 7));
    EXPECT_EQ(CrossBreedPanel::elementPair(dragonOf(9, 5, "x")), std::make_pair(5, 0));
}

TEST(CrossRule, WithoutACrossThePairsOwnDragonsAndWithoutThoseTheDefault) {
    // No product below takes one element from each parent: 10 has both of the left's, 12 both of
    // the right's, and 11 none of the four. That forces the fallback to dragons whose pair equals
    // a parent's.
    const DBProduct left = dragonOf(1, 1, "2");
    const DBProduct right = dragonOf(2, 3, "4");
    const std::vector<std::unique_ptr<DBProduct>> none;
    std::vector<std::shared_ptr<DBProduct>> breedable = {std::make_shared<DBProduct>(dragonOf(10, 1, "2")),
                                                         std::make_shared<DBProduct>(dragonOf(11, 5, "6")),
                                                         std::make_shared<DBProduct>(dragonOf(12, 3, "4"))};
    auto k = CrossBreedPanel::candidates(left, right, none, breedable);
    ASSERT_EQ(k.size(), 2u);
    EXPECT_EQ(k[0]->productid, 10);
    EXPECT_EQ(k[1]->productid, 12);
    // Removing the first and the last leaves only product 11, which matches neither parent.
    breedable.erase(breedable.begin());
    breedable.pop_back();
    EXPECT_TRUE(CrossBreedPanel::candidates(left, right, none, breedable).empty());
    // An empty list gives the default offspring, not the third argument; that argument is kept
    // only when there are candidates but their weights add up to nothing.
    EXPECT_EQ(CrossBreedPanel::drawChild({}, 7, 0), CrossBreedPanel::kDefaultOffspring);
}

// The draw is reduced modulo the sum of the weights, and the first candidate whose running sum is
// at least the remainder wins. With weights 5 and 5, remainders 0 to 5 give the first (six values)
// and 6 to 9 the second (four). Read as a signed number, 4294967286 would be -10 with remainder 0
// and would pick the first, so the draw has to stay unsigned.
TEST(CrossRule, TheDrawGivesTheFirstCandidateOneValueMoreAndZeroWeightsKeepTheChild) {
    const DBProduct a = dragonOf(1, 1, "0", 5);
    const DBProduct b = dragonOf(2, 1, "0", 5);
    for (uint32_t t = 0; t < 10; ++t)
        EXPECT_EQ(CrossBreedPanel::drawChild({&a, &b}, t, 0), t <= 5 ? 1 : 2) << t;
    // An unsigned draw near 2^32, 6 modulo 10: the second.
    EXPECT_EQ(CrossBreedPanel::drawChild({&a, &b}, 4294967286u, 0), 2);
    // A weight of 0 in front still wins on remainder 0, since 0 is not above its running sum of 0.
    // Remainder 1 passes on to the next candidate.
    const DBProduct zero = dragonOf(3, 1, "0", 0);
    EXPECT_EQ(CrossBreedPanel::drawChild({&zero, &a}, 0, 0), 3);
    EXPECT_EQ(CrossBreedPanel::drawChild({&zero, &a}, 1, 0), 1);
    // The weights sum to 0, so there is nothing to divide by and the child passed in comes back.
    EXPECT_EQ(CrossBreedPanel::drawChild({&zero}, 5, 77), 77);
    // A sum below zero, here -3, is handled like a sum of 0.
    const DBProduct negative = dragonOf(4, 1, "0", -3);
    EXPECT_EQ(CrossBreedPanel::drawChild({&negative, &zero}, 5, 78), 78);
}

// The tests address dragons by row and depend on this order: row 0 is the new player's Pebble
// Dragon (3001), row 1 the Cinder Dragon (3002), row 2 the level 3 Pebble Dragon.
class CrossBreedTest : public HabitatStoryTest {
  protected:
    // The new player's Pebble Dragon, a Cinder Dragon at level 4 and a Pebble Dragon at level 3.
    void launchWithDragons() {
        launch();
        insertDragon(3002, 4, habitatKey(1), "Cinder");
        insertDragon(3001, 3, habitatKey(0), "Sprout");
        restart();
    }
    // Selects the lab before asking for the panel, and returns null if no panel opened, so callers
    // assert the result first.
    CrossBreedPanel* open() {
        app()->selectedObjectIds = {12, 0};
        hud()->loadStorePanel(108);
        return CrossBreedPanel::sharedManager();
    }
    // A row without a cell reads as available, so a true result also proves that the cell exists.
    static bool unavailable(engine::TableView* table, int row) {
        engine::TableViewCell* cell = table->cellAtIndex(row);
        return cell && cell->getChildByName("imgUnavailable");
    }
};

TEST_F(CrossBreedTest, BothTablesListTheSameDragonsAndAChosenOneIsUnavailableOnTheOtherSide) {
    launchWithDragons();
    CrossBreedPanel* p = open();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->ownedDragons.size(), 3u);
    EXPECT_EQ(p->leftRows, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(p->rightRows, p->leftRows);
    EXPECT_FALSE(p->breedButton->isEnabled());
    EXPECT_TRUE(unavailable(p->leftTable, 2));  // level 3
    EXPECT_FALSE(unavailable(p->rightTable, 0));

    // The first argument of touchRow names the side: true is left, false is right.
    p->touchRow(true, 0);
    EXPECT_EQ(p->leftSelection, 0);
    EXPECT_TRUE(unavailable(p->rightTable, 0));
    ASSERT_NE(p->leftParent, nullptr);
    EXPECT_EQ(p->leftParent->getScaleX(), -app()->scaleFactor);
    // The same dragon on the other side changes nothing.
    p->touchRow(false, 0);
    // -1 stands for a side with no dragon chosen.
    EXPECT_EQ(p->rightSelection, -1);
    p->touchRow(false, 1);
    EXPECT_TRUE(p->breedButton->isEnabled());
    // Touching a chosen row again clears its side.
    p->touchRow(false, 1);
    EXPECT_EQ(p->rightSelection, -1);
    EXPECT_FALSE(p->breedButton->isEnabled());
    // Chooses the right parent once more, because the breeding below needs both sides filled.
    p->touchRow(false, 1);

    // The child the breeding will give is drawn from the pair's candidates by the next random
    // number; the same number drawn here tells which.
    engine::seedRandom(11);
    const uint32_t draw = engine::arc4random();
    // Seeding again rewinds the generator, so the panel's draw equals the one above as long as
    // nothing else takes a random number before it.
    engine::seedRandom(11);
    const auto labList =
        BreedLab::posibleBreedProducts(p->ownedDragonProducts[0].get(), p->ownedDragonProducts[1].get());
    const int child = CrossBreedPanel::drawChild(
        CrossBreedPanel::candidates(*p->ownedDragonProducts[0], *p->ownedDragonProducts[1], labList,
                                    p->breedableProducts),
        draw, 0);
    // Marks the log first, so that only reports made by this breeding are counted.
    const size_t from = mark();
    p->newBreedCallBack(nullptr);
    EXPECT_EQ(CrossBreedPanel::sharedManager(), nullptr);
    EXPECT_EQ(countSince(from, "Goal: report 51 \"3001,3002\" 1"), 1u);
    ASSERT_EQ(app()->activeBreeds.size(), 1u);
    const DBMyBreed* breed = app()->activeBreeds[0].get();
    EXPECT_EQ(breed->my_productid_1, p->ownedDragons[0]->my_productid);
    EXPECT_EQ(breed->my_productid_2, p->ownedDragons[1]->my_productid);
    EXPECT_EQ(breed->my_productid_lab, app()->breedLabProducts[0]->my_productid);
    EXPECT_EQ(breed->result_productid, child);
    EXPECT_EQ(breed->time_stamp, GameApplication::getTime());
    {
        // As stored.
        db::Statement stored(app()->UserDatabase, "SELECT result_productid, time_stamp FROM my_breed");
        ASSERT_TRUE(stored.prepared() && stored.stepRow());
        EXPECT_EQ(stored.columnInt(0), child);
        EXPECT_EQ(stored.columnInt64(1), GameApplication::getTime());
    }
    EXPECT_TRUE(called("CrossBreedPanel_BreedStart"));
    EXPECT_TRUE(dynamic_cast<BreedLab*>(app()->breedLabObjects[0])->getActiveBreedIndex() >= 0);

    // A parent of the running breeding cannot be chosen in the next panel.
    run->advance(0.5);
    p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(unavailable(p->leftTable, 0));
    // Condition 3 is a parent of a running breeding, 2 a dragon below level 4.
    EXPECT_EQ(p->activeProductCondition(0), 3);
    EXPECT_EQ(p->activeProductCondition(2), 2);
    p->touchRow(true, 0);
    EXPECT_EQ(p->leftSelection, -1);
}

TEST_F(CrossBreedTest, TheEarthAndFireDragonsDrawFromTheirSixCandidates) {
    launchWithDragons();
    DBUserInfo::sharedManager()->levelid = 10;
    CrossBreedPanel* p = open();
    ASSERT_NE(p, nullptr);
    const DBProduct& earth = *p->ownedDragonProducts[0];
    const DBProduct& fire = *p->ownedDragonProducts[1];
    // Held in a local because k is a list of plain pointers, which may point to products this list
    // owns.
    const auto labList = BreedLab::posibleBreedProducts(&earth, &fire);
    const auto k = CrossBreedPanel::candidates(earth, fire, labList, p->breedableProducts);
    std::vector<int> ids;
    int sum = 0;
    for (const DBProduct* c : k) {
        ids.push_back(c->productid);
        sum += c->breedWeight;
    }
    // Repeated ids are not merged: each entry adds its own weight, and the draw runs over the sum
    // of all six.
    EXPECT_EQ(ids, (std::vector<int>{3001, 3002, 3006, 3001, 3002, 3006}));
    EXPECT_EQ(sum, 52);
    // 30 is below the sum of 52, so it is used as the remainder unchanged.
    EXPECT_EQ(CrossBreedPanel::drawChild(k, 30, 0), 3001);
}

TEST_F(CrossBreedTest, ALevelThreeDragonAsksToLevelUpAndYesOpensItsPanel) {
    launchWithDragons();
    CrossBreedPanel* p = open();
    ASSERT_NE(p, nullptr);
    p->touchRow(false, 2);
    EXPECT_EQ(p->rightSelection, -1);
    AlertView* alert = lastAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getTitle(), "Can't Breed???");
    EXPECT_EQ(alert->getMessage(),
              "You need at least level 4 Dragon. Do you want to level up Pebble Dragon?");
    EXPECT_EQ(alert->alertTag, CrossBreedPanel::kLevelAlertTag);
    // The second argument is the button: 0 declines and leaves the panel open, 1 closes it and
    // opens the dragon's own panel.
    p->alertViewCallBack(1, 0);
    EXPECT_EQ(CrossBreedPanel::sharedManager(), p);
    p->alertViewCallBack(1, 1);
    EXPECT_EQ(CrossBreedPanel::sharedManager(), nullptr);
    auto* feed = dynamic_cast<ProductFeedPanel_2*>(hud()->getChildByName("ProductFeedPanel_2"));
    ASSERT_NE(feed, nullptr);
    // Compared by row id, because rows 0 and 2 are both Pebble Dragons and share a product id.
    EXPECT_EQ(feed->owned()->my_productid, p->ownedDragons[2]->my_productid);
}

TEST_F(CrossBreedTest, TheBreedingGoalNarrowsEachSideToItsDragonAndClosingWaits) {
    launchWithDragons();
    Goal* goals = startTutorial(51);
    // The first id of the target binds the left side and the second the right, so only row 0 may
    // go left and row 1 right. It is set before the panel opens.
    goals->tutorialGoals.front()->goalInfo->goal_target = "3001,3002";
    CrossBreedPanel* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->leftTable->cellAtIndex(0)->getChildByName("imgArrowSprite")->isVisible());
    EXPECT_FALSE(p->leftTable->cellAtIndex(1)->getChildByName("imgArrowSprite")->isVisible());
    EXPECT_TRUE(p->rightTable->cellAtIndex(1)->getChildByName("imgArrowSprite")->isVisible());
    p->touchRow(true, 1);
    EXPECT_EQ(p->leftSelection, -1);
    p->touchRow(true, 0);
    EXPECT_EQ(p->leftSelection, 0);
    p->touchRow(false, 0);
    EXPECT_EQ(p->rightSelection, -1);
    p->touchRow(false, 1);
    EXPECT_EQ(p->rightSelection, 1);
    EXPECT_NE(p->breedButton->getChildByName("imgBreedArrow"), nullptr);
    // While the goal is active the close button does nothing; the panel goes away only through the
    // breeding itself.
    p->crossCallBack(nullptr);
    EXPECT_EQ(CrossBreedPanel::sharedManager(), p);
    // A breeding goal keeps the lab selected.
    app()->breedLabObjects[0]->setObjectSelected();
    p->newBreedCallBack(nullptr);
    EXPECT_EQ(CrossBreedPanel::sharedManager(), nullptr);
    EXPECT_EQ(app()->selectedObjectIds, (std::vector<int>{12, 0}));
}

TEST_F(CrossBreedTest, ADragonChosenFromItsPanelStartsOnTheLeftUntilThePanelCloses) {
    launchWithDragons();
    app()->breedPreselected = true;
    app()->breedPreselectedRowId = app()->dragonProducts[1]->my_productid;
    CrossBreedPanel* p = open();
    ASSERT_NE(p, nullptr);
    // Must hold before the cast below, which would turn -1 into a huge index.
    ASSERT_GE(p->leftSelection, 0);
    EXPECT_EQ(p->ownedDragons[static_cast<size_t>(p->leftSelection)]->my_productid,
              app()->breedPreselectedRowId);
    // The preselection sets the chosen row without yet creating the parent's figure.
    EXPECT_EQ(p->leftParent, nullptr);
    p->crossCallBack(nullptr);
    EXPECT_EQ(CrossBreedPanel::sharedManager(), nullptr);
    // Closing clears the flag, so the choice does not carry over to the next panel.
    EXPECT_FALSE(app()->breedPreselected);
}

TEST(GoalKinds, TheBreedingGoalsAreFiftyOneToFiftyFour) {
    // 50 and 55 lie just outside the range and pin both of its ends.
    for (int type : {50, 51, 52, 53, 54, 55}) {
        DBGoals goal;
        goal.goal_type = type;
        EXPECT_EQ(Goal::isGoalBreedType(&goal), type >= 51 && type <= 54) << type;
    }
    EXPECT_FALSE(Goal::isGoalBreedType(nullptr));
}

}  // namespace
