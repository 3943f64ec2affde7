// The breeding lab: the offspring rule, a breeding's end reported once over restarts, the egg's
// hand-over to a nursery or the alert when all are full, the gem and video finishes, and a parent
// missing from the dragon list.
#include "core/GameApplication.h"
#include "core/db/DBUserInfo.h"
#include "engine/sprite.h"
#include "farm/FarmFixture.h"
#include "panels/CrossBreedPanel.h"
#include "rewards/PiggyBankManager.h"
#include "ui/UiMetrics.h"

namespace {

using Pair = BreedLab::ElementPair;

// kept holds indexes into candidates, not pairs. In the second case {1, 3} means the candidates
// {1, 2} and {3, 4}, so a mirrored pair can be told from the one that is wanted.
struct OffspringCase {
    const char* name;
    Pair parent1;
    Pair parent2;
    std::vector<Pair> candidates;
    std::vector<size_t> kept;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OffspringCase. It makes a failing case show its name instead of raw bytes.
void PrintTo(const OffspringCase& c, std::ostream* os) {
    *os << c.name;
}

class OffspringRuleTest : public ::testing::TestWithParam<OffspringCase> {};

// A candidate fits when one of its values is in the first parent's pair and the other in the
// second's. From {3, 4} twice, {3, 3} fits, but {3, 5} does not because no parent has a 5. A 0
// counts as a value too: {3, 0} fits the parents {3, 0} and {5, 0}, taking 3 from one and 0 from
// the other. {1, 2} and {3, 4} find no such mix among their candidates, so the parents' own pairs
// are kept.
TEST_P(OffspringRuleTest, KeepsOneValueFromEachParentElseAParentsPair) {
    const OffspringCase& c = GetParam();
    EXPECT_EQ(BreedLab::breedMatches(c.parent1, c.parent2, c.candidates), c.kept) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, OffspringRuleTest,
    ::testing::Values(
        OffspringCase{
            "same pairs", {3, 4}, {3, 4}, {{3, 3}, {3, 4}, {4, 3}, {4, 4}, {3, 5}, {5, 4}}, {0, 1, 2, 3}},
        OffspringCase{"no cross: the parents' own pairs, not their mirror",
                      {1, 2},
                      {3, 4},
                      {{2, 1}, {1, 2}, {5, 5}, {3, 4}},
                      {1, 3}},
        OffspringCase{
            "no further elements", {3, 0}, {5, 0}, {{3, 5}, {5, 3}, {3, 0}, {5, 0}, {3, 3}}, {0, 1, 2, 3}},
        OffspringCase{"no match at all", {6, 0}, {6, 0}, {{1, 2}, {3, 4}}, {}},
        OffspringCase{"no unlocked dragon", {3, 4}, {3, 4}, {}, {}}));

TEST(BreedLabElements, AFurtherElementThatIsNoNumberCountsAsNone) {
    DBProduct dragon;
    dragon.element = 3;
    // Only the first number of the list enters the pair: 4 is taken and 6 plays no part.
    dragon.extraElements = "4,6";
    EXPECT_EQ(BreedLab::elementPair(&dragon), Pair(3, 4));
    dragon.extraElements = "fire";
    EXPECT_EQ(BreedLab::elementPair(&dragon), Pair(3, 0));
    dragon.extraElements = "";
    EXPECT_EQ(BreedLab::elementPair(&dragon), Pair(3, 0));
}

class BreedLabTest : public FarmTest {
  protected:
    void TearDown() override {
        // remote is a static that outlives the test, so the values set by launchWithTwoDragons()
        // have to be taken back here or the next test would start with them.
        PiggyBankManager::remote = [] { return PiggyBankRemote{}; };
        FarmTest::TearDown();
    }
    // The new player's dragon and a second one (3002) in the second habitat.
    void launchWithTwoDragons() {
        // Set before launch(), so that the first start and every later restart() run under the
        // same piggy bank values.
        PiggyBankManager::remote = [] { return PiggyBankRemote{1, 1, 300, 400}; };
        launch();
        // The link is the habitat's row id, which is known only once launch() has filled
        // habitatProducts. addRow() writes to the database alone, so the dragon joins the app's
        // lists with the restart() that follows.
        secondDragon = addRow(3002, 0, 0, 1, std::to_string(app()->habitatProducts[1]->my_productid));
        restart();
    }
    // A breeding of the two dragons in the lab, started that many seconds ago.
    int addBreeding(int result, int64_t age, int parent2 = 0) {
        // Ageing the start replaces running the clock: with an age of 31 the breeding began 31
        // seconds before now. The row goes straight into the database, so reloadActiveBreed() is
        // needed before the app's own list shows it.
        DBMyBreed breed;
        breed.my_productid_1 = app()->dragonProducts[0]->my_productid;
        // 0 stands for the second dragon, whose id is set by launchWithTwoDragons(); that has to
        // run first.
        breed.my_productid_2 = parent2 ? parent2 : secondDragon;
        breed.result_productid = result;
        breed.time_stamp = GameApplication::getTime() - age;
        breed.my_productid_lab = app()->breedLabProducts[0]->my_productid;
        for (std::string* text : {&breed.ext1, &breed.ext2, &breed.ext3, &breed.ext4, &breed.ext5,
                                  &breed.ext6, &breed.ext7, &breed.ext8, &breed.ext9})
            *text = "0";
        breed.insertIntoDatabase();
        app()->reloadActiveBreed();
        return breed.my_breedid;
    }
    int piggy() const { return PiggyBankManager::sharedManager()->getPiggyBankGems(); }
    int secondDragon = 0;
};

TEST_F(BreedLabTest, ThePairsPossibleOffspringComeFromTheUnlockedDragons) {
    launch();
    auto earth = DBProduct::getProductInfo(3001);
    auto fire = DBProduct::getProductInfo(3002);
    // Earth (2, 0) and Fire (1, 0): a candidate takes one value of each pair. Lava (2, 1) opens at
    // level 10 and Prism (2, 1) at 18; Water, Storm, Forest, Tide, Steam, Iron and Ancient never fit.
    const struct {
        int level;
        std::vector<int> offspring;
    } cases[] = {{1, {3001, 3002}}, {10, {3001, 3002, 3006}}, {25, {3001, 3002, 3006, 3010}}};
    // The lists are compared in order as well as in content. Level 25 is past both thresholds, so
    // 3010 joins the 3006 that level 10 already brought.
    for (const auto& c : cases) {
        DBUserInfo::sharedManager()->levelid = c.level;
        std::vector<int> ids;
        for (const auto& kept : BreedLab::posibleBreedProducts(earth.get(), fire.get()))
            ids.push_back(kept->productid);
        EXPECT_EQ(ids, c.offspring) << c.level;
    }
}

TEST_F(BreedLabTest, ABreedingEndIsReportedOnceAndItsEggWaitsOverRestarts) {
    launchWithTwoDragons();
    // 31 seconds is past the end of a breeding of 3001, while the 25 seconds used in the next test
    // are not.
    addBreeding(3001, 31);
    // Marked before the restart, because the report is expected during the start itself or in the
    // first moments after it.
    size_t from = mark();
    const int gems = piggy();
    restart();
    run->advance(0.2);
    // The report names the product ids of the two parents, not that of the offspring.
    EXPECT_EQ(countSince(from, "Goal: report 52 \"3001,3002\" 1"), 1u);
    EXPECT_EQ(piggy(), gems + 5);
    // Kind 4 is the lab's state with an egg waiting to be fetched; 0 is the idle lab.
    EXPECT_EQ(lab()->actionKind, 4);
    ASSERT_NE(lab()->eggSprite, nullptr);
    EXPECT_EQ(lab()->eggSprite->getPosition(),
              engine::Vec2(lab()->getContentSize().width / 2, 120 * UiMetrics::scale()));
    EXPECT_EQ(lab()->eggSprite->getLocalZOrder(), 1002);
    EXPECT_FLOAT_EQ(lab()->eggSprite->getScale(), 0.65f);

    // The breeding stays in the list until its egg is fetched, so each start meets the same
    // finished breeding again. That its end was reported has to outlast the restart, or every
    // start would report it and add 5 gems to the bank once more.
    for (int again = 0; again < 2; ++again) {
        from = mark();
        restart();
        run->advance(0.2);
        EXPECT_EQ(countSince(from, "Goal: report 52"), 0u);
        EXPECT_EQ(piggy(), gems + 5);
        EXPECT_EQ(lab()->actionKind, 4);
        EXPECT_NE(lab()->eggSprite, nullptr);
    }
    const size_t eggs = app()->eggProducts.size();
    // The tap is what moves the egg: one more egg in the list, the breeding gone from
    // activeBreeds, and the lab idle without its egg picture.
    lab()->subClassFunction(ObjectProtocolCode::ActionIconTapped);
    EXPECT_EQ(app()->eggProducts.size(), eggs + 1);
    EXPECT_TRUE(app()->activeBreeds.empty());
    EXPECT_EQ(lab()->actionKind, 0);
    EXPECT_EQ(lab()->eggSprite, nullptr);
}

TEST_F(BreedLabTest, ABreedingThatEndsWhileTheLabIsSelectedHandsItsEggOverAtOnce) {
    launchWithTwoDragons();
    // 25 seconds old plus the 7 run below makes 32, so the end falls while the clock is running
    // and not at a start.
    addBreeding(3001, 25);
    // Lets the lab take up the new breeding without a restart. The selection after it is what
    // spares the player the tap on the icon.
    lab()->setBreedLabProduct();
    lab()->setObjectSelected();
    const size_t eggs = app()->eggProducts.size();
    run->advance(7);
    EXPECT_EQ(app()->eggProducts.size(), eggs + 1);
    EXPECT_TRUE(app()->activeBreeds.empty());
}

TEST_F(BreedLabTest, WithEveryNurseryFullTheEggStaysInTheLab) {
    launchWithTwoDragons();
    // A row of level 0 linked to the nursery takes up its slot. It is written before the restart
    // so that the app knows the nursery is full when the tap comes.
    addRow(3003, 0, 0, 0, std::to_string(app()->nurseryProducts[0]->my_productid) + ",0");
    addBreeding(3001, 31);
    restart();
    run->advance(0.2);
    ASSERT_EQ(lab()->actionKind, 4);
    lab()->subClassFunction(ObjectProtocolCode::ActionIconTapped);
    EXPECT_TRUE(alertSays(onlyAlert(), "Your nursery is Full."));
    // The refused tap must lose nothing: the lab keeps its state, its icon stays visible for
    // another try, and the breeding remains in the list.
    EXPECT_EQ(lab()->actionKind, 4);
    ASSERT_NE(lab()->actionSprite, nullptr);
    EXPECT_TRUE(lab()->actionSprite->isVisible());
    EXPECT_EQ(app()->activeBreeds.size(), 1u);
}

TEST_F(BreedLabTest, TheGemFinishMovesTheStoredStartBackAndAVideoTakes600Off) {
    launchWithTwoDragons();
    // One gem for each full 180 seconds, but at least one: 179 costs 1, and 400 holds two full
    // spans, so it costs 2.
    const struct {
        int left;
        int gems;
    } cases[] = {{179, 1}, {400, 2}};
    for (const auto& c : cases) {
        const int id = addBreeding(3003, 10);
        lab()->setBreedLabProduct();
        // Only the lab's timer is changed, to set the price. The stored start still lies 10
        // seconds back, which is why the new start below does not depend on c.left.
        lab()->slots[0].secondsLeft = c.left;
        const int64_t stamp = app()->activeBreeds[0]->time_stamp;
        const int gems = amount(2);
        lab()->instantBreedFinish();
        EXPECT_EQ(amount(2), gems - c.gems) << c.left;
        // Water Dragons breed for an hour; the start moves from itself, not from now.
        EXPECT_EQ(DBMyBreed::create(id)->time_stamp, stamp - 3600 - 10);
        // The finish only moves the start; the lab sees that the breeding is over on a later tick.
        // With a start 3620 seconds ago, the hour ended 20 seconds ago.
        run->advance(0.5);
        EXPECT_EQ(lab()->actionKind, 4);
        // The one nursery slot takes a single egg; the next breeding starts from an idle lab.
        DBMyBreed::deleteMyBreed(id);
        app()->reloadActiveBreed();
        lab()->removeAction();
    }
    addBreeding(3003, 10);
    lab()->setBreedLabProduct();
    lab()->slots[0].secondsLeft = 700;
    lab()->provideContentForViewAdd("");
    // 700 less 600 leaves 100, and the tick that follows at once takes one more.
    EXPECT_EQ(lab()->slots[0].secondsLeft, 99);
}

TEST_F(BreedLabTest, AGemFinishWhoseBreedingCannotBeMovedChargesNothingAndTheNextOneHolds) {
    launchWithTwoDragons();
    const int id = addBreeding(3003, 10);
    lab()->setBreedLabProduct();
    lab()->slots[0].secondsLeft = 400;
    const int64_t stamp = app()->activeBreeds[0]->time_stamp;
    const int gems = amount(2);
    sqlite3* player = app()->UserDatabase;
    // The trigger makes each UPDATE of my_breed fail while reads and other tables still work. A
    // charge made apart from the breeding's row would therefore go through and show up in the gem
    // count.
    sqlite3_exec(player,
                 "CREATE TRIGGER full BEFORE UPDATE ON my_breed BEGIN SELECT RAISE(ABORT, 'full'); END",
                 nullptr, nullptr, nullptr);
    lab()->instantBreedFinish();
    // Dropped before the checks, so that the second finish below can store its row.
    sqlite3_exec(player, "DROP TRIGGER full", nullptr, nullptr, nullptr);
    EXPECT_EQ(amount(2), gems);
    EXPECT_EQ(DBMyBreed::create(id)->time_stamp, stamp);
    // The app's own copy is compared as well as the stored row; a start moved only in memory would
    // end the breeding until the next restart.
    EXPECT_EQ(app()->activeBreeds[0]->time_stamp, stamp);
    run->advance(0.5);
    EXPECT_NE(lab()->actionKind, 4);

    // Half a second takes next to nothing off the 400 seconds, so the price is still 2 gems.
    lab()->instantBreedFinish();
    EXPECT_EQ(amount(2), gems - 2);
    EXPECT_EQ(DBMyBreed::create(id)->time_stamp, stamp - 3600 - 10);
    run->advance(0.5);
    EXPECT_EQ(lab()->actionKind, 4);
}

TEST_F(BreedLabTest, AParentMissingFromTheDragonListLeavesTheOtherDragonsVisible) {
    launchWithTwoDragons();
    // Stand-ins for the dragons on the island, in step with the dragon rows.
    std::vector<Objects*> dragons;
    for (size_t i = 0; i < app()->dragonProducts.size(); ++i) {
        Objects* dragon = Objects::create(static_cast<int>(i));
        // Keeps each object alive for the whole test; the loop at the end gives the reference
        // back.
        dragon->retain();
        dragons.push_back(dragon);
    }
    app()->dragonObjects = dragons;
    // No owned dragon has the id 99999, so the lookup of the second parent finds nothing and
    // leaves -1 as its index.
    addBreeding(3001, 0, 99999);
    lab()->setBreedLabProduct();
    EXPECT_EQ(lab()->parentIndex2, -1);
    for (Objects* dragon : dragons)
        EXPECT_TRUE(dragon->isVisible());
    // The list is emptied before the objects are released, so the app is not left with pointers to
    // freed ones.
    app()->dragonObjects.clear();
    for (Objects* dragon : dragons)
        dragon->release();
}

TEST_F(BreedLabTest, TheBarFollowsTheBreedingAndTutorialStepsLetOnlyTheirButtonWork) {
    launchWithTwoDragons();
    // Goal type 52 is not the step that starts a breeding, so the press below must not open the
    // panel. Type 51, set afterwards, lets the same button through.
    Goal* goals = startTutorial(52);
    lab()->setObjectSelected();
    EXPECT_EQ(buttonName(0), "breed-start");
    EXPECT_EQ(buttonName(1), "move");
    lab()->menuCallBack(menuButton("breed-start"));
    EXPECT_EQ(CrossBreedPanel::sharedManager(), nullptr);
    goals->tutorialGoals.front()->goalInfo->goal_type = 51;
    goals->tutorialGoals.front()->goalInfo->goal_target = "3001,3002";
    // Both parents at level 4, which breeding needs.
    auto second = DBMyProduct::create(secondDragon);
    // my_level counts four to a level, so 16 is level 4.
    second->my_level = 16;
    second->updateDatabase(secondDragon);
    lab()->menuCallBack(menuButton("breed-start"));
    CrossBreedPanel* panel = CrossBreedPanel::sharedManager();
    ASSERT_NE(panel, nullptr);
    // The flag picks the parent's side and the number the row in it: the first dragon on one side,
    // the second on the other.
    panel->touchRow(true, 0);
    panel->touchRow(false, 1);
    panel->newBreedCallBack(nullptr);
    EXPECT_EQ(CrossBreedPanel::sharedManager(), nullptr);
    ASSERT_EQ(app()->activeBreeds.size(), 1u);
    // Earth and Fire give one of the pair's own dragons or the Earth-with-Fire one.
    const int child = app()->activeBreeds[0]->result_productid;
    EXPECT_TRUE(child == 3001 || child == 3002 || child == 3006) << child;
    EXPECT_TRUE(lab()->breedShown);
    lab()->setObjectSelected();
    EXPECT_EQ(buttonName(0), "instant-breed");
    EXPECT_EQ(buttonName(1), "instant-breed-ads");
    const int gems = amount(2);
    // The goal is still of type 51, so this press must cost nothing; type 53 opens the button.
    lab()->menuCallBack(menuButton("instant-breed"));
    EXPECT_EQ(amount(2), gems);
    goals->tutorialGoals.front()->goalInfo->goal_type = 53;
    // The price of the time left, which the drawn child's breeding time sets.
    const int price = Objects::bucksValueOfTime(lab()->getInstantTimeLeft());
    // Without a price of at least 1, the last check would also pass if the press did nothing.
    ASSERT_GE(price, 1);
    lab()->menuCallBack(menuButton("instant-breed"));
    EXPECT_EQ(amount(2), gems - price);
}

TEST_F(BreedLabTest, TheLabCannotBeSold) {
    launch();
    lab()->setSellComponent();
    // The answer to a sale is an alert, found by a label that carries exactly this text.
    EXPECT_TRUE(alertSays(onlyAlert(), "You can't sell Breeding Lab"));
}

}  // namespace
