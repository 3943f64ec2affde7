// The purchase flow: a purchase started by a seller and paid once when the verified report of
// that very purchase comes back, however often, from wherever and whenever it comes.
#include "store/InAppController.h"

#include "StoreFixture.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBResources.h"
#include "core/db/KilledWrite.h"
#include "engine/node.h"

namespace {

constexpr char kGems199[] = "org.velk.islands.gems.1.99";
constexpr char kGems499[] = "org.velk.islands.gems.4.99";

// A selling panel: credits 7 coins and, when asked, a free product of a long name.
class Seller : public engine::Node, public InAppDelegate {
  public:
    static Seller* create() { return engine::createWith<Seller>(); }
    void provideContent(const std::string& productId) override {
        credited.push_back(productId);
        stored.push_back(InAppController::sharedManager()->creditPurchase([&] {
            DBResources::addResource(reward);
            if (!withProduct) return;
            DBMyProduct product;
            product.productid = 3626;
            product.ext9 = std::string(20000, 'x');
            product.insertIntoDatabase();
        }));
    }
    std::vector<std::string> credited;
    std::vector<bool> stored;
    bool withProduct = false;
    std::string reward = "1,7";
};

class Flow : public StoreFixture {
  protected:
    static InAppController* controller() { return InAppController::sharedManager(); }
    static void start(const std::string& id) { controller()->startPurchase(id); }
    static void success(const std::string& id, const std::string& key) {
        controller()->onPurchaseSuccess(id, key, "signature");
    }
    static std::string pending() { return settings()->getStringForKey("strInAppIdentifier", "pack2"); }
};

}  // namespace

TEST_F(Flow, APurchaseIsCreditedOnceForItsOwnReportOnly) {
    // The default crediting of 50 gems, doubled while the first-purchase bonus is open.
    const struct {
        const char* step;
        std::function<void(Flow&)> act;
        int gems;  // after the step
    } story[] = {
        {"a report before any purchase", [](Flow&) { success(kGems199, "t0"); }, 0},
        {"the report of the started purchase", [](Flow&) { start(kGems199), success(kGems199, "t1"); }, 100},
        {"the same report again", [](Flow&) { success(kGems199, "t1"); }, 100},
        {"the same report after a restart", [](Flow& f) { f.restart(), success(kGems199, "t1"); }, 100},
        {"another product's report while one is pending",
         [](Flow&) { start(kGems199), success(kGems499, "t2"); }, 100},
        {"a report without a once-key", [](Flow&) { success(kGems199, ""); }, 100},
        {"a report after a billing error",
         [](Flow&) { controller()->onPurchaseFailed(1, "cancelled"), success(kGems199, "t3"); }, 150},
        {"a new purchase with an old key", [](Flow&) { start(kGems199), success(kGems199, "t1"); }, 150},
        {"a new purchase with its own key", [](Flow&) { success(kGems199, "t5"); }, 200},
    };
    for (const auto& s : story) {
        SCOPED_TRACE(s.step);
        s.act(*this);
        EXPECT_EQ(stored(2), s.gems);
    }
    EXPECT_TRUE(settings()->getBoolForKey("isFirstTimeInAppPurchase"));
    EXPECT_EQ(settings()->getStringForKey("InAppCreditedTokens"), "t1;t3;t5");
    EXPECT_EQ(pending(), "pack2");
    EXPECT_EQ(logCount("InApp: purchase org.velk.islands.gems.1.99 not credited (no purchase pending)"), 1u);
    EXPECT_EQ(logCount("InApp: purchase org.velk.islands.gems.1.99 not credited (already credited)"), 3u);
    EXPECT_EQ(logCount("InApp: purchase org.velk.islands.gems.4.99 not credited (the pending purchase is "
                       "org.velk.islands.gems.1.99)"),
              1u);
    EXPECT_EQ(logCount("InApp: purchase org.velk.islands.gems.1.99 not credited (no purchase key)"), 1u);
}

TEST_F(Flow, TheLaterStartWinsAndItsDelegateCreditsEvenWhenItsPanelIsGone) {
    Seller* first = Seller::create();
    first->retain();
    Seller* second = Seller::create();
    controller()->delegate = first;
    start(kGems199);
    controller()->delegate = second;
    start(kGems499);
    EXPECT_EQ(pending(), kGems499);
    // The second panel closes: only the controller holds it now.
    engine::AutoreleasePool::instance().drain();
    success(kGems499, "t4");
    EXPECT_TRUE(first->credited.empty());
    ASSERT_EQ(second->credited, std::vector<std::string>{kGems499});
    EXPECT_EQ(stored(1), 7);
    EXPECT_EQ(stored(2), 0);
    EXPECT_EQ(pending(), "pack2");
    EXPECT_TRUE(InAppController::isCredited("t4"));
    first->release();
}

TEST_F(Flow, StartingSavesThePendingIdAndAsksTheStore) {
    const int writes = settings()->writeCount();
    start(kGems199);
    EXPECT_EQ(pending(), kGems199);
    EXPECT_GT(settings()->writeCount(), writes);
    EXPECT_NE(controller()->loadingLayer.get(), nullptr);
    EXPECT_EQ(controller()->loadingLayer->getParent(), nullptr);
    EXPECT_TRUE(engine::Log::contains("InAppController::startLoading"));
    EXPECT_TRUE(engine::Log::contains("InApp::purchase org.velk.islands.gems.1.99"));
    // An id that no unit carries pays nothing and stays pending.
    start("org.velk.islands.gems.0.99");
    success("org.velk.islands.gems.0.99", "t9");
    EXPECT_EQ(stored(2), 0);
    EXPECT_FALSE(InAppController::isCredited("t9"));
    EXPECT_FALSE(settings()->getBoolForKey("isFirstTimeInAppPurchase"));
}

TEST_F(Flow, AProcessKilledInsideACreditingLeavesNoneOfItAndTheReportPaysOnceLater) {
    start(kGems199);
    // Killed at the second credit of the doubled reward.
    ASSERT_TRUE(db_test::killedAtWrite(
        SQLITE_UPDATE, "resources", [] { success(kGems199, "t1"); }, 2));

    restart();
    EXPECT_EQ(stored(2), 0);
    EXPECT_EQ(pending(), kGems199);
    EXPECT_FALSE(InAppController::isCredited("t1"));
    success(kGems199, "t1");
    success(kGems199, "t1");
    EXPECT_EQ(stored(2), 100);
}

TEST_F(Flow, CreditsTheDatabaseCouldNotKeepLeaveThePurchasePendingForTheNextReport) {
    Seller* seller = Seller::create();
    seller->withProduct = true;
    controller()->delegate = seller;
    start(kGems199);
    exec(user(), "PRAGMA max_page_count=" + std::to_string(number(user(), "PRAGMA page_count")));
    testing::internal::CaptureStdout();
    success(kGems199, "t1");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(seller->stored, std::vector<bool>{false});
    EXPECT_EQ(stored(1), 0);
    EXPECT_EQ(pending(), kGems199);
    EXPECT_FALSE(InAppController::isCredited("t1"));
    EXPECT_EQ(
        logCount("InApp: purchase org.velk.islands.gems.1.99 not credited (the credits were not stored)"),
        1u);

    exec(user(), "PRAGMA max_page_count=100000");
    success(kGems199, "t1");
    success(kGems199, "t1");
    EXPECT_EQ(seller->stored, (std::vector<bool>{false, true}));
    EXPECT_EQ(stored(1), 7);
    EXPECT_EQ(number(user(), "SELECT count(*) FROM my_product WHERE productid=3626"), 1);
    EXPECT_EQ(pending(), "pack2");
}

// A credit that has nowhere to go (the player's database not open yet, or no row of the resource)
// stores nothing: were the once-key recorded, the store's redeliveries would all be refused and
// the purchase lost for good. The step keeps none of it, the purchase stays pending, and once the
// row is there the next report pays it once.
TEST_F(Flow, ACreditWithoutItsRowIsNotRecordedAndTheNextReportPaysItOnce) {
    const struct {
        const char* name;
        const char* reward;  // the seller's, or the default crediting of 50 gems when empty
        int missingRow;      // 0: no database open
        int coins, gems;     // once paid
    } cases[] = {
        {"no database open", "", 0, 0, 100},
        {"no row of the purchase's gems", "", 2, 0, 100},
        {"one of the seller's two credits without its row", "1,7;3,5", 3, 7, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        exec(user(), "UPDATE resources SET amount=0");
        settings()->setBoolForKey("isFirstTimeInAppPurchase", false);
        settings()->setStringForKey("InAppCreditedTokens", "");
        Seller* seller = Seller::create();
        seller->reward = c.reward;
        controller()->delegate = *c.reward ? seller : nullptr;
        start(kGems199);
        sqlite3* database = user();
        if (c.missingRow)
            exec(user(), "DELETE FROM resources WHERE resourceid=" + std::to_string(c.missingRow));
        lists.reloadAllResources();
        if (!c.missingRow) app->UserDatabase = nullptr;
        engine::Log::clear();
        success(kGems199, "t1");
        app->UserDatabase = database;

        EXPECT_FALSE(InAppController::isCredited("t1"));
        EXPECT_EQ(settings()->getStringForKey("InAppCreditedTokens"), "");
        EXPECT_EQ(pending(), kGems199);
        EXPECT_FALSE(settings()->getBoolForKey("isFirstTimeInAppPurchase"));
        for (int type : {1, 2, 3}) {
            if (type != c.missingRow) {
                EXPECT_EQ(stored(type), 0) << type;
            }
        }
        EXPECT_EQ(logCount("InApp: purchase org.velk.islands.gems.1.99 not credited"), 1u);

        if (c.missingRow == 3) addResource(3, "Food", 0, 100000);
        if (c.missingRow == 2) addResource(2, "Gems", 0, 100000000);
        lists.reloadAllResources();
        success(kGems199, "t1");
        success(kGems199, "t1");
        EXPECT_EQ(stored(1), c.coins);
        EXPECT_EQ(stored(2), c.gems);
        EXPECT_TRUE(InAppController::isCredited("t1"));
        EXPECT_EQ(pending(), "pack2");
    }
}

// An id an earlier catalogue sold: nothing is paid, so its once-key is not spent and the purchase
// stays pending for a catalogue that knows it.
TEST_F(Flow, APurchaseOfAnUnknownProductKeepsItsKeyAndStaysPending) {
    start("org.velk.islands.retired");
    success("org.velk.islands.retired", "t9");
    EXPECT_FALSE(InAppController::isCredited("t9"));
    EXPECT_EQ(pending(), "org.velk.islands.retired");
    EXPECT_EQ(logCount("InApp: purchase org.velk.islands.retired not credited (unknown product)"), 1u);
}
