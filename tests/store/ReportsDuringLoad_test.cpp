// The store's report of a purchase arriving while the start-up load still owns the player's data:
// it waits for the load and is paid once it has handed over, exactly as the same report after the
// load, whatever the moment of its arrival, on the engine thread or the load's own.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bridges/IslandFixture.h"
#include "core/PlayerReports.h"
#include "core/db/DBResources.h"
#include "java/natives.h"
#include "store/InAppController.h"

namespace {

constexpr char kGems199[] = "org.velk.islands.gems.1.99";

class ReportsDuringLoad : public IslandTest {
  protected:
    void TearDown() override {
        GameApplication::setLoadStageHook(nullptr);
        IslandTest::TearDown();
    }
    static int gems() { return DBResources::amountOfResource(2); }
    static void report(const std::string& order) {
        java::Natives::deliverFromText(java::kInAppPurchase, "onProductPurchasedInapp",
                                       {kGems199, order, "token-" + order});
    }
    // A new player starts a purchase on the island and closes the game before the store reports
    // it; the game opens again with the store's report delivered when the load reaches `stage`
    // (from the load's thread), or one frame after launch when `stage` is empty (from the engine
    // thread). A stage the load never names delivers nothing.
    void reopenWithReport(const std::string& stage) {
        launch();
        before = gems();
        InAppController::sharedManager()->startPurchase(kGems199);
        ASSERT_EQ(java::FakeJava::pendingPurchase(), kGems199);
        GameApplication::setLoadStageHook([stage](const std::string& reached) {
            if (reached == stage) report("order-1");
        });
        ASSERT_TRUE(run->restart());
        if (stage.empty()) {
            run->frame();
            report("order-1");
        }
        ASSERT_TRUE(run->waitForText("scene GameNode", 15));
        GameApplication::setLoadStageHook(nullptr);
        run->frame();
    }
    int before = 0;
};

}  // namespace

TEST_F(ReportsDuringLoad, APurchaseReportedAtAnyMomentOfTheLoadIsPaidOnceAsAfterIt) {
    // What the report pays once the island is up.
    reopenWithReport("never");
    report("order-1");
    run->frame();
    const int paid = gems() - before;
    ASSERT_GT(paid, 0);

    for (const std::string stage : {"", "billing started", "databases open", "settings read", "step begun",
                                    "player read", "schema updated", "lists filled", "done"}) {
        SCOPED_TRACE(stage.empty() ? std::string("one frame after launch") : "at \"" + stage + "\"");
        reopenWithReport(stage);
        EXPECT_EQ(PlayerReports::waiting(), 0u);
        EXPECT_EQ(gems(), before + paid);
        EXPECT_EQ(settings()->getStringForKey("InAppCreditedTokens"), "order-1");

        // After a restart the store's redelivery of the same order pays nothing; a new order pays.
        ASSERT_TRUE(run->restart());
        ASSERT_TRUE(run->waitForText("scene GameNode", 15));
        report("order-1");
        run->frame();
        EXPECT_EQ(gems(), before + paid);
        EXPECT_EQ(logCount("InApp: purchase org.velk.islands.gems.1.99 not credited (already credited)"), 1u);
        InAppController::sharedManager()->startPurchase(kGems199);
        report("order-2");
        run->frame();
        EXPECT_GT(gems(), before + paid);
        EXPECT_EQ(settings()->getStringForKey("InAppCreditedTokens"), "order-1;order-2");
    }
}

// A load that cannot open the game's data hands nothing over: the report waits, nothing of it is
// recorded as credited (the store delivers it again at a start that loads), and the player's file
// is left as it was.
TEST_F(ReportsDuringLoad, AReportDuringALoadThatFailsWaitsAndIsNotCredited) {
    const std::string folder = harness::makeTempDir();
    const std::string garbage = "this is not a database, and must stay as it is";
    {
        std::ofstream file(folder + "database.sqlite", std::ios::binary);
        file << garbage;
    }
    java::FakeJava::resetAll();
    GameApplication::setLoadStageHook([](const std::string& reached) {
        if (reached == "billing started") report("order-1");
    });
    harness::Options options;
    options.data = folder;
    run = std::make_unique<harness::Harness>(options, [] { return std::make_unique<GameApplication>(); });
    ASSERT_TRUE(run->launch());
    ASSERT_TRUE(run->waitForText("load: failed", 15));
    run->advance(1);
    EXPECT_EQ(PlayerReports::waiting(), 1u);
    EXPECT_EQ(settings()->getStringForKey("InAppCreditedTokens"), "");
    run.reset();
    std::ifstream file(folder + "database.sqlite", std::ios::binary);
    const std::string left((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(left, garbage);
    harness::removeTree(folder);
}
