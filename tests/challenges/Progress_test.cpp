/*
 * Follows challenges through their life under a fixed clock: earning, completing, pricing and
 * skipping. A test stores its rows, and run() then loads them into a Challenge and lists it in
 * app->challengeObjects. Player actions enter through Challenge::addRewardValueIndex, which earns
 * currency for type 1 and counts task progress for type 4, while types 2 and 3 ignore them.
 * setComponentActive opens components and updateChallengeStatus completes them. Many checks read
 * both the object and the table, because progress has to be the same in the two.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChallengeFixture.h"
#include "challenges/Challenge.h"
#include "challenges/DBChallengeResources.h"
#include "engine/clock.h"
#include "engine/log.h"

namespace {

// The device time in seconds at the start of each test. Expected stamps are computed from it, so
// results do not depend on when the tests run.
constexpr int64_t kNow = 1900000000;

class ChallengeProgressTest : public ChallengeFixture {
  protected:
    void SetUp() override {
        ChallengeFixture::SetUp();
        engine::DeviceClock::set(kNow);
    }
    void TearDown() override {
        // The app's list is emptied before the challenges are released, so it never holds a
        // pointer to a freed one.
        app->challengeObjects.clear();
        for (Challenge* c : made)
            c->release();
        ChallengeFixture::TearDown();
    }

    void addChallenge(int id, int type) {
        exec(user(), "INSERT INTO challenge (challengeid, challenge_type, level, challenge_status) VALUES (" +
                         std::to_string(id) + ", " + std::to_string(type) + ", '6,10', 0)");
    }
    void addComponent(int id, int challengeId, int order, int active, const std::string& reward = "0") {
        exec(user(),
             "INSERT INTO challenge_component (challenge_component_id, challengeid, resource_id, "
             "component_order, is_active, component_status) VALUES (" +
                 std::to_string(id) + ", " + std::to_string(challengeId) + ", '" + reward + "', " +
                 std::to_string(order) + ", " + std::to_string(active) + ", 0)");
    }
    // The meaning of a unit's columns depends on the challenge type. For type 1, resource is the
    // currency id and ext1 the kind of action; for type 4, resource is the kind of action and ext3
    // the progress so far. In both, value is the target.
    void addUnit(int id, int component, int resource, int value, int order, int status = 0,
                 const std::string& ext1 = "0", const std::string& ext3 = "0") {
        exec(user(), "INSERT INTO challenge_unit VALUES (" + std::to_string(id) + ", " +
                         std::to_string(component) + ", " + std::to_string(resource) + ", " +
                         std::to_string(value) + ", " + std::to_string(order) + ", '0', " +
                         std::to_string(status) + ", '" + ext1 + "', '0', '" + ext3 +
                         "', '0', '0', '0', '0', '0', '0')");
    }
    void addCurrency(int id, int capacity, const std::string& timeInfo, const std::string& timeStamp = "0",
                     int amount = 0) {
        exec(user(), "INSERT INTO challenge_resources VALUES (" + std::to_string(id) + ", 1, 'Coin', " +
                         std::to_string(amount) + ", " + std::to_string(capacity) + ", 5, '" + timeInfo +
                         "', '" + timeStamp + "', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0')");
        // The insert changes only the table; the reload brings the row into the app's list, where
        // reports look for it.
        app->reloadAllChallengeResources();
    }
    // The running object of a stored challenge.
    Challenge* run(int id) {
        auto row = DBChallenge::create(id);
        Challenge* c = Challenge::create();
        c->retain();
        made.push_back(c);
        c->loadChallengeRows(std::move(row));
        // The position in this list is the first argument of updateChallengeStatus, so the order
        // of run() calls matters in tests with two challenges.
        app->challengeObjects.push_back(c);
        return c;
    }
    // A type-1 challenge whose active component has one coin unit (kind 2) on currency 1.
    Challenge* coinChallenge(const std::string& timeInfo, const std::string& timeStamp = "0") {
        addChallenge(1, 1);
        addComponent(10, 1, 1, 1);
        addUnit(100, 10, 1, 500, 1, 0, "2");
        addCurrency(1, 600, timeInfo, timeStamp);
        return run(1);
    }
    static void report(int kind, int amount) { Challenge::addRewardValueIndex(kind, nullptr, {}, amount); }
    // Needs currency 1 to be stored and loaded, since resourceForType returns null for an id it
    // does not find.
    const DBChallengeResources& currency() { return *DBChallengeResources::resourceForType(1); }

    // Holds one reference for each run() call until TearDown, even after a test has taken the
    // challenge off the app's list.
    std::vector<Challenge*> made;
};

TEST_F(ChallengeProgressTest, CoinsEarnOneUnitPerReportUpToTheLimitOfTheWindow) {
    coinChallenge("1h,10");
    // Eleven reports, one minute apart, all fall within the first hour. The tenth reaches the
    // limit and the eleventh earns nothing.
    for (int i = 0; i < 11; ++i) {
        engine::DeviceClock::set(kNow + i * 60);
        report(2, 500);
    }
    EXPECT_EQ(currency().amount, 10);
    // A stamp is the start of the window and the number of credits in it. The start stays at the
    // first credit and does not move with later ones.
    EXPECT_EQ(currency().time_stamp, std::to_string(kNow) + ",10");
    // Two and a half hours on: the window moves by whole hours and the credit counts in it.
    engine::DeviceClock::set(kNow + 9000);
    report(2, 500);
    EXPECT_EQ(currency().amount, 11);
    // 9000 seconds hold two whole hours, so the start moves by 7200. The remaining 1800 seconds
    // already belong to the new window, and its count restarts at 1.
    EXPECT_EQ(currency().time_stamp, std::to_string(kNow + 7200) + ",1");
    EXPECT_EQ(text(user(), "SELECT amount || '|' || time_stamp FROM challenge_resources"),
              "11|" + std::to_string(kNow + 7200) + ",1");
}

TEST_F(ChallengeProgressTest, ACreditWhoseAmountCannotBeStoredCountsNothingInItsWindow) {
    coinChallenge("1h,10");
    report(2, 500);
    ASSERT_EQ(currency().amount, 1);
    const std::string stamp = std::to_string(kNow) + ",1";
    // The trigger rejects only updates that change the amount. A stamp written by a separate
    // statement would still get through, and the checks below would see its count go up.
    exec(user(),
         "CREATE TRIGGER full BEFORE UPDATE ON challenge_resources WHEN NEW.amount != OLD.amount BEGIN "
         "SELECT RAISE(ABORT, 'full'); END");
    report(2, 500);
    exec(user(), "DROP TRIGGER full");
    // After the failed write, both the object and the row must still show one credit in the
    // window.
    EXPECT_EQ(currency().amount, 1);
    EXPECT_EQ(currency().time_stamp, stamp);
    EXPECT_EQ(text(user(), "SELECT amount || '|' || time_stamp FROM challenge_resources"), "1|" + stamp);
    // With the trigger gone the next report is the second credit, so the failed one used up none
    // of the ten.
    report(2, 500);
    EXPECT_EQ(currency().amount, 2);
    EXPECT_EQ(text(user(), "SELECT amount || '|' || time_stamp FROM challenge_resources"),
              "2|" + std::to_string(kNow) + ",2");
}

TEST_F(ChallengeProgressTest, DamagedEarnLimitsAndWindowsFallBackToOneCreditInAFreshWindow) {
    struct Case {
        std::string timeInfo;
        std::string timeStamp;
        std::string expectedStamp;
    };
    const std::string fresh = std::to_string(kNow) + ",1";
    // In the case of 36005 seconds, ten whole hours have passed, so the start moves by 36000 to
    // five seconds before now. In the last case the window began ten seconds ago and already holds
    // its two credits, so the stamp stays as it is.
    const std::vector<Case> cases = {
        {"60,10", "0", fresh},   // a period without a unit
        {"0s,10", "0", fresh},   // a zero period
        {"-5m,10", "0", fresh},  // a negative one
        {"1h", "0", fresh},      // no count: 1h,10
        {"1h,abc", "0", fresh},  // a count that is not a number
        {"1h,10", "abc,def", fresh},
        {"1h,10", std::to_string(kNow - 36005) + ",10", std::to_string(kNow - 5) + ",1"},
        {"1h,2", std::to_string(kNow - 10) + ",2", std::to_string(kNow - 10) + ",2"},  // limit reached
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeInfo + " / " + c.timeStamp);
        exec(user(),
             "DELETE FROM challenge; DELETE FROM challenge_component; DELETE FROM challenge_unit; "
             "DELETE FROM challenge_resources");
        // Takes the previous case's challenge off the list, or it would react to the report as
        // well. The made list keeps it until TearDown.
        app->challengeObjects.clear();
        coinChallenge(c.timeInfo, c.timeStamp);
        report(2, 500);
        EXPECT_EQ(currency().time_stamp, c.expectedStamp);
        // Only the case with the limit reached expects a stamp that ends in 2, and therefore an
        // amount of 0. The others end in 1 for their single credit.
        EXPECT_EQ(currency().amount, c.expectedStamp == fresh || c.expectedStamp.back() == '1' ? 1 : 0);
    }
}

TEST_F(ChallengeProgressTest, OnlyAMatchingOpenUnitBelowItsValueEarns) {
    addChallenge(1, 1);
    addComponent(10, 1, 1, 1);
    // A value of 2 allows two credits from this unit, whatever the number of coins in each report.
    addUnit(100, 10, 1, 2, 1, 0, "2");
    addUnit(101, 10, 2, 5, 2, 0, "4");
    // Capacity 0 sets no upper bound, so the stop at 2 below comes from the unit's value alone.
    addCurrency(1, 0, "1h,10");
    run(1);
    report(4, 30);  // food: currency 2 has no row
    report(1, 1);   // feeding: no unit of that kind
    EXPECT_EQ(currency().amount, 0);
    report(2, 500);
    report(2, 500);
    report(2, 500);  // the unit's value is reached: no more until it is completed
    EXPECT_EQ(currency().amount, 2);
    // The third report left the window's count alone too, so a full unit does not use up the
    // hourly limit.
    EXPECT_EQ(currency().time_stamp, std::to_string(kNow) + ",2");
}

TEST_F(ChallengeProgressTest, TasksCountTowardsTheFirstOpenTaskOfTheirKindAndUnlockTheNextMainTask) {
    addChallenge(4, 4);
    addComponent(40, 4, 1, 0);
    addComponent(41, 4, 0, 0);  // a side task, before the main line
    addComponent(42, 4, 3, 0);
    // Two tasks of kind 2 stand in this component, and the first is already done with 100 of 100.
    // Reports of that kind must pass it and count for unit 401.
    addUnit(400, 40, 2, 100, 1, 1, "0", "100");  // done
    addUnit(401, 40, 2, 100, 2);
    addUnit(402, 40, 1, 10, 3, 0, "0", "7");
    addUnit(410, 41, 5, 1, 1);
    addUnit(420, 42, 7, 2, 1);
    addUnit(421, 42, 7, 2, 2);
    Challenge* c = run(4);
    c->setComponentActive();
    // The first main component and the side task open; the second main one waits.
    EXPECT_EQ(number(user(),
                     "SELECT group_concat(is_active, '') FROM (SELECT is_active FROM challenge_component "
                     "ORDER BY component_order)"),
              110);
    // Indexes follow component order, so the side task is index 0 and the first main component is
    // index 1.
    EXPECT_EQ(c->getActiveComponent(), 1);
    report(2, 30);
    EXPECT_EQ(text(user(), "SELECT ext3 FROM challenge_unit WHERE unit_id=401"), "30");
    EXPECT_EQ(text(user(), "SELECT ext3 FROM challenge_unit WHERE unit_id=400"), "100");
    report(5, 1);  // the side task is not the active component
    EXPECT_EQ(number(user(), "SELECT unit_status FROM challenge_unit WHERE unit_id=410"), 0);
    // 7 + 5 would be 12, but progress stops at the target of 10, and reaching it marks the unit as
    // done.
    report(1, 5);
    EXPECT_EQ(text(user(), "SELECT ext3 || '|' || unit_status FROM challenge_unit WHERE unit_id=402"),
              "10|1");
    // Unit 401 is still at 30 of 100, so the first main component is not finished and the next one
    // stays closed.
    EXPECT_EQ(number(user(), "SELECT is_active FROM challenge_component WHERE challenge_component_id=42"), 0);
    // 30 + 1000 is held at 100. This was the last open task of component 40, so component 42 opens
    // within the same report.
    report(2, 1000);
    EXPECT_EQ(text(user(), "SELECT ext3 || '|' || unit_status FROM challenge_unit WHERE unit_id=401"),
              "100|1");
    EXPECT_EQ(number(user(), "SELECT is_active FROM challenge_component WHERE challenge_component_id=42"), 1);
    EXPECT_EQ(c->getComponentStatus(1), 2);
    EXPECT_EQ(c->getActiveComponent(), 2);
}

TEST_F(ChallengeProgressTest, ComponentsCompleteInOrderAndTheLastOneCompletesTheChallenge) {
    addChallenge(1, 1);
    addComponent(10, 1, 1, 0);
    addComponent(11, 1, 2, 0);
    addUnit(100, 10, 1, 5, 1, 1);
    addUnit(110, 11, 1, 5, 1);
    Challenge* c = run(1);
    // The status is 4 for a component not opened yet, 1 for an open one with units left, 2 for an
    // open one with all units done, and 3 for a completed one.
    EXPECT_EQ(c->getComponentStatus(0), 4);
    c->setComponentActive();
    EXPECT_EQ(c->getComponentStatus(0), 2);
    EXPECT_EQ(c->getComponentStatus(1), 4);
    EXPECT_EQ(c->getActiveComponent(), -1);  // nothing left to earn in it
    // Completing a component also opens the next one by order. The challenge itself stays open
    // until its last component is completed.
    Challenge::updateChallengeStatus(0, 0, -1);
    EXPECT_EQ(c->getComponentStatus(0), 3);
    EXPECT_EQ(c->getComponentStatus(1), 1);
    EXPECT_EQ(number(user(), "SELECT is_active FROM challenge_component WHERE challenge_component_id=11"), 1);
    EXPECT_EQ(number(user(), "SELECT challenge_status FROM challenge"), 0);
    engine::Log::clear();
    // Unit 110 is still open, yet the component completes: type 1 does not wait for its units
    // here, unlike the offers of type 3.
    Challenge::updateChallengeStatus(0, 1, -1);
    EXPECT_EQ(number(user(), "SELECT challenge_status FROM challenge"), 1);
    EXPECT_TRUE(engine::Log::contains("Challenge: restore"));
    // Out of range: nothing.
    Challenge::updateChallengeStatus(3, 0, -1);
    Challenge::updateChallengeStatus(0, 7, -1);
}

TEST_F(ChallengeProgressTest, OffersCompleteOnlyWithEveryUnitDoneAndTheBattlePathStartsItsFirstStep) {
    addChallenge(3, 3);
    addComponent(30, 3, 1, 1);
    addUnit(300, 30, 3501, 3, 1);
    addChallenge(2, 2);
    addComponent(20, 2, 1, 0);
    addUnit(200, 20, 3001, 0, 1);
    addUnit(201, 20, 0, 0, 2);
    Challenge* offers = run(3);
    Challenge* path = run(2);
    // Index 0 is the offers challenge, which was run first. Its only unit is open, so the call
    // must change nothing.
    Challenge::updateChallengeStatus(0, 0, -1);
    EXPECT_EQ(offers->getComponentStatus(0), 1);
    EXPECT_EQ(path->getChallenge2CurrentUnit(), nullptr);
    // Until its component is open, the path has no current unit. Opening it also starts the first
    // step by writing 1 to ext2 of unit 200.
    path->setComponentActive();
    ASSERT_NE(path->getChallenge2CurrentUnit(), nullptr);
    EXPECT_EQ(path->getChallenge2CurrentUnit()->unit_id, 200);
    EXPECT_EQ(text(user(), "SELECT ext2 FROM challenge_unit WHERE unit_id=200"), "1");
    report(2, 100);  // types 2 and 3 take no reports
    EXPECT_EQ(number(user(), "SELECT count(*) FROM challenge_unit WHERE ext3!='0'"), 0);
}

TEST_F(ChallengeProgressTest, ARewardCostsItsGemPriceLessTheShareOfUnitsDone) {
    // A price is a list of "currency,amount" pairs separated by semicolons. Only the gem entry,
    // currency 2, counts here, so product 7001 starts at 100.
    addProduct(7001, 3, "1", "1,500;2,100");
    addProduct(7002, 3, "1", "2,10");
    addProduct(7003, 3, "1", "1,300");
    addChallenge(1, 1);
    addComponent(10, 1, 1, 1, "7001");
    addComponent(11, 1, 2, 0, "7002");
    addComponent(12, 1, 3, 0, "7003");
    // Has a gem price but gets no units, so there is no share to work out and the result is 0.
    addComponent(13, 1, 4, 0, "7001");
    for (int i = 0; i < 4; ++i)
        addUnit(100 + i, 10, 1, 5, i + 1);
    for (int i = 0; i < 3; ++i)
        addUnit(110 + i, 11, 1, 5, i + 1);
    addUnit(120, 12, 1, 5, 1);
    Challenge* c = run(1);
    std::vector<std::string> four, three;
    for (int done = 0; done <= 4; ++done) {
        // The units of all components lie in one list by component order, so 0 to 3 belong to the
        // first component and 4 to 6 to the second. The status changes in the objects only.
        for (int i = 0; i < 4; ++i)
            c->units[static_cast<size_t>(i)]->unit_status = i < done ? 1 : 0;
        for (int i = 0; i < 3; ++i)
            c->units[static_cast<size_t>(4 + i)]->unit_status = i < done ? 1 : 0;
        four.push_back(c->getComponentPrice(0));
        // The second component has three units, so a fourth step would only repeat its last price.
        if (done <= 3) three.push_back(c->getComponentPrice(1));
    }
    EXPECT_EQ(four, (std::vector<std::string>{"2,100", "2,75", "2,50", "2,25", "2,0"}));
    // The price left is rounded to the nearest gem: with one of three units done, 10 * 2 / 3 is
    // 6.67 and gives 7; with two done, 3.33 gives 3.
    EXPECT_EQ(three, (std::vector<std::string>{"2,10", "2,7", "2,3", "2,0"}));
    EXPECT_EQ(c->getComponentPrice(2), "2,0");  // no gems in its price
    EXPECT_EQ(c->getComponentPrice(3), "2,0");  // no units
    EXPECT_EQ(c->getComponentPrice(9), "2,0");
}

TEST_F(ChallengeProgressTest, SkippingATaskCostsByItsKindAndWhatIsLeft) {
    addChallenge(4, 4);
    addComponent(40, 4, 1, 1);
    struct Case {
        int kind;
        int value;
        int progress;
        int cost;
    };
    // Kind 2 costs one gem for each full 100 left, so 650 gives 6 and 599 gives 5. Kind 4 costs
    // one for each full 10 left. Three left of kind 1 cost 15, and two left of kind 7 cost 20.
    // With nothing left, or progress past the target, the cost is 10.
    const std::vector<Case> cases = {
        {2, 650, 0, 6}, {2, 700, 100, 6}, {2, 599, 0, 5}, {4, 60, 0, 6}, {4, 59, 0, 5},
        {1, 5, 2, 15},  {7, 3, 1, 20},    {1, 5, 5, 10},  {1, 5, 9, 10},
    };
    // The unit order equals the case index, so unit i of the component belongs to case i.
    for (size_t i = 0; i < cases.size(); ++i)
        addUnit(400 + static_cast<int>(i), 40, cases[i].kind, cases[i].value, static_cast<int>(i), 0, "0",
                std::to_string(cases[i].progress));
    Challenge* c = run(4);
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(c->getChallengeSkipCost(0, static_cast<int>(i)), cases[i].cost) << "unit " << i;
    // 10 is also the answer for a unit index past the end and, below, for a challenge of type 1.
    EXPECT_EQ(c->getChallengeSkipCost(0, 99), 10);
    addChallenge(1, 1);
    EXPECT_EQ(run(1)->getChallengeSkipCost(0, 0), 10);
}

TEST_F(ChallengeProgressTest, HintsNameTheActionWithTheCreatureWord) {
    app->themeWord = "Dragon";
    // Kinds 3 and 8 share a hint, and numbers outside 1 to 8 get the general word.
    const std::vector<std::pair<int, std::string>> cases = {
        {1, "Feed Dragon"}, {2, "Collect Coin"}, {3, "Win Battle"}, {4, "Collect Food"}, {5, "Watch Ads"},
        {6, "Hatch Eggs"},  {7, "Breed Dragon"}, {8, "Win Battle"}, {0, "Hints"},        {9, "Hints"},
    };
    for (const auto& [kind, hint] : cases)
        EXPECT_EQ(Challenge::getHintsChallengeIndex(kind), hint) << kind;
}

}  // namespace
