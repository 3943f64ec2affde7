// The store's selling panels in a new player's game: the currency tab inside the store shell, the
// small offer, the timed pack offer and the older pack panel, each buying through the scripted
// Java billing side.
#include <gtest/gtest.h>

#include "bridges/IslandFixture.h"
#include "core/db/DBResources.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "island/GameHud.h"
#include "island/StartUpPanel.h"
#include "java/natives.h"
#include "panels/StandInsCatalogue.h"
#include "rewards/PiggyBankManager.h"
#include "store/InAppCollection.h"
#include "store/InAppPack.h"
#include "store/InAppPack2.h"
#include "store/InAppPurchasePanel.h"
#include "store/InAppSmallPanel.h"
#include "store/StoreShell.h"
#include "ui/AlertView.h"
#include "ui/ScrollableButton.h"
#include "ui/VELKScoreBar.h"

namespace {

// Plays the selling panels in a launched game: a panel is opened through the HUD by its number, a
// row or card is tapped, and the fake Java store is told to confirm the purchase. Currency units
// are credited at once, while packs are parked as a reward string that the chest pays later. The
// first-purchase setting, the chest's key and its no-doubling flag are shared by the panels, so a
// purchase in one changes what others show and pay. Each test must call launch() before it touches
// the HUD.
class SellingPanels : public IslandTest {
  protected:
    void TearDown() override {
        // The remote settings are a static function that the video test replaces, so the default
        // is put back for the tests that follow.
        PiggyBankManager::remote = [] { return PiggyBankRemote{}; };
        IslandTest::TearDown();
    }
    GameHud* hud() const { return app()->currentHud; }
    template <class Panel>
    Panel* opened(int panelId, const char* name) {
        hud()->loadStorePanel(panelId);
        // One frame runs before the lookup so that the game can finish putting the panel up. The
        // result is null when no node has the name or when it is of another type, which callers
        // check.
        run->frame();
        return dynamic_cast<Panel*>(run->find(name));
    }
    static int gems() { return DBResources::amountOfResource(2); }
    static int coins() { return DBResources::amountOfResource(1); }
    // What the cell of a row shows, read from a cell built for it.
    static std::string text(engine::TableViewCell* cell, const char* label) {
        engine::Node* button = cell->getChildren().empty() ? nullptr : cell->getChildren().front();
        auto* found = button ? dynamic_cast<engine::Label*>(button->getChildByName(label)) : nullptr;
        // A cell without a button or label reads as an empty text, so the comparison in the test
        // fails with a message instead of crashing on a null pointer.
        return found ? found->getString() : "";
    }
    static bool badged(engine::TableViewCell* cell) {
        engine::Node* button = cell->getChildren().empty() ? nullptr : cell->getChildren().front();
        return button && button->getChildByName("imgBadge2x");
    }
    static engine::Node* buttonOf(engine::TableViewCell* cell) { return cell->getChildren().front(); }
    // The player drags the list until the row shows and taps its button.
    void tapRow(engine::TableView* table, ssize_t row) {
        engine::TableViewCell* cell = taps::showRow(*run, table, row);
        // A fatal assertion in a helper leaves just the helper; the test itself goes on with its
        // next line.
        ASSERT_NE(cell, nullptr) << "row " << row << " never comes into the list's view";
        tapOn(buttonOf(cell));
    }
    // The store answers the purchase the panel started.
    void storeSays(const std::string& productId) {
        // The product is checked before the store confirms it, so a tap that asked for the wrong
        // product, or for none, fails here and not later as a wrong amount.
        ASSERT_EQ(java::FakeJava::pendingPurchase(), productId);
        ASSERT_TRUE(java::FakeJava::purchaseSucceeds());
        run->frame();
    }
};

}  // namespace

TEST_F(SellingPanels, TheCurrencyTabShowsTheVideoAndTwelveUnitsInTheShellTitledTreasure) {
    launch();
    java::Bridge::clearCalls();
    auto* tab = opened<InAppPurchasePanel>(2, "InAppPurchasePanel");
    ASSERT_NE(tab, nullptr);
    // The shell's page of its fifth tab, above it on the HUD.
    ASSERT_NE(StoreShell::shell(), nullptr);
    EXPECT_EQ(MainStorePanel::getInstance()->tabContent, tab);
    EXPECT_EQ(tab->getParent(), hud());
    EXPECT_EQ(tab->getLocalZOrder(), 2);
    // Row 0 is the video and the twelve units follow, so a unit's row in this tab is its index in
    // the list of units plus one.
    EXPECT_EQ(tab->numberOfCellsInTableView(tab->tableView), 13);
    EXPECT_NE(buttonOf(tab->tableCellAtIndex(tab->tableView, 0))->getName(), "btnInAppUnit");
    // The rows picked are the first and last of each group of four: 1 to 4, 5 to 8 and 9 to 12.
    const struct {
        int row;
        const char *amount, *price;
    } rows[] = {{1, "50", "1.99 $"},      {4, "1200", "29.99 $"}, {5, "10000", "1.99 $"},
                {8, "250000", "29.99 $"}, {9, "1000", "1.99 $"},  {12, "21000", "29.99 $"}};
    for (const auto& r : rows) {
        engine::TableViewCell* cell = tab->tableCellAtIndex(tab->tableView, r.row);
        EXPECT_EQ(text(cell, "lblAmount"), r.amount) << r.row;
        EXPECT_EQ(text(cell, "lblPrice"), r.price) << r.row;
        EXPECT_TRUE(badged(cell)) << r.row;
    }
    // The shell opens on its first tab, then switches to this one.
    EXPECT_EQ(events(), (std::vector<std::string>{"MainStorePanel::Open", "ProductList::Dragon::Open",
                                                  "InAppPurchasePanel::Open"}));
    auto* shell = dynamic_cast<StorePanel*>(StoreShell::shell());
    ASSERT_NE(shell, nullptr);
    // The title changes a moment after the tab opens, so it must not be there yet at this point. A
    // label that does not exist yet counts as having no title.
    EXPECT_NE(shell->titleLabel ? shell->titleLabel->getString() : "", "Treasure");
    run->advance(0.1);
    ASSERT_NE(shell->titleLabel, nullptr);
    EXPECT_EQ(shell->titleLabel->getString(), "Treasure");

    // Tab 2 again: one shell, one tab.
    hud()->loadStorePanel(2);
    // Asking for the open tab again must not stack a second shell or a second tab on the HUD.
    run->frame();
    EXPECT_EQ(run->findAll("MainStorePanel").size(), 1u);
    EXPECT_EQ(run->findAll("InAppPurchasePanel").size(), 1u);
}

TEST_F(SellingPanels, TheTabsFirstPurchasePaysTwiceAndDropsTheBadgesThenPurchasesPayOnce) {
    launch();
    auto* tab = opened<InAppPurchasePanel>(2, "InAppPurchasePanel");
    ASSERT_NE(tab, nullptr);
    const int start = gems();
    tapRow(tab->tableView, 1);
    storeSays("org.velk.islands.gems.1.99");
    // The unit sells 50 gems and the open bonus doubles it to 100. The bonus is then marked as
    // used and the 2x badges disappear.
    EXPECT_EQ(gems(), start + 100);
    EXPECT_TRUE(settings()->getBoolForKey("isFirstTimeInAppPurchase"));
    EXPECT_FALSE(badged(tab->tableView->cellAtIndex(1)));
    EXPECT_EQ(run->find("imgBadge2x"), nullptr);
    // The shell's header is refreshed.
    EXPECT_EQ(MainStorePanel::getInstance()->gemAmountLabel->getString(),
              StorePanel::getStringFromValue(gems()));

    tapRow(tab->tableView, 5);
    storeSays("org.velk.islands.coins.1.99");
    // Coins were bought, so the gems stay where they were. The coins are read after that purchase,
    // which lets the last check show that buying gems leaves them alone.
    EXPECT_EQ(gems(), start + 100);
    const int before = coins();
    tapRow(tab->tableView, 1);
    storeSays("org.velk.islands.gems.1.99");
    // The same unit now pays its plain 50, which makes 150 in all.
    EXPECT_EQ(gems(), start + 150);
    EXPECT_EQ(coins(), before);
}

TEST_F(SellingPanels, AWatchedVideoInTheTabPaysFiveGemsAndTwoToThePiggyBank) {
    launch();
    // The bank switched on from level 1.
    PiggyBankManager::remote = [] { return PiggyBankRemote{1, 1, 300, 400}; };
    auto* tab = opened<InAppPurchasePanel>(2, "InAppPurchasePanel");
    ASSERT_NE(tab, nullptr);
    // Both rounds expect the same 5 gems: a video is not a purchase, so an open bonus does not
    // double it.
    for (bool bonusPaid : {false, true}) {
        settings()->setBoolForKey("isFirstTimeInAppPurchase", bonusPaid);
        const int start = gems();
        const int banked = PiggyBankManager::sharedManager()->piggyBankGems;
        // A video is loaded anew for each round, before the row is tapped.
        java::FakeJava::videoLoaded();
        tapRow(tab->tableView, 0);
        java::FakeJava::watchVideo();
        run->frame();
        EXPECT_EQ(gems(), start + 5) << bonusPaid;
        EXPECT_EQ(PiggyBankManager::sharedManager()->piggyBankGems, banked + 2) << bonusPaid;
    }
    EXPECT_EQ(MainStorePanel::getInstance()->gemAmountLabel->getString(),
              StorePanel::getStringFromValue(gems()));
}

TEST_F(SellingPanels, TheSmallOffersFirstPurchasePaysTwiceAndEmptiesTheStartUpQueue) {
    launch();
    auto* small = opened<InAppSmallPanel>(603, "InAppSmallPanel");
    ASSERT_NE(small, nullptr);
    // This panel has no video row, so its rows match the units directly: row 0 is the 50 gems that
    // stand on row 1 of the currency tab.
    EXPECT_EQ(small->numberOfCellsInTableView(small->tableView), 12);
    EXPECT_EQ(text(small->tableCellAtIndex(small->tableView, 0), "lblAmount"), "50");
    EXPECT_EQ(buttonOf(small->tableCellAtIndex(small->tableView, 0))->getName(), "btnInAppUnit");
    EXPECT_TRUE(badged(small->tableCellAtIndex(small->tableView, 11)));
    // A reference to the live queue, so the checks below see what the panel does to it.
    std::deque<int>& queue = StartUpPanel::sharedManager()->queue;
    queue = {2, 3};
    const int start = gems();
    tapRow(small->tableView, 1);
    storeSays("org.velk.islands.gems.4.99");
    // The unit's 150 gems are doubled to 300. This first purchase also drops the popups still
    // waiting in the queue.
    EXPECT_EQ(gems(), start + 300);
    EXPECT_TRUE(queue.empty());
    EXPECT_FALSE(badged(small->tableView->cellAtIndex(0)));

    queue = {3};
    tapRow(small->tableView, 1);
    storeSays("org.velk.islands.gems.4.99");
    // Without the bonus the unit pays 150, giving 450 in all, and the queued popup is kept this
    // time.
    EXPECT_EQ(gems(), start + 450);
    EXPECT_EQ(queue, std::deque<int>{3});
    // Closing it shows the next queued popup.
    tapOn(small->scrollCrossButton);
    EXPECT_EQ(run->find("InAppSmallPanel"), nullptr);
    EXPECT_TRUE(queue.empty());
}

TEST_F(SellingPanels, ThePackOffersCardsCycleAndABoughtPackWaitsInTheChestWithItsDragon) {
    launch();
    // The log is cleared before the panel opens, so the single goal report counted below comes
    // from the opening.
    engine::Log::clear();
    auto* offer = opened<InAppPack2>(604, "InAppPack2");
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(logCount("Goal: report 210"), 1u);
    // The three cards start on different items of their packs: the first on its gems, the second
    // on its coins and the third on its dragon. A dragon is shown by its name with the icon
    // hidden.
    EXPECT_EQ(offer->cardAmount[1]->getString(), "35000");
    EXPECT_EQ(offer->cardAmount[2]->getString(), "Comet");
    EXPECT_FALSE(offer->cardIcon[2]->isVisible());
    EXPECT_EQ(offer->cardAmount[0]->getString(), "50");
    // The first card holds 50 gems, 15000 coins, 0 food and a dragon. It starts on the gems and
    // steps through coins and dragon back to gems, so the food of amount 0 is never shown.
    const char* cycle[] = {"15000", "Dawn", "50", "15000"};
    for (const char* shown : cycle) {
        offer->setCellForIndex(0);
        EXPECT_EQ(offer->cardAmount[0]->getString(), shown);
        EXPECT_EQ(offer->cardIcon[0]->isVisible(), std::string(shown) != "Dawn");
    }

    const struct {
        int card;
        const char *product, *parked;
    } buys[] = {{0, "org.velk.islands.pack.4.99", "2,50;1,15000;3,0;-1,3626"},
                {1, "org.velk.islands.pack.9.99", "2,150;1,35000;3,0;-1,3627"},
                {2, "org.velk.islands.pack.19.99", "2,350;1,75000;3,0;-1,3628"}};
    for (const auto& b : buys) {
        SCOPED_TRACE(b.card);
        // Each round needs a fresh start. A reward left waiting would have the next one appended
        // to it, a flag left set would hide whether this purchase sets it, and an open chest would
        // keep a new one from being added.
        settings()->setStringForKey("InAppCollection", "");
        settings()->setBoolForKey("InX2Disable", false);
        if (auto* chest = run->find("InAppCollection")) chest->removeFromParentAndCleanup(true);
        // The first round uses the offer opened above. A purchase closes the panel, so the later
        // rounds have to open it again.
        offer = b.card == 0 ? offer : opened<InAppPack2>(604, "InAppPack2");
        ASSERT_NE(offer, nullptr);
        engine::Node* card = run->find("packCard-" + std::to_string(b.card));
        ASSERT_NE(card, nullptr);
        tapOn(card->getChildByName("btnPackCard"));
        storeSays(b.product);
        // The gems and coins are parked here and not credited, and the dragon stands last in the
        // string.
        EXPECT_EQ(settings()->getStringForKey("InAppCollection"), b.parked);
        EXPECT_TRUE(settings()->getBoolForKey("InX2Disable"));
        EXPECT_EQ(run->find("InAppPack2"), nullptr);
        EXPECT_NE(run->find("InAppCollection"), nullptr);
    }
}

// On phones a finished purchase is often reported only at the next launch, when no pack panel
// waits for it: the card it was bought from is still paid, through the chest, once.
TEST_F(SellingPanels, APackBoughtBeforeARestartIsPaidAsItsCardOnce) {
    launch();
    ASSERT_NE(opened<InAppPack2>(604, "InAppPack2"), nullptr);
    run->advance(1);
    engine::Node* card = run->find("packCard-1");
    ASSERT_NE(card, nullptr);
    // The card's picture is centred on the card.
    ASSERT_TRUE(run->tap(card->convertToWorldSpace(engine::Vec2(0, 0))));
    ASSERT_EQ(java::FakeJava::pendingPurchase(), "org.velk.islands.pack.9.99");
    // Read before the restart, so that a credit made while the game comes back up would show as
    // well.
    const int gems0 = gems();
    const int coins0 = coins();
    // The panel that started the purchase is gone after this; the pending id survives in the
    // settings, and the report has to be matched to the card from it.
    ASSERT_TRUE(run->restart());
    ASSERT_TRUE(run->waitForText("scene GameNode", 15));
    run->advance(1);
    // The same order is reported twice. The first report parks the pack and records the key
    // "order-7"; the second is refused with the log line counted below, so the pack is not parked
    // twice.
    for (int report = 0; report < 2; ++report) {
        java::Natives::deliverFromText(java::kInAppPurchase, "onProductPurchasedInapp",
                                       {"org.velk.islands.pack.9.99", "order-7", "token"});
        run->frame();
    }
    EXPECT_EQ(settings()->getStringForKey("InAppCollection"), "2,150;1,35000;3,0;-1,3627");
    EXPECT_TRUE(settings()->getBoolForKey("InX2Disable"));
    EXPECT_EQ(logCount("InApp: purchase org.velk.islands.pack.9.99 not credited (already credited)"), 1u);
    // "pack2" is what the setting holds while no purchase is pending.
    EXPECT_EQ(settings()->getStringForKey("strInAppIdentifier"), "pack2");
    // Nothing is paid directly: the chest pays it, undoubled.
    EXPECT_EQ(gems(), gems0);
    engine::Node* chest = run->find("imgInAppChest");
    ASSERT_NE(chest, nullptr);
    ASSERT_TRUE(run->tap(harness::Harness::centreOf(chest)));
    // The chest needs this time to open before its Collect button can be tapped.
    run->advance(1.5);
    ASSERT_TRUE(run->tapNode("btnCollect"));
    // The pack pays its plain 150 gems and 35000 coins because its flag turns the doubling off.
    EXPECT_EQ(gems(), gems0 + 150);
    EXPECT_EQ(coins(), coins0 + 35000);
    // Whether the island has room for the dragon is not fixed by this test. If the log says there
    // is no place, the dragon's item must still be parked; otherwise the chest must be empty.
    const bool placed = logCount("InAppCollection: product 3627 has no place") == 0;
    EXPECT_EQ(settings()->getStringForKey("InAppCollection"), placed ? "" : "-1,3627");
}

TEST_F(SellingPanels, TheOlderPackPanelParksItsPackWithoutTheFlag) {
    launch();
    InAppPack* packs = InAppPack::create();
    ASSERT_NE(packs, nullptr);
    // The panel is created and added by hand here, not asked for by number as the others are.
    hud()->addChild(packs, 1);
    EXPECT_EQ(packs->numberOfCellsInTableView(packs->packTable), 3);
    engine::TableViewCell* first = packs->packTable->cellAtIndex(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(dynamic_cast<engine::Label*>(first->getChildByName("lblPrice"))->getString(), "4.99 $");
    EXPECT_NE(buttonOf(first)->getChildByName("imgBadge2x"), nullptr);
    tapRow(packs->packTable, 0);
    storeSays("org.velk.islands.pack.4.99");
    EXPECT_EQ(settings()->getStringForKey("InAppCollection"), "2,100;1,25000;3,2500");
    // The type is checked and not the value, because a flag stored as false would read the same as
    // one never written. The chest is therefore free to double this pack while the bonus is open.
    EXPECT_EQ(settings()->typeForKey("InX2Disable"), "");
    EXPECT_NE(run->find("InAppCollection"), nullptr);
    EXPECT_EQ(run->find("InAppPack"), nullptr);
}

TEST_F(SellingPanels, ASecondRequestForTheChestWhileOneIsOpenAddsNone) {
    launch();
    InAppCollection::parkReward("1,500", false);
    hud()->loadStorePanel(602);
    InAppCollection::parkReward("2,100", true);
    // Both requests come before a frame has run, so the second must already find the first chest.
    // The second reward is joined to the first and waits for the same chest.
    hud()->loadStorePanel(602);
    run->frame();
    EXPECT_EQ(run->findAll("InAppCollection").size(), 1u);
    EXPECT_EQ(settings()->getStringForKey("InAppCollection"), "1,500;2,100");
}

TEST_F(SellingPanels, AConversionUnitAsksFirstThenPaysInGemsAndRepricesItsRows) {
    launch();
    auto* tab = opened<InAppPurchasePanel>(2, "InAppPurchasePanel");
    ASSERT_NE(tab, nullptr);
    // No unit of the catalogue converts; this one is made so.
    for (size_t row = 6; row <= 8; ++row)
        tab->units[row].kind = 1;
    tab->units[6].reward = "1,1000";
    tab->units[6].cost = "2,5";
    // The alert is looked up anew each time, since answering one removes it and a kept pointer
    // would be stale.
    auto alert = [&]() -> AlertView* {
        for (engine::Node* child : hud()->getChildren())
            if (auto* a = dynamic_cast<AlertView*>(child)) return a;
        return nullptr;
    };
    tapRow(tab->tableView, 7);
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->getTitle(), "Confirm???");
    EXPECT_EQ(alert()->getMessage(), "Do you want to purchase 1000 coins for 5 bucks?");
    const int gemsBefore = gems(), coinsBefore = coins();
    // Button 0 declines and must leave the coins alone; button 1 further down confirms and swaps 5
    // gems for 1000 coins.
    ASSERT_TRUE(taps::answer(*run, alert(), 0));
    EXPECT_EQ(alert(), nullptr);
    EXPECT_EQ(coins(), coinsBefore);
    tapRow(tab->tableView, 7);
    ASSERT_TRUE(taps::answer(*run, alert(), 1));
    EXPECT_EQ(coins(), coinsBefore + 1000);
    EXPECT_EQ(gems(), gemsBefore - 5);
    // The three coin rows now sell 10, 50 and 100 % of the store's room, priced in gems.
    for (size_t k = 0; k < 3; ++k) {
        const std::string& reward = tab->units[6 + k].reward;
        // Skips the two characters "1," to read the amount. The cost must equal the price computed
        // for that amount, so reward and cost have to be changed together.
        const int amount = std::atoi(reward.substr(2).c_str());
        EXPECT_EQ(reward.substr(0, 2), "1,") << k;
        EXPECT_EQ(tab->units[6 + k].cost, "2," + std::to_string(InAppUnit::priceForAmount(amount))) << k;
    }

    // A cost beyond what the player owns must bring up the refusal instead of the question. Only
    // the start of its message is compared, because the amount it names was changed by the
    // repricing above.
    tab->units[6].cost = "2,999999";
    tapRow(tab->tableView, 7);
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->getTitle(), "Can't Purchase!");
    EXPECT_EQ(alert()->getMessage().rfind("You don't have enough bucks to buy ", 0), 0u);
}

TEST_F(SellingPanels, ThePackCardsTellTheOfferTimeAndZeroOnceItRanOut) {
    launch();
    auto* offer = opened<InAppPack2>(604, "InAppPack2");
    ASSERT_NE(offer, nullptr);
    VELKScoreBar* bar = VELKScoreBar::sharedManager();
    ASSERT_NE(bar, nullptr);
    // The time left is kept by the score bar and not by the panel, so the test sets it there and
    // then has the cards refreshed.
    bar->inAppPack2TimeLeft = 3725;
    offer->changeProductView(1.5f);
    for (int card = 0; card < 3; ++card)
        EXPECT_EQ(offer->cardTime[card]->getString(), StorePanel::convertTimeToString(3725)) << card;
    // A negative time means that the offer ran out, and the card must show zero instead of a
    // negative time.
    bar->inAppPack2TimeLeft = -1;
    offer->changeProductView(1.5f);
    EXPECT_EQ(offer->cardTime[0]->getString(), StorePanel::convertTimeToString(0));
}
