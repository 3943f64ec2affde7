// The dragon panel as a player uses it: feeding the new player's Pebble Dragon, the growth at
// level 4 and the tutorial's limits, paging through a habitat's dragons and naming them, and the
// move and sell questions.
#include "panels/ProductFeedPanel_2.h"
#include "battle/DBMyFighter.h"
#include "core/db/DBUserInfo.h"
#include "goals/DailyTaskManager.h"
#include "habitats/HabitatFixture.h"
#include "panels/DragonMoveSell.h"
#include "panels/StandInsCatalogue.h"
#include "skeleton/skeleton.h"
#include "ui/SpineObject.h"

namespace {

// Opens the dragon panel through the HUD and works it by the names of its controls. The helpers
// look panels, labels and buttons up again on each call instead of keeping pointers, so a closed
// panel reads as null.
class DragonPanelTest : public HabitatStoryTest {
  protected:
    // The selection must be in place before loadStorePanel, because the panel takes its dragon and
    // habitat from selectedObjectIds. The order is 5, the dragon's index, the habitat's index.
    // Returns null when no panel came up.
    ProductFeedPanel_2* open(int dragonIndex, int habitatIndex = 0) {
        app()->selectedObjectIds = {5, dragonIndex, habitatIndex};
        hud()->loadStorePanel(105);
        return panel();
    }
    // Searched for by name each time, so comparing it with an earlier pointer shows whether that
    // panel is still on the HUD.
    ProductFeedPanel_2* panel() const {
        return dynamic_cast<ProductFeedPanel_2*>(hud()->getChildByName("ProductFeedPanel_2"));
    }
    static std::string text(engine::Node* root, const std::string& name) {
        auto* label = dynamic_cast<engine::Label*>(root->findDescendant(name));
        return label ? label->getString() : "<none>";
    }
    // The ASSERT leaves only this helper, not the test that called it: after a missing button the
    // test runs on without the tap.
    void tap(engine::Node* root, const std::string& name) const {
        auto* item = dynamic_cast<engine::MenuItem*>(root->findDescendant(name));
        ASSERT_NE(item, nullptr) << name;
        tapOn(item);
    }
    static int experience() { return DBUserInfo::sharedManager()->experience; }
    // Adds the difference to the present stock, so the food ends at the given amount whether it
    // was higher or lower before.
    static void setFood(int amount) { DBResources::addResource(3, amount - amount_(3)); }
    static int amount_(int type) { return DBResources::amountOfResource(type); }
    // A second dragon in the first habitat, seen after a restart.
    void secondDragon(int productId, int level, const std::string& name) {
        insertDragon(productId, level, habitatKey(0), name);
        restart();
    }
};

TEST(DragonPanelRules, TheExperienceOfAFeedIsThreeFifthsOfItsFoodRoundedDown) {
    // Three fifths of 160 is 96, so 30 becomes 126. A price of 1 gives 0.6, which rounds down to
    // nothing, and 3 gives 1.8, which counts as 1.
    const struct {
        int price, before, after;
    } cases[] = {{160, 30, 126}, {20, 0, 12}, {1, 5, 5}, {2500, 0, 1500}, {3, 10, 11}};
    for (const auto& c : cases)
        EXPECT_EQ(ProductFeedPanel_2::feedExperience(c.before, c.price), c.after) << c.price;
}

TEST_F(DragonPanelTest, AFeedCostsItsFoodGivesExperienceRaisesOneLevelAndReportsIt) {
    launch();
    ProductFeedPanel_2* p = open(0);
    ASSERT_NE(p, nullptr);
    // The panel is loaded under 105 but records 116 here, while the older dragon panel records
    // 105.
    EXPECT_EQ(app()->resourcePromptPanelId, 116);
    EXPECT_EQ(app()->currentPanelName, "ProductFeedPanel_2");
    EXPECT_TRUE(called("ProductFeedPanel::Open"));
    EXPECT_EQ(text(p, "lblLevel"), "Level : 4");
    EXPECT_EQ(text(p, "lblFeedPrice"), "160");
    // rfind from position 0 can match only at the very start, so this asks whether the text begins
    // with "= ".
    EXPECT_EQ(text(p, "lblAttack").rfind("= ", 0), 0u);
    EXPECT_EQ(text(p, "lblFighterTitle"), "Pebble Dragon");
    EXPECT_EQ(text(p, "lblCoins"), std::to_string(dragon(0)->getCollectCoinAmount()) + "/1m");
    // Mirrored and standing left of the centre.
    EXPECT_EQ(p->actor->getScaleX(), -1);

    // The stocks are read before the tap and compared as differences, so the test does not depend
    // on what a new player starts with.
    const int food = amount(3);
    const int xp = experience();
    const int tasks = DailyTaskManager::reportCount(3);
    const size_t from = mark();
    tap(p, "feed");
    EXPECT_EQ(amount(3), food - 160);
    // 160 food gives 160 * 3 / 5 = 96 experience.
    EXPECT_EQ(experience(), xp + 96);
    // my_level moves in fours: 16 shows as level 4 and 20 as level 5, so one feed is one whole
    // level.
    EXPECT_EQ(dragon(0)->owned()->my_level, 20);
    // Fetched again by its id, so the new level must have reached the stored product and not just
    // the dragon on the screen.
    EXPECT_EQ(DBMyProduct::create(dragon(0)->owned()->my_productid)->my_level, 20);
    // Counted from the mark taken before the tap, which leaves out goal reports made while the
    // game started. The 5 is the level just reached.
    EXPECT_EQ(countSince(from, "Goal: report 41 \"3001,5\" 1"), 1u);
    EXPECT_EQ(countSince(from, "Goal: report 42 \"1,5\" 1"), 1u);
    EXPECT_EQ(DailyTaskManager::reportCount(3), tasks + 1);
    EXPECT_TRUE(called("gaeFoodSpent", "Pebble,3001,160"));
    EXPECT_EQ(text(p, "lblLevel"), "Level : 5");
    EXPECT_EQ(text(p, "lblFeedPrice"), "320");
    EXPECT_EQ(text(p, "lblAmountResource"), std::to_string(food - 160));

    // A second tap 0.1 s later feeds nothing; 0.2 s after the feed it works again.
    run->advance(0.1);
    tap(p, "feed");
    EXPECT_EQ(dragon(0)->owned()->my_level, 20);
    run->advance(0.15);
    // At least 0.1 + 0.15 = 0.25 s after the feed, past the 0.2 s wait.
    tap(p, "feed");
    EXPECT_EQ(dragon(0)->owned()->my_level, 24);
}

TEST_F(DragonPanelTest, FoodThePlayerLacksChangesNothingAndAsksToBuySome) {
    launch();
    ProductFeedPanel_2* p = open(0);
    ASSERT_NE(p, nullptr);
    // 100 is less than the 160 a feed costs at this level.
    setFood(100);
    const int xp = experience();
    const size_t from = mark();
    // The bridge's list of calls only matters from here on; the loop below starts at this index,
    // so earlier calls cannot fail the test.
    const size_t calls = java::Bridge::calls().size();
    tap(p, "feed");
    EXPECT_EQ(amount(3), 100);
    EXPECT_EQ(experience(), xp);
    EXPECT_EQ(dragon(0)->owned()->my_level, 16);
    EXPECT_EQ(countSince(from, "Goal: report"), 0u);
    EXPECT_EQ(countSince(from, "Sound/feed.wav"), 0u);
    for (size_t i = calls; i < java::Bridge::calls().size(); ++i)
        EXPECT_EQ(java::Bridge::calls()[i].toText().find("Spent"), std::string::npos);
    AlertView* alert = lastAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getTitle(), "Can't Purchase!");
    EXPECT_EQ(alert->getMessage(), "You don't have 160 food. Do you want to buy some food?");
    // A refused feed does not start the wait between feeds, so the button answers again at once.
    EXPECT_TRUE(p->feedReady);
}

TEST_F(DragonPanelTest, LevelFourPlaysTheGrowthAndTheTutorialStopsThereAndKeepsTheName) {
    launch();
    // Level 3 is one feed short of level 4, where the growth plays.
    secondDragon(3001, 3, "Sprout");
    startTutorial(41);
    ProductFeedPanel_2* p = open(1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->actor->getScaleX(), -1);
    // Below level 4 in the tutorial the panel does not close and the field saves nothing.
    tap(p, "btnCross");
    // An ASSERT, because p is used further down and would be dangling if the cross had closed the
    // panel.
    ASSERT_EQ(panel(), p);
    p->nameField->attachWithIME();
    p->nameField->insertText("Rocky");
    p->nameField->detachWithIME();
    EXPECT_EQ(dragon(1)->fighter()->fighter_name, "Sprout");

    tap(p, "feed");
    EXPECT_EQ(dragon(1)->owned()->my_level, 16);
    // Both buttons are off while the growth plays, so the panel can be neither fed nor closed in
    // the middle of it.
    EXPECT_FALSE(p->feedButton->isEnabled());
    EXPECT_FALSE(p->crossButton->isEnabled());
    auto* effect = dynamic_cast<SpineObject*>(p->getChildByName("growthEffect"));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getLocalZOrder(), 1001);
    // Finishes the effect without waiting out its length; the frame after it gives the panel its
    // chance to switch the buttons back on.
    effect->skeleton->completeNow(0);
    run->frame();
    EXPECT_TRUE(p->feedButton->isEnabled());
    EXPECT_TRUE(p->crossButton->isEnabled());
    // The dragon stands in its middle look, half as big again.
    EXPECT_EQ(p->actor->skeleton->getJsonFile(), SpineObject::getFileName(dragon(1)->info(), 1) + ".json");
    // Level 4 in the tutorial: no further feed. (The player's level-up rebuilt the goal lists
    // from the database, which drops the made-up step: it is put back.)
    run->advance(0.3);
    startTutorial(41);
    // The 0.3 s above is longer than the wait between feeds, so it is the tutorial's limit that
    // stops this one.
    tap(p, "feed");
    EXPECT_EQ(dragon(1)->owned()->my_level, 16);
    // At level 4 the cross works again, though the tutorial is still on.
    tap(p, "btnCross");
    EXPECT_EQ(panel(), nullptr);
}

TEST_F(DragonPanelTest, PagingStopsAtBothEndsAndTheFieldNamesTheDragonShown) {
    launch();
    secondDragon(3002, 4, "Cinder");
    ProductFeedPanel_2* p = open(0);
    ASSERT_NE(p, nullptr);
    // Paging does not wrap round: previous on the first dragon and next on the last leave the
    // index where it is.
    tap(p, "previous");
    EXPECT_EQ(p->dragonIndex, 0);
    tap(p, "next");
    EXPECT_EQ(p->dragonIndex, 1);
    EXPECT_EQ(p->slotIndex, 1);
    // Paging writes the new dragon index back into the selection and leaves the habitat's index
    // alone.
    EXPECT_EQ(app()->selectedObjectIds, (std::vector<int>{5, 1, 0}));
    EXPECT_EQ(text(p, "lblFighterTitle"), "Cinder Dragon");
    EXPECT_EQ(p->nameField->getPlaceHolder(), "Cinder");
    tap(p, "next");
    EXPECT_EQ(p->dragonIndex, 1);

    // An edit names the dragon it was typed for; an emptied edit keeps the name.
    p->nameField->attachWithIME();
    // Attach, insert and detach stand for a whole edit: the name is stored when the field loses
    // the keyboard.
    p->nameField->insertText("Blaze");
    p->nameField->detachWithIME();
    EXPECT_EQ(dragon(1)->fighter()->fighter_name, "Blaze");
    EXPECT_EQ(dragon(0)->fighter()->fighter_name, "Pebble");
    p->nameField->attachWithIME();
    p->nameField->deleteBackward();
    // The call in the condition does the deleting, and its false result says nothing is left, so
    // the field ends empty whatever its length was.
    while (p->nameField->deleteBackward()) {
    }
    p->nameField->detachWithIME();
    EXPECT_EQ(dragon(1)->fighter()->fighter_name, "Blaze");
}

TEST_F(DragonPanelTest, MoveAndSellAskTheirQuestionsAndAnswerThem) {
    launch();
    // No habitat of the Glimmer Dragon's elements: the move asks to buy one.
    *dragon(0)->info() = *DBProduct::getProductInfo(3010);
    // The second habitat gets an element that is none of the three in the message below; otherwise
    // it could take the dragon and no question would come.
    habitat(1)->info()->element = 4;
    ProductFeedPanel_2* p = open(0);
    ASSERT_NE(p, nullptr);
    tap(p, "move");
    EXPECT_EQ(app()->touchMode, 1);
    AlertView* alert = lastAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getTitle(), "Can't Place!");
    EXPECT_EQ(alert->getMessage(), "You need Earth or Fire or Water habitat to place this Dragon");
    // The order of the titles gives the indexes used by taps::answer: 0 is "Later", 1 is "Buy
    // Habitat".
    EXPECT_EQ(alert->getButtonTitles(), (std::vector<std::string>{"Later", "Buy Habitat"}));
    EXPECT_EQ(alert->alertTag, DragonMoveSell::kNoHabitatAlertTag);
    ASSERT_TRUE(taps::answer(*run, alert, 0));
    EXPECT_EQ(panel(), p);
    // Asked again from a panel opened anew, "Buy Habitat" opens the store's habitats.
    tapOn(p->crossButton);
    p = open(0);
    ASSERT_NE(p, nullptr);
    tap(p, "move");
    ASSERT_TRUE(taps::answer(*run, lastAlert(), 1));
    EXPECT_EQ(panel(), nullptr);
    EXPECT_TRUE(app()->selectedObjectIds.empty());
    ASSERT_NE(MainStorePanel::getInstance(), nullptr);
    // The store is taken down by hand so the sale below does not start underneath it.
    MainStorePanel::getInstance()->removeFromParent();

    // Sale texts: coins for type 1, bucks otherwise, nothing for a price that does not read.
    DBProduct fire = *DBProduct::getProductInfo(3002);
    // fire is a copy, so the prices set below leave the catalogue's own product as it was.
    EXPECT_EQ(DragonMoveSell::sellText(&fire), "Do you want to sell Cinder for 125 coins");
    // The price reads as type, comma, amount: "2,5" is 5 of type 2. "125" has no comma, so it
    // gives no text.
    fire.sellPrice = "2,5";
    EXPECT_EQ(DragonMoveSell::sellText(&fire), "Do you want to sell Cinder for 5 bucks");
    fire.sellPrice = "3,7";
    EXPECT_EQ(DragonMoveSell::sellText(&fire), "Do you want to sell Cinder for 7 bucks");
    fire.sellPrice = "125";
    EXPECT_EQ(DragonMoveSell::sellText(&fire), "");

    // "YES" sells the dragon and takes the panel away.
    run->advance(0.5);
    p = open(0);
    ASSERT_NE(p, nullptr);
    // Read before the first question, so coins paid out for the refusal would show in the sum at
    // the end.
    const int coins = amount(1);
    tap(p, "sell");
    alert = lastAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getTitle(), "Sell???");
    EXPECT_EQ(alert->alertTag, DragonMoveSell::kSellAlertTag);
    ASSERT_TRUE(taps::answer(*run, alert, 0));
    EXPECT_EQ(panel(), p);
    tap(p, "sell");
    ASSERT_TRUE(taps::answer(*run, lastAlert(), 1));
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(amount(1), coins + 10000);
    // The dragon sold was the player's only one, so dragon(0) must not be used after this.
    EXPECT_TRUE(app()->dragonProducts.empty());
    EXPECT_EQ(app()->touchMode, 1);
}

TEST_F(DragonPanelTest, ATutorialKeepsMoveAndSellQuietAndABadSelectionOpensNothing) {
    launch();
    startTutorial(41);
    ProductFeedPanel_2* p = open(0);
    ASSERT_NE(p, nullptr);
    tap(p, "move");
    tap(p, "sell");
    EXPECT_EQ(lastAlert(), nullptr);
    EXPECT_EQ(app()->touchMode, 1);
    p->removeFromParent();
    // In turn: a dragon index that is not there, a habitat index that is not there, a first value
    // other than 5, and a list too short to hold the indexes.
    for (const std::vector<int>& selection : {std::vector<int>{5, 7, 0}, std::vector<int>{5, 0, 9},
                                              std::vector<int>{3, 0, 0}, std::vector<int>{5}}) {
        app()->selectedObjectIds = selection;
        EXPECT_EQ(ProductFeedPanel_2::create(), nullptr);
    }
}

}  // namespace
