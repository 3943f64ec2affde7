// The full form's dragon side: the current dragon's values, the list of the five puzzle dragons,
// and placing a finished one as an egg in a nursery.
#include <gtest/gtest.h>

#include "core/db/DBMyProduct.h"
#include "engine/label.h"
#include "habitats/Nursery.h"
#include "minigames/JigsawFixture.h"
#include "ui/AlertView.h"
#include "ui/ScrollableButton.h"

namespace {

// Stored text of a finished twelve-piece puzzle: the opened pieces joined by dashes, then a
// semicolon and the status. Status 1 means every piece is open but the dragon is not placed yet;
// after placing, the same text ends in 2.
const std::string kAllTwelve = "0-1-2-3-4-5-6-7-8-9-10-11;1";

// A null or a node of another type gives "(no label)", so a failed lookup shows as a failed
// comparison instead of a crash.
std::string text(const engine::Node* node) {
    auto* label = dynamic_cast<const engine::Label*>(node);
    return label ? label->getString() : "(no label)";
}

}  // namespace

// The power is the sum 30 + 20 + 10 = 60; with the hit points it would read 150.
TEST_F(JigsawTest, TheDragonsPowerIsAttackSpeedAndDefenceWithoutHitPoints) {
    launchAtLevelSix();
    JigsawPanel* open = openFromHud();
    ASSERT_NE(open, nullptr);
    // The first jigsaw dragon: attack 30, speed 20, defence 10, hit points 90.
    EXPECT_EQ(text(open->findDescendant("lblJigsawPower")), "PWR: 60");
    // The value rows name their labels alike, lblValue, so each is reached through its parent's
    // name.
    EXPECT_EQ(text(open->findByPath("//jigsawValueHp/lblValue")), "90");
    EXPECT_EQ(text(open->findByPath("//jigsawValueSpeed/lblValue")), "20");
    EXPECT_EQ(text(open->findDescendant("lblJigsawProductName")), "Puzzle\nDragon");
}

// Puzzle 0 waits to be placed and puzzle 1 is already placed, so the first unfinished one, puzzle
// 2, is current. Puzzle 3 has two open pieces but comes later, so it stays shaded.
TEST_F(JigsawTest, TheListShowsEachPuzzlesStateAndOnlyTheCurrentOneRuns) {
    launchAtLevelSix();
    setState(0, kAllTwelve);
    setState(1, "0-1-2-3-4-5-6-7-8-9-10-11-12-13-14-15;2");
    setState(3, "2-5;0");
    // setState writes only the settings. The manager must read them again before the panel opens,
    // or the panel would show the earlier state.
    reloadPuzzles();
    JigsawPanel* open = openFromHud();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->puzzle, manager()->puzzle(2));
    const struct {
        int index;
        const char* shows;
    } cases[] = {{0, "imgJigsawPlace"},
                 {1, "lblJigsawCompleted"},
                 {2, "lblJigsawRunning"},
                 {3, "imgJigsawShade"},
                 {4, "imgJigsawShade"}};
    for (const auto& c : cases) {
        // The row is scrolled to without animation and given a frame before its cell is asked for,
        // since the list need not hold cells that are out of view.
        open->tableView->scrollToCell(c.index, false);
        run->frame();
        engine::TableViewCell* cell = open->tableView->cellAtIndex(c.index);
        ASSERT_NE(cell, nullptr) << c.index;
        EXPECT_NE(cell->getChildByName(c.shows), nullptr) << c.index;
        EXPECT_NE(cell->findDescendant("jigsawDragon"), nullptr) << c.index;
    }
    // A running puzzle that is not the current one has the shade without "Running".
    EXPECT_EQ(open->tableView->cellAtIndex(3)->getChildByName("lblJigsawRunning"), nullptr);
}

TEST_F(JigsawTest, WithEveryPuzzleRevealedOnlyTheListAndTheHintShow) {
    launchAtLevelSix();
    for (int i = 0; i < 5; ++i) {
        std::string all;
        // The number of pieces differs between puzzles (12 for the first, 16 for the second), so
        // each text is built from the puzzle's own count.
        for (int p = 0; p < JigsawData::pieceCountForIndex(i); ++p)
            all += (p ? "-" : "") + std::to_string(p);
        setState(i, all + ";1");
    }
    reloadPuzzles();
    JigsawPanel* open = openFromHud();
    ASSERT_NE(open, nullptr);
    // With no puzzle left to run the panel has no board: puzzle and keysNode are null, and code
    // using them has to allow for that.
    EXPECT_EQ(open->puzzle, nullptr);
    EXPECT_TRUE(open->pieceButtons.empty());
    EXPECT_EQ(open->keysNode, nullptr);
    EXPECT_EQ(text(open->findDescendant("lblJigsawPlaceHint")),
              "All Pieces Has been colected\nPlace Product in habitat");
    run->frame();
    ASSERT_NE(open->tableView->cellAtIndex(0), nullptr);
    EXPECT_NE(open->tableView->cellAtIndex(0)->getChildByName("imgJigsawPlace"), nullptr);
}

TEST_F(JigsawTest, AFinishedDragonGoesAsAFreeEggIntoTheFirstFreeNursery) {
    launchAtLevelSix();
    setState(0, kAllTwelve);
    reloadPuzzles();
    // Both balances are kept from before the placing, to show that the egg costs nothing.
    const int gems = DBResources::amountOfResource(2);
    const int coins = DBResources::amountOfResource(1);
    const size_t eggs = app()->eggProducts.size();
    // The index is that of the first free slot, or -1 when all are taken.
    ASSERT_EQ(Nursery::getNurseryIndex(), 0);
    JigsawPanel* open = openFromHud();
    ASSERT_NE(open, nullptr);
    open->tableView->scrollToCell(0, false);
    run->frame();
    auto* cell = open->tableView->cellAtIndex(0);
    ASSERT_NE(cell, nullptr);
    // The number at the end of the button's name is the puzzle's index.
    auto* button = dynamic_cast<ScrollableButton*>(cell->getChildByName("btnJigsawDragon-0"));
    ASSERT_NE(button, nullptr);
    open->buttonClicked(button);

    // Placing closes the panel, so the old pointer must not be used until the panel is opened
    // again below.
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(state(0), "0-1-2-3-4-5-6-7-8-9-10-11;2");
    EXPECT_EQ(app()->touchMode, 1);
    ASSERT_EQ(app()->eggProducts.size(), eggs + 1);
    const auto& egg = app()->eggProducts.back();
    EXPECT_EQ(egg->productid, 3551);
    EXPECT_EQ(egg->my_level, 0);
    // An egg names its place as the nursery's own id, a comma and the slot: in a nursery with id 7
    // the first slot is "7,0".
    EXPECT_EQ(egg->my_product_id, std::to_string(app()->nurseryProducts[0]->my_productid) + ",0");
    EXPECT_EQ(DBResources::amountOfResource(2), gems);
    EXPECT_EQ(DBResources::amountOfResource(1), coins);

    // The new player's nursery has one slot, now taken: the next dragon cannot be placed.
    EXPECT_EQ(Nursery::getNurseryIndex(), -1);
    setState(1, "0-1-2-3-4-5-6-7-8-9-10-11-12-13-14-15;1");
    reloadPuzzles();
    open = openFromHud();
    ASSERT_NE(open, nullptr);
    run->frame();
    open->tableView->scrollToCell(1, false);
    run->frame();
    auto* second =
        dynamic_cast<ScrollableButton*>(open->tableView->cellAtIndex(1)->getChildByName("btnJigsawDragon-1"));
    ASSERT_NE(second, nullptr);
    open->buttonClicked(second);
    // A refused placing leaves the panel open and the status at revealed, so the dragon can still
    // be placed later; the player gets only an alert.
    AlertView* alert = nullptr;
    for (engine::Node* child : hud()->getChildren())
        if (auto* found = dynamic_cast<AlertView*>(child)) alert = found;
    EXPECT_NE(panel(), nullptr);
    EXPECT_EQ(manager()->puzzle(1)->status, JigsawData::kRevealed);
    EXPECT_EQ(app()->eggProducts.size(), eggs + 1);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->alertTag, JigsawPanel::kNurseryFullAlertTag);
    EXPECT_EQ(alert->getTitle(), "Can't place???");
    EXPECT_EQ(alert->getMessage(), "Your nursery is Full.");
    EXPECT_EQ(alert->getButtonTitles(), std::vector<std::string>{"OK"});
}

TEST_F(JigsawTest, TheIslandSettlesAJigsawOnlyWhenItsEggWasPlaced) {
    launchAtLevelSix();
    setState(2, "0;0");
    reloadPuzzles();
    // Every slot taken: the grant does not count the puzzle as done.
    auto egg = std::make_shared<DBMyProduct>();
    // The same "id,slot" text as a placed egg has, so this egg takes the only slot.
    egg->my_product_id = std::to_string(app()->nurseryProducts[0]->my_productid) + ",0";
    app()->eggProducts.push_back(egg);
    app()->pendingPlacementList.clear();
    app()->pendingPlacementList.push_back(DBProduct::getProductInfo(3553));
    // Any value other than 1 would do to show that the failed grant sets the mode back to 1.
    app()->touchMode = 10;
    app()->currentGameNode->createObjectFromJigsaw(2);
    // Had the status become 2 here, the puzzle would count as placed although no egg exists.
    EXPECT_EQ(state(2), "0;0");
    EXPECT_EQ(app()->touchMode, 1);
    EXPECT_FALSE(app()->currentGameNode->jigsawPending);
}
