// The ship panel over the island: the docked order's time, lines and chest; filling a line with
// owned orbs or with gems for the missing ones; going gathering; casting off with and without a
// filled order; and the ship leaving while the panel is open.
#include <sqlite3.h>

#include <string>
#include <vector>

#include "core/db/DBResources.h"
#include "core/db/DBUserInfo.h"
#include "core/db/RefusedWrite.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "island/HudFixture.h"
#include "island/Landmarks.h"
#include "island/Objects.h"
#include "orbs/DBMyOrb.h"
#include "orbs/DBOrbs.h"
#include "orbs/DBOrders.h"
#include "orbs/ShipPanel.h"
#include "ui/AlertView.h"

namespace {

// Drives the ship panel in a running game: setOrder and setOwned write the docked order and the
// orb counts, open brings the panel up through the yard, and tap, tapLine and answer act as the
// player. yard, order and panel look their object up anew at each call, so a panel closed by a tap
// shows as null. An order's line is "1,orb id,count", lines are joined by "-", and my_order_values
// holds the same lines with the count filled so far.
class ShipPanelTest : public HudTest {
  protected:
    void TearDown() override {
        // The opener is held statically and would outlast the test, with a lambda in it that
        // refers to the test's local variables.
        ShipPanel::setOrbPanelOpener(nullptr);
        HudTest::TearDown();
    }

    SpecialObjects* yard() const {
        for (Objects* o : app()->specialObjects)
            if (auto* b = dynamic_cast<SpecialObjects*>(o); b && b->productId == SpecialObjects::kShipYard)
                return b;
        return nullptr;
    }
    DBOrders* order() const { return yard()->currentOrder; }
    ShipPanel* panel() const {
        for (engine::Node* child : hud()->getChildren())
            if (auto* p = dynamic_cast<ShipPanel*>(child)) return p;
        return nullptr;
    }
    DBOrbs* orbAt(size_t i) const { return app()->orbCatalogue.at(i).get(); }
    DBMyOrb* mine(size_t i) const { return app()->ownedOrbs.at(i).get(); }
    std::string id(size_t i) const { return std::to_string(orbAt(i)->orbid); }

    // The docked order asks for these lines, none filled yet.
    void setOrder(const std::string& values, const std::string& rewards, const std::string& experience,
                  const std::string& chest) {
        DBOrders* o = order();
        ASSERT_NE(o, nullptr);
        // A test that fills an order repeatedly has to set it back to docked before it comes here
        // again.
        ASSERT_EQ(o->order_status, DBOrders::kDocked);
        o->order_values = values;
        std::string unfilled;
        for (const std::string& line : GameApplication::componentSeparatedByString(values, "-")) {
            const auto fields = GameApplication::componentSeparatedByString(line, ",");
            // The count is replaced by 0 and the number of lines kept, so line i stays line i:
            // "1,5,2-1,6,1" becomes "1,5,0-1,6,0". A broken line with one field gets orb id 0.
            unfilled += (unfilled.empty() ? "" : "-") + std::string("1,") +
                        (fields.size() > 1 ? fields[1] : "0") + ",0";
        }
        o->my_order_values = unfilled;
        o->order_rewards = rewards;
        o->order_experience = experience;
        o->order_complete_reward = chest;
        o->updateDatabase(o->orderid);
    }
    void setOwned(size_t i, int count) {
        mine(i)->orb_number = count;
        mine(i)->updateDatabase(mine(i)->my_orbid);
    }
    // A tap on the ship yard, which opens the panel of a docked or filled order.
    ShipPanel* open() {
        yard()->setObjectSelected();
        run->advance(0.1);
        Objects::callFunctionSelectedObject(ObjectProtocolCode::Deselect);
        return panel();
    }
    // Null also when the open panel does not offer the button, as with btnGoGathering when the
    // owned orbs are exactly enough.
    engine::MenuItem* item(const std::string& name) const {
        ShipPanel* p = panel();
        return p ? dynamic_cast<engine::MenuItem*>(p->findDescendant(name)) : nullptr;
    }
    void tap(const std::string& name) const {
        engine::MenuItem* it = item(name);
        ASSERT_NE(it, nullptr) << name;
        tapOn(it);
    }
    void tapLine(int i) const { tap("btnOrderLine-" + std::to_string(i)); }
    std::string labelText(const std::string& name) const {
        auto* label = panel() ? dynamic_cast<engine::Label*>(panel()->findDescendant(name)) : nullptr;
        return label ? label->getString() : "<none>";
    }
    // The two nodes must disagree: a line showing both or neither counts as not collected.
    bool collectedShown(int i) const {
        engine::Node* button = item("btnOrderLine-" + std::to_string(i));
        return button && button->getChildByName("nodeCollected")->isVisible() &&
               !button->getChildByName("nodeNotCollected")->isVisible();
    }
    // The player's answer to the one alert over the HUD: 0 "NO", 1 "YES".
    void answer(int button) const {
        AlertView* alert = onlyAlert();
        ASSERT_NE(alert, nullptr);
        alert->buttonCallBack(alert->getButtonMenu()->getChildren().at(static_cast<size_t>(button)));
    }
    bool catalogueHas(int orbId) const {
        for (const auto& orb : app()->orbCatalogue)
            if (orb->orbid == orbId) return true;
        return false;
    }
    static int experience() { return DBUserInfo::sharedManager()->experience; }
};

TEST_F(ShipPanelTest, TheYardOpensTheDockedOrderWithItsTimeItsLinesInRowsOfFourAndItsChest) {
    launch();
    ASSERT_GE(app()->orbCatalogue.size(), 2u);
    // Twelve lines, the most an order has.
    std::string values, rewards, experienceText;
    for (int i = 0; i < 12; ++i) {
        values += (i ? "-1," : "1,") + id(static_cast<size_t>(i % 2)) + "," + std::to_string(i + 1);
        rewards += (i ? "-1," : "1,") + std::to_string(10 * (i + 1));
        experienceText += (i ? "-" : "") + std::to_string(i);
    }
    setOrder(values, rewards, experienceText, "0,9;1,12;2,5");
    run->advance(5);
    ShipPanel* p = open();
    ASSERT_NE(p, nullptr);
    // The time shown runs down to 57600 s, sixteen hours, after the order's start.
    const int left = static_cast<int>(57600 + order()->order_start_time - GameApplication::getTime());
    EXPECT_EQ(labelText("lblTimeRemaining"), "Time Remaining : " + Objects::convertTimeToString(left));
    run->advance(1.05);
    EXPECT_EQ(labelText("lblTimeRemaining"), "Time Remaining : " + Objects::convertTimeToString(left - 1));

    ASSERT_EQ(p->lines.size(), 12u);
    EXPECT_EQ(p->lines[4]->requiredCount, 5);
    EXPECT_EQ(p->lines[4]->lineReward, "1,50");
    EXPECT_EQ(p->lines[4]->lineExperience, 4);
    EXPECT_EQ(p->lines[1]->orbIndex, 1);
    const engine::Vec2 first = item("btnOrderLine-0")->getPosition();
    const float b = item("btnOrderLine-0")->getContentSize().width * item("btnOrderLine-0")->getScaleX();
    const float h = item("btnOrderLine-0")->getContentSize().height * item("btnOrderLine-0")->getScaleY();
    EXPECT_NEAR(b, 90 * 1.5f, 0.01);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const engine::Vec2 at = item("btnOrderLine-" + std::to_string(i))->getPosition();
        EXPECT_NEAR(at.x, first.x + (i % 4) * (b + 10), 0.01);
        EXPECT_NEAR(at.y, first.y - (i / 4) * (h + 10), 0.01);
        EXPECT_FALSE(collectedShown(i));
    }
    // The left edge of the row is 960 - 622.5 = 337.5; half a button, 67.5, brings the position to
    // 405.
    EXPECT_NEAR(first.x, 960 - 415 * 1.5f + b / 2, 0.01);
    auto* amount = dynamic_cast<engine::Label*>(item("btnOrderLine-2")->findDescendant("lblOrbAmount"));
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->getString(), "x3");
    // One node for each part of the chest text, three here, so there is no nodeChest-3.
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(p->getChildByName("nodeChest-" + std::to_string(i)), nullptr) << i;
    EXPECT_EQ(p->getChildByName("nodeChest-3"), nullptr);
    EXPECT_TRUE(reported("ShipPanel_Enter"));
}

TEST_F(ShipPanelTest, FillingWithOwnedOrbsTakesExactlyTheCountAndPaysTheLineThenTheChestOnCastOff) {
    launch();
    setOrder("1," + id(0) + ",2-1," + id(1) + ",1", "1,20-3,5", "1-2", "0,2;1,12;2,5");
    setOwned(0, 2);
    setOwned(1, 3);
    ASSERT_NE(open(), nullptr);

    // Owned equals required: no go-gathering, and the fill asks nothing.
    tapLine(0);
    ASSERT_NE(panel()->detailBox, nullptr);
    EXPECT_EQ(labelText("lblOrbCount"), "2/2");
    EXPECT_EQ(item("btnGoGathering"), nullptr);
    const int coins = amount(1), food = amount(3), gems = amount(2), xp = experience();
    tap("btnFillOrder");
    EXPECT_EQ(onlyAlert(), nullptr);
    EXPECT_EQ(mine(0)->orb_number, 0);
    EXPECT_EQ(DBMyOrb::create(mine(0)->my_orbid)->orb_number, 0);
    EXPECT_EQ(DBOrders::create(order()->orderid)->my_order_values, "1," + id(0) + ",2-1," + id(1) + ",0");
    EXPECT_EQ(amount(1), coins + 20);
    EXPECT_EQ(experience(), xp + 1);
    EXPECT_TRUE(collectedShown(0));
    EXPECT_EQ(panel()->detailBox, nullptr);
    EXPECT_EQ(order()->order_status, DBOrders::kDocked);
    // A filled line opens nothing.
    tapLine(0);
    EXPECT_EQ(panel()->detailBox, nullptr);

    // More than required still offers going gathering; the fill takes the count, the last line
    // fills the order.
    tapLine(1);
    EXPECT_EQ(labelText("lblOrbCount"), "3/1");
    EXPECT_NE(item("btnGoGathering"), nullptr);
    tap("btnFillOrder");
    EXPECT_EQ(mine(1)->orb_number, 2);
    EXPECT_EQ(amount(3), food + 5);
    EXPECT_EQ(order()->order_status, DBOrders::kFilled);
    EXPECT_EQ(DBOrders::create(order()->orderid)->order_status, DBOrders::kFilled);

    // The cast-off of a filled order pays the chest and sends the ship out at once.
    tap("btnCastOff");
    EXPECT_EQ(onlyAlert(), nullptr);
    EXPECT_EQ(panel(), nullptr);
    // 1 and 2 from the lines plus 2 from the chest: a chest part of kind 0 is experience, 1 coins,
    // 2 gems.
    EXPECT_EQ(experience(), xp + 1 + 2 + 2);
    EXPECT_EQ(amount(1), coins + 20 + 12);
    EXPECT_EQ(amount(2), gems + 5);
    run->advance(0.5);
    EXPECT_EQ(order()->order_status, DBOrders::kSailing);
    EXPECT_EQ(DBOrders::create(order()->orderid)->order_status, DBOrders::kSailing);
}

TEST_F(ShipPanelTest, MissingOrbsArePricedPerOrbByTheirGatheringTime) {
    launch();
    // An orb costs one gem for each full 180 s of its gathering time and at least one, rounded for
    // each orb and then multiplied by the number missing. Two orbs of 170 s cost 2, although their
    // 340 s together hold one full step; with 10m, 3 - 1 = 2 orbs at 3 gems make 6; an unreadable
    // time counts as 0 s and costs 1.
    const struct {
        const char* gatherTime;
        int required;
        int owned;
        int price;
    } cases[] = {{"170s", 2, 0, 2}, {"10m", 3, 1, 6}, {"10x", 2, 0, 2}, {"-5m", 1, 0, 1}, {"1h", 1, 0, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gatherTime);
        orbAt(0)->gather_time = c.gatherTime;
        setOrder("1," + id(0) + "," + std::to_string(c.required), "1,10", "1", "0,1;1,2;3,1");
        setOwned(0, c.owned);
        ASSERT_NE(open(), nullptr);
        EXPECT_EQ(panel()->priceOfMissing(0), c.price);
        tapLine(0);
        tap("btnFillOrder");
        AlertView* alert = onlyAlert();
        ASSERT_NE(alert, nullptr);
        const std::string price = std::to_string(c.price);
        EXPECT_EQ(alert->getTitle(), "Complete Order???");
        EXPECT_EQ(alert->getMessage(), "You need " + price +
                                           " bucks to complete this order. Do you want to spend " + price +
                                           " bucks to complete this order?");
        // "NO" leaves everything.
        answer(0);
        EXPECT_EQ(mine(0)->orb_number, c.owned);
        EXPECT_EQ(order()->my_order_values, "1," + id(0) + ",0");
        // The detail box outlives the "NO", so the line needs no second tap; tapping it would
        // close the box.
        tap("btnFillOrder");
        const int gems = amount(2);
        answer(1);
        EXPECT_EQ(amount(2), gems - c.price);
        // The bought orbs go straight into the line.
        EXPECT_EQ(mine(0)->orb_number, 0);
        EXPECT_EQ(DBMyOrb::create(mine(0)->my_orbid)->orb_number, 0);
        EXPECT_EQ(order()->order_status, DBOrders::kFilled);
        panel()->removeFromParentAndCleanup(true);
        // setOrder insists on a docked order, and this case has left it filled.
        order()->order_status = DBOrders::kDocked;
    }
}

TEST_F(ShipPanelTest, WithoutTheGemsTheLineStaysUnfilled) {
    launch();
    // Ten hours are 36000 s or 200 gems an orb; with 4 of 5 missing the price is 800.
    orbAt(0)->gather_time = "10h";
    setOrder("1," + id(0) + ",5", "1,10", "1", "0,1;1,2;3,1");
    setOwned(0, 1);
    ASSERT_NE(open(), nullptr);
    // Without this check the purchase could go through and the test would say nothing about a
    // refusal.
    ASSERT_GT(panel()->priceOfMissing(0), amount(2));
    tapLine(0);
    tap("btnFillOrder");
    const int gems = amount(2);
    ASSERT_NE(onlyAlert(), nullptr);
    answer(1);
    EXPECT_EQ(amount(2), gems);
    EXPECT_EQ(mine(0)->orb_number, 1);
    // The owned orb is not taken either: payment and fill succeed or fail together.
    EXPECT_EQ(DBMyOrb::create(mine(0)->my_orbid)->orb_number, 1);
    EXPECT_EQ(DBOrders::create(order()->orderid)->my_order_values, "1," + id(0) + ",0");
    EXPECT_FALSE(panel()->lines[0]->collected);
}

TEST_F(ShipPanelTest, TappingTheSelectedLineAgainClosesItsDetailBox) {
    launch();
    setOrder("1," + id(0) + ",1-1," + id(1) + ",1", "1,1-1,1", "0-0", "0,1;1,2;3,1");
    ASSERT_NE(open(), nullptr);
    tapLine(0);
    EXPECT_EQ(panel()->selectedIndex, 0);
    // Choosing another line moves the box over to it; a second tap on the same line closes it.
    tapLine(1);
    EXPECT_EQ(panel()->selectedIndex, 1);
    ASSERT_NE(panel()->detailBox, nullptr);
    EXPECT_EQ(labelText("lblOrbName"), orbAt(1)->orb_name);
    // regionName counts from 0 and the orb's region from 1, hence the - 1. Index 4, past the four
    // regions, gives an empty text.
    EXPECT_EQ(labelText("lblOrbRegion"),
              "Found in the " + ShipPanel::regionName(orbAt(1)->region - 1) + " region");
    tapLine(1);
    EXPECT_EQ(panel()->selectedIndex, -1);
    EXPECT_EQ(panel()->detailBox, nullptr);
    EXPECT_EQ(ShipPanel::regionName(0), "Birar Flats");
    EXPECT_EQ(ShipPanel::regionName(3), "The Zephyrlands");
    EXPECT_EQ(ShipPanel::regionName(4), "");
}

TEST_F(ShipPanelTest, GoingGatheringNamesTheOrbAndOpensTheOrbPanelOfItsRegion) {
    launch();
    setOrder("1," + id(1) + ",2", "1,1", "0", "0,1;1,2;3,1");
    setOwned(1, 0);
    GameHud* asked = nullptr;
    int region = 0;
    // Stands in for the orb panel and records the call; it leaves orbToGather set, as it takes no
    // request.
    ShipPanel::setOrbPanelOpener([&](GameHud* hud, int r) {
        asked = hud;
        region = r;
    });
    ASSERT_NE(open(), nullptr);
    tapLine(0);
    tap("btnGoGathering");
    EXPECT_EQ(app()->orbToGather, orbAt(1)->orbid);
    EXPECT_EQ(asked, hud());
    EXPECT_EQ(region, orbAt(1)->region);
    EXPECT_EQ(panel(), nullptr);

    // By default the orb panel itself opens, on the orb, and takes the request.
    ShipPanel::setOrbPanelOpener(nullptr);
    app()->orbToGather = -1;
    ASSERT_NE(open(), nullptr);
    tapLine(0);
    tap("btnGoGathering");
    EXPECT_EQ(panel(), nullptr);
    EXPECT_NE(hud()->getChildByName("OrbPanel"), nullptr);
    EXPECT_EQ(app()->orbToGather, -1);
}

TEST_F(ShipPanelTest, AnUnfilledCastOffWarnsAndYesSendsTheShipWithoutTheChest) {
    launch();
    // Each kind in the chest is watched below, so a payment without a filled order would show.
    setOrder("1," + id(0) + ",1", "1,1", "0", "0,3;1,40;2,5");
    ASSERT_NE(open(), nullptr);
    const int coins = amount(1), gems = amount(2), xp = experience();
    tap("btnCastOff");
    AlertView* alert = onlyAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getTitle(), "Cast Off Now");
    EXPECT_EQ(alert->alertTag, ShipPanel::kCastOffTag);
    answer(0);
    EXPECT_NE(panel(), nullptr);
    run->advance(0.5);
    EXPECT_EQ(order()->order_status, DBOrders::kDocked);

    tap("btnCastOff");
    answer(1);
    EXPECT_EQ(panel(), nullptr);
    run->advance(0.5);
    EXPECT_EQ(order()->order_status, DBOrders::kSailing);
    EXPECT_EQ(amount(1), coins);
    EXPECT_EQ(amount(2), gems);
    EXPECT_EQ(experience(), xp);
}

TEST_F(ShipPanelTest, OnceTheShipHasSailedUnderTheOpenPanelFillAndCastOffDoNothing) {
    launch();
    setOrder("1," + id(0) + ",1-1," + id(1) + ",1", "1,10-1,10", "1-1", "0,1;1,2;2,5");
    setOwned(0, 1);
    ASSERT_NE(open(), nullptr);
    tapLine(0);
    tap("btnFillOrder");
    tapLine(1);
    // The fill time runs out: the ship yard sends the ship, the panel stays.
    yard()->instantshipCastOff();
    run->advance(0.5);
    ASSERT_EQ(order()->order_status, DBOrders::kSailing);
    ASSERT_NE(panel(), nullptr);
    // With the orb owned, nothing but the sailing state can hold the fill back.
    setOwned(1, 1);
    const int coins = amount(1), gems = amount(2);
    const std::string filled = order()->my_order_values;
    tap("btnFillOrder");
    EXPECT_EQ(onlyAlert(), nullptr);
    EXPECT_EQ(mine(1)->orb_number, 1);
    EXPECT_EQ(order()->my_order_values, filled);
    // The cast-off has to look at the order's state too: an unfilled order still docked would
    // raise the warning here, but this ship is already out.
    tap("btnCastOff");
    EXPECT_EQ(onlyAlert(), nullptr);
    EXPECT_EQ(amount(1), coins);
    EXPECT_EQ(amount(2), gems);
    EXPECT_EQ(order()->order_status, DBOrders::kSailing);
    EXPECT_EQ(DBOrders::create(order()->orderid)->order_status, DBOrders::kSailing);
}

TEST_F(ShipPanelTest, LinesThatCannotBeReadAreLeftOutAndTheOthersFillTheOrder) {
    launch();
    const struct {
        const char* bad;
    } cases[] = {{""}, {"1"}, {"a,b"}, {"1,50;2"}, {"10x"}, {"-5m"}, {"1,2,3-x-"}, {"1,999999,1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bad);
        // A readable line, the broken text, a readable line.
        const std::string values = "1," + id(0) + ",1-" + c.bad + "-1," + id(1) + ",1";
        // Rewards and experience face the lines by position, three of each. The broken text
        // "1,2,3-x-" holds a "-" and puts at least two lines in the middle, so the last readable
        // line is no longer the third and moves past the end of both lists.
        setOrder(values, "1,5-1,6-1,7", "2-abc-x", "0,1;1,2;3,1");
        setOwned(0, 1);
        setOwned(1, 1);
        const size_t from = mark();
        ASSERT_NE(open(), nullptr);
        // Of "1,2,3-x-" the first line reads when the catalogue has orb 2.
        const size_t readable = c.bad == std::string("1,2,3-x-") && catalogueHas(2) ? 3 : 2;
        ASSERT_EQ(panel()->lines.size(), readable);
        // One line for the order, the first time it opens.
        EXPECT_EQ(countSince(from, "passing over the lines that cannot be read"), &c == &cases[0] ? 1u : 0u);
        const int xp = experience(), coins = amount(1);
        for (int i = 0; i < static_cast<int>(panel()->lines.size()); ++i) {
            if (panel()->lines[static_cast<size_t>(i)]->collected) continue;
            // orbIndex points into the catalogue and so into ownedOrbs as well; five orbs are
            // enough for the lines that read, which ask for at most 3.
            setOwned(static_cast<size_t>(panel()->lines[static_cast<size_t>(i)]->orbIndex), 5);
            tapLine(i);
            tap("btnFillOrder");
        }
        EXPECT_EQ(order()->order_status, DBOrders::kFilled);
        // The experience that is not a number reads 0; every readable line paid its own reward.
        EXPECT_EQ(experience(), xp + 2);
        // At least, since the coins beyond the first line's 5 depend on which reward the later
        // lines' positions fall to.
        EXPECT_GE(amount(1), coins + 5);
        // The text of the lines left out is kept.
        const auto stored = GameApplication::componentSeparatedByString(order()->my_order_values, "-");
        // The pieces are counted against order_values: dropping a broken one would shift the lines
        // after it and match them with the wrong counts.
        EXPECT_EQ(stored.size(), GameApplication::componentSeparatedByString(values, "-").size());
        EXPECT_EQ(stored.front(), "1," + id(0) + ",1");
        EXPECT_EQ(stored.back(), "1," + id(1) + ",1");
        panel()->removeFromParentAndCleanup(true);
        order()->order_status = DBOrders::kDocked;
    }
}

}  // namespace

namespace {

// A filled line takes its orbs, marks the order and pays its reward and experience, and a line
// filled with bought orbs charges the gems first: when a write of the amounts fails, none of it is
// stored (no orbs taken for nothing), and the same taps then pay once.
TEST_F(ShipPanelTest, AFilledLineWhoseCreditIsRefusedKeepsNothingAndPaysOnceLater) {
    launch();
    orbAt(0)->gather_time = "170s";
    auto touch = [&](engine::Node* node, const char* what) {
        ASSERT_NE(node, nullptr) << what;
        ASSERT_TRUE(run->tap(harness::Harness::centreOf(node))) << what;
    };
    auto exec = [&](const char* sql) {
        ASSERT_EQ(sqlite3_exec(app()->UserDatabase, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    };
    struct Case {
        const char* name;
        int owned;
        bool bought;
    };
    for (const Case& c : {Case{"owned orbs", 1, false}, Case{"bought orbs", 0, true}}) {
        SCOPED_TRACE(c.name);
        setOrder("1," + id(0) + ",1", "1,10", "3", "0,1;1,2;3,1");
        setOwned(0, c.owned);
        const int coins = amount(1), gems = amount(2), xp = experience();
        const int price = c.bought ? 1 : 0;  // one orb of 170 s costs a gem
        // Both rounds run the same taps, first with the credit refused and then without, so the
        // trigger alone makes the difference.
        auto fill = [&] {
            ASSERT_NE(open(), nullptr);
            touch(item("btnOrderLine-0"), "the line");
            touch(item("btnFillOrder"), "fill");
            if (c.bought) {
                ASSERT_NE(onlyAlert(), nullptr);
                touch(onlyAlert()->getButtonMenu()->getChildren().at(1), "yes");
            }
        };
        // A TEMP trigger belongs to the connection that made it, so it has to be created on the
        // game's own UserDatabase. It aborts an UPDATE of resources and leaves the orb and order
        // tables writable: their rows can stay unchanged just by being tied to the credit.
        exec(
            "CREATE TEMP TRIGGER refused_credit BEFORE UPDATE ON resources "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        fill();
        exec("DROP TRIGGER refused_credit");
        EXPECT_EQ(amount(1), coins);
        EXPECT_EQ(amount(2), gems);
        // Read from the table, since it is the stored state that must not have lost orbs or marked
        // the line.
        EXPECT_EQ(DBMyOrb::create(mine(0)->my_orbid)->orb_number, c.owned);
        EXPECT_EQ(DBOrders::create(order()->orderid)->my_order_values, "1," + id(0) + ",0");
        // The panel may or may not still be open after the refusal; either way the next round
        // starts without one.
        if (ShipPanel* shown = panel()) shown->removeFromParentAndCleanup(true);

        fill();
        EXPECT_EQ(amount(1), coins + 10);
        EXPECT_EQ(amount(2), gems - price);
        EXPECT_EQ(experience(), xp + 3);
        EXPECT_EQ(DBMyOrb::create(mine(0)->my_orbid)->orb_number, 0);
        EXPECT_EQ(DBOrders::create(order()->orderid)->order_status, DBOrders::kFilled);
        if (ShipPanel* shown = panel()) shown->removeFromParentAndCleanup(true);
        order()->order_status = DBOrders::kDocked;
    }
}

// The chest and the order's sailing are one step at the button: a failed write keeps neither
// and the panel stays; a kill a moment after the button finds both, once.
TEST_F(ShipPanelTest, TheCastOffStoresTheChestAndTheSailingTogetherAtTheButton) {
    launch();
    setOrder("1," + id(0) + ",1", "1,10", "1", "1,12;2,5");
    setOwned(0, 1);
    ASSERT_NE(open(), nullptr);
    tapLine(0);
    tap("btnFillOrder");
    ASSERT_EQ(order()->order_status, DBOrders::kFilled);
    const int coins = amount(1), gems = amount(2);
    {
        // Refuses an UPDATE of orders as long as it lives; the braces end it before the second
        // cast-off.
        db_test::RefusedWrite refused(app()->UserDatabase, "UPDATE", "orders");
        ASSERT_TRUE(run->tap(harness::Harness::centreOf(item("btnCastOff"))));
    }
    EXPECT_NE(panel(), nullptr);
    EXPECT_EQ(amount(1), coins);
    EXPECT_EQ(amount(2), gems);
    // The object must stay filled as well as the row: a cast-off on an order that is sailing in
    // memory does nothing, so the second tap would be lost.
    EXPECT_EQ(order()->order_status, DBOrders::kFilled);
    EXPECT_EQ(DBOrders::create(order()->orderid)->order_status, DBOrders::kFilled);

    // Killed 0.1 s after the button, before the yard's bar has ended.
    ASSERT_TRUE(run->tap(harness::Harness::centreOf(item("btnCastOff"))));
    run->advance(0.1);
    // Taken before the kill, because the order object belongs to the game that ends there.
    const int orderId = order()->orderid;
    ASSERT_TRUE(run->kill());
    ASSERT_TRUE(run->waitForText("scene GameNode", 30));
    // The state comes from the table, so it was stored at the button and not by the yard later;
    // the chest's 12 coins and 5 gems must have come in exactly once.
    EXPECT_EQ(DBOrders::create(orderId)->order_status, DBOrders::kSailing);
    EXPECT_EQ(amount(1), coins + 12);
    EXPECT_EQ(amount(2), gems + 5);
}

}  // namespace
