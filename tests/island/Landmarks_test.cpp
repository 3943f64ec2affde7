// A new player's special buildings: the coming-soon notice, the theatre's movie offer with its
// timing and its fair draw, the ship yard's order through docking, sailing and return, and
// removing a building.
#include <map>
#include <string>
#include <vector>

#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/DBResources.h"
#include "engine/random.h"
#include "engine/sprite.h"
#include "farm/Farm.h"
#include "habitats/Habitat.h"
#include "island/HudFixture.h"
#include "island/Landmarks.h"
#include "orbs/DBOrders.h"
#include "ui/AlertView.h"
#include "ui/StorePanel.h"

namespace {

// Exercises the theatre, the ship yard and the portal by tapping them, calling their timed steps
// and moving time. The theatre's offer appears as action kind 11 on a habitat or farm, so its
// tests first control which of those are free. The ship yard's tests follow one order from docked
// through sailing to returned, checking the object, its timer slot and the saved row against each
// other. Buildings are looked up by product id, since their indexes move and a restart makes them
// anew.
class SpecialObjectsTest : public HudTest {
  protected:
    SpecialObjects* building(int productId) const {
        for (Objects* o : app()->specialObjects)
            if (auto* b = dynamic_cast<SpecialObjects*>(o); b && b->productId == productId) return b;
        return nullptr;
    }
    // Picks the first farm owning product 1002 and skips farms without an owned row; null if there
    // is none.
    Farm* plot() const {
        for (Objects* o : app()->farmObjects)
            if (auto* f = dynamic_cast<Farm*>(o); f && f->owned() && f->owned()->productid == 1002) return f;
        return nullptr;
    }
    // No habitat and no farm can carry the movie offer.
    void noneAble() {
        for (Objects* o : app()->habitatObjects) {
            o->removeAction();
            // Any kind other than 0 marks the habitat as occupied; 8 is used so that it can't be
            // mistaken for the offer's 11.
            o->actionKind = 8;
        }
        // A value other than "0" makes the plot count as busy, as if crop 1101 grew there. Tests
        // write "0" back to free just one plot.
        for (Objects* o : app()->farmObjects)
            if (auto* f = dynamic_cast<Farm*>(o); f && f->owned()) f->owned()->my_product_id = "1101";
    }
    AlertView* alert() const {
        AlertView* last = nullptr;
        for (engine::Node* child : hud()->getChildren())
            if (auto* a = dynamic_cast<AlertView*>(child)) last = a;
        return last;
    }
    // Lists only store panels and alerts, so comparing sizes before and after a tap shows whether
    // it opened something, whatever else the HUD holds.
    std::vector<std::string> hudPanels() const {
        std::vector<std::string> names;
        for (engine::Node* child : hud()->getChildren())
            if (dynamic_cast<StorePanel*>(child) || dynamic_cast<AlertView*>(child))
                names.push_back(child->getName());
        return names;
    }
    void closeAlerts() {
        // Each pass searches again, and removal takes the alert off the HUD at once, so the loop
        // ends when none is left.
        while (AlertView* a = alert())
            a->removeFromParentAndCleanup(true);
    }
    static int gems() { return DBResources::amountOfResource(2); }
};

TEST_F(SpecialObjectsTest, ANewPlayerHasTheTheatreTheShipYardAndThePortal) {
    launch();
    ASSERT_EQ(app()->specialObjects.size(), 3u);
    std::vector<int> ids;
    for (Objects* o : app()->specialObjects)
        ids.push_back(o->productId);
    // The order matters as well as the ids, because it gives each building its index.
    EXPECT_EQ(ids, (std::vector<int>{131, 132, 133}));
    EXPECT_NE(building(131)->theaterSkeleton, nullptr);
    EXPECT_FALSE(building(131)->objectSprite->isVisible());
    ASSERT_NE(building(132)->shipSprite, nullptr);
    EXPECT_TRUE(building(132)->shipSprite->isVisible());
    EXPECT_EQ(building(132)->currentOrder->order_status, DBOrders::kDocked);
}

TEST_F(SpecialObjectsTest, ABuildingNotYetAvailableOnlySaysSoWhateverItsId) {
    launch();
    for (int id : {131, 132, 133}) {
        SCOPED_TRACE(id);
        SpecialObjects* b = building(id);
        ASSERT_NE(b, nullptr);
        b->catalogueRow()->comingSoon = 1;
        const size_t before = hudPanels().size();
        b->setObjectSelected();
        ASSERT_NE(alert(), nullptr);
        EXPECT_EQ(alert()->getTitle(), "");
        EXPECT_EQ(alert()->getMessage(),
                  "We are working on somthing very exciting! Stay With us, It will be available very soon.");
        EXPECT_EQ(alert()->getButtonTitles(), std::vector<std::string>{"OK"});
        EXPECT_EQ(alert()->alertTag, 101);
        // One more than before means the notice came alone, without the building's own panel
        // behind it.
        EXPECT_EQ(hudPanels().size(), before + 1);
        closeAlerts();
        // Cleared again so that the taps after the loop reach the buildings' normal panels.
        b->catalogueRow()->comingSoon = 0;
    }
    building(131)->setObjectSelected();
    EXPECT_NE(hud()->getChildByName("MovieTheaterPanel"), nullptr);
    building(133)->setObjectSelected();
    EXPECT_NE(hud()->getChildByName("PortalPanel"), nullptr);
}

TEST_F(SpecialObjectsTest, WithNothingAbleToCarryItTheOfferLooksAgainEveryFiveMinutes) {
    launch();
    SpecialObjects* theater = building(131);
    Farm* farm = plot();
    ASSERT_NE(farm, nullptr);
    noneAble();
    // Armed anew, as when the theatre is made.
    theater->scheduleMovieTheaterIcon(3.0f);
    // The looks at 3 s and 303 s have passed by now without finding a place, and the timer is
    // still armed.
    run->advance(310);
    EXPECT_TRUE(theater->isScheduled("loadMovieTheaterIcon"));
    run->advance(602.5 - 310);
    // Freed at 602.5 s, half a second before the look due at 603 s. At 602.9 s the plot is still
    // unmarked, since freeing it doesn't trigger a look; at 603.2 s it carries the offer.
    farm->owned()->my_product_id = "0";
    run->advance(0.4);
    EXPECT_EQ(farm->actionKind, 0);
    run->advance(0.3);
    EXPECT_EQ(farm->actionKind, 11);
    EXPECT_NE(farm->actionSprite, nullptr);
    // Once placed, the offer waits for a tap.
    EXPECT_FALSE(theater->isScheduled("loadMovieTheaterIcon"));
}

TEST_F(SpecialObjectsTest, APendingTutorialStepStopsTheOffersUntilTheNextTap) {
    launch();
    SpecialObjects* theater = building(131);
    theater->scheduleMovieTheaterIcon(3.0f);
    startTutorial(1);
    // Passes the look due at 3 s. Unlike the case with no free place, the timer is not armed
    // again.
    run->advance(3.2);
    EXPECT_FALSE(theater->isScheduled("loadMovieTheaterIcon"));
    for (Objects* o : app()->farmObjects)
        EXPECT_NE(o->actionKind, 11);
    for (Objects* o : app()->habitatObjects)
        EXPECT_NE(o->actionKind, 11);
}

TEST_F(SpecialObjectsTest, TheOfferIsDrawnFairlyAmongEveryoneAbleToCarryIt) {
    launch();
    SpecialObjects* theater = building(131);
    // With the timer off, the direct calls below are the only source of offers.
    theater->unschedule("loadMovieTheaterIcon");
    for (Objects* o : app()->habitatObjects)
        o->removeAction();
    std::vector<Objects*> able(app()->habitatObjects.begin(), app()->habitatObjects.end());
    able.push_back(plot());
    ASSERT_EQ(able.size(), 3u);
    std::map<Objects*, int> chosen;
    constexpr int kDraws = 600;
    for (int seed = 1; seed <= kDraws; ++seed) {
        // A seed per draw makes the 600 results the same on every run.
        engine::seedRandom(static_cast<uint64_t>(seed));
        theater->loadMovieTheaterIcon(0);
        int marked = 0;
        for (Objects* o : able)
            if (o->actionKind == 11) {
                ++chosen[o];
                ++marked;
                // Taken off at once, so every draw starts with all three able.
                o->removeAction();
            }
        ASSERT_EQ(marked, 1) << "seed " << seed;
    }
    for (Objects* o : able) {
        // A fair draw gives each about 200, and 130 to 270 is allowed. Choosing first between
        // habitats and farms would give the plot about 300 and fail.
        EXPECT_GT(chosen[o], kDraws / 3 - 70) << o->getTypeName();
        EXPECT_LT(chosen[o], kDraws / 3 + 70) << o->getTypeName();
    }
}

TEST_F(SpecialObjectsTest, TappingTheOfferOpensTheTheatrePanelAndArmsTheNextOfferFiveMinutesLater) {
    launch();
    SpecialObjects* theater = building(131);
    theater->unschedule("loadMovieTheaterIcon");
    noneAble();
    Farm* farm = plot();
    // Now the plot is the only place able to carry the offer, so the draw has one possible result.
    farm->owned()->my_product_id = "0";
    theater->loadMovieTheaterIcon(0);
    ASSERT_EQ(farm->actionKind, 11);
    farm->subClassFunction(ObjectProtocolCode::ActionIconTapped);
    EXPECT_EQ(farm->actionKind, 0);
    ASSERT_NE(hud()->getChildByName("MovieTheaterPanel"), nullptr);
    // Placing the offer leaves the timer off; the tap is what arms it again.
    EXPECT_TRUE(theater->isScheduled("loadMovieTheaterIcon"));
    // The two checks lie at 299.5 s and 300.5 s, either side of the five minutes.
    run->advance(299.5);
    EXPECT_EQ(farm->actionKind, 0);
    run->advance(1);
    EXPECT_EQ(farm->actionKind, 11);
}

TEST_F(SpecialObjectsTest, AnOrderWhoseFillTimeRanOutWhileClosedSailsRightAfterTheStart) {
    launch();
    DBOrders* order = building(132)->currentOrder;
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->order_fill_time, "16h");
    // The id is kept instead of the pointer because the restart loads the orders anew.
    const int id = order->orderid;
    // 16 hours are 57600 seconds, so the fill time ended 100 seconds before the restart.
    run->moveClock(57700);
    restart();
    run->advance(0.1);
    SpecialObjects* yard = building(132);
    ASSERT_EQ(yard->currentOrder->orderid, id);
    EXPECT_EQ(yard->currentOrder->order_status, DBOrders::kSailing);
    // The voyage starts when the game does, not when the fill time ran out, so the 100 seconds are
    // not taken off its six hours.
    EXPECT_LE(GameApplication::getTime() - yard->currentOrder->order_start_time, 1);
    EXPECT_EQ(yard->slots[0].totalSeconds, 21600);
    // Read again by id, the order shows that the new status was saved and not only set in memory.
    EXPECT_EQ(DBOrders::create(id)->order_status, DBOrders::kSailing);
    // The sail away takes no taps.
    EXPECT_TRUE(yard->isShipMoving);
    const size_t before = hudPanels().size();
    yard->setObjectSelected();
    EXPECT_EQ(hudPanels().size(), before);
    // Outlasts the sail away; from here a tap is answered again, with the busy notice.
    run->advance(10.5);
    EXPECT_FALSE(yard->isShipMoving);
    EXPECT_FALSE(yard->shipSprite->isVisible());
    yard->setObjectSelected();
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->getTitle(), "Ship's Busy!!!");
    EXPECT_EQ(alert()->alertTag, 102);
}

TEST_F(SpecialObjectsTest, BringingTheShipBackCostsOneGemAFullThreeMinutesAndDocksTheNextOrder) {
    launch();
    const struct {
        int left;
        int price;
    } cases[] = {{179, 1}, {400, 2}};
    // 179 seconds hold no full three minutes but still cost the minimum of one gem; 400 hold two,
    // and the remaining 40 are not charged. The second case sails the order that the first one
    // docked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        SpecialObjects* yard = building(132);
        DBOrders* order = yard->currentOrder;
        // The ship panel's cast-off.
        yard->instantshipCastOff();
        run->advance(0.3);
        ASSERT_EQ(order->order_status, DBOrders::kSailing);
        EXPECT_EQ(yard->slots[0].totalSeconds, 21600);
        run->advance(10.5);
        // Moves the start back so that the wanted time is left: for 179, the voyage began 21421
        // seconds ago.
        order->order_start_time = GameApplication::getTime() - 21600 + c.left;
        // The slot keeps its own countdown, so it is set from the same start to agree with the
        // order.
        yard->setProgressBar(static_cast<int>(order->order_start_time), 21600, 0, true);
        yard->setObjectSelected();
        ASSERT_NE(alert(), nullptr);
        EXPECT_EQ(alert()->getMessage(),
                  "Do you return the ship now for " + std::to_string(c.price) + " bucks?");
        const int before = gems();
        // Answers the alert directly with its tag and button 1. No button was pressed, so the
        // alert is then closed by hand, or the next case could find it.
        yard->alertViewCallBack(102, 1);
        closeAlerts();
        EXPECT_EQ(gems(), before - c.price);
        // Paid for, the voyage is over even if the game stops now.
        EXPECT_LT(DBOrders::create(order->orderid)->order_start_time, GameApplication::getTime() - 21600);
        run->advance(0.5);
        EXPECT_EQ(order->order_status, DBOrders::kReturned);
        EXPECT_TRUE(yard->shipSprite->isVisible());
        EXPECT_TRUE(yard->isShipMoving);
        run->advance(10.5);
        EXPECT_FALSE(yard->isShipMoving);
        ASSERT_NE(yard->currentOrder, order);
        EXPECT_EQ(yard->currentOrder->order_status, DBOrders::kDocked);
        // Checked again after docking: the return is charged once.
        EXPECT_EQ(gems(), before - c.price);
        // Leaves nothing selected, so the next case's tap starts afresh.
        Objects::callFunctionSelectedObject(ObjectProtocolCode::Deselect);
    }
}

TEST_F(SpecialObjectsTest, RemovingABuildingMovesTheLaterOnesDownAndStopsItsTimers) {
    launch();
    SpecialObjects* theater = building(131);
    // Held so that its timer and parent can still be read after the removal.
    theater->retain();
    theater->scheduleMovieTheaterIcon(3.0f);
    // Read beforehand, because the owned row goes with the building.
    const int row = theater->ownedRow()->my_productid;
    theater->removeObjectMySelf();
    EXPECT_FALSE(theater->isScheduled("loadMovieTheaterIcon"));
    EXPECT_EQ(theater->getParent(), nullptr);
    theater->release();
    ASSERT_EQ(app()->specialObjects.size(), 2u);
    // Objects, owned rows and catalogue rows are parallel lists, so all three must shrink
    // together.
    EXPECT_EQ(app()->specialProducts.size(), 2u);
    EXPECT_EQ(app()->specialProductInfos.size(), 2u);
    EXPECT_EQ(building(132)->objectIndex, 0);
    EXPECT_EQ(building(133)->objectIndex, 1);
    // After moving from index 2 to 1 the portal must still be paired with its own catalogue row.
    EXPECT_EQ(building(133)->catalogueRow()->productid, 133);
    // A product id of 0 means that no row with that id is left.
    EXPECT_EQ(DBMyProduct::create(row)->productid, 0);
}

}  // namespace
