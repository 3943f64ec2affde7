// The store shell and its catalogue pages on a new player's island: the tab each goal opens, the
// order and cells of the pages, the element filter, and the purchase checks in their order.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "CatalogueFixture.h"
#include "battle/Elements.h"
#include "catalogue/ElementList.h"
#include "core/db/DBLevel.h"
#include "core/db/DBMyHuman.h"
#include "core/db/DBResources.h"
#include "core/db/OwnedLists.h"
#include "engine/layer_color.h"
#include "engine/sprite.h"
#include "habitats/Nursery.h"
#include "store/InAppPurchasePanel.h"
#include "ui/TabButton.h"
#include "ui/TabLook.h"
#include "ui/UiMetrics.h"

namespace {

class StoreTest : public CatalogueTest {};

TEST_F(StoreTest, TheShellOpensOnTheTabOfTheGoalItServes) {
    launch();
    struct Case {
        const char* what;
        int type;
        const char* target;
        bool tutorial;
        int tab;
    } cases[] = {
        {"no goal", 0, "", false, 0},
        {"tutorial: buy habitat 5001", 11, "5001", true, 1},
        {"guidance: type 12 on decoration 8001", 12, "8001", false, 2},
        {"tutorial: buy a crop (no tab)", 11, "1101", true, 0},
        {"tutorial: a fight goal", 101, "5001", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Goal* goal = nullptr;
        if (c.type) goal = c.tutorial ? startTutorial(c.type, c.target) : requestAssist(c.type, c.target);
        if (goal) goal->arrowTarget = 3;
        const size_t from = mark();
        openStore();
        ASSERT_NE(shell(), nullptr);
        EXPECT_EQ(shell()->selectedTab, c.tab);
        EXPECT_EQ(shell()->currentTab, c.tab);
        EXPECT_EQ(shell()->getLocalZOrder(), 1);
        ASSERT_NE(shell()->tabContent, nullptr);
        EXPECT_EQ(shell()->tabContent->getParent(), hud());
        EXPECT_EQ(shell()->tabContent->getLocalZOrder(), 2);
        if (goal && c.tutorial) {
            EXPECT_EQ(goal->arrowTarget, 0);
            EXPECT_EQ(countSince(from, "Goal: pointer at target"), 1u);
        }
        closeStore();
        if (goal) clearGoals();
    }
    EXPECT_EQ(shell(), nullptr);
    // The shell's backdrop is opaque grey.
    openStore();
    ASSERT_NE(shell()->colorBackground, nullptr);
    EXPECT_EQ(shell()->colorBackground->getColor(), engine::Color3B(68, 68, 68));
    EXPECT_EQ(shell()->colorBackground->getOpacity(), 255);
}

TEST_F(StoreTest, TabsSwitchOnceTheCurrencyTabShowsInTheSameShellAndTheCountersShorten) {
    launch();
    ProductList* dragons = openStore();
    ASSERT_NE(dragons, nullptr);
    MainStorePanel* first = shell();
    run->advance(0.1);
    EXPECT_EQ(first->titleLabel->getString(), "Dragons");
    // The tab on screen again rebuilds nothing.
    first->loadSelectedPanel(8);
    EXPECT_EQ(first->tabContent, dragons);
    hud()->loadStorePanel(2);
    EXPECT_EQ(shell(), first);
    EXPECT_EQ(childrenNamed("MainStorePanel"), 1u);
    EXPECT_EQ(first->selectedTab, 4);
    EXPECT_NE(dynamic_cast<InAppPurchasePanel*>(first->tabContent), nullptr);
    EXPECT_EQ(childrenNamed("ProductList"), 0u);
    run->advance(0.1);
    EXPECT_EQ(first->titleLabel->getString(), "Treasure");
    // A kind of no tab changes nothing.
    engine::Node* currency = first->tabContent;
    first->loadSelectedPanel(7);
    EXPECT_EQ(first->tabContent, currency);

    DBResources::addResource(1, 12345 - DBResources::amountOfResource(1));
    first->updateScoreBar();
    EXPECT_EQ(first->coinAmountLabel->getString(), "12K");
    EXPECT_EQ(first->gemAmountLabel->getString(), std::to_string(DBResources::amountOfResource(2)));

    // During a tutorial the tab buttons do nothing, the kind switch still works, and closing
    // replays the step and brings the moving bar back.
    startTutorial(11, "5001");
    ASSERT_TRUE(taps::where(*run, first->tabButtons[2]));
    EXPECT_EQ(first->selectedTab, 4);
    first->loadSelectedPanel(9);
    EXPECT_EQ(first->selectedTab, 1);
    const size_t from = mark();
    tapOn(taps::crossOf(first));
    EXPECT_EQ(shell(), nullptr);
    EXPECT_EQ(childrenNamed("ProductList"), 0u);
    EXPECT_GE(countSince(from, "Goal: tutorial step of goal type 11"), 1u);
}

// A finger that lets go of a tab without a completed press, by sliding off or by a cancelled
// touch, leaves the shown tab looking current; only a finished press on another tab moves it.
TEST_F(StoreTest, TheShownTabKeepsItsLookWhenAPressSlidesOffOrIsCancelled) {
    launch();
    ASSERT_NE(openStore(), nullptr);
    MainStorePanel* store = shell();
    const int current = store->selectedTab;
    const int other = (current + 1) % MainStorePanel::kTabCount;
    tab_look::expectUnfinishedPressesKeepTheLook(*run, store->tabButtons, current, {current, other});
    EXPECT_EQ(store->selectedTab, current);
    run->tap(harness::Harness::centreOf(store->tabButtons.at(static_cast<size_t>(other))));
    EXPECT_EQ(tab_look::current(store->tabButtons), std::vector<int>{other});
}

TEST_F(StoreTest, TheDragonPageListsUnlockedFirstThenLockedByLevelAndShowsLockedAndPricedCells) {
    launch();
    ProductList* dragons = openStore();
    ASSERT_NE(dragons, nullptr);
    const std::vector<int> ids = shownIds(dragons);
    ASSERT_GE(ids.size(), 11u);
    EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + 11),
              (std::vector<int>{3001, 3002, 3003, 3004, 3005, 3006, 3007, 3008, 3009, 3010, 3011}));
    EXPECT_EQ(priceTexts(dragons, 0), std::vector<std::string>{"100"});
    EXPECT_EQ(priceTexts(dragons, 2), std::vector<std::string>{"Level 4\nRequried"});
    EXPECT_NE(cellButton(dragons, 2)->getChildByName("layerLocked"), nullptr);
    EXPECT_NE(dragons->findDescendant("btnElement"), nullptr);

    // Every copy owned shows "MAX"; an amount of 0 "FREE"; a coming-soon cell its label alone.
    dragons->shownProducts[0]->copyNumber = -1;
    dragons->shownProducts[1]->price = "1,0";
    const_cast<DBProduct*>(dragons->shownProducts[3]->product)->comingSoon = 1;
    dragons->productTable->reloadData();
    EXPECT_EQ(priceTexts(dragons, 0), std::vector<std::string>{"MAX"});
    EXPECT_EQ(priceTexts(dragons, 1), std::vector<std::string>{"FREE"});
    EXPECT_EQ(cellButton(dragons, 1)->getChildByName("imgPriceIcon"), nullptr);
    EXPECT_NE(cellButton(dragons, 3)->getChildByName("lblComingSoon"), nullptr);
    EXPECT_EQ(cellButton(dragons, 3)->getChildByName("lblName"), nullptr);

    // The habitats: the owned Rockhollow Habitat's next copy needs level 3.
    hud()->loadStorePanel(9);
    ProductList* habitats = page();
    ASSERT_NE(habitats, nullptr);
    EXPECT_EQ(shownIds(habitats).front(), 5001);
    EXPECT_EQ(priceTexts(habitats, 0), std::vector<std::string>{"Level 3\nRequried"});

    // The business page: category 4 first, then 12 without the lab the player owns.
    EXPECT_EQ(ProductList::categoriesOfKind(10), (std::vector<int>{4, 12}));
    closeStore();
    hud()->loadStorePanel(1);
    shell()->loadSelectedPanel(10);
    const std::vector<int> business = shownIds(page());
    EXPECT_EQ(business, (std::vector<int>{4301, 4041}));
}

TEST_F(StoreTest, GoalsAndTheOrbFilterNarrowThePage) {
    launch();
    startTutorial(21, "3002");
    ProductList* dragons = openStore();
    EXPECT_EQ(shownIds(dragons), std::vector<int>{3002});
    EXPECT_EQ(dragons->arrowIndex, 0);
    EXPECT_NE(cellButton(dragons, 0)->getChildByName("imgHintArrow"), nullptr);
    // The element button shows but opens nothing during a tutorial.
    dragons->elementCallBack(nullptr);
    EXPECT_EQ(dragons->getChildByName("ElementList"), nullptr);
    closeStore();
    clearGoals();

    // The guidance request is used once.
    Goal* goal = requestAssist(1, "3003");
    EXPECT_EQ(shownIds(openStore()), std::vector<int>{3003});
    EXPECT_FALSE(goal->listGoalPending);
    closeStore();
    EXPECT_GT(shownIds(openStore()).size(), 1u);
    closeStore();
    clearGoals();

    // The orb's combination, exactly, once.
    app()->elementFilterChanged = true;
    app()->elementFilter = "1,3";
    EXPECT_EQ(shownIds(openStore()), std::vector<int>{3008});
    EXPECT_FALSE(app()->elementFilterChanged);
    closeStore();
    EXPECT_GT(shownIds(openStore()).size(), 1u);
}

TEST_F(StoreTest, TheElementPopupFiltersByMainOrFurtherElementInRowsOfFour) {
    launch();
    ProductList* dragons = openStore();
    dragons->elementCallBack(nullptr);
    auto* popup = dynamic_cast<ElementList*>(dragons->getChildByName("ElementList"));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), 20);
    // Twelve elements: three rows of four.
    std::map<float, int> rows;
    for (engine::Node* button : popup->getChildByName("menuElements")->getChildren())
        ++rows[button->getPositionY()];
    EXPECT_EQ(Elements::sharedManager()->elements().size(), 12u);
    ASSERT_EQ(rows.size(), 3u);
    for (const auto& row : rows)
        EXPECT_EQ(row.second, 4);

    popup->elementCallBack(popup->findDescendant("btnElement-3"));
    EXPECT_EQ(dragons->getChildByName("ElementList"), nullptr);
    // Main element 3, or 3 among the further ones, in the page's order.
    std::vector<int> expected;
    for (const auto& info : dragons->allProducts) {
        bool further = false;
        for (const std::string& id :
             GameApplication::componentSeparatedByString(info->product->extraElements, ","))
            further = further || id == "3";
        if (info->product->element == 3 || further) expected.push_back(info->product->productid);
    }
    EXPECT_EQ(shownIds(dragons), expected);
    EXPECT_EQ(std::vector<int>(expected.begin(), expected.begin() + 4),
              (std::vector<int>{3003, 3007, 3008, 3010}));
    EXPECT_EQ(dragons->currentElement, 3);
    // A touch inside the background keeps the popup; one outside closes it without a choice.
    dragons->elementCallBack(nullptr);
    popup = dynamic_cast<ElementList*>(dragons->getChildByName("ElementList"));
    ASSERT_NE(popup, nullptr);
    const engine::Vec2 inside = popup->background->convertToWorldSpace(engine::Vec2(5, 5));
    run->tap(inside);
    EXPECT_EQ(dragons->getChildByName("ElementList"), popup);
    run->tap(engine::Vec2(1800, 540));
    EXPECT_EQ(dragons->getChildByName("ElementList"), nullptr);
    EXPECT_EQ(dragons->currentElement, 3);

    // The element shown again changes nothing.
    dragons->shownProducts.pop_back();
    dragons->loadSelectedElementList(3);
    EXPECT_EQ(shownIds(dragons).size(), expected.size() - 1);
}

TEST_F(StoreTest, APressChecksInOrderAndABuyHandsTheProductToTheIsland) {
    launch();
    ProductList* dragons = openStore();
    SingleProductInfo* first = dragons->shownProducts[0];
    struct Case {
        const char* what;
        int unlock, copy, builder;
        const char* price;
        int tag;
        const char* message;
    } cases[] = {
        {"locked and sold out", 5, -1, 0, "1,100", 1, "Level 5 Requried"},
        {"sold out", 1, -1, 0, "1,100", 3, "You allready buy max number of Pebble"},
        {"builder busy and unaffordable", 1, 1, 1, "1,99999999", 2,
         "Free builder or buy anorher builder hut to buy Pebble"},
        {"a negative builder column", 1, 1, -1, "1,100", 2,
         "Free builder or buy anorher builder hut to buy Pebble"},
    };
    auto* product = const_cast<DBProduct*>(first->product);
    // Every builder at work.
    std::vector<int> assigned;
    for (const auto& builder : OwnedLists::shared().builderHumans()) {
        assigned.push_back(builder->assign_mypid);
        builder->assign_mypid = 1;
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        first->unlockLevel = c.unlock;
        first->copyNumber = c.copy;
        first->price = c.price;
        product->needBuilder = c.builder;
        pressRow(dragons, 0);
        ASSERT_EQ(alerts().size(), 1u);
        EXPECT_EQ(alerts()[0]->getTitle(), "Can't Buy???");
        EXPECT_EQ(alerts()[0]->getMessage(), c.message);
        EXPECT_EQ(alerts()[0]->alertTag, c.tag);
        EXPECT_EQ(alerts()[0]->getButtonTitles(), std::vector<std::string>{"OK"});
        dismissAlerts();
    }
    first->unlockLevel = 1;
    first->copyNumber = 1;
    first->price = "1,100";
    product->needBuilder = 0;
    for (size_t i = 0; i < assigned.size(); ++i)
        OwnedLists::shared().builderHumans()[i]->assign_mypid = assigned[i];

    // Coming soon: nothing at all.
    product->comingSoon = 1;
    pressRow(dragons, 0);
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(shell()->tabContent, dragons);
    product->comingSoon = 0;

    // Every nursery full: the alert, and the store stays.
    auto nurseries = std::move(app()->nurseryProducts);
    app()->nurseryProducts.clear();
    pressRow(dragons, 0);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0]->getMessage(), "Your nursery is Full.");
    EXPECT_EQ(alerts()[0]->alertTag, 4);
    dismissAlerts();
    app()->nurseryProducts = std::move(nurseries);
    EXPECT_NE(shell(), nullptr);

    // A dragon: the store closes, its egg goes into the nursery and the price is paid.
    const int coins = DBResources::amountOfResource(1);
    const size_t eggs = app()->eggProducts.size();
    const size_t from = mark();
    pressRow(dragons, 0);
    EXPECT_EQ(shell(), nullptr);
    EXPECT_EQ(childrenNamed("ProductList"), 0u);
    EXPECT_EQ(countSince(from, "product 3001 placed in nursery 0"), 1u);
    EXPECT_EQ(DBResources::amountOfResource(1), coins - 100);
    EXPECT_EQ(app()->eggProducts.size(), eggs + 1);
}

TEST_F(StoreTest, HabitatsMeetTheirLimitAfterThePriceAndDecorationsStartPlacingUnpaid) {
    launch();
    hud()->loadStorePanel(9);
    ProductList* habitats = page();
    ASSERT_NE(habitats, nullptr);
    auto level = DBLevel::sharedLevelWithId(DBUserInfo::sharedManager()->levelid);
    ASSERT_NE(level, nullptr);
    const int limit = level->habitatLimit;
    level->habitatLimit = static_cast<int>(app()->habitatObjects.size());
    SingleProductInfo* earth = habitats->shownProducts[0];
    earth->unlockLevel = 1;
    // Unaffordable at the limit: the shortfall's own question, not the limit.
    earth->price = "1,99999999";
    pressRow(habitats, 0);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0]->getTitle(), "Can't Purchase!");
    dismissAlerts();
    earth->price = "1,10";
    pressRow(habitats, 0);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0]->getMessage(), "Max habitat limit reached");
    EXPECT_EQ(alerts()[0]->alertTag, 5);
    dismissAlerts();
    level->habitatLimit = limit;

    // A decoration: the store closes and placing starts; nothing is charged yet.
    shell()->loadSelectedPanel(4);
    ProductList* decor = page();
    ASSERT_NE(decor, nullptr);
    EXPECT_EQ(shownIds(decor).front(), 8001);
    const int coins = DBResources::amountOfResource(1);
    pressRow(decor, 0);
    EXPECT_EQ(shell(), nullptr);
    EXPECT_EQ(app()->touchMode, 3);
    ASSERT_EQ(app()->pendingPlacementList.size(), 1u);
    EXPECT_EQ(app()->pendingPlacementList[0]->productid, 8001);
    EXPECT_EQ(DBResources::amountOfResource(1), coins);
}

}  // namespace
