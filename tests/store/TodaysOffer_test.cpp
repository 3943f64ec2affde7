// Today's offer as a player meets it: the day's dragon picked once a day, its half price and the
// videos it needs, the countdown to midnight, and the panel that sells it, or gives it away for
// the videos, to the island.
#include <gtest/gtest.h>

#include <set>

#include "bridges/ads/VideoAdsManager.h"
#include "core/GameApplication.h"
#include "core/db/DBProduct.h"
#include "engine/label.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "engine/sprite.h"
#include "habitats/Nursery.h"
#include "island/Objects.h"
#include "island/PlacingFixture.h"
#include "island/StartUpPanel.h"
#include "store/TodaysOffer.h"
#include "store/TodaysOfferPanel.h"
#include "ui/StorePanel.h"

namespace {

class TodaysOfferTest : public PlacingTest {
  protected:
    void TearDown() override {
        TodaysOffer::random = [] { return engine::arc4random(); };
        PlacingTest::TearDown();
    }
    static TodaysOffer* offer() { return TodaysOffer::sharedManager(); }
    static engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }
    // The day's pick at level 14 falls on the second of its two candidates, the Glimmer Dragon (after
    // the Ripple Dragon, the fallback, which is within every player's reach).
    static void pickThePrismDragon() {
        TodaysOffer::random = [] { return 1u; };
    }
    // The day evaluated again as on a new day, for a player of that level.
    void newDayAtLevel(int level) {
        setLevel(level);
        settings()->setStringForKey("TodaysOfferKeyForDate", "");
        offer()->loadDragonData();
    }
    // The player holds exactly that many gems.
    static void gems(int n) { DBResources::addResource(2, n - DBResources::amountOfResource(2)); }
    // The player taps the offer's button on the HUD (shown from level 6 or with its tutorial goal).
    TodaysOfferPanel* openPanel() {
        offer()->showButton();
        EXPECT_TRUE(taps::button(*run, offer()->offerButton));
        return dynamic_cast<TodaysOfferPanel*>(hud()->getChildByName("TodaysOfferPanel"));
    }
    static std::string text(engine::Node* panel, const std::string& name) {
        auto* label = dynamic_cast<engine::Label*>(panel->findDescendant(name));
        return label ? label->getString() : "<none>";
    }
    // The new player's one nursery slot taken.
    void fillNursery() {
        island()->createFreeProduct(3003);
        for (AlertView* a : alerts())
            a->removeFromParentAndCleanup(true);
        ASSERT_EQ(Nursery::getNurseryIndex(), -1);
    }
    static size_t ownedCopies(int productId) {
        return static_cast<size_t>(DBMyProduct::numberOfProduct(productId));
    }
};

TEST_F(TodaysOfferTest, HalfPricesRoundDownAndAVideoIsWorthSevenGems) {
    launch();
    const struct {
        const char* price;
        const char* half;
        int videos;
    } cases[] = {{"2,150", "2,75", 10}, {"2,75", "2,37", 5},      {"2,13", "2,6", 0},
                 {"2,1", "2,0", 0},     {"1,1500", "1,750", 107}, {"bad", "0", 0}};
    for (const auto& c : cases) {
        offer()->offerProduct = std::make_unique<DBProduct>();
        offer()->offerProduct->price = c.price;
        EXPECT_EQ(offer()->getReducePrice(), c.half) << c.price;
        EXPECT_EQ(offer()->getTotalAdsCount(), c.videos) << c.price;
        EXPECT_EQ(offer()->getOrginalPrice(), c.price);
    }
    offer()->offerProduct.reset();
    EXPECT_EQ(offer()->getReducePrice(), "0");
}

TEST_F(TodaysOfferTest, TheDayPicksAnUnownedGemDragonOfTheLevelsWithinReachOr3003) {
    launch();
    const struct {
        int level;
        std::set<int> allowed;
    } cases[] = {{1, {3003}}, {6, {3003}}, {14, {3003, 3010}}, {21, {3003, 3010, 3011}}};
    for (const auto& c : cases) {
        setLevel(c.level);
        std::set<int> seen;
        for (uint32_t r = 0; r < 10; ++r) {
            TodaysOffer::random = [r] { return r; };
            seen.insert(offer()->getProductId());
        }
        EXPECT_EQ(seen, c.allowed) << c.level;
    }
    // An owned dragon is never offered.
    setLevel(14);
    island()->createFreeProduct(3010);
    ASSERT_EQ(ownedCopies(3010), 1u);
    EXPECT_EQ(offer()->getProductId(), 3003);
}

TEST_F(TodaysOfferTest, TheFirstStartOfADayStoresTheDragonAndLaterStartsKeepItAndTheCount) {
    launch();
    const std::string today = GameApplication::getCurrentDate();
    EXPECT_EQ(settings()->getStringForKey("TodaysOfferKeyForDate"), today);
    EXPECT_EQ(settings()->getIntegerForKey("TodaysOfferKeyForProduct"), 3003);
    EXPECT_EQ(settings()->getIntegerForKey("TodaysOfferKeyForAdsSeen"), 0);
    EXPECT_EQ(countSince(0, "TodaysOffer: 3003 2,15 2"), 1u);
    // 12:00 UTC and the seconds of the start: half a day to go.
    EXPECT_LE(offer()->timeLeft, 43199);
    EXPECT_GT(offer()->timeLeft, 43100);

    setLevel(14);
    // One of the day's two videos watched.
    offer()->updateAdsCount();
    const size_t from = mark();
    restart();
    EXPECT_EQ(offer()->offerProduct->productid, 3003);
    EXPECT_EQ(offer()->adsSeen, 1);
    EXPECT_EQ(countSince(from, "TodaysOffer: "), 0u);
    EXPECT_NE(offer()->offerMenu, nullptr);

    // Completed today: no button and no start-up panel from the next start on.
    settings()->setStringForKey("TodaysOfferKeyForLastTimeBuy", today);
    settings()->setBoolForKey("isShowTodayssOfferButton", true);
    restart();
    EXPECT_TRUE(offer()->isCompleted);
    EXPECT_FALSE(offer()->isStartUpEnable());
    EXPECT_EQ(offer()->offerMenu, nullptr);
    EXPECT_EQ(offer()->findDescendant("btnTodaysOffer"), nullptr);
    // Hiding a button that was never built does nothing.
    offer()->hideButton();
}

TEST_F(TodaysOfferTest, TheCountdownEndsAt235959AndTheNextTickPicksTheNewDay) {
    launch();
    setLevel(14);
    pickThePrismDragon();
    offer()->updateAdsCount();
    // 23:59:59 of the same day.
    run->setClock(kHudClock + 43199);
    offer()->loadDragonData();
    EXPECT_EQ(offer()->timeLeft, 0);
    EXPECT_EQ(offer()->adsSeen, 1);
    // The tick at 0 looks again; the first tick after midnight finds the new day.
    run->advance(2.0);
    EXPECT_EQ(settings()->getStringForKey("TodaysOfferKeyForDate"), "2026-03-08");
    EXPECT_EQ(offer()->offerProduct->productid, 3010);
    EXPECT_EQ(offer()->adsSeen, 0);
    EXPECT_EQ(offer()->adsTotal, 10);
    EXPECT_LE(offer()->timeLeft, 86399);
    EXPECT_GE(offer()->timeLeft, 86397);
}

TEST_F(TodaysOfferTest, TheButtonComesInFromLevelSixOrWithItsTutorialGoal) {
    launch();
    offer()->showButton();
    EXPECT_FALSE(flag("isShowTodayssOfferButton"));
    EXPECT_FALSE(offer()->isStartUpEnable());
    const float hidden = offer()->offerMenu->getPositionX();
    EXPECT_GT(hidden, 1920);
    startTutorial(207);
    offer()->showButton();
    EXPECT_TRUE(flag("isShowTodayssOfferButton"));
    EXPECT_LT(offer()->offerMenu->getPositionX(), 1920);
    EXPECT_TRUE(offer()->isStartUpEnable());
    // Its own tutorial goal lets the tap through; another one blocks it.
    EXPECT_NE(openPanel(), nullptr);
    hud()->getChildByName("TodaysOfferPanel")->removeFromParentAndCleanup(true);
    startTutorial(203);
    EXPECT_EQ(openPanel(), nullptr);
}

TEST_F(TodaysOfferTest, BuyingWithEnoughGemsHandsTheEggToTheNurseryAndCompletesTheDay) {
    launch();
    pickThePrismDragon();
    newDayAtLevel(14);
    gems(74);
    size_t from = mark();
    TodaysOfferPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(countSince(from, "Goal: report 207 \"0\" 1"), 1u);
    EXPECT_EQ(text(panel, "lblTodaysOfferHalfPrice"), "75");
    EXPECT_EQ(text(panel, "lblTodaysOfferPrice"), "150");
    EXPECT_EQ(text(panel, "lblVideoCounter"), "0/10");
    EXPECT_EQ(text(panel, "lblTodaysOfferTitle"), "Glimmer " + app()->themeWord);
    EXPECT_EQ(text(panel, "lblTodaysOfferTime"), Objects::convertTimeToString(offer()->timeLeft));

    // Short by one: the store opens for gems and the panel stays.
    tapOn(panel->findDescendant("btnBuy"));
    EXPECT_EQ(hud()->getChildByName("TodaysOfferPanel"), panel);
    EXPECT_EQ(amount(2), 74);
    EXPECT_EQ(ownedCopies(3010), 0u);
    // What opened for the gems lies over the offer until the player closes it.
    auto* earn = dynamic_cast<StorePanel*>(hud()->getChildByName("MovieTheaterPanel"));
    ASSERT_NE(earn, nullptr);
    tapOn(earn->crossButton);

    gems(75);
    StartUpPanel::sharedManager()->queue = {3};
    from = mark();
    tapOn(panel->findDescendant("btnBuy"));
    EXPECT_EQ(hud()->getChildByName("TodaysOfferPanel"), nullptr);
    EXPECT_TRUE(StartUpPanel::sharedManager()->queue.empty());
    EXPECT_EQ(hud()->getChildByName("SpinPanel"), nullptr);
    EXPECT_EQ(countSince(from, "product 3010 placed in nursery 0"), 1u);
    EXPECT_EQ(amount(2), 0);
    EXPECT_EQ(ownedCopies(3010), 1u);
    EXPECT_TRUE(offer()->isCompleted);
    EXPECT_EQ(settings()->getStringForKey("TodaysOfferKeyForLastTimeBuy"), GameApplication::getCurrentDate());
    EXPECT_FALSE(offer()->isStartUpEnable());
}

TEST_F(TodaysOfferTest, TheTenthVideoGivesTheDragonFreeOnceAndTheInventoryTakesItWhenNurseriesAreFull) {
    launch();
    pickThePrismDragon();
    newDayAtLevel(14);
    fillNursery();
    gems(500);
    TodaysOfferPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    const size_t inventory = app()->inventoryProducts.size();
    for (int i = 0; i < 9; ++i)
        panel->provideContentForViewAdd("rewarded Add");
    EXPECT_EQ(text(panel, "lblVideoCounter"), "9/10");
    EXPECT_EQ(app()->inventoryProducts.size(), inventory);
    EXPECT_EQ(settings()->getIntegerForKey("TodaysOfferKeyForAdsSeen"), 9);

    panel->provideContentForViewAdd("rewarded Add");
    EXPECT_EQ(text(panel, "lblVideoCounter"), "10/10");
    ASSERT_EQ(app()->inventoryProducts.size(), inventory + 1);
    EXPECT_EQ(app()->inventoryProducts.back()->productid, 3010);
    EXPECT_EQ(amount(2), 500);
    EXPECT_TRUE(offer()->isCompleted);
    // The panel stays; a Buy or more videos now hand over nothing and charge nothing.
    EXPECT_EQ(hud()->getChildByName("TodaysOfferPanel"), panel);
    // The alert that tells of the inventory leads there; the player comes back to the offer.
    ASSERT_TRUE(taps::answer(*run, taps::alertShown(*run), 0));
    auto* inventoryPanel = dynamic_cast<StorePanel*>(run->find("InventoryPanel"));
    ASSERT_NE(inventoryPanel, nullptr);
    tapOn(taps::crossOf(inventoryPanel));
    tapOn(panel->findDescendant("btnBuy"));
    panel->provideContentForViewAdd("rewarded Add");
    EXPECT_EQ(text(panel, "lblVideoCounter"), "11/10");
    EXPECT_EQ(app()->inventoryProducts.size(), inventory + 1);
    EXPECT_EQ(amount(2), 500);
    EXPECT_EQ(hud()->getChildByName("TodaysOfferPanel"), panel);
}

TEST_F(TodaysOfferTest, TheFallbackDragonIsSoldForGemsUnderTheIconOfItsPricesResource) {
    launch();
    // A new player's day: the Ripple Dragon, the one gem dragon within reach, at 15 gems.
    ASSERT_EQ(offer()->offerProduct->productid, 3003);
    ASSERT_EQ(offer()->getReducePrice(), "2,15");
    const int coins = amount(1);
    gems(20);
    // The button comes in from level 6; the day's dragon stays the one picked.
    setLevel(6);
    TodaysOfferPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    auto* icon = dynamic_cast<engine::Sprite*>(panel->findDescendant("imgTodaysOfferResource"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getFileName(), "Images/Resources/r-2.png");
    EXPECT_EQ(text(panel, "lblTodaysOfferHalfPrice"), "15");
    ASSERT_TRUE(run->tapNode("btnBuy"));
    run->advance(0.5);
    EXPECT_EQ(hud()->getChildByName("TodaysOfferPanel"), nullptr);
    EXPECT_EQ(amount(2), 5);
    EXPECT_EQ(amount(1), coins);
    EXPECT_EQ(ownedCopies(3003), 1u);
    EXPECT_TRUE(offer()->isCompleted);

    // Whatever a price is paid in, the panel shows that resource's icon.
    const struct {
        const char* price;
        const char* icon;
    } cases[] = {{"1,1500", "Images/Resources/r-1.png"},
                 {"3,40", "Images/Resources/r-3.png"},
                 {"bad", "Images/Resources/r-2.png"}};
    for (const auto& c : cases) {
        offer()->offerProduct = DBProduct::getProductInfo(3003);
        offer()->offerProduct->price = c.price;
        TodaysOfferPanel* shown = TodaysOfferPanel::create();
        ASSERT_NE(shown, nullptr) << c.price;
        auto* sprite = dynamic_cast<engine::Sprite*>(shown->findDescendant("imgTodaysOfferResource"));
        ASSERT_NE(sprite, nullptr) << c.price;
        EXPECT_EQ(sprite->getFileName(), c.icon) << c.price;
    }
}

TEST_F(TodaysOfferTest, ADayOfNoVideosShowsZeroOfZeroAndVideosNeverGrant) {
    launch();
    offer()->offerProduct = DBProduct::getProductInfo(3010);
    offer()->offerProduct->price = "2,13";
    offer()->adsTotal = offer()->getTotalAdsCount();
    offer()->adsSeen = 0;
    setLevel(6);
    TodaysOfferPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(text(panel, "lblVideoCounter"), "0/0");
    tapOn(panel->findDescendant("btnWatch"));
    EXPECT_EQ(VideoAdsManager::sharedManager()->placementTag, "TodaysOfferPanel");
    EXPECT_EQ(VideoAdsManager::sharedManager()->delegate, panel);
    panel->provideContentForViewAdd("rewarded Add");
    EXPECT_EQ(text(panel, "lblVideoCounter"), "1/0");
    EXPECT_EQ(ownedCopies(3010), 0u);
    EXPECT_FALSE(offer()->isCompleted);
}

TEST_F(TodaysOfferTest, ClosingThePanelShowsTheNextStartUpPopup) {
    launch();
    settings()->setBoolForKey("IsShowSpinButton", true);
    StartUpPanel::sharedManager()->queue = {3};
    setLevel(6);
    TodaysOfferPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    tapOn(panel->crossButton);
    EXPECT_EQ(hud()->getChildByName("TodaysOfferPanel"), nullptr);
    EXPECT_NE(hud()->getChildByName("SpinPanel"), nullptr);
}

TEST_F(TodaysOfferTest, TimeAwayInTheBackgroundIsTakenOffTheCountdown) {
    launch();
    const int before = offer()->timeLeft;
    app()->applicationDidEnterBackground();
    run->moveClock(600);
    app()->applicationWillEnterForeground();
    EXPECT_EQ(offer()->timeLeft, before - 600);
}

TEST_F(TodaysOfferTest, TheTutorialArrowOfItsGoalPointsAtTheButton) {
    launch();
    Goal* g = startTutorial(207);
    g->tutorialGoals.front()->goalInfo->goal_detail = "";
    offer()->showButton();
    g->loadGoalTutorial();
    EXPECT_EQ(g->arrowTarget, 207);
    engine::Node* arrow = hud()->findDescendant("goalArrow");
    ASSERT_NE(arrow, nullptr);
    const float s = app()->scaleFactor;
    EXPECT_NEAR(arrow->getPosition().x, offer()->offerMenu->getPositionX() - 50 * s, 1);
    EXPECT_NEAR(arrow->getPosition().y, offer()->offerMenu->getPositionY(), 1);
}

}  // namespace
