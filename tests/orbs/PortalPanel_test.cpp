// The portal and the orb road as a player walks it on a new player's island: the four region
// slots, a gathering counted down, completed by the tick or at once for gems; the orb panel of a
// region with its exact-element dragon list and "Go To Store"; the gather-amount strip.
#include <gtest/gtest.h>

#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "engine/menu.h"
#include "habitats/ProductHabitat.h"
#include "island/HudFixture.h"
#include "island/Objects.h"
#include "orbs/DBMyOrb.h"
#include "orbs/DBOrbs.h"
#include "orbs/OrbCollectInfo.h"
#include "orbs/OrbPanel.h"
#include "orbs/PortalPanel.h"
#include "ui/ScrollableButton.h"

namespace {

// Starts the launched game for the portal tests and gives them short ways to the orbs and slots.
// orb(i) and mine(i) share their index, one for the catalogue entry and one for the player's row
// of it. Changes made through orb(i) stay in memory, and the panels read them from there, which is
// why SetUp can fix orb 0's time and cost after the launch.
class PortalTest : public HudTest {
  protected:
    void SetUp() override {
        HudTest::SetUp();
        launch();
        // orb, mine and gathering index without a bounds check, and these two checks stand in for
        // it. The highest orb index used is 5.
        ASSERT_GE(app()->orbCatalogue.size(), 6u);
        ASSERT_FALSE(app()->dragonProducts.empty());
        // Orb 0 takes ten minutes an orb, in region 1.
        orb(0).gather_time = "10m";
        orb(0).gather_cost = "1,50";
    }
    DBOrbs& orb(size_t i) { return *app()->orbCatalogue[i]; }
    DBMyOrb& mine(size_t i) { return *app()->ownedOrbs[i]; }
    int64_t now() const { return GameApplication::getTime(); }
    // A gathering of n orbs started `ago` seconds ago by the first dragon, written as the strip does.
    void gathering(size_t i, int n, int64_t ago, int dragon = 0) {
        DBMyOrb& row = mine(i);
        // The stamp is set back instead of the clock being moved on: three orbs of 600 s started
        // 1000 s ago leave 800 s.
        row.collcet_time_stamp = now() - ago;
        row.collcet_orb_number = n;
        row.my_productid = app()->dragonProducts[static_cast<size_t>(dragon)]->my_productid;
        row.updateDatabase(row.my_orbid);
    }
    PortalPanel* openPortal() {
        hud()->loadStorePanel(302);
        return dynamic_cast<PortalPanel*>(hud()->getChildByName("PortalPanel"));
    }
    OrbPanel* orbPanel() const { return dynamic_cast<OrbPanel*>(hud()->getChildByName("OrbPanel")); }
    static std::string slotText(PortalPanel* panel, int slot, const char* label) {
        engine::Node* node = panel->getChildByName("nodeSingleSlot-" + std::to_string(slot));
        auto* l = node ? dynamic_cast<engine::Label*>(node->getChildByName(label)) : nullptr;
        return l ? l->getString() : "<none>";
    }
    // Hands the button straight to the panel without a touch. A failed ASSERT here leaves just
    // this helper, and the test goes on.
    static void tapSlot(PortalPanel* panel, int slot) {
        engine::Node* node = panel->getChildByName("nodeSingleSlot-" + std::to_string(slot));
        ASSERT_NE(node, nullptr);
        auto* button =
            dynamic_cast<ScrollableButton*>(node->getChildByName("btnPortalSlot-" + std::to_string(slot)));
        ASSERT_NE(button, nullptr);
        panel->buttonClicked(button);
    }
    // Index 0 is "NO" and 1 is "YES", the order of the alert's titles.
    void answer(int button) {
        AlertView* alert = onlyAlert();
        ASSERT_NE(alert, nullptr);
        alert->buttonCallBack(alert->getButtonMenu()->getChildren()[static_cast<size_t>(button)]);
    }
    Objects* dragonObject(size_t d) const { return app()->dragonObjects[d]; }
};

TEST_F(PortalTest, TheSlotShowsTheTimeLeftAndTheQuestionItsPrice) {
    // Three orbs take 1800 s, of which 1800 - ago are left. The price is one gem for each full 180
    // s and at least one: 800 s gives 4, 539 s still 2, and 179 s, which holds no full step, 1.
    const struct {
        int64_t ago;
        int left;
        int price;
    } cases[] = {{1000, 800, 4}, {1800 - 179, 179, 1}, {1800 - 360, 360, 2}, {1800 - 539, 539, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        gathering(0, 3, c.ago);
        PortalPanel* panel = openPortal();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->slots[0]->gatheringOrbIndex, 0);
        EXPECT_EQ(panel->slots[0]->secondsLeft, c.left);
        EXPECT_EQ(slotText(panel, 0, "lblSlotTime"), Objects::convertTimeToString(c.left));
        tapSlot(panel, 0);
        AlertView* alert = onlyAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->getTitle(), "Instant Finish???");
        EXPECT_EQ(alert->getMessage(),
                  "Do you want to finish gathering for " + std::to_string(c.price) + " bucks?");
        EXPECT_EQ(alert->getButtonTitles(), (std::vector<std::string>{"NO", "YES"}));
        answer(0);
        EXPECT_TRUE(mine(0).isGathering());
        panel->removeFromParentAndCleanup(true);
    }
}

TEST_F(PortalTest, YesFinishesForTheGemsOfTheTimeLeftThenAndNothingWhenItFinishedMeanwhile) {
    DBResources::addResource(2, 100);
    gathering(0, 3, 1000);
    dragonObject(0)->setVisible(false);
    PortalPanel* panel = openPortal();
    tapSlot(panel, 0);
    // Priced again at the answer: 800 - 80 s left is still 4 gems; 1800 - 1000 - 260 = 540 s is 3.
    run->advance(260);
    const int gems = amount(2);
    // The alert was raised at 800 s and a price of 4, but the purse loses 3: the price comes from
    // the time of the answer.
    answer(1);
    EXPECT_EQ(amount(2), gems - 3);
    EXPECT_FALSE(mine(0).isGathering());
    EXPECT_EQ(mine(0).orb_number, 3);
    EXPECT_TRUE(dragonObject(0)->isVisible());
    EXPECT_EQ(slotText(panel, 0, "lblSlotTime"), "<none>");

    // The question stays open while the gathering completes by itself: "YES" then charges nothing.
    gathering(0, 1, 600 - 2);
    panel->removeFromParentAndCleanup(true);
    panel = openPortal();
    tapSlot(panel, 0);
    // One orb started 598 s ago has two seconds left, so these 3.5 s let the tick complete it
    // under the open alert; the count goes from 3 to 4.
    run->advance(3.5);
    EXPECT_FALSE(mine(0).isGathering());
    EXPECT_EQ(mine(0).orb_number, 4);
    const int before = amount(2);
    answer(1);
    EXPECT_EQ(amount(2), before);
    EXPECT_EQ(mine(0).orb_number, 4);
}

TEST_F(PortalTest, WithTooFewGemsYesDoesNothing) {
    // Taking away the current amount brings the gems to exactly 0, below the 4 that 800 s cost.
    DBResources::addResource(2, -amount(2));
    gathering(0, 3, 1000);
    PortalPanel* panel = openPortal();
    tapSlot(panel, 0);
    answer(1);
    EXPECT_TRUE(mine(0).isGathering());
    EXPECT_EQ(amount(2), 0);
    EXPECT_EQ(hud()->getChildByName("PortalPanel"), panel);
}

TEST_F(PortalTest, AGatheringThatEndedWhileClosedCompletesASecondAfterOpeningThenTheNextOfTheRegion) {
    gathering(0, 2, 5000);
    gathering(1, 1, 100);  // orb 1, region 1, fifteen minutes: 800 s left
    dragonObject(0)->setVisible(false);
    run->advance(5);
    EXPECT_EQ(mine(0).orb_number, 0);  // only the portal completes a gathering
    PortalPanel* panel = openPortal();
    // Two orbs needed 1200 s and 5000 have passed, yet the ended gathering holds the slot until
    // the panel's tick has counted its orbs.
    EXPECT_EQ(panel->slots[0]->gatheringOrbIndex, 0);
    // The tick comes once a second: nothing has happened after 0.5 s, and after 1.1 s the
    // gathering is completed.
    run->advance(0.5);
    EXPECT_TRUE(mine(0).isGathering());
    run->advance(0.6);
    EXPECT_FALSE(mine(0).isGathering());
    EXPECT_EQ(mine(0).orb_number, 2);
    EXPECT_EQ(DBMyOrb::createWithOrbid(mine(0).orbid)->orb_number, 2);
    EXPECT_TRUE(dragonObject(0)->isVisible());
    // The region's other gathering takes the slot at once.
    EXPECT_EQ(panel->slots[0]->gatheringOrbIndex, 1);
    // Started 100 s before the five seconds waited and the one of the tick.
    EXPECT_EQ(slotText(panel, 0, "lblSlotTime"), Objects::convertTimeToString(900 - 100 - 5 - 1));
}

TEST_F(PortalTest, SlotsAboveThePlayersLevelAreCoveredAndTheirGatheringsStillEnd) {
    setLevel(5);
    // Region 4's orb, sent there from the ship while the slot is locked.
    const int seconds = orb(5).gatherSeconds();
    // Region 4 belongs to slot 3, which opens at level 7, while the player has level 5. Three
    // seconds are left.
    gathering(5, 1, seconds - 3);
    PortalPanel* panel = openPortal();
    EXPECT_EQ(slotText(panel, 0, "lblUnlock"), "<none>");
    EXPECT_EQ(slotText(panel, 1, "lblUnlock"), "<none>");
    EXPECT_EQ(slotText(panel, 2, "lblUnlock"), "Unlock At Level 6");
    EXPECT_EQ(slotText(panel, 3, "lblUnlock"), "Unlock At Level 7");
    EXPECT_EQ(slotText(panel, 3, "lblSlotTime"), "<none>");
    tapSlot(panel, 2);
    tapSlot(panel, 3);
    EXPECT_EQ(onlyAlert(), nullptr);
    EXPECT_EQ(hud()->getChildByName("PortalPanel"), panel);
    // The gathering outlives the moment its time runs out and ends with the next tick: with three
    // seconds left it is still there after 3.5 s and gone after 4.5 s.
    run->advance(3.5);
    EXPECT_TRUE(mine(5).isGathering());
    run->advance(1);
    EXPECT_FALSE(mine(5).isGathering());
    EXPECT_EQ(mine(5).orb_number, 1);
    // Both functions take the slot counted from 0, so 3 is region 4 and 1 is region 2.
    EXPECT_EQ(PortalPanel::getSlotName(3), "The Zephyrlands");
    EXPECT_EQ(PortalPanel::getUnlockLevel(1), 5);
}

TEST_F(PortalTest, AFreeSlotOpensTheOrbPanelOfItsRegionAndClosingItOpensThePortal) {
    PortalPanel* panel = openPortal();
    tapSlot(panel, 0);
    EXPECT_EQ(hud()->getChildByName("PortalPanel"), nullptr);
    OrbPanel* orbs = orbPanel();
    ASSERT_NE(orbs, nullptr);
    EXPECT_EQ(orbs->region, 1);
    EXPECT_EQ(orbs->orbRows, (std::vector<int>{0, 1}));
    EXPECT_EQ(orbs->orbTable->numberOfCells(), 2);
    EXPECT_FALSE(orbs->productListNode->isVisible());
    orbs->crossCallBack(nullptr);
    EXPECT_EQ(orbPanel(), nullptr);
    EXPECT_NE(hud()->getChildByName("PortalPanel"), nullptr);
}

TEST_F(PortalTest, TheOrbPanelListsOnlyDragonsWithExactlyTheOrbsElements) {
    // Four dragons (the player's own and three more of its rows, named apart) against "1,2".
    orb(0).element_ids = "1,2";
    const struct {
        int element;
        const char* extra;
        const char* name;
    } dragons[] = {{1, "0", "Solo"}, {2, "1", "Twin"}, {1, "2,3", "Triple"}, {1, "2", "Pair"}};
    GameApplication* a = app();
    const size_t first = a->dragonProducts.size();
    for (const auto& d : dragons) {
        auto product = std::make_shared<DBProduct>(*a->dragonProductInfos[0]);
        product->element = d.element;
        product->extraElements = d.extra;
        product->name = d.name;
        // The three lists run side by side by index, so each added dragon needs an entry in all of
        // them. Its owned row and fighter are those of dragon 0; just the product info differs.
        a->dragonProducts.push_back(a->dragonProducts[0]);
        a->dragonProductInfos.push_back(product);
        a->dragonFighters.push_back(a->dragonFighters[0]);
    }
    const std::shared_ptr<DBProduct> own = a->dragonProductInfos[0];
    a->dragonProductInfos[0] = std::make_shared<DBProduct>(*own);
    // The first dragon is given an element outside "1,2", so it cannot join the matches; own keeps
    // the untouched info for the end.
    a->dragonProductInfos[0]->element = 9;
    OrbPanel* orbs = OrbPanel::loadOrbPanel(1);
    ASSERT_NE(orbs, nullptr);
    orbs->loadProductListWithIndex(0);
    // Twin (2+1) and Pair (1+2) are the second and fourth added, hence first + 1 and first + 3.
    // Solo lacks an element and Triple has one too many.
    EXPECT_EQ(orbs->dragonRows, (std::vector<int>{static_cast<int>(first) + 1, static_cast<int>(first) + 3}));
    EXPECT_EQ(orbs->orbListTitle->getString(), "Gathering " + orb(0).orb_name + " Orb");
    EXPECT_TRUE(orbs->productListNode->isVisible());
    EXPECT_EQ(orbs->noProductNode, nullptr);
    // Each row shows its own dragon, and choosing it names that one.
    const char* names[] = {"Twin", "Pair"};
    for (int row = 0; row < 2; ++row) {
        engine::TableViewCell* cell = orbs->productTable->cellAtIndex(row);
        ASSERT_NE(cell, nullptr);
        auto* name = dynamic_cast<engine::Label*>(cell->getChildByName("lblName"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->getString(), std::string(names[row]) + " " + a->themeWord);
        // The added dragons share one owned row and so one my_productid, which means the click has
        // to find its dragon by index.
        orbs->productClicked(cell->getChildByName("btnDragonCell"));
        EXPECT_EQ(orbs->productListTitle->getString(), std::string("Gathering with ") + names[row]);
        EXPECT_EQ(orbs->collectInfo->dragonIndex, orbs->dragonRows[static_cast<size_t>(row)]);
    }
    // A second tap on the orb deselects it and closes the strip.
    orbs->loadProductListWithIndex(0);
    EXPECT_EQ(orbs->selectedOrbRow, -1);
    EXPECT_EQ(orbs->collectInfo, nullptr);
    EXPECT_EQ(orbs->findDescendant("OrbCollectInfo"), nullptr);
    EXPECT_EQ(orbs->orbListTitle->getString(), "Select an item to gather");
    EXPECT_FALSE(orbs->productListNode->isVisible());
    // The panel goes before the lists are cut, since its dragonRows still hold indexes of the
    // added entries.
    orbs->removeFromParentAndCleanup(true);
    a->dragonProducts.resize(first);
    a->dragonProductInfos.resize(first);
    a->dragonFighters.resize(first);
    a->dragonProductInfos[0] = own;
}

TEST_F(PortalTest, WithoutAMatchingDragonGoToStoreOpensTheStoreFilteredToTheOrbsElements) {
    orb(0).element_ids = "7,8";
    OrbPanel* orbs = OrbPanel::loadOrbPanel(1);
    orbs->loadProductListWithIndex(0);
    EXPECT_TRUE(orbs->dragonRows.empty());
    EXPECT_FALSE(orbs->productListNode->isVisible());
    ASSERT_NE(orbs->noProductNode, nullptr);
    auto* store = dynamic_cast<engine::MenuItem*>(orbs->noProductNode->findDescendant("btnGoToStore"));
    ASSERT_NE(store, nullptr);
    tapOn(store);
    EXPECT_EQ(orbPanel(), nullptr);
    // The filter is the orb's element text as it stands, and the store opens in place of the orb
    // panel.
    EXPECT_EQ(app()->elementFilter, "7,8");
    EXPECT_NE(hud()->getChildByName("MainStorePanel"), nullptr);
}

TEST_F(PortalTest, TheOrbToGatherIsChosenOnOpeningAndSetBack) {
    app()->orbToGather = orb(1).orbid;
    OrbPanel* orbs = OrbPanel::loadOrbPanel(1);
    // orbToGather is an orbid, selectedOrbRow a row of this region's list: orb 1 is the second orb
    // of region 1.
    EXPECT_EQ(orbs->selectedOrbRow, 1);
    EXPECT_EQ(app()->orbToGather, -1);
    orbs->removeFromParentAndCleanup(true);
    // An orb of another region selects nothing.
    app()->orbToGather = orb(2).orbid;
    orbs = OrbPanel::loadOrbPanel(1);
    EXPECT_EQ(orbs->selectedOrbRow, -1);
    // The request is cleared even when it fits no row; left standing, it would reach the next
    // panel opened.
    EXPECT_EQ(app()->orbToGather, -1);
    orbs->removeFromParentAndCleanup(true);
    EXPECT_EQ(OrbPanel::create(5), nullptr);
}

// Opens the gather strip: strip(level) picks orb 0 and dragon 0 and returns the strip, keeping its
// panel in orbs. Both pointers belong to the open panel and are void once it is removed or a
// gathering starts.
class GatherTest : public PortalTest {
  protected:
    // The orb panel of region 1 with orb 0 chosen for the first dragon, whose elements it takes.
    OrbCollectInfo* strip(int level) {
        DBMyProduct& owned = *app()->dragonProducts[0];
        // Four steps of my_level make one dragon level, and the strip allows one orb a level:
        // strip(4) stores 16 and allows four.
        owned.my_level = level * 4;
        const DBProduct& product = *app()->dragonProductInfos[0];
        // "0" means no further elements and must not be appended: element 1 alone gives "1", with
        // "2" it gives "1,2".
        orb(0).element_ids = product.extraElements == "0"
                                 ? std::to_string(product.element)
                                 : std::to_string(product.element) + "," + product.extraElements;
        orbs = OrbPanel::loadOrbPanel(1);
        orbs->loadProductListWithIndex(0);
        // EXPECT and not ASSERT, because a GoogleTest ASSERT returns without a value and this
        // method has one to return.
        EXPECT_FALSE(orbs->dragonRows.empty());
        EXPECT_EQ(orbs->dragonRows.front(), 0);
        auto* cell = orbs->productTable->cellAtIndex(0);
        EXPECT_NE(cell, nullptr);
        orbs->productClicked(cell->getChildByName("btnDragonCell"));
        EXPECT_EQ(orbs->productListTitle->getString(), "Gathering with " + product.name);
        return orbs->collectInfo;
    }
    OrbPanel* orbs = nullptr;
};

TEST_F(GatherTest, TheAmountRunsFromOneToTheDragonsLevelWithItsCostAndTime) {
    OrbCollectInfo* s = strip(1);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->minusButton->isEnabled());
    // The callback is called past the button's enabled state, so the limit has to hold in the
    // callback itself.
    s->plusMinusCallBack(s->plusButton);
    EXPECT_EQ(s->amount, 1);
    orbs->removeFromParentAndCleanup(true);

    s = strip(4);
    // Starting at 1, the third tap reaches the dragon's level 4 and the fourth changes nothing.
    const int expected[] = {2, 3, 4, 4};
    for (int e : expected) {
        s->plusMinusCallBack(s->plusButton);
        EXPECT_EQ(s->amount, e);
    }
    EXPECT_FALSE(s->plusButton->isEnabled());
    EXPECT_EQ(s->gatherLabel->getString(), "Gather x4");
    s->plusMinusCallBack(s->minusButton);
    EXPECT_EQ(s->amount, 3);
    EXPECT_TRUE(s->plusButton->isEnabled());
    // Three orbs at 50 each; the time below is 3 * 600 = 1800 s.
    EXPECT_EQ(s->costLabel->getString(), "150");
    EXPECT_EQ(s->timeLabel->getString(), Objects::convertTimeToString(1800));
    for (int e : {2, 1, 1}) {
        s->plusMinusCallBack(s->minusButton);
        EXPECT_EQ(s->amount, e);
    }
    EXPECT_FALSE(s->minusButton->isEnabled());
}

TEST_F(GatherTest, StartingSendsTheDragonAwayAndTheTickBringsItBack) {
    OrbCollectInfo* s = strip(2);
    s->plusMinusCallBack(s->plusButton);
    s->gatherOrbCallBack(nullptr);
    EXPECT_EQ(orbPanel(), nullptr);
    PortalPanel* panel = dynamic_cast<PortalPanel*>(hud()->getChildByName("PortalPanel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(dragonObject(0)->isVisible());
    auto stored = DBMyOrb::createWithOrbid(orb(0).orbid);
    EXPECT_EQ(stored->collcet_time_stamp, now());
    EXPECT_EQ(stored->collcet_orb_number, 2);
    EXPECT_EQ(stored->my_productid, app()->dragonProducts[0]->my_productid);
    auto* dragon = dynamic_cast<ProductHabitat*>(dragonObject(0));
    ASSERT_NE(dragon, nullptr);
    // 2 is the dragon's state while it gathers; the completing tick has to set it back to 0.
    EXPECT_EQ(dragon->getWorkStatus(), 2);
    EXPECT_EQ(panel->slots[0]->secondsLeft, 1200);
    // Two orbs take 1200 s; the extra 1.5 s leave room for the tick that follows the end.
    run->advance(1201.5);
    EXPECT_EQ(mine(0).orb_number, 2);
    EXPECT_TRUE(dragonObject(0)->isVisible());
    EXPECT_EQ(dragon->getWorkStatus(), 0);
}

TEST_F(GatherTest, ABusyDragonOrAnOrbBeingGatheredIsRefusedAndNothingIsWritten) {
    // The dragon is away on another orb.
    gathering(1, 1, 0);
    OrbCollectInfo* s = strip(2);
    s->gatherOrbCallBack(nullptr);
    AlertView* alert = onlyAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getTitle(), "BUSY!!!");
    answer(0);
    EXPECT_FALSE(mine(0).isGathering());
    EXPECT_EQ(orbPanel(), orbs);
    EXPECT_TRUE(dragonObject(0)->isVisible());
    // Clears orb 1 by hand, in memory and in the table, so that the dragon is free and the next
    // refusal can come from the orb alone.
    mine(1).collcet_time_stamp = 0;
    mine(1).collcet_orb_number = 0;
    mine(1).my_productid = 0;
    mine(1).updateDatabase(mine(1).my_orbid);

    // Orb 0 is being gathered by another dragon (or by nobody left on the island).
    mine(0).collcet_time_stamp = now() - 10;
    mine(0).collcet_orb_number = 1;
    mine(0).my_productid = 999999;
    mine(0).updateDatabase(mine(0).my_orbid);
    const DBMyOrb before = mine(0);
    s->gatherOrbCallBack(nullptr);
    EXPECT_EQ(*DBMyOrb::createWithOrbid(orb(0).orbid), before);
    EXPECT_EQ(orbPanel(), orbs);
    EXPECT_EQ(orbs->collectInfo, s);
    EXPECT_TRUE(dragonObject(0)->isVisible());
}

}  // namespace
