// The campaign offer: which dated entry applies, the offer a run chooses from the sample package,
// its countdown, and its panel selling the dragon into a nursery or the inventory.
#include "store/CampaignOffer.h"

#include <gtest/gtest.h>

#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "battle/DBFighterAttributes.h"
#include "battle/FighterCalAttributes.h"
#include "core/ResourceString.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "engine/sprite.h"
#include "habitats/Nursery.h"
#include "island/HudFixture.h"
#include "island/StartUpPanel.h"
#include "store/CampaignOfferPanel.h"

namespace {

// A local date and time as GameApplication::getCurrentDateAndTime gives it (2026).
struct tm at(int month, int day, int hour = 0, int minute = 0, int second = 0) {
    struct tm t = {};
    t.tm_year = 2026;
    t.tm_mon = month;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

engine::ValueMap entries(std::vector<std::pair<std::string, std::string>> items) {
    engine::ValueMap map;
    for (auto& item : items)
        map[item.first] = engine::Value(item.second);
    return map;
}

TEST(CampaignOfferChoice, AnEntryAppliesInsideItsWindowOfThisYearToAnUnownedDragon) {
    const auto window = CampaignOffer::readEntries(entries({{"a", "3005;3-1;3-15"}}));
    ASSERT_EQ(window.size(), 1u);
    const std::set<int> none;
    const std::set<int> owns3005 = {3005};
    struct Case {
        const char* what;
        struct tm now;
        const std::set<int>* owned;
        bool applies;
        int64_t secondsLeft;
    } cases[] = {
        {"15 March 10:00", at(3, 15, 10), &none, true, 13 * 3600 + 59 * 60 + 59},
        {"the last second", at(3, 15, 23, 59, 59), &none, true, 0},
        {"the first second", at(3, 1), &none, true, 14 * 86400 + 86399},
        {"16 March 00:00:00", at(3, 16), &none, false, 0},
        {"28 February 23:59:59", at(2, 28, 23, 59, 59), &none, false, 0},
        {"the dragon owned", at(3, 15, 10), &owns3005, false, 0},
    };
    for (const Case& c : cases) {
        CampaignOffer::Choice choice;
        const bool applies = CampaignOffer::chooseOffer(
            window, c.now, [&c](int id) { return c.owned->count(id) > 0; }, choice);
        EXPECT_EQ(applies, c.applies) << c.what;
        if (!c.applies) continue;
        EXPECT_EQ(choice.productId, 3005) << c.what;
        EXPECT_EQ(choice.secondsLeft, c.secondsLeft) << c.what;
    }
}

TEST(CampaignOfferChoice, AWindowAcrossTheNewYearNeverAppliesAndADayPastItsMonthRunsOn) {
    const auto entriesRead =
        CampaignOffer::readEntries(entries({{"b", "3005;12-20;1-5"}, {"c", "3004;2-30;3-3"}}));
    ASSERT_EQ(entriesRead.size(), 2u);
    const auto owned = [](int) { return false; };
    CampaignOffer::Choice choice;
    for (const struct tm& now : {at(12, 25), at(1, 2), at(12, 19)})
        EXPECT_FALSE(CampaignOffer::chooseOffer({entriesRead[0]}, now, owned, choice));
    // 30 February is 2 March in 2026.
    EXPECT_FALSE(CampaignOffer::chooseOffer({entriesRead[1]}, at(3, 1, 12), owned, choice));
    EXPECT_TRUE(CampaignOffer::chooseOffer({entriesRead[1]}, at(3, 2), owned, choice));
    EXPECT_EQ(choice.productId, 3004);
}

TEST(CampaignOfferChoice, MalformedEntriesAreSkippedAndTheLastApplyingOneWins) {
    const auto read = CampaignOffer::readEntries(entries({
        {"a", "3004;3-1;3-20"},
        {"b", "bad;1"},
        {"c", "3005;3-1;3-15;x"},
        {"d", "3005;3/1;3-15"},
        {"e", "3005;3-1-2;3-15"},
        {"f", "x3005;3-1;3-15"},
        {"g", "3005;3-a;3-15"},
        {"h", ""},
        {"i", "3003;3-10;3-12"},
        {"j", "3005;3-5;3-9"},
    }));
    std::vector<std::string> keys;
    for (const auto& entry : read)
        keys.push_back(entry.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "i", "j"}));

    const auto owned = [](int) { return false; };
    CampaignOffer::Choice choice;
    // Three windows hold on 10 March: the last in the dictionary's order is offered.
    ASSERT_TRUE(CampaignOffer::chooseOffer(read, at(3, 10, 12), owned, choice));
    EXPECT_EQ(choice.productId, 3003);
    // On 13 March only the first holds.
    ASSERT_TRUE(CampaignOffer::chooseOffer(read, at(3, 13, 12), owned, choice));
    EXPECT_EQ(choice.productId, 3004);
    EXPECT_EQ(choice.secondsLeft, 7 * 86400 + 11 * 3600 + 59 * 60 + 59);
}

// The sample package's entry "3005;3-1;3-15" holds on 7 March, the fixture's date.
class CampaignOfferTest : public HudTest {
  protected:
    CampaignOffer* offer() { return CampaignOffer::sharedManager(); }
    CampaignOfferPanel* panel() const {
        return dynamic_cast<CampaignOfferPanel*>(hud()->getChildByName("CampaignOfferPanel"));
    }
    CampaignOfferPanel* openPanel() {
        offer()->campaignOfferCallBack(nullptr);
        return panel();
    }
    std::string text(const std::string& name) const {
        auto* label = dynamic_cast<engine::Label*>(panel()->findDescendant(name));
        return label ? label->getString() : "(none)";
    }
    std::string fightValue(const std::string& name) const {
        engine::Node* node = panel()->findDescendant(name);
        auto* label = node ? dynamic_cast<engine::Label*>(node->findDescendant("fightValue")) : nullptr;
        return label ? label->getString() : "(none)";
    }
    void tapBuy() const {
        auto* buy = dynamic_cast<engine::MenuItem*>(panel()->findDescendant("btnBuy"));
        ASSERT_NE(buy, nullptr);
        run->tap(harness::Harness::centreOf(buy));
    }
};

TEST_F(CampaignOfferTest, TheRunOffersTheForestDragonUntilTheWindowsLastSecondAndCountsDown) {
    // The package's list with a malformed entry "c" besides the sample's two.
    useAssetsWith("Plist/config.plist", "store/config-with-a-bad-campaign-entry.plist");
    launch();
    const int64_t chosenAt = GameApplication::getTime();
    ASSERT_NE(offer(), nullptr);
    ASSERT_NE(offer()->offerProduct, nullptr);
    EXPECT_EQ(offer()->offerProduct->productid, 3005);
    EXPECT_TRUE(offer()->isStartUpEnable());
    // From now (a few seconds after 7 March 12:00:00, the load took them) to 15 March 23:59:59.
    const int full = static_cast<int>(kHudClock + 8 * 86400 + 11 * 3600 + 59 * 60 + 59 - chosenAt);
    EXPECT_EQ(offer()->timeLeft, full);
    // The malformed entry is named once.
    EXPECT_EQ(engine::Log::count("CampaignOffer: entry \"c\""), 1u);
    // The button is made with the dragon and the clock, but nothing shows it.
    ASSERT_NE(offer()->offerButton, nullptr);
    EXPECT_NE(offer()->offerButton->findDescendant("campaignOfferDragon"), nullptr);
    EXPECT_EQ(offer()->getParent(), nullptr);

    run->advance(3);
    EXPECT_EQ(offer()->timeLeft, full - 3);
    // Away in the background for an hour: the next tick takes it all.
    run->background();
    run->moveClock(3600);
    run->foreground();
    run->advance(1);
    EXPECT_EQ(offer()->timeLeft, full - 4 - 3600);
    EXPECT_EQ(offer()->timeLabel->getString(), Objects::convertTimeToString(offer()->timeLeft));

    // The window runs out on 16 March: no offer, and the tick keeps choosing.
    run->background();
    run->moveClock(offer()->timeLeft + 1);
    run->foreground();
    run->advance(2);
    EXPECT_FALSE(offer()->isStartUpEnable());
    EXPECT_EQ(engine::Log::count("CampaignOffer: no campaign offer applies"), 1u);
    run->advance(3);
    EXPECT_EQ(engine::Log::count("CampaignOffer: no campaign offer applies"), 1u);
}

TEST_F(CampaignOfferTest, ThePanelShowsTheDragonItsLevelOneValuesIncomeAndPrice) {
    launch();
    ASSERT_NE(openPanel(), nullptr);
    const auto attributes = DBFighterAttributes::getFighterAttributes(3005);
    const auto product = DBProduct::getProductInfo(3005);
    const auto values = FighterCalAttributes::create(attributes.get(), product.get(), 1);
    EXPECT_EQ(text("campaignOfferTitle"), "Bramble Dragon");
    EXPECT_EQ(fightValue("campaignOfferAttack"), "= " + std::to_string(values->attack));
    EXPECT_EQ(fightValue("campaignOfferDefence"), "= " + std::to_string(values->defence));
    EXPECT_EQ(fightValue("campaignOfferHealth"), "= " + std::to_string(values->hp));
    EXPECT_GT(values->attack, 0);
    EXPECT_EQ(text("campaignOfferIncome"), std::to_string(product->coinRate) + "/" + product->coinTime);
    EXPECT_EQ(text("campaignOfferTime"), Objects::convertTimeToString(offer()->timeLeft));
    EXPECT_NE(panel()->findDescendant("campaignOfferDragon"), nullptr);
    run->advance(2);
    EXPECT_EQ(text("campaignOfferTime"), Objects::convertTimeToString(offer()->timeLeft));
    panel()->removeFromParentAndCleanup(true);

    // The amount of any price, always with the gems icon.
    for (const char* price : {"2,250", "1,900"}) {
        offer()->offerProduct->price = price;
        ASSERT_NE(openPanel(), nullptr);
        EXPECT_EQ(text("campaignOfferPrice"), std::string(price).substr(2)) << price;
        auto* icon = dynamic_cast<engine::Sprite*>(panel()->findDescendant("campaignOfferPriceIcon"));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getFileName(), "Images/Resources/r-2.png");
        panel()->removeFromParentAndCleanup(true);
    }

    // The panel closes once the offer's seconds fall below 0.
    ASSERT_NE(openPanel(), nullptr);
    // Held still, so that its own tick does not choose again first.
    offer()->unschedule("updateTimeLeft");
    offer()->timeLeft = -1;
    run->advance(1.1);
    EXPECT_EQ(panel(), nullptr);
}

TEST_F(CampaignOfferTest, TheButtonMovesInAndOutTheTutorialHoldsItsTapAndAClosedPanelLetsTheQueueGoOn) {
    launch();
    const float s = app()->scaleFactor;
    const engine::Size button = offer()->offerButton->getContentSize() * offer()->offerButton->getScale();
    offer()->showButton();
    const engine::Rect safe = app()->safeAreaRect;
    EXPECT_FLOAT_EQ(offer()->offerMenu->getPositionX(),
                    safe.origin.x + safe.size.width - button.width / 2 - 15 * s);
    EXPECT_FLOAT_EQ(offer()->offerMenu->getPositionY(), 215 * s + button.height);
    offer()->hideButton();
    EXPECT_FLOAT_EQ(offer()->offerMenu->getPositionX(), app()->winSize.width + button.width / 2 + 15 * s);
    EXPECT_FLOAT_EQ(offer()->offerMenu->getPositionY(), 85 * s + button.height);

    // A tutorial step holds the tap.
    startTutorial(203);
    EXPECT_EQ(openPanel(), nullptr);
    goalsteps::skipTutorial();

    // Closed by its cross, the panel opens the next popup of the queue.
    engine::UserDefault::getInstance()->setBoolForKey("IsShowSpinButton", true);
    ASSERT_NE(openPanel(), nullptr);
    StartUpPanel::sharedManager()->queue = {3};
    panel()->crossCallBack(nullptr);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_NE(hud()->getChildByName("SpinPanel"), nullptr);

    // Once delivered, the button stays out.
    offer()->setCompleteCampaignOffer();
    offer()->showButton();
    EXPECT_FLOAT_EQ(offer()->offerMenu->getPositionX(), app()->winSize.width + button.width / 2 + 15 * s);
}

TEST_F(CampaignOfferTest, ShortOfThePriceTheStoreIsOfferedAndThePanelStays) {
    launch();
    offer()->offerProduct->price = "1," + std::to_string(amount(1) + 1);
    ASSERT_NE(openPanel(), nullptr);
    tapBuy();
    EXPECT_NE(panel(), nullptr);
    // The question that leads to the store.
    ASSERT_NE(onlyAlert(), nullptr);
    EXPECT_EQ(DBMyProduct::numberOfProduct(3005), 0);
    EXPECT_TRUE(offer()->isStartUpEnable());
}

TEST_F(CampaignOfferTest, BuyingPutsTheEggInTheNurseryEndsTheQueueAndCompletesTheOffer) {
    launch();
    ASSERT_GE(Nursery::getNurseryIndex(), 0);
    DBResources::addResource("1,10000;2,10000");
    // The catalogue's price, whatever resource it is in.
    const auto price = ResourceString::items(DBProduct::getProductInfo(3005)->price);
    ASSERT_EQ(price.size(), 1u);
    const int before = amount(price[0].type);
    const size_t eggs = app()->eggProducts.size();
    ASSERT_NE(openPanel(), nullptr);
    StartUpPanel::sharedManager()->queue = {3};
    tapBuy();
    EXPECT_EQ(panel(), nullptr);
    EXPECT_TRUE(StartUpPanel::sharedManager()->queue.empty());
    EXPECT_EQ(hud()->getChildByName("SpinPanel"), nullptr);
    EXPECT_EQ(DBMyProduct::numberOfProduct(3005), 1);
    EXPECT_EQ(app()->eggProducts.size(), eggs + 1);
    EXPECT_EQ(before - amount(price[0].type), price[0].amount);
    EXPECT_FALSE(offer()->isStartUpEnable());
    EXPECT_EQ(app()->touchMode, 1);

    // The next run finds the dragon owned: no offer.
    restart();
    EXPECT_FALSE(offer()->isStartUpEnable());
    EXPECT_EQ(offer()->offerProduct, nullptr);
    EXPECT_EQ(CampaignOfferPanel::create(), nullptr);
}

TEST_F(CampaignOfferTest, WithEveryNurseryFullTheDragonGoesToTheInventory) {
    launch();
    // The new player's only nursery slot takes a free egg first.
    app()->currentGameNode->createFreeProduct(3002);
    ASSERT_EQ(Nursery::getNurseryIndex(), -1);
    // Its "Placed" notice is answered first.
    if (AlertView* notice = onlyAlert())
        run->tap(harness::Harness::centreOf(notice->getButtonMenu()->getChildren().at(0)));
    DBResources::addResource("1,10000;2,10000");
    const size_t stored = app()->inventoryProducts.size();
    ASSERT_NE(openPanel(), nullptr);
    tapBuy();
    EXPECT_EQ(DBMyProduct::numberOfProduct(3005), 1);
    ASSERT_EQ(app()->inventoryProducts.size(), stored + 1);
    EXPECT_EQ(app()->inventoryProductInfos.back()->productid, 3005);
    EXPECT_FALSE(offer()->isStartUpEnable());
}

}  // namespace
