// Production buildings: one yield per done cycle on the next tap, the gem finish that ends a
// cycle without paying it, the bar, and a building that is moved or sold.
#include "island/Product.h"
#include "core/db/DBMyProduct.h"
#include "island/PlainObjectFixture.h"

namespace {

// Puts production buildings on a launched island with a chosen cycle start and follows them
// through collecting, finishing with gems, moving and selling. The owned row's time_stamp is the
// start of the cycle, and advancing the run lets the building notice that it is over and set
// actionKind to 3. The tests then send the tap, button or alert answer straight to the building
// and compare the resources, the row and the island's touchMode. Taps and answers pay out at once,
// but a changed time_stamp needs a frame before it shows.
class ProductTest : public PlainObjectTest {
  protected:
    // The Fruit Press (40 food every 20 minutes) with its cycle started `age` seconds ago.
    Product* placePress(int64_t age) {
        // The row has to be written first: ownRow reloads the lists, and the size read on the next
        // line is what points at the new building.
        ownRow(2001, freeSpot(3, 3), 0, GameApplication::getTime() - age);
        return placeLast<Product>(app()->productionProducts.size());
    }
    Product* press() const { return dynamic_cast<Product*>(app()->productionObjects.at(0)); }
};

TEST_F(ProductTest, ABuildingLeftForHoursPaysOneYieldOnTheTapAndRestartsThen) {
    launch();
    ownRow(2001, freeSpot(3, 3), 0, GameApplication::getTime() - 3 * 3600);
    // Starting again makes the live building from its stored row, the way a returning player gets
    // it, so this test does not use placePress.
    restart();
    ASSERT_EQ(app()->productionObjects.size(), 1u);
    Product* building = press();
    EXPECT_EQ(building->imageName, "p2001.png");
    run->advance(0.1);
    // Done: nothing drawn, no bar, and the tap goes to the cycle.
    EXPECT_EQ(building->actionKind, 3);
    EXPECT_EQ(building->actionSprite, nullptr);
    EXPECT_FALSE(building->slots[0].running);
    EXPECT_EQ(building->slots[0].barBackground, nullptr);
    run->advance(5);
    const int food = amount(3);
    // Read before the tap, to prove that the new cycle starts at the tap and not at the end of the
    // old one. Three hours hold nine cycles of 1200 seconds, yet one yield of 40 is paid.
    const int64_t tap = GameApplication::getTime();
    building->subClassFunction(ObjectProtocolCode::ActionIconTapped);
    EXPECT_EQ(amount(3), food + 40);
    EXPECT_EQ(building->ownedRow()->time_stamp, tap);
    // A second object built from the id reads the database, so the restart is known to be stored
    // and not just set on the live row.
    EXPECT_EQ(DBMyProduct(building->ownedRow()->my_productid).time_stamp, tap);
    EXPECT_EQ(building->actionKind, 0);
    EXPECT_TRUE(building->slots[0].running);
    EXPECT_EQ(building->slots[0].secondsLeft, 1200);
    EXPECT_EQ(app()->selectedObjectIds, (std::vector<int>{2, 0}));
    EXPECT_EQ(barNames(), (std::vector<std::string>{"instant-collect", "sell", "move"}));
    // The cycle is running again, so a second tap finds nothing to collect.
    building->subClassFunction(ObjectProtocolCode::ActionIconTapped);
    EXPECT_EQ(amount(3), food + 40);
}

TEST_F(ProductTest, AnEmptyStartEndsTheFirstCycleAtOnce) {
    launch();
    // A start of 0 lies far more than one cycle in the past, so the building is done on its first
    // update.
    ownRow(2002, freeSpot(3, 3), 0, 0);
    Product* mine = placeLast<Product>(app()->productionProducts.size());
    ASSERT_NE(mine, nullptr);
    run->advance(0.1);
    EXPECT_EQ(mine->actionKind, 3);
    const int coins = amount(1);
    mine->subClassFunction(ObjectProtocolCode::ActionIconTapped);
    EXPECT_EQ(amount(1), coins + 100);
}

TEST_F(ProductTest, TheGemFinishAsksThePriceEndsTheCycleAndLeavesTheYieldForTheTap) {
    launch();
    Product* building = placePress(0);
    ASSERT_NE(building, nullptr);
    building->setObjectSelected();
    building->menuCallBack(barButton("instant-collect"));
    AlertView* alert = lastAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getTitle(), "Instant Finish???");
    EXPECT_EQ(alert->getMessage(), "Do you want to Instant finish Fruit Press for 6 bucks");
    EXPECT_EQ(alert->alertTag, 102);
    const int gems = amount(2);
    const int food = amount(3);
    // Button 0 declines and button 1 accepts; declining must cost nothing.
    building->alertViewCallBack(102, 0);
    EXPECT_EQ(amount(2), gems);
    building->alertViewCallBack(102, 1);
    EXPECT_EQ(amount(2), gems - 6);
    // The finish moves the start back by the cycle's 1200 seconds and 5 more, so the ordinary
    // end-of-cycle check finds it over. No yield is paid here, which is why the food is unchanged
    // until the tap.
    EXPECT_EQ(building->ownedRow()->time_stamp, GameApplication::getTime() - 1205);
    EXPECT_EQ(VELKMenu::sharedManager(), nullptr);
    run->advance(0.5);
    EXPECT_EQ(building->actionKind, 3);
    EXPECT_EQ(amount(3), food);
    building->subClassFunction(ObjectProtocolCode::ActionIconTapped);
    EXPECT_EQ(amount(3), food + 40);
}

TEST_F(ProductTest, TooFewGemsDoNothingAndOpenNoStore) {
    launch();
    Product* building = placePress(0);
    ASSERT_NE(building, nullptr);
    // Leaves 5 gems, one short of the price of 6.
    DBResources::addResource(2, 5 - amount(2));
    const int64_t start = building->ownedRow()->time_stamp;
    building->instantCollectFinish();
    run->advance(0.5);
    EXPECT_EQ(amount(2), 5);
    EXPECT_EQ(building->ownedRow()->time_stamp, start);
    EXPECT_TRUE(building->slots[0].running);
    // No purchase offer: neither the movie theatre's gems nor the question to buy some.
    EXPECT_TRUE(alerts().empty());
    for (engine::Node* child : hud()->getChildren())
        EXPECT_NE(child->getTypeName(), "MovieTheaterPanel");
}

TEST_F(ProductTest, ACycleThatEndsWhileTheQuestionIsOpenIsNotPaidFor) {
    launch();
    // Two seconds remain, so the 3.5 seconds below carry the cycle past its end while the alert is
    // still open.
    Product* building = placePress(1200 - 2);
    ASSERT_NE(building, nullptr);
    building->setObjectSelected();
    building->instantCollectAlert();
    run->advance(3.5);
    ASSERT_EQ(building->actionKind, 3);
    // The end of the cycle closed its bar.
    EXPECT_TRUE(app()->selectedObjectIds.empty());
    const int gems = amount(2);
    // The answer arrives for a cycle that is already done. The state has to be checked when the
    // answer comes, not when the question was asked, or the gems would be spent for nothing.
    building->alertViewCallBack(102, 1);
    EXPECT_EQ(amount(2), gems);
}

TEST_F(ProductTest, WhileMovingATapStoresNothingAndSetDoes) {
    launch();
    Product* building = placePress(0);
    ASSERT_NE(building, nullptr);
    const engine::Vec2 from = building->tileRect.origin;
    building->setObjectSelected();
    building->menuCallBack(barButton("move"));
    ASSERT_EQ(app()->touchMode, 7);
    // The search begins four tiles further along, so the new place cannot be the present one.
    const engine::Vec2 to = freeSpot(3, 3, {from.x + 4, from.y});
    // Stands in for a finger lifted over the new tile. The drop just remembers the place; the set
    // button moves the building, writes the row and brings touchMode from 7 back to 1.
    building->dropTile = to;
    building->subClassFunction(ObjectProtocolCode::DropAfterMoving);
    EXPECT_EQ(app()->touchMode, 7);
    EXPECT_EQ(building->tileRect.origin, from);
    building->menuCallBack(barButton("set"));
    EXPECT_EQ(app()->touchMode, 1);
    EXPECT_EQ(building->tileRect.origin, to);
    EXPECT_EQ(DBMyProduct(building->ownedRow()->my_productid).tileposx, static_cast<int>(to.x));
    // The cycle ran on.
    EXPECT_TRUE(building->slots[0].running);
}

TEST_F(ProductTest, WhileMovingOnlyATouchOnItsPictureReachesItAndBareLandScrolls) {
    launch();
    Product* building = placePress(0);
    ASSERT_NE(building, nullptr);
    run->advance(0.5);
    const engine::Vec2 from = building->tileRect.origin;
    // The origin is the far corner of the 3 x 3 footprint, so one tile back on both axes is its
    // middle.
    ASSERT_TRUE(run->tap(pointOf(from - engine::Vec2(1, 1))));
    run->advance(0.5);
    ASSERT_EQ(app()->selectedObjectIds, (std::vector<int>{2, 0}));
    building->menuCallBack(barButton("move"));
    ASSERT_EQ(app()->touchMode, 7);
    // A drag on bare land is not the building's: the island scrolls under it, and it stays
    // moving where it was.
    const engine::Vec2 elsewhere = pointOf(freeSpot(1, 1, {from.x + 6, from.y}));
    const engine::Vec2 offset = app()->currentGameNode->scrollView->getContentOffset();
    run->drag(elsewhere, elsewhere + engine::Vec2(0, 200));
    run->advance(0.5);
    EXPECT_NE(app()->currentGameNode->scrollView->getContentOffset(), offset);
    EXPECT_EQ(app()->touchMode, 7);
    EXPECT_EQ(building->tileRect.origin, from);
}

TEST_F(ProductTest, SellingCreditsTheRewardAndDeletesTheBuilding) {
    launch();
    Product* building = placePress(0);
    ASSERT_NE(building, nullptr);
    // The id is kept because the building is gone after the sale, and the row can then be looked
    // up without it.
    const int row = building->ownedRow()->my_productid;
    building->setObjectSelected();
    building->menuCallBack(barButton("sell"));
    ASSERT_NE(lastAlert(), nullptr);
    EXPECT_EQ(lastAlert()->getMessage(), "Do you want to sell Fruit Press for 200 coins");
    const int coins = amount(1);
    // The first number is the alert's tag, 1 for the sale against 102 for the gem finish; the
    // second is the accepting button.
    building->alertViewCallBack(1, 1);
    EXPECT_EQ(amount(1), coins + 200);
    EXPECT_TRUE(app()->productionObjects.empty());
    EXPECT_TRUE(app()->productionProducts.empty());
    EXPECT_FALSE(DBMyProduct(row).isProductExist());
    EXPECT_EQ(app()->touchMode, 1);
    // Nothing is checked after this: the later frames must simply run without the deleted
    // building.
    run->advance(2);
}

TEST_F(ProductTest, DuringATutorialItsButtonsDoNothing) {
    launch();
    Product* building = placePress(0);
    ASSERT_NE(building, nullptr);
    building->setObjectSelected();
    // The tutorial starts after the selection, so the bar is already up and its buttons can be
    // found; each press must then be refused by the building.
    startTutorial(3);
    building->menuCallBack(barButton("instant-collect"));
    building->menuCallBack(barButton("sell"));
    building->menuCallBack(barButton("move"));
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(app()->touchMode, 1);
}

}  // namespace
