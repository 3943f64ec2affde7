// The currencies and the reward and cost strings every gain and price goes through.
#include <gtest/gtest.h>

#include <ostream>

#include "DbFixture.h"
#include "core/ResourceString.h"
#include "core/db/DBLevel.h"
#include "core/db/DBResources.h"
#include "core/db/DBUserInfo.h"
#include "core/db/FullDisk.h"
#include "core/db/LostStep.h"
#include "core/db/Transaction.h"
#include "engine/log.h"

class Resources : public DbFixture {
  protected:
    void SetUp() override {
        DbFixture::SetUp();
        addLevels({0, 100, 250});
        addUser(0, 1);
    }
    void hold(int coins, int gems, int food, int capacity = 1000) {
        exec(user(), "DELETE FROM resources");
        addResource(1, "Coins", coins, capacity);
        addResource(2, "Gems", gems, 100000000);
        addResource(3, "Food", food, capacity);
        lists.reloadAllResources();
        lists.reloads = 0;
        reports.calls.clear();
    }
    int stored(int type) {
        return number(user(), "SELECT amount FROM resources WHERE resourceid=" + std::to_string(type));
    }
    std::string quiet(const std::function<void()>& action) {
        testing::internal::CaptureStdout();
        action();
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(Resources, GainsStopAtTheCapacityAndLossesAtZero) {
    hold(900, 30, 1200);
    quiet([] { DBResources::addResource(1, 500); });
    quiet([] { DBResources::addResource(2, -50); });
    quiet([] { DBResources::addResource(3, 1); });  // already above the capacity
    EXPECT_EQ(DBResources::amountOfResource(1), 1000);
    EXPECT_EQ(DBResources::amountOfResource(2), 0);
    EXPECT_EQ(DBResources::amountOfResource(3), 1000);
    EXPECT_EQ(stored(1), 1000);
    EXPECT_EQ(stored(2), 0);
    EXPECT_EQ(lists.reloads, 3);
    EXPECT_EQ(reports.calls,
              (std::vector<std::string>{"updateResource", "updateResource", "updateResource"}));
    EXPECT_EQ(text(user(), "SELECT c9 FROM resources WHERE resourceid=1"), "kept");
    EXPECT_EQ(DBResources::capacityOfResource(1), 1000);
    EXPECT_EQ(DBResources::amountOfResource(7), 0);
    EXPECT_EQ(DBResources::resourceForType(7), nullptr);
}

TEST_F(Resources, ARewardCreditsExperienceToThePlayerAndCoinsToTheirRow) {
    hold(100, 10, 10);
    quiet([] { DBResources::addResource("0,25;1,100"); });
    EXPECT_EQ(DBUserInfo::sharedManager()->experience, 25);
    EXPECT_EQ(number(user(), "SELECT experience FROM users"), 25);
    EXPECT_EQ(DBResources::amountOfResource(1), 200);

    quiet([] { DBResources::addResource("0,80"); });  // 105: the player reaches level 2
    EXPECT_EQ(DBUserInfo::sharedManager()->levelid, 2);
}

// A level-up that credits coins (the piggy bank today) while a reward is being paid.
class CoinsAtLevelUp : public GameReportsRecorder {
  public:
    void addGemsInPiggyBank(int gems, int rewardKind) override {
        GameReportsRecorder::addGemsInPiggyBank(gems, rewardKind);
        DBResources::addResource(1, 300);
    }
};

TEST_F(Resources, ACreditMadeByALevelUpInsideARewardIsKept) {
    hold(0, 10, 10, 100000);
    CoinsAtLevelUp levelUpReports;
    GameReports::install(&levelUpReports);
    auto held = DBResources::resourceForType(1);
    // 100 experience reach level 2, whose level-up credits 300 coins; the coin items around it
    // each read the coins as they are when their turn comes.
    quiet([] { DBResources::addResource("1,75;0,100;1,75"); });
    GameReports::install(&reports);
    EXPECT_EQ(DBUserInfo::sharedManager()->levelid, 2);
    EXPECT_EQ(DBResources::amountOfResource(1), 450);
    EXPECT_EQ(stored(1), 450);
    EXPECT_EQ(held->amount, 0);  // a row held from before keeps its old values
}

struct ClampCase {
    int amount;
    int capacity;
    int delta;
    int afterNumber;  // addResource(type, delta)
    int afterText;    // addResource("type,delta")
};
void PrintTo(const ClampCase& c, std::ostream* os) {
    *os << c.amount << " of " << c.capacity << (c.delta < 0 ? " " : " +") << c.delta;
}

class ResourceClamps : public Resources, public ::testing::WithParamInterface<ClampCase> {};

// The two overloads tell gains from losses differently: the number overload takes 0 as a gain
// (bounded by the capacity), the reward text takes it as a loss (bounded by 0).
TEST_P(ResourceClamps, BothOverloadsBoundTheAmount) {
    const ClampCase& c = GetParam();
    hold(c.amount, 10, 10, c.capacity);
    quiet([&] { DBResources::addResource(1, c.delta); });
    EXPECT_EQ(DBResources::amountOfResource(1), c.afterNumber) << "number overload";
    EXPECT_EQ(stored(1), c.afterNumber);
    hold(c.amount, 10, 10, c.capacity);
    quiet([&] { DBResources::addResource("1," + std::to_string(c.delta)); });
    EXPECT_EQ(DBResources::amountOfResource(1), c.afterText) << "reward text";
    EXPECT_EQ(stored(1), c.afterText);
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, ResourceClamps,
    ::testing::Values(ClampCase{500, 1000, 0, 500, 500}, ClampCase{0, 1000, 0, 0, 0},
                      ClampCase{1200, 1000, 0, 1000, 1200}, ClampCase{50, 1000, -1, 49, 49},
                      ClampCase{0, 1000, -1, 0, 0}, ClampCase{1200, 1000, -1, 1199, 1199},
                      ClampCase{10, 1000, -50, 0, 0}, ClampCase{1000, 1000, 1, 1000, 1000},
                      ClampCase{900, 1000, 500, 1000, 1000}, ClampCase{1200, 1000, 1, 1000, 1000}));

TEST_F(Resources, AFreeProductItemChangesNothingButTheListIsRebuilt) {
    hold(100, 10, 10);
    auto before = DBResources::resourceForType(1);
    quiet([] { DBResources::addResource("-1,1005"); });
    EXPECT_EQ(lists.reloads, 1);
    EXPECT_NE(DBResources::resourceForType(1).get(), before.get());
    EXPECT_EQ(DBResources::amountOfResource(1), 100);
    EXPECT_EQ(DBUserInfo::sharedManager()->experience, 0);
}

TEST_F(Resources, ARowHeldAcrossARebuildKeepsItsOldValues) {
    hold(100, 10, 10);
    auto held = DBResources::resourceForType(1);
    quiet([] { DBResources::addResource(1, 50); });
    EXPECT_EQ(held->amount, 100);
    EXPECT_EQ(DBResources::resourceForType(1)->amount, 150);
}

TEST_F(Resources, AffordabilityNamesTheFirstItemThatCannotBePaid) {
    hold(150, 3, 10);
    EXPECT_FALSE(DBResources::isResourcesAvailable("1,100;2,5", true));
    EXPECT_EQ(reports.calls, (std::vector<std::string>{"inAppPurchaseCallBack 2,5"}));
    reports.calls.clear();
    EXPECT_FALSE(DBResources::isResourcesAvailable("1,100;2,5", false));
    EXPECT_TRUE(reports.calls.empty());
    EXPECT_TRUE(DBResources::isResourcesAvailable("1,150;2,3", true));
    EXPECT_TRUE(DBResources::isResourcesAvailable("", true));
    EXPECT_FALSE(DBResources::isResourcesAvailable("0,1", false));    // experience is never a price
    EXPECT_FALSE(DBResources::isResourcesAvailable("101,1", false));  // nor real money
    EXPECT_EQ(DBResources::amountOfResource(1), 150);

    exec(user(), "DELETE FROM resources WHERE resourceid=1");
    lists.reloadAllResources();
    EXPECT_TRUE(DBResources::isResourcesAvailable("1,0", true));
}

TEST_F(Resources, ChargingChangesTheListRowsInPlaceWithoutARebuild) {
    hold(100, 10, 200);
    auto food = DBResources::resourceForType(3);
    quiet([] { DBResources::updateResourceFromBuy("3,500"); });
    EXPECT_EQ(food->amount, 0);
    EXPECT_EQ(DBResources::resourceForType(3).get(), food.get());
    EXPECT_EQ(stored(3), 0);
    EXPECT_EQ(lists.reloads, 0);
    EXPECT_EQ(reports.calls, (std::vector<std::string>{"updateResource"}));

    quiet([] { DBResources::updateResourceFromBuy("1,30;2,4;5,9"); });
    EXPECT_EQ(DBResources::amountOfResource(1), 70);
    EXPECT_EQ(DBResources::amountOfResource(2), 6);
}

TEST_F(Resources, CapacityGrowsAndThenBoundsGains) {
    hold(1000, 10, 10);
    quiet([] { DBResources::addCapacity("1,500"); });
    EXPECT_EQ(DBResources::capacityOfResource(1), 1500);
    quiet([] { DBResources::addResource(1, 2000); });
    EXPECT_EQ(DBResources::amountOfResource(1), 1500);
}

TEST_F(Resources, TheScoreBarIsRefreshedForRewardsOnlyOnTheOwnIsland) {
    hold(100, 10, 10);
    app->viewMode = 0;
    quiet([] { DBResources::addResource("1,5"); });
    EXPECT_TRUE(reports.calls.empty());
    EXPECT_EQ(DBResources::amountOfResource(1), 105);
}

struct BrokenText {
    std::string text;
    int coinsAfterGain;
    int gemsAfterGain;
    int coinsAfterCharge;
    int gemsAfterCharge;
    bool affordable;
};
void PrintTo(const BrokenText& c, std::ostream* os) {
    *os << "'" << c.text << "'";
}

class MalformedTexts : public Resources, public ::testing::WithParamInterface<BrokenText> {};

// A broken text never crashes and never moves a garbled amount; well-formed items beside it count.
TEST_P(MalformedTexts, PassOverTheBrokenItems) {
    const BrokenText& c = GetParam();
    hold(100, 10, 10);
    EXPECT_EQ(DBResources::isResourcesAvailable(c.text, true), c.affordable);
    quiet([&] { DBResources::addResource(c.text); });
    EXPECT_EQ(DBResources::amountOfResource(1), c.coinsAfterGain);
    EXPECT_EQ(DBResources::amountOfResource(2), c.gemsAfterGain);
    EXPECT_EQ(DBUserInfo::sharedManager()->experience, 0);
    hold(100, 10, 10);
    quiet([&] { DBResources::updateResourceFromBuy(c.text); });
    EXPECT_EQ(DBResources::amountOfResource(1), c.coinsAfterCharge);
    EXPECT_EQ(DBResources::amountOfResource(2), c.gemsAfterCharge);
    EXPECT_EQ(DBResources::amountOfResource(3), 10);
}

INSTANTIATE_TEST_SUITE_P(Economy, MalformedTexts,
                         ::testing::Values(BrokenText{"1", 100, 10, 100, 10, true},
                                           BrokenText{"abc", 100, 10, 100, 10, true},
                                           BrokenText{"1,x;;2,5", 100, 15, 100, 5, true},
                                           BrokenText{";", 100, 10, 100, 10, true},
                                           BrokenText{"2,99999999999", 100, 10, 100, 10, true},
                                           BrokenText{"x,5;1,20", 120, 10, 80, 10, true},
                                           BrokenText{"1,-99999999999", 100, 10, 100, 10, true},
                                           BrokenText{"1,5abc", 105, 10, 95, 10, true}));

TEST(ResourceStringItems, ReadLeadingNumbersAndLogEachBrokenTextOnce) {
    engine::Log::clear();
    auto items = ResourceString::items("1,500;0,20;-1,1005;2,7x,9");
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[2].type, -1);
    EXPECT_EQ(items[2].amount, 1005);
    EXPECT_EQ(items[3].amount, 7);
    EXPECT_EQ(items[3].text, "2,7x,9");
    EXPECT_TRUE(ResourceString::items("").empty());
    EXPECT_EQ(engine::Log::lines().size(), 0u);

    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(ResourceString::items("9,zz").empty());
    EXPECT_EQ(engine::Log::count("\"9,zz\""), 1u);
}

// A reward is paid, never charged: a negative item of a damaged reward text is passed over and
// the text logged once, as a malformed one is.
TEST(ResourceStringItems, ARewardPassesOverNegativeItems) {
    engine::Log::clear();
    const struct {
        const char* text;
        std::vector<int> amounts;
    } cases[] = {{"1,-500", {}}, {"3,-2147483648;1,20", {20}}, {"0,5;2,-1;1,0", {5, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<int> amounts;
        for (int i = 0; i < 2; ++i) {
            amounts.clear();
            for (const auto& item : ResourceString::rewardItems(c.text))
                amounts.push_back(item.amount);
        }
        EXPECT_EQ(amounts, c.amounts);
        EXPECT_EQ(
            engine::Log::count(std::string("reward text \"") + c.text + "\": passing over the negative"), 1u);
    }
    // A cost or a charge keeps its sign.
    EXPECT_EQ(ResourceString::items("1,-500").at(0).amount, -500);
}

// A stored number no member can take reads as the nearest end of the range, with one line
// naming the row and the value, and the next save keeps that end.
TEST_F(Resources, AStoredAmountThatDoesNotFitIsReadAsTheRangesEnd) {
    hold(100, 10, 10);
    exec(user(), "UPDATE resources SET amount=9223372036854775807 WHERE resourceid=1");
    exec(user(), "UPDATE resources SET amount=1e300 WHERE resourceid=3");
    exec(user(), "UPDATE users SET experience=9223372036854775807");
    engine::Log::clear();
    for (int i = 0; i < 2; ++i)
        quiet([&] { lists.reloadAllResources(); });
    EXPECT_EQ(DBResources::amountOfResource(1), INT32_MAX);
    EXPECT_EQ(DBResources::amountOfResource(3), INT32_MAX);
    DBUserInfo player(DBUserInfo::initUserInfo()->uid);
    EXPECT_EQ(player.experience, INT32_MAX);
    EXPECT_EQ(engine::Log::count("amount 9223372036854775807 does not fit; read as 2147483647"), 1u);
    EXPECT_EQ(engine::Log::count("amount 1.0e+300 does not fit; read as 2147483647"), 1u);
    EXPECT_EQ(engine::Log::count("experience 9223372036854775807 does not fit"), 1u);
    EXPECT_EQ(engine::Log::count("resourceid==1"), 1u);

    quiet([] { DBResources::addResource(1, -7); });
    EXPECT_EQ(stored(1), INT32_MAX - 7);
}

// A table that does not read (here: gone for a moment) never empties the list: the bar would show
// no coins and every credit would find no row. The list is read again before the next credit.
TEST_F(Resources, AListThatCannotBeReadKeepsWhatItShowedUntilTheTableAnswers) {
    hold(100, 10, 10);
    exec(user(), "ALTER TABLE resources RENAME TO resources_away");
    engine::Log::clear();
    quiet([&] { lists.reloadAllResources(); });
    EXPECT_EQ(DBResources::amountOfResource(1), 100);
    EXPECT_EQ(engine::Log::count("resources: the stored amounts could not be read"), 1u);

    exec(user(), "ALTER TABLE resources_away RENAME TO resources");
    exec(user(), "UPDATE resources SET amount=70 WHERE resourceid=1");
    quiet([] { DBResources::addResource(1, 5); });
    EXPECT_EQ(stored(1), 75);
    EXPECT_EQ(DBResources::amountOfResource(1), 75);
}

TEST_F(Resources, ACreditWithoutItsRowSaysSo) {
    hold(100, 10, 10);
    exec(user(), "DELETE FROM resources WHERE resourceid=3");
    quiet([&] { lists.reloadAllResources(); });
    engine::Log::clear();
    quiet([] { DBResources::addResource(3, 5); });
    quiet([] { DBResources::addResource("1,5;3,7"); });
    EXPECT_EQ(engine::Log::count("resources: no row of resource 3 is stored; 5 of it not credited"), 1u);
    EXPECT_EQ(engine::Log::count("resources: no row of resource 3 is stored; 7 of it not credited"), 1u);
    EXPECT_EQ(stored(1), 105);
}

// The disk fills up under a paying step's commit, at any of its writes and for a few of them or
// for all: the step is lost, the list (what the score bar shows) is what is stored, even when the
// database could not be read back while the disk was full, and once the disk has room the next
// reward is stored and shown.
TEST_F(Resources, AfterACommitTheFullDiskRefusedTheBarShowsTheRowsAndTheNextRewardIsStored) {
    db_test::FullDisk disk;
    const std::string path = folder + "/user.sqlite";
    size_t unreadable = 0;
    for (int passing = 0; passing < 12; ++passing)
        for (int refusals : {1, 3, 1000}) {
            SCOPED_TRACE(testing::Message() << passing << " writes pass, then " << refusals << " refused");
            hold(100, 10, 10);
            sqlite3_close(app->UserDatabase);
            ASSERT_EQ(sqlite3_open_v2(path.c_str(), &app->UserDatabase, SQLITE_OPEN_READWRITE, disk.kName),
                      SQLITE_OK);
            engine::Log::clear();
            const int refusedBefore = disk.refused();
            bool lost = false;
            quiet([&] {
                std::unique_ptr<db::ShownBeforeStep> shown = db::shownBeforeStep();
                db::Transaction step(user(), db::Transaction::Kind::AllOrNothing);
                DBResources::addResource(1, 50);
                DBResources::addResource(2, 5);
                disk.fill(passing, refusals);
                step.commit();
                lost = step.lost();
                if (lost) db::reloadAfterLostStep(shown.get());
            });
            if (disk.refused() == refusedBefore) {
                // The commit needed fewer writes than passed: it is stored.
                disk.makeRoom();
                EXPECT_FALSE(lost);
                continue;
            }
            ASSERT_TRUE(lost);
            unreadable += engine::Log::count("the stored amounts could not be read");
            // What the bar shows while the disk is still full is what the rows hold once it answers.
            EXPECT_EQ(DBResources::amountOfResource(1), 100);
            EXPECT_EQ(DBResources::amountOfResource(2), 10);
            EXPECT_EQ(reports.calls.back(), "updateExperience");
            disk.makeRoom();
            EXPECT_EQ(stored(1), 100);
            EXPECT_EQ(stored(2), 10);

            quiet([] { DBResources::addResource("1,10"); });
            EXPECT_EQ(stored(1), 110);
            EXPECT_EQ(DBResources::amountOfResource(1), 110);
        }
    // Some of the points leave the database unreadable until the disk has room again.
    EXPECT_GT(unreadable, 0u);
}
