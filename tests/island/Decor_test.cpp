// Decorations and the other plain objects: their footprints and pictures, their bars, the sell
// question and the sale, and storing a move.
#include "island/Decor.h"
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "core/db/DBMyProduct.h"
#include "core/db/KilledWrite.h"
#include "engine/sprite.h"
#include "island/Others.h"
#include "island/PlainObjectFixture.h"
#include "ui/UiMetrics.h"

namespace {

// Places decorations and plain objects on free tiles of a launched island, then works them through
// their bars, alerts and taps. An object keeps its settled place in tileRect and the place it is
// being moved to in dropTile; the two agree again once the move is stored. Touch mode 1 is the
// idle island and 7 a move in progress. The checks look at the object, the map's tiles and the row
// read back from the database, since a sale or a move has to change them together.
class DecorTest : public PlainObjectTest {
  protected:
    // Writes the owned row first, because the count handed to placeLast is read after it and has
    // to include the new entry. The result can be null, so callers check it before use.
    Decor* placeDecor(int productId, engine::Vec2 tile, int rotate = 0) {
        ownRow(productId, tile, rotate);
        return placeLast<Decor>(app()->decorProducts.size());
    }
    Others* placeOther(int productId, engine::Vec2 tile) {
        ownRow(productId, tile);
        return placeLast<Others>(app()->otherProducts.size());
    }
};

// The catalogue size is changed between writing the row and placing the bench, as the footprint is
// worked out at placing. With rotation 1 the 2 x 3 size becomes 3 x 2.
TEST_F(DecorTest, ARotatedDecorationTakesItsSwappedFootprintOnTheMap) {
    launch();
    const engine::Vec2 tile = freeSpot(3, 3);
    ASSERT_GE(tile.x, 0);
    ownRow(8003, tile, 1);
    // The park bench stands 2 x 1 in the catalogue; made 2 x 3 here, as a row the lists hold.
    app()->decorProductInfos.back()->sizeX = 2;
    app()->decorProductInfos.back()->sizeY = 3;
    Decor* bench = placeLast<Decor>(app()->decorProducts.size());
    ASSERT_NE(bench, nullptr);
    EXPECT_EQ(bench->tileRect.size.width, 3);
    EXPECT_EQ(bench->tileRect.size.height, 2);
    EXPECT_EQ(bench->objectType, 8);
    EXPECT_EQ(bench->imageName, "Images/Decor/p8003.png");
    EXPECT_EQ(app()->decorObjects.back(), bench);
    // A footprint runs from its origin tile towards smaller x and y, hence the subtraction.
    for (int dx = 0; dx < 3; ++dx)
        for (int dy = 0; dy < 2; ++dy)
            EXPECT_FALSE(tileFree(tile - engine::Vec2(static_cast<float>(dx), static_cast<float>(dy))));
    // This tile lies just beyond the swapped depth of 2. Without the swap the bench would be 3
    // deep and cover it.
    EXPECT_TRUE(tileFree(tile - engine::Vec2(0, 2)));
    // Width from the tiles, height the picture's scaled height.
    const float s = UiMetrics::scale();
    // The 5 is the sum of the footprint's sides, 3 + 2, counted in half tiles, so turning the
    // bench does not change its width.
    EXPECT_FLOAT_EQ(bench->getContentSize().width, 32 * s * 5 / 2);
    EXPECT_FLOAT_EQ(bench->getContentSize().height, 40 * s);
}

// The first object takes its tiles as it is placed, so the second search for a free spot finds
// other land.
TEST_F(DecorTest, PlainObjectsTakeTheHouseFolderForBuilderHutsAndTheirOwnHeight) {
    launch();
    Others* hut = placeOther(4301, freeSpot(3, 3));
    Others* stall = placeOther(4041, freeSpot(2, 2));
    ASSERT_NE(hut, nullptr);
    ASSERT_NE(stall, nullptr);
    EXPECT_EQ(hut->imageName, "Images/House/p4301.png");
    EXPECT_EQ(stall->imageName, "p4041.png");
    EXPECT_EQ(stall->objectType, 0);
    EXPECT_FLOAT_EQ(hut->getContentSize().height, 96);
    EXPECT_FLOAT_EQ(stall->getContentSize().height, 64);
    EXPECT_EQ(app()->otherObjects.size(), 2u);
    // Selecting shows the name over it, with no level.
    stall->setObjectSelected();
    ASSERT_NE(stall->captionNameLabel, nullptr);
    EXPECT_EQ(stall->captionNameLabel->getString(), "Market Stall");
    EXPECT_EQ(stall->captionLevelLabel->getString(), "");
    // Unlike a decoration's bar, this one has no info button.
    EXPECT_EQ(barNames(), (std::vector<std::string>{"sell", "move"}));
}

TEST_F(DecorTest, BarsFollowTheIslandStateAndIgnoreEveryPressDuringATutorial) {
    launch();
    Decor* bed = placeDecor(8001, freeSpot(1, 1));
    ASSERT_NE(bed, nullptr);
    bed->setObjectSelected();
    EXPECT_EQ(barNames(), (std::vector<std::string>{"info", "sell", "move"}));
    bed->menuCallBack(barButton("move"));
    EXPECT_EQ(app()->touchMode, 7);
    // Starting a move swaps the whole bar for the two buttons that end it; reset leaves the mode
    // at 1 again.
    EXPECT_EQ(barNames(), (std::vector<std::string>{"reset", "set"}));
    bed->menuCallBack(barButton("reset"));
    EXPECT_EQ(app()->touchMode, 1);
    Goal* tutorial = startTutorial(2);
    // The buttons are still there during the tutorial, but pressing them must change nothing: no
    // alert opens and the mode stays at 1. Once the tutorial's goals are cleared, the same sell
    // press asks its question.
    bed->menuCallBack(barButton("sell"));
    bed->menuCallBack(barButton("move"));
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(app()->touchMode, 1);
    tutorial->tutorialGoals.clear();
    bed->menuCallBack(barButton("sell"));
    EXPECT_EQ(alerts().size(), 1u);
}

// One sell price as the catalogue writes it, a resource number and an amount with semicolons
// between items, and the question expected for it.
struct SellCase {
    std::string reward;
    std::string message;  // empty: no question
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of SellCase.
void PrintTo(const SellCase& c, std::ostream* os) {
    *os << "sell price \"" << c.reward << "\"";
}

class DecorSellText : public DecorTest, public ::testing::WithParamInterface<SellCase> {};

TEST_P(DecorSellText, TheQuestionNamesTheFirstItemInCoinsOrBucks) {
    launch();
    Decor* bench = placeDecor(8003, freeSpot(2, 1));
    ASSERT_NE(bench, nullptr);
    // Changes the catalogue entry in memory before the button is pressed, since the question is
    // built from it at the press.
    bench->decorProduct()->sellPrice = GetParam().reward;
    bench->setObjectSelected();
    bench->menuCallBack(barButton("sell"));
    AlertView* alert = lastAlert();
    // A price that cannot be read opens no alert, so the case ends here before the checks that
    // need one.
    if (GetParam().message.empty()) {
        EXPECT_EQ(alert, nullptr);
        return;
    }
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getTitle(), "Sell???");
    EXPECT_EQ(alert->getMessage(), GetParam().message);
    EXPECT_EQ(alert->alertTag, 1);
    EXPECT_EQ(alert->getButtonTitles(), (std::vector<std::string>{"NO", "YES"}));
}

// Resource 1 is worded as coins, 2 and 3 as bucks. Of "1,25;2,5" the question names the first
// item, 25 coins. "50" has no second number and "x,5" no resource number, so neither leads to a
// question.
INSTANTIATE_TEST_SUITE_P(Rewards, DecorSellText,
                         ::testing::Values(SellCase{"1,50", "Do you want to sell Park Bench for 50 coins"},
                                           SellCase{"2,5", "Do you want to sell Park Bench for 5 bucks"},
                                           SellCase{"3,5", "Do you want to sell Park Bench for 5 bucks"},
                                           SellCase{"1,25;2,5",
                                                    "Do you want to sell Park Bench for 25 coins"},
                                           SellCase{"50", ""}, SellCase{"x,5", ""}, SellCase{"", ""}));

TEST_F(DecorTest, YesCreditsTheWholeRewardAndTheLaterDecorationsMoveDownWithTheirRowsKept) {
    launch();
    Decor* first = placeDecor(8001, freeSpot(1, 1));
    Decor* second = placeDecor(8002, freeSpot(1, 1));
    Decor* third = placeDecor(8004, freeSpot(1, 1));
    ASSERT_TRUE(first && second && third);
    // The tile and the row keys are read before the sale, because the first decoration cannot be
    // asked afterwards and the others will have new indexes.
    const engine::Vec2 firstTile = first->tileRect.origin;
    const int secondRow = second->decorRecord()->my_productid;
    const int thirdRow = third->decorRecord()->my_productid;
    const int firstRow = first->decorRecord()->my_productid;
    first->decorProduct()->sellPrice = "1,25;2,5";
    const int coins = amount(1);
    const int gems = amount(2);
    first->setObjectSelected();
    first->menuCallBack(barButton("sell"));
    ASSERT_NE(lastAlert(), nullptr);
    // The first argument is the alert's tag, the second the button's place in the list: 0 is "NO",
    // 1 is "YES".
    first->alertViewCallBack(1, 1);
    // The sale pays both items of "1,25;2,5", 25 coins and 5 gems, although the question named the
    // coins alone.
    EXPECT_EQ(amount(1), coins + 25);
    EXPECT_EQ(amount(2), gems + 5);
    ASSERT_EQ(app()->decorObjects.size(), 2u);
    EXPECT_EQ(app()->decorObjects[0], second);
    EXPECT_EQ(second->objectIndex, 0);
    EXPECT_EQ(third->objectIndex, 1);
    // The later decorations move down one index, and their records must move with them. If objects
    // and records shifted apart, a decoration would point at its neighbour's row, and a later sale
    // or move would change the wrong one.
    EXPECT_EQ(second->decorRecord()->my_productid, secondRow);
    EXPECT_EQ(third->decorRecord()->my_productid, thirdRow);
    EXPECT_FALSE(DBMyProduct(firstRow).isProductExist());
    EXPECT_TRUE(DBMyProduct(secondRow).isProductExist());
    EXPECT_TRUE(DBMyProduct(thirdRow).isProductExist());
    EXPECT_TRUE(tileFree(firstTile));
    EXPECT_FALSE(tileFree(second->tileRect.origin));
    // "NO" sends the island back to idle and sells nothing.
    second->setSellComponent();
    // Set by hand so that the return to 1 can be seen; the mode would otherwise be 1 already.
    app()->touchMode = 7;
    second->alertViewCallBack(1, 0);
    EXPECT_EQ(app()->touchMode, 1);
    EXPECT_EQ(app()->decorObjects.size(), 2u);
}

// The coins are credited before the row is deleted, so a kill at the delete shows whether both
// belong to one database step. The restart reads back what was stored: the row is there and the
// coins are as before, which means the credit was undone with the rest.
TEST_F(DecorTest, AProcessKilledInsideASaleLeavesTheDecorationAndNoCredit) {
    launch();
    Decor* bench = placeDecor(8003, freeSpot(2, 1));
    ASSERT_NE(bench, nullptr);
    const int row = bench->decorRecord()->my_productid;
    const int coins = amount(1);
    // Killed as the row is deleted, after the coins.
    ASSERT_TRUE(db_test::killedAtWrite(SQLITE_DELETE, "my_product", [&] { bench->sellMySelf(); }));
    restart();
    EXPECT_TRUE(DBMyProduct(row).isProductExist());
    EXPECT_EQ(amount(1), coins);
    EXPECT_EQ(app()->decorObjects.size(), 1u);
}

// The sale goes straight to the object, with no question first. The bed holds the selection while
// the stall is sold, and the selection is cleared all the same, leaving the island idle.
TEST_F(DecorTest, SellingAPlainObjectThatIsNotSelectedStillEndsTheSelection) {
    launch();
    Others* stall = placeOther(4041, freeSpot(2, 2));
    Decor* bed = placeDecor(8001, freeSpot(1, 1));
    ASSERT_TRUE(stall && bed);
    bed->setObjectSelected();
    const int coins = amount(1);
    stall->subClassFunction(ObjectProtocolCode::Sell);
    EXPECT_EQ(amount(1), coins + 75);
    EXPECT_TRUE(app()->otherObjects.empty());
    EXPECT_TRUE(app()->selectedObjectIds.empty());
    EXPECT_EQ(app()->touchMode, 1);
}

// Both kinds go through the same steps and part at the valid drop: the stall is stored by the tap
// itself, while the decoration stays in mode 7 until setMove.
TEST_F(DecorTest, ATapWhileMovingStoresAPlainObjectButNotADecoration) {
    launch();
    Others* stall = placeOther(4041, freeSpot(2, 2));
    Decor* bed = placeDecor(8001, freeSpot(1, 1));
    ASSERT_TRUE(stall && bed);
    for (Objects* object : std::vector<Objects*>{stall, bed}) {
        const engine::Vec2 from = object->tileRect.origin;
        object->setObjectSelected();
        object->setMoveComponent();
        ASSERT_EQ(app()->touchMode, 7);
        // No valid place: the tap leaves it moving.
        object->dropTile = engine::Vec2(-1, -1);
        object->subClassFunction(ObjectProtocolCode::DropAfterMoving);
        EXPECT_EQ(app()->touchMode, 7);
        // The search starts three tiles away from the old place, so the target differs from it and
        // a stored move can be told from one that was not.
        const engine::Vec2 to =
            freeSpot(static_cast<int>(object->tileRect.size.width),
                     static_cast<int>(object->tileRect.size.height), {from.x + 3, from.y});
        object->dropTile = to;
        object->subClassFunction(ObjectProtocolCode::DropAfterMoving);
        // The two kinds reach their stored row through different methods; its key is used below to
        // read the place back from the database.
        auto* owned = object == stall ? stall->ownedRow() : bed->decorRecord();
        if (object == stall) {
            EXPECT_EQ(app()->touchMode, 1);
            EXPECT_EQ(object->tileRect.origin, to);
            EXPECT_EQ(DBMyProduct(owned->my_productid).tileposx, static_cast<int>(to.x));
            EXPECT_FALSE(tileFree(to));
            EXPECT_TRUE(tileFree(from));
        } else {
            // The tap has left the decoration's settled place alone, though dropTile already names
            // the new one.
            EXPECT_EQ(app()->touchMode, 7);
            EXPECT_EQ(object->tileRect.origin, from);
            // "set" stores it.
            bed->setMove();
            EXPECT_EQ(app()->touchMode, 1);
            EXPECT_EQ(object->tileRect.origin, to);
            EXPECT_EQ(DBMyProduct(owned->my_productid).tileposy, static_cast<int>(to.y));
        }
    }
}

// The same move made with real touches: a tap selects the stall, the bar's button starts the move,
// a drag sets the target, and a tap elsewhere stores it.
TEST_F(DecorTest, APlayersTapOnBareLandStoresTheMovingStall) {
    launch();
    Others* stall = placeOther(4041, freeSpot(2, 2));
    ASSERT_NE(stall, nullptr);
    run->advance(0.5);
    const engine::Vec2 from = stall->tileRect.origin;
    ASSERT_TRUE(run->tap(pointOf(from)));
    // The camera comes to the selected stall first.
    run->advance(0.5);
    // Type 0, index 0: the stall is the first of the plain objects.
    ASSERT_EQ(app()->selectedObjectIds, (std::vector<int>{0, 0}));
    stall->menuCallBack(barButton("move"));
    ASSERT_EQ(app()->touchMode, 7);
    const engine::Vec2 to = freeSpot(2, 2, {from.x + 4, from.y});
    run->drag(pointOf(from), pointOf(to));
    run->advance(0.1);
    // The drag changes the target alone; the settled place waits for the tap that follows.
    EXPECT_EQ(stall->dropTile, to);
    EXPECT_EQ(stall->tileRect.origin, from);
    // Far from the stall: still its touch while it moves.
    run->tap(pointOf(freeSpot(1, 1, {to.x + 6, to.y})));
    run->advance(0.1);
    EXPECT_EQ(app()->touchMode, 1);
    EXPECT_EQ(stall->tileRect.origin, to);
    EXPECT_EQ(DBMyProduct(stall->ownedRow()->my_productid).tileposy, static_cast<int>(to.y));
}

TEST_F(DecorTest, DecorationsAndPlainObjectsComeBackAfterARestart) {
    launch();
    ownRow(8005, freeSpot(2, 2));
    // Neither row is placed before the restart, so the first does not hold its tiles yet. The
    // second search is given its own starting tile to keep the two apart.
    ownRow(4041, freeSpot(2, 2, {130, 112}));
    restart();
    ASSERT_EQ(app()->decorObjects.size(), 1u);
    ASSERT_EQ(app()->otherObjects.size(), 1u);
    // The objects seen here were built by the restart from the stored rows, since this test places
    // none itself.
    EXPECT_EQ(app()->decorObjects[0]->getParent(), app()->currentGameNode);
    EXPECT_EQ(app()->otherObjects[0]->getTypeName(), "Others");
    EXPECT_FALSE(tileFree(app()->decorObjects[0]->tileRect.origin));
}

}  // namespace
