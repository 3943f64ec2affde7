// The dragon book (panel 701) and its dragonarium tabs: opening and closing, the tabs, the
// dragon counter and the grids of owned and of all dragons.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BookFixture.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "java/bridge.h"
#include "ui/ScrollableButton.h"
#include "ui/TabButton.h"
#include "ui/TabLook.h"
#include "ui/UiMetrics.h"

namespace {

// Opens the book through the HUD as panel 701, taps its tab buttons and inspects the node that the
// book holds as its current content. Tab 0 builds a DragonCollection, while tabs 2 and 3 build a
// DragonariumPanel over the book's lists of owned and of all dragons. Those lists belong to the
// open book and are read when a tab is built, so a test that changes them does so before the tap.
// Dragons gained after opening show in the counter once the book is opened again.
class DragonBookTest : public BookTest {
  protected:
    // Counts over the whole list of recorded bridge calls, not from a mark, so a second opening in
    // the same test gives 2. The quote after the name keeps a longer event name from matching.
    static size_t events(const std::string& name) {
        size_t n = 0;
        for (const auto& call : java::Bridge::calls())
            if (call.toText().find("FirebaseManager.logAnalyticEvent(\"" + name + "\"") != std::string::npos)
                ++n;
        return n;
    }
    // False both when the button is hidden and when the bar has no such button.
    bool marketShown() const {
        engine::Node* market = bar()->findDescendant("btnMarket");
        return market && market->isVisible();
    }
    // The label hangs on the button of the owned tab. A missing label gives an empty text, which
    // fails the comparison and does not crash the test.
    static std::string counter(DragonBookPanel* book) {
        auto* label = dynamic_cast<engine::Label*>(book->tabButtons.at(2)->getChildByName("lblDragonCount"));
        return label ? label->getString() : "";
    }
    // The product ids of a dragonarium row, left to right.
    static std::vector<int> rowIds(DragonariumPanel* tab, ssize_t row) {
        std::vector<int> ids;
        engine::Node* cell = tab->tableView->cellAtIndex(row);
        if (!cell) return ids;
        // A button's tag here is its place in dragonList and not a product id, so the id is looked
        // up through the list. Items without such a button are skipped.
        for (engine::Node* item : cell->getChildren())
            if (auto* button = dynamic_cast<ScrollableButton*>(item->getChildByName("btnProductCell")))
                ids.push_back((*tab->dragonList)[static_cast<size_t>(button->getTag())]->productid);
        return ids;
    }
};

TEST_F(DragonBookTest, OpeningShowsTheSetsReportsItselfAndClosingBringsTheBarsBack) {
    launch();
    ASSERT_TRUE(marketShown());
    // Taken before the book opens, so that the goal report counted below can only come from this
    // opening.
    const size_t from = mark();
    DragonBookPanel* book = openBook();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->getParent(), hud());
    EXPECT_EQ(events("DragonBookPanel_Open"), 1u);
    EXPECT_EQ(countSince(from, "Goal: report 205 \"0\" 1"), 1u);
    EXPECT_EQ(book->selectedTab, 0);
    EXPECT_EQ(book->shownTab, 0);
    EXPECT_TRUE(book->tabButtons.at(0)->isSelected());
    auto* sets = dynamic_cast<DragonCollection*>(book->tabContent);
    ASSERT_NE(sets, nullptr);
    EXPECT_FALSE(sets->isCompact);
    EXPECT_FALSE(marketShown());

    ASSERT_TRUE(run->tapNode("btnClose"));
    EXPECT_EQ(DragonBookPanel::sharedManager(), nullptr);
    EXPECT_EQ(hud()->getChildByName("DragonBookPanel"), nullptr);
    EXPECT_TRUE(marketShown());
}

TEST_F(DragonBookTest, TheCounterIsDistinctOwnedDragonsAgainstTheCatalogue) {
    launch();
    DragonBookPanel* book = openBook();
    // The starting counts are read from the book itself, which keeps the test independent of how
    // many dragons a new player has.
    const size_t owned = book->ownedProducts.size();
    const size_t all = book->allProducts.size();
    EXPECT_EQ(counter(book), std::to_string(owned) + "/" + std::to_string(all));
    for (int i = 0; i < 3; ++i)
        own(3005, 1);
    // Three dragons of kind 3005 add one to the counter and the egg of 3006 adds another, hence
    // the 2 below. An egg counts here although it does not count towards a set.
    own(3006, 0);
    book = openBook();
    EXPECT_EQ(counter(book), std::to_string(owned + 2) + "/" + std::to_string(all));
}

TEST_F(DragonBookTest, TheShownTabStaysAndComingBackToTheSetsBuildsThemAgain) {
    launch();
    // The player does not own 3005 yet, so the first build of the sets pays nothing. Owning it
    // while the book is open makes the set ready for payment at the next build.
    useSets({{1, "3005", "2,10"}});
    DragonBookPanel* book = openBook();
    engine::Node* first = book->tabContent;
    own(3005, 1);
    const int gems = amount(2);
    // A tap on the tab already shown must keep the same node. If it built the sets again, the set
    // completed meanwhile would be paid here.
    run->tap(harness::Harness::centreOf(book->tabButtons.at(0)));
    EXPECT_EQ(book->tabContent, first);
    EXPECT_EQ(amount(2), gems);

    run->tap(harness::Harness::centreOf(book->tabButtons.at(3)));
    auto* all = dynamic_cast<DragonariumPanel*>(book->tabContent);
    ASSERT_NE(all, nullptr);
    EXPECT_TRUE(all->isAll);
    EXPECT_FALSE(book->tabButtons.at(0)->isSelected());
    EXPECT_TRUE(book->tabButtons.at(3)->isSelected());
    // The former content has to leave the book at the switch, or two tabs would lie over each
    // other.
    EXPECT_EQ(book->getChildByName("DragonCollection"), nullptr);

    run->tap(harness::Harness::centreOf(book->tabButtons.at(0)));
    EXPECT_NE(dynamic_cast<DragonCollection*>(book->tabContent), nullptr);
    EXPECT_EQ(book->getChildByName("DragonariumPanel"), nullptr);
    // Coming back made a new DragonCollection, which found the set complete and paid its "2,10":
    // 10 of resource 2.
    EXPECT_EQ(amount(2), gems + 10);
}

// A finger that lets go of a tab without a completed press, by sliding off or by a cancelled
// touch, leaves the shown tab looking current; only a finished press on another tab moves it.
TEST_F(DragonBookTest, TheShownTabKeepsItsLookWhenAPressSlidesOffOrIsCancelled) {
    launch();
    DragonBookPanel* book = openBook();
    ASSERT_NE(book, nullptr);
    tab_look::expectUnfinishedPressesKeepTheLook(*run, book->tabButtons, 0, {0, 3});
    EXPECT_EQ(book->shownTab, 0);
    // A completed tap for comparison: the look moves to tab 3, and no other tab still looks
    // current.
    run->tap(harness::Harness::centreOf(book->tabButtons.at(3)));
    EXPECT_EQ(tab_look::current(book->tabButtons), std::vector<int>{3});
}

TEST_F(DragonBookTest, AskingForTheBookAgainClosesTheOpenOneFirst) {
    launch();
    DragonBookPanel* old = openBook();
    // Keeps the old panel alive after its removal so that its parent and content can still be
    // read; release() below gives this reference back.
    old->retain();
    // The mark comes after the first opening, so one goal report is expected from here on, while
    // the event count covers both openings and gives 2.
    const size_t from = mark();
    DragonBookPanel* book = openBook();
    EXPECT_NE(book, old);
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_EQ(old->tabContent, nullptr);
    EXPECT_EQ(old->getChildByName("DragonCollection"), nullptr);
    old->release();
    EXPECT_EQ(events("DragonBookPanel_Open"), 2u);
    EXPECT_EQ(countSince(from, "Goal: report 205"), 1u);
    // Closing the old book brings the bars back, so the new one has to hide them after that and
    // not before.
    EXPECT_FALSE(marketShown());
    book->removeFromParentAndCleanup(true);
    EXPECT_TRUE(marketShown());
}

TEST_F(DragonBookTest, TheGridHoldsEightDragonsARow) {
    launch();
    DragonBookPanel* book = openBook();
    // Cut to 17 before the tab is built: two full rows of eight and one dragon left over, so three
    // rows. The catalogue must hold at least 17 dragons for this test.
    while (book->allProducts.size() > 17)
        book->allProducts.pop_back();
    ASSERT_EQ(book->allProducts.size(), 17u);
    run->tap(harness::Harness::centreOf(book->tabButtons.at(3)));
    auto* tab = dynamic_cast<DragonariumPanel*>(book->tabContent);
    ASSERT_NE(tab, nullptr);
    ASSERT_EQ(tab->tableView->numberOfCells(), 3);
    EXPECT_EQ(rowIds(tab, 0).size(), 8u);
    EXPECT_EQ(rowIds(tab, 1).size(), 8u);
    EXPECT_EQ(rowIds(tab, 2).size(), 1u);
    // Row 2 starts at place 2 * 8 = 16, the last of the 17.
    EXPECT_EQ(rowIds(tab, 2).at(0), book->allProducts.at(16)->productid);

    // An empty list must give a grid without rows, not one empty row.
    book->ownedProducts.clear();
    run->tap(harness::Harness::centreOf(book->tabButtons.at(2)));
    tab = dynamic_cast<DragonariumPanel*>(book->tabContent);
    ASSERT_NE(tab, nullptr);
    EXPECT_FALSE(tab->isAll);
    EXPECT_EQ(tab->tableView->numberOfCells(), 0);
}

TEST_F(DragonBookTest, TheOwnedTabShowsADragonOnceAndANeverOwnedOneIsGreyButOpensItsInfo) {
    launch();
    for (int i = 0; i < 3; ++i)
        own(3005, 1);
    DragonBookPanel* book = openBook();
    run->tap(harness::Harness::centreOf(book->tabButtons.at(2)));
    auto* owned = dynamic_cast<DragonariumPanel*>(book->tabContent);
    ASSERT_NE(owned, nullptr);
    std::vector<int> ids;
    // Goes through the whole grid, because a repeated dragon could stand in a later row.
    for (ssize_t row = 0; row < owned->tableView->numberOfCells(); ++row)
        for (int id : rowIds(owned, row))
            ids.push_back(id);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 3005), 1);

    run->tap(harness::Harness::centreOf(book->tabButtons.at(3)));
    auto* all = dynamic_cast<DragonariumPanel*>(book->tabContent);
    ASSERT_NE(all, nullptr);
    ScrollableButton* never = nullptr;
    // Searches the first row only, so at least one of the catalogue's first eight dragons must be
    // one that the player does not own.
    for (engine::Node* item : all->tableView->cellAtIndex(0)->getChildren()) {
        auto* button = dynamic_cast<ScrollableButton*>(item->getChildByName("btnProductCell"));
        const int id = (*all->dragonList)[static_cast<size_t>(button->getTag())]->productid;
        if (DBMyProduct::numberOfProduct(id) == 0) {
            never = button;
            break;
        }
    }
    ASSERT_NE(never, nullptr);
    EXPECT_EQ(never->getSprite()->getColor(), engine::Color3B::GRAY);
    const int id = (*all->dragonList)[static_cast<size_t>(never->getTag())]->productid;
    // Two ids left from an earlier selection show that the tap replaces the selection and does not
    // add to it.
    app()->selectedObjectIds = {1, 2};
    ASSERT_TRUE(run->tap(harness::Harness::centreOf(never->getSprite())));
    EXPECT_EQ(app()->selectedObjectIds, std::vector<int>{id});
    EXPECT_NE(hud()->getChildByName("ProductInfoPanel"), nullptr);
    // The info panel opens while the book stays; the same book is still the current one.
    EXPECT_EQ(DragonBookPanel::sharedManager(), book);
}

TEST_F(DragonBookTest, AGridNeedsAnOpenBook) {
    launch();
    // The grid takes its dragons from the open book's lists, so without a book there is nothing to
    // build from and create() answers null.
    EXPECT_EQ(DragonariumPanel::create(true), nullptr);
}

}  // namespace
