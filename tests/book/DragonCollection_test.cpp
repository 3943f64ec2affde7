// The dragon sets of the book: their player rows, the payment of a complete set, the layout of
// a set's cell and a tap on one of its dragons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BookFixture.h"
#include "core/db/DBResources.h"
#include "engine/log.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "ui/ScrollableButton.h"
#include "ui/UiMetrics.h"

namespace {

// Replaces the shipped sets by small ones, builds the collections tab and compares its labels, its
// pictures, the stored rows and the player's resources. Building the tab is what does the work: it
// adds a player row for a set that has none, pays a complete set that is not yet claimed and lays
// out the cells. Sets and dragons therefore have to be in place before the tab is made, and a test
// removes the tab and makes another to stand for the next opening.
class CollectionTest : public BookTest {};

// The dragons of a set's cell, row by row.
std::vector<size_t> itemsPerRow(engine::Node* cell) {
    // One number for each row of dragons in the cell. A cell without such rows, as in the compact
    // form, gives an empty list.
    std::vector<size_t> rows;
    for (engine::Node* child : cell->getChildren())
        if (child->getName() == "collectionRow") rows.push_back(child->getChildren().size());
    return rows;
}

// Looks at the direct children only. A missing node and one that is no sprite both give an empty
// text.
std::string spriteFile(engine::Node* cell, const std::string& name) {
    auto* sprite = dynamic_cast<engine::Sprite*>(cell->getChildByName(name));
    return sprite ? sprite->getFileName() : "";
}

TEST_F(CollectionTest, TheShippedSetsNameCatalogueDragonsAndPayOneItem) {
    launch();
    const auto sets = DBCollectionInfo::loadAllCollectionInfo();
    ASSERT_GE(sets.size(), 6u);
    EXPECT_EQ(sets.front()->collection_name, "Fire Friends");
    EXPECT_EQ(sets.front()->collection_products, "3001,3002");
    // Starts at 0 and must grow with each set, so the orders are positive, without duplicates and
    // already sorted as loaded.
    int order = 0;
    for (const auto& set : sets) {
        SCOPED_TRACE(set->collectionid);
        EXPECT_GT(set->collection_order, order);
        order = set->collection_order;
        for (const std::string& id :
             GameApplication::componentSeparatedByString(set->collection_products, ","))
            EXPECT_EQ(DBProduct::getProductInfo(std::stoi(id))->categoryid, 3) << id;
        // A reward is two parts, the resource and the amount: "2,10" pays 10 of resource 2.
        EXPECT_EQ(GameApplication::componentSeparatedByString(set->collection_reward, ",").size(), 2u);
    }
    // A new player owns the Pebble Dragon: the first set is half done.
    DragonCollection* tab = makeCollections(false);
    EXPECT_EQ(texts(tab->tableView->cellAtIndex(0), "lblCollectionProgress"),
              std::vector<std::string>{"1/2"});
}

TEST_F(CollectionTest, EachSetGetsItsRowAndACompleteSetIsPaidOnceAtLevelOneOrMore) {
    launch();
    own(3003, 1);
    own(3004, 2);
    own(3006, 0);  // an egg does not count
    // Set 1 is complete with dragons at levels 1 and 2. Set 2 lacks 3005, and set 3 has 3006 only
    // as an egg, so these two must stay unpaid.
    useSets({{1, "3003,3004", "2,10"}, {2, "3003,3005", "1,500"}, {3, "3003,3006", "1,700"}});
    // No rows exist before the tab is built, so the three read afterwards were added by building
    // it.
    ASSERT_TRUE(storedSets().empty());
    const int gems = amount(2);
    const int coins = amount(1);

    DragonCollection* tab = makeCollections(false);
    ASSERT_NE(tab, nullptr);
    // The nine spare columns have to be stored as 0. A single NULL among them would make the whole
    // joined text NULL in SQLite, and the comparison would fail.
    const std::string spares = "0,0,0,0,0,0,0,0,0";
    const std::vector<StoredSet> first = storedSets();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].collectionid, 1);
    EXPECT_EQ(first[0].is_claim, 1);
    EXPECT_EQ(first[1].is_claim, 0);
    EXPECT_EQ(first[2].is_claim, 0);
    for (const StoredSet& row : first)
        EXPECT_EQ(row.spares, spares);
    EXPECT_EQ(amount(2), gems + 10);
    // Sets 2 and 3 pay in resource 1, so unchanged coins show that neither was paid.
    EXPECT_EQ(amount(1), coins);
    EXPECT_EQ(tab->countCollectedProduct(0), 2);
    EXPECT_EQ(tab->countCollectedProduct(1), 1);
    // The set names two dragons, but the egg is left out of the count, which gives 1.
    EXPECT_EQ(tab->countCollectedProduct(2), 1);

    EXPECT_EQ(texts(tab->tableView, "lblCollectionProgress"),
              (std::vector<std::string>{"2/2", "1/2", "1/2"}));
    EXPECT_EQ(texts(tab->tableView, "lblCollectionReward"),
              (std::vector<std::string>{"COMPLETED!", "REWARD: 500", "REWARD: 700"}));
    engine::Node* paid = tab->tableView->cellAtIndex(0);
    engine::Node* open = tab->tableView->cellAtIndex(1);
    EXPECT_EQ(spriteFile(paid, "bgCollectionStatus"),
              "Images/Store/DragonBook/bg-status-small-completed.png");
    EXPECT_EQ(spriteFile(paid, "imgCollectionReward"), "Images/Store/DragonBook/dragon-book-collected.png");
    EXPECT_EQ(spriteFile(open, "bgCollectionStatus"), "Images/Store/DragonBook/bg-status-small.png");
    // The picture follows the resource part of the reward: "1,500" shows the image of resource 1,
    // and the label shows the 500.
    EXPECT_EQ(spriteFile(open, "imgCollectionReward"), "Images/Resources/r-1.png");
    tab->removeFromParentAndCleanup(true);

    // Built again: no new rows, nothing paid again.
    makeCollections(true)->removeFromParentAndCleanup(true);
    // The second build used the compact form, so a claim made in one form also holds in the other.
    EXPECT_EQ(storedSets().size(), 3u);
    EXPECT_EQ(amount(2), gems + 10);
}

TEST_F(CollectionTest, ASetWhoseRowWasNotStoredPaysNothingUntilItIs) {
    launch();
    own(3003, 1);
    useSets({{1, "3003", "2,10"}});
    const int gems = amount(2);
    // The trigger makes SQLite refuse each new collection row, while reads and writes to other
    // tables still work.
    exec(app()->UserDatabase,
         "CREATE TRIGGER refuse BEFORE INSERT ON my_collection BEGIN SELECT RAISE(ABORT, 'full'); END");
    // Two builds, because a set with no stored row has no lasting mark of its payment and could
    // otherwise be paid at each opening.
    for (int i = 0; i < 2; ++i) {
        DragonCollection* tab = makeCollections(false);
        ASSERT_NE(tab, nullptr);
        // Id 0 marks a row that exists in memory only. The tab is still shown, with the reward as
        // yet to come.
        EXPECT_EQ(tab->myCollections.at(0)->my_collectionid, 0);
        EXPECT_EQ(texts(tab->tableView, "lblCollectionReward"), std::vector<std::string>{"REWARD: 10"});
        tab->removeFromParentAndCleanup(true);
    }
    EXPECT_TRUE(storedSets().empty());
    EXPECT_EQ(amount(2), gems);

    exec(app()->UserDatabase, "DROP TRIGGER refuse");
    makeCollections(false)->removeFromParentAndCleanup(true);
    // The second build finds the stored claim, so the gems grow by 10 over both builds and not by
    // 20.
    makeCollections(false)->removeFromParentAndCleanup(true);
    ASSERT_EQ(storedSets().size(), 1u);
    EXPECT_EQ(storedSets()[0].is_claim, 1);
    EXPECT_EQ(amount(2), gems + 10);
}

TEST_F(CollectionTest, APaymentThatCannotBeRecordedIsNotPaid) {
    launch();
    own(3003, 1);
    useSets({{1, "3003", "2,10"}});
    // The set's mark refused, or the reward it pays: either way neither is stored, the set shows
    // its reward still to come, and the next opening pays it once.
    for (const std::string table : {"my_collection", "resources"}) {
        SCOPED_TRACE(table);
        // In the first pass there is no row yet and this changes nothing; in the second it takes
        // back the claim made at the end of the first, so the set is due again.
        exec(app()->UserDatabase, "UPDATE my_collection SET is_claim=0");
        // Read anew in each pass, since the pass before has already paid 10.
        const int gems = amount(2);
        // Only updates are refused. The set's row can still be inserted in the first pass, so the
        // failure falls on the claim or on the payment, not on creating the row.
        exec(app()->UserDatabase,
             "CREATE TRIGGER refuse BEFORE UPDATE ON " + table + " BEGIN SELECT RAISE(ABORT, 'full'); END");
        DragonCollection* tab = makeCollections(false);
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->myCollections.at(0)->is_claim, 0);
        EXPECT_EQ(texts(tab->tableView, "lblCollectionReward"), std::vector<std::string>{"REWARD: 10"});
        // With "resources" refused, the claim itself could have been written, so a 0 here means it
        // was undone together with the failed payment.
        EXPECT_EQ(storedSets().at(0).is_claim, 0);
        EXPECT_EQ(amount(2), gems);
        tab->removeFromParentAndCleanup(true);
        exec(app()->UserDatabase, "DROP TRIGGER refuse");
        makeCollections(false)->removeFromParentAndCleanup(true);
        EXPECT_EQ(amount(2), gems + 10);
        EXPECT_EQ(storedSets().at(0).is_claim, 1);
        // A third build, after the payment has succeeded, must leave the gems at 10 more and not
        // 20.
        makeCollections(false)->removeFromParentAndCleanup(true);
        EXPECT_EQ(amount(2), gems + 10);
    }
}

TEST_F(CollectionTest, APaidSetStaysCompleteAfterOneOfItsDragonsIsGone) {
    launch();
    own(3003, 1);
    own(3004, 1);
    useSets({{1, "3003,3004", "2,10"}});
    makeCollections(false)->removeFromParentAndCleanup(true);
    // Removes the dragon from the in-memory lists only; its row in the player's database stays.
    forget(3004);
    const int gems = amount(2);
    DragonCollection* tab = makeCollections(false);
    // By the dragons still owned this would be "1/2". The claim decides instead, and the label and
    // the bar both show the set as full.
    EXPECT_EQ(texts(tab->tableView, "lblCollectionProgress"), std::vector<std::string>{"2/2"});
    auto* bar = dynamic_cast<engine::ProgressTimer*>(tab->tableView->findDescendant("barCollection"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100.0f);
    EXPECT_EQ(amount(2), gems);
}

TEST_F(CollectionTest, TheSizeOfASetGivesItsRowsAndItsHeight) {
    launch();
    // A row holds at most four dragons. From five to eight they are split in two rows with the
    // larger part on top, so 5 gives 3 and 2, and 7 gives 4 and 3. Ten ids have no layout of their
    // own and fall back to a single row of four.
    struct Case {
        const char* ids;
        const char* pattern;
        std::vector<size_t> rows;
        const char* background;
    } cases[] = {
        {"3001,3002,3003", "4", {3}, "small"},
        {"3001,3002,3003,3004", "4", {4}, "small"},
        {"3001,3002,3003,3004,3005", "3,2", {3, 2}, "big"},
        {"3001,3002,3003,3004,3005,3006", "3,3", {3, 3}, "big"},
        {"3001,3002,3003,3004,3005,3006,3007", "4,3", {4, 3}, "big"},
        {"3001,3002,3003,3004,3005,3006,3007,3008", "4,4", {4, 4}, "big"},
        {"3001,3002,3003,3004,3005,3006,3007,3008,3009,3010", "4", {4}, "small"},
    };
    const float s = UiMetrics::scale();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ids);
        useSets({{1, c.ids}});
        DragonCollection* tab = makeCollections(false);
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->getProductCountInCell(0), c.pattern);
        const float height = tab->tableCellSizeForIndex(tab->tableView, 0).height;
        // One row of dragons takes 140 units and two rows take 280, both multiplied by the UI
        // scale.
        EXPECT_FLOAT_EQ(height, (c.rows.size() == 1 ? 140 : 280) * s);
        engine::Node* cell = tab->tableView->cellAtIndex(0);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(itemsPerRow(cell), c.rows);
        EXPECT_EQ(spriteFile(cell, "bgCollectionCell"),
                  std::string("Images/Store/DragonBook/bg-dragon-collection-cell-") + c.background + ".png");
        const size_t total = GameApplication::componentSeparatedByString(c.ids, ",").size();
        const std::vector<std::string> progress = texts(cell, "lblCollectionProgress");
        ASSERT_EQ(progress.size(), 1u);
        // The total counts each id of the set, drawn or not: the set of ten shows four dragons but
        // its label ends in "/10". The part before the slash depends on what the player owns and
        // is not compared.
        EXPECT_EQ(progress[0].substr(progress[0].find('/')), "/" + std::to_string(total));
        tab->removeFromParentAndCleanup(true);

        DragonCollection* compact = makeCollections(true);
        // The compact form has one height for each size of set, because it draws no dragons.
        EXPECT_FLOAT_EQ(compact->tableCellSizeForIndex(compact->tableView, 0).height, 140 * s);
        EXPECT_TRUE(itemsPerRow(compact->tableView->cellAtIndex(0)).empty());
        compact->removeFromParentAndCleanup(true);
    }
}

TEST_F(CollectionTest, AnIdOutsideTheCatalogueIsNotOwnedAndGetsNoCell) {
    launch();
    own(3003, 1);
    useSets({{1, "3003,9999", "2,10"}});
    const int gems = amount(2);
    // Taken before the tab is built, so that the message about the unknown id is counted for this
    // build alone.
    const size_t from = mark();
    DragonCollection* tab = makeCollections(false);
    EXPECT_EQ(countSince(from, "DragonCollection: set 1 names '9999'"), 1u);
    EXPECT_EQ(itemsPerRow(tab->tableView->cellAtIndex(0)), std::vector<size_t>{1});
    // The unknown id still counts in the total, so the set stays at 1 of 2 and is not paid
    // although its one real dragon is owned.
    EXPECT_EQ(texts(tab->tableView, "lblCollectionProgress"), std::vector<std::string>{"1/2"});
    EXPECT_EQ(amount(2), gems);
}

TEST_F(CollectionTest, ATapOnADragonSelectsItAloneAndOpensItsInfoOverTheBook) {
    launch();
    // 3005 comes first although its number is the larger, so the first button found in the cell
    // shows that the set's own order is kept.
    useSets({{1, "3005,3004"}});
    app()->selectedObjectIds = {7, 8, 9};
    DragonBookPanel* book = openBook();
    ASSERT_NE(book, nullptr);
    auto* button = dynamic_cast<ScrollableButton*>(book->tabContent->findDescendant("btnProductCell"));
    ASSERT_NE(button, nullptr);
    // The tag of a set's button is the product id itself, unlike in the dragonarium grid, where it
    // is a place in the list.
    EXPECT_EQ(button->getTag(), 3005);
    ASSERT_TRUE(run->tap(harness::Harness::centreOf(button->getSprite())));
    // The three ids selected before are gone: the tap puts its own dragon in their place.
    EXPECT_EQ(app()->selectedObjectIds, std::vector<int>{3005});
    EXPECT_NE(hud()->getChildByName("ProductInfoPanel"), nullptr);
    // The info panel lies over the book, which must not be closed or replaced by the tap.
    EXPECT_EQ(DragonBookPanel::sharedManager(), book);
}

}  // namespace
