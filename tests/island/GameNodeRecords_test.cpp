// The rows and the price of a new object: each column by its rule, an egg's nursery link, a
// hatched dragon's fighter, the first price rule that applies, the builder's huts, and a purchase
// killed half-way.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <set>
#include <string>
#include <type_traits>
#include <utility>

#include "battle/DBMyFighter.h"
#include "challenges/Challenge.h"
#include "core/db/DBMyHuman.h"
#include "island/PlacingFixture.h"
#include "ui/VELKScoreBar.h"

namespace {

using Records = PlacingTest;

// Checks what a new object writes and costs by setting the pending state by hand and calling the
// steps of creation: createObjectResource for price and experience, createObjectDatabase for the
// row, createObject for both. take() sets product and touch mode, and flags on the island choose
// the rule. Tables of cases run through one launched game, so flags have to be cleared between
// cases. The last tests fork a child that dies inside createObject, and the parent restarts the
// game to see what reached the database.
struct ColumnCase {
    const char* story;
    int productId;
    int state;
    // Means taken out of the inventory. An object sent into it has state 13 instead.
    bool fromInventory;
    // The raw column, in which 4 stands for level 1.
    int myLevel;
    // For this and the next two fields, true expects the current time and false expects exactly 0.
    bool timeStampNow;
    bool levelTimeStampNow;
    bool collectNow;
    const char* ext1;
};

// State and origin decide as much as the product: habitat 5001 is built when bought, ready when it
// comes out of the inventory, and marked "1" when sent into it.
TEST_F(Records, EachColumnOfANewRowFollowsItsRule) {
    launch();
    const ColumnCase cases[] = {
        {"a bought habitat is built", 5001, 3, false, 0, true, true, false, "0"},
        {"a habitat from the inventory stands ready", 5001, 3, true, 4, false, false, true, "0"},
        {"a habitat sent to the inventory", 5001, 13, false, 0, true, true, false, "1"},
        {"a farm plot starts at level 1", 1002, 3, false, 4, false, false, false, "0"},
        {"a breeding lab starts at level 1", 121, 3, false, 4, false, false, false, "0"},
        {"a breeding lab in the inventory stays at 0", 121, 13, false, 0, false, false, false, "1"},
        {"a production building starts its cycle", 2001, 3, false, 0, true, false, false, "0"},
        {"a builder's hut has no level timer", 4301, 3, false, 0, false, false, false, "0"},
        {"an obstacle", 9001, 3, false, 0, false, false, false, "0"},
    };
    for (const ColumnCase& c : cases) {
        take(c.productId, c.state);
        island()->fromInventory = c.fromInventory;
        // -1 names no stored item, so there is no level to take over and the habitat from the
        // inventory gets 4, level 1.
        island()->inventoryIndex = -1;
        // Tile positions are cut, not rounded: 130.7 must be stored as 130 and 121.2 as 121.
        island()->ghostTile = engine::Vec2(130.7f, 121.2f);
        island()->createObjectDatabase();
        // The row step is called on its own here, without the end of placing, so the flag is put
        // back by hand.
        island()->fromInventory = false;
        const auto row = newestRow();
        ASSERT_NE(row, nullptr) << c.story;
        const int64_t now = GameApplication::getTime();
        EXPECT_EQ(row->productid, c.productId) << c.story;
        EXPECT_EQ(row->my_level, c.myLevel) << c.story;
        EXPECT_EQ(row->time_stamp, c.timeStampNow ? now : 0) << c.story;
        EXPECT_EQ(row->level_time_stamp, c.levelTimeStampNow ? now : 0) << c.story;
        EXPECT_EQ(row->collect_time_stamp, c.collectNow ? now : 0) << c.story;
        EXPECT_EQ(row->ext1, c.ext1) << c.story;
        // "0" is the link of an object that lives in no nursery or habitat.
        EXPECT_EQ(row->my_product_id, "0") << c.story;
        EXPECT_EQ(row->tileposx, 130) << c.story;
        EXPECT_EQ(row->tileposy, 121) << c.story;
        EXPECT_EQ(row->seedid, 0) << c.story;
        EXPECT_EQ(row->ext9, "0") << c.story;
    }
}

// Every owned list as text: each row's columns, list by list, and each dragon's fighter.
std::string ownedLists() {
    GameApplication* app = GameApplication::sharedApplication();
    std::string out;
    for (const auto* list :
         {&app->farmProducts, &app->productionProducts, &app->dragonProducts, &app->eggProducts,
          &app->habitatProducts, &app->decorProducts, &app->obstacleProducts, &app->nurseryProducts,
          &app->breedLabProducts, &app->specialProducts, &app->otherProducts, &app->inventoryProducts}) {
        for (const auto& row : *list) {
            DBMyProduct::eachColumn(*row, [&](const auto& member) {
                // The choice has to be made at compile time, because std::to_string does not
                // accept a string and the unfitting branch would not compile.
                if constexpr (std::is_same_v<std::decay_t<decltype(member)>, std::string>)
                    out += member + "|";
                else
                    out += std::to_string(member) + "|";
            });
            out += "\n";
        }
        // The divider ends each list, so a row filed in the wrong list changes the text even when
        // its columns are right.
        out += "--\n";
    }
    // An empty fighter entry prints as "none", so a missing or shifted fighter shows in the
    // comparison.
    for (const auto& fighter : app->dragonFighters)
        out += fighter
                   ? std::to_string(fighter->my_fighterid) + "," + std::to_string(fighter->my_productid) + " "
                   : "none ";
    return out;
}

// Compares two ways to the same lists: what creation adds in memory, and what a reload reads from
// the table. A difference would mean that the game changes at the next start.
TEST_F(Records, APlacedObjectJoinsItsListAsAFreshReadOfTheTableWouldFileIt) {
    launch();
    // State 3 stands on land, 10 is an egg in a nursery, 11 a dragon in a habitat and 13 an item
    // in the inventory, so 3002 has to be filed in three different ways.
    const std::pair<int, int> placings[] = {{5001, 3}, {5001, 13}, {1002, 3},  {121, 3},   {2001, 3},
                                            {4301, 3}, {9001, 3},  {3002, 11}, {3002, 10}, {3002, 13}};
    for (const auto& [productId, state] : placings) {
        take(productId, state);
        island()->inventoryIndex = -1;
        island()->ghostTile = engine::Vec2(130, 121);
        island()->createObjectDatabase();
        // Taken before the reload, which replaces the very lists under test.
        const std::string placed = ownedLists();
        app()->reloadObjects();
        EXPECT_EQ(placed, ownedLists()) << "product " << productId << " in state " << state;
    }
}

TEST_F(Records, TheDragonBookCountsAPlacedDragonOfANewKindAndNoOtherObject) {
    launch();
    VELKScoreBar* bar = VELKScoreBar::sharedManager();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->dragonCountLabel, nullptr);
    const auto shown = [&] { return bar->dragonCountLabel->getString(); };
    // Computed from the database at each call as "owned/known" for category 3, so the label can be
    // held against it without a restart.
    const auto fresh = [] {
        return std::to_string(DBProduct::loadProductsOwnedWithCatId(3).size()) + "/" +
               std::to_string(DBProduct::loadProductsFromDbWithCatId(3).size());
    };
    const std::string before = shown();
    ASSERT_EQ(before, fresh());
    // A habitat, a production building and an obstacle are no dragons, so the label must keep its
    // first text.
    for (const auto& [productId, state] : {std::pair{5001, 3}, {2001, 3}, {9001, 3}}) {
        take(productId, state);
        island()->ghostTile = engine::Vec2(130, 121);
        island()->createObjectDatabase();
        EXPECT_EQ(shown(), before) << "product " << productId;
    }
    // An egg of a kind the player does not have yet.
    take(3002, 13);
    // State 13 stores the egg in the inventory, and its kind counts as owned even there.
    island()->createObjectDatabase();
    EXPECT_EQ(shown(), fresh());
    // Without this, a label and a count that both stood still would pass.
    EXPECT_NE(shown(), before);
    // A second of that kind, a dragon of a kind the player had and one of a kind that was only in
    // the inventory: the count follows each.
    const std::pair<int, int> dragons[] = {{3002, 10}, {3001, 11}, {3002, 11}, {3003, 13}, {3003, 11}};
    for (const auto& [productId, state] : dragons) {
        take(productId, state);
        // The selection names the target: {11, 0} is nursery 0 for an egg, {3, 1} is habitat 1 for
        // a dragon.
        app()->selectedObjectIds = state == 10 ? std::vector<int>{11, 0} : std::vector<int>{3, 1};
        island()->createObjectDatabase();
        EXPECT_EQ(shown(), fresh()) << "product " << productId << " in state " << state;
    }
}

// Places the same product in states 10 and 13: in the nursery its time starts now, in the
// inventory it stays 0, so no time runs while the egg is stored.
TEST_F(Records, AnEggGoesIntoTheNurserysFreeSlotOrIntoTheInventoryWithoutATimer) {
    launch();
    const int nursery = app()->nurseryProducts.at(0)->my_productid;
    take(3002, 10);
    app()->selectedObjectIds = {11, 0};
    island()->createObjectDatabase();
    auto egg = newestRow();
    ASSERT_NE(egg, nullptr);
    EXPECT_EQ(egg->time_stamp, GameApplication::getTime());
    EXPECT_EQ(egg->my_product_id, std::to_string(nursery) + ",0");
    EXPECT_EQ(egg->my_level, 0);
    EXPECT_EQ(egg->ext1, "0");
    // Matching the key proves that the list ends with this egg and not with another of the same
    // product.
    EXPECT_EQ(app()->eggProducts.back()->my_productid, egg->my_productid);

    take(3002, 13);
    island()->createObjectDatabase();
    egg = newestRow();
    EXPECT_EQ(egg->ext1, "1");
    EXPECT_EQ(egg->my_level, 0);
    EXPECT_EQ(egg->time_stamp, 0);
    EXPECT_EQ(egg->my_product_id, "0");
    EXPECT_EQ(app()->inventoryProducts.back()->my_productid, egg->my_productid);
}

TEST_F(Records, AHatchedDragonGetsItsFighterNamedByItsAttributesOrANicknameForACopy) {
    launch();
    const int habitat = app()->habitatProducts.at(1)->my_productid;
    // A set drops repeats, so a size of 6 also proves that the nicknames differ from each other.
    const std::set<std::string> nicknames(GameNode::nicknames().begin(), GameNode::nicknames().end());
    EXPECT_EQ(nicknames.size(), 6u);
    const int coins = amount(1);

    // The player's first dragon is 3001; 3002 is a first copy.
    take(3002, 11);
    app()->selectedObjectIds = {3, 1};
    island()->createObjectDatabase();
    auto dragon = newestRow();
    // The hatched dragon starts at 4, which is level 1; as an egg its row stood at 0.
    EXPECT_EQ(dragon->my_level, 4);
    EXPECT_EQ(dragon->my_product_id, std::to_string(habitat));
    auto fighter = DBMyFighter::createWithActiveProductId(dragon->my_productid);
    EXPECT_EQ(fighter->fighter_name, "Cinder");
    EXPECT_EQ(fighter->productid, 3002);
    EXPECT_EQ(fighter->ownership, 1);
    EXPECT_EQ(fighter->team_info, "0");
    // An empty text has no entry for the loop to check, so it must fail here.
    ASSERT_FALSE(fighter->powers.empty());
    const auto entries = GameApplication::componentSeparatedByString(fighter->powers, ";");
    // The powers are split at ";" and each ends in "-1" or "-0". Only the first may have "-1":
    // three entries would end in -1, -0, -0.
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(entries[i].substr(entries[i].size() - 2), i == 0 ? "-1" : "-0") << fighter->powers;

    take(3001, 11);
    app()->selectedObjectIds = {3, 1};
    // The price step runs too this time, so that the coin check at the end says something about
    // charging.
    island()->createObjectResource();
    island()->createObjectDatabase();
    fighter = DBMyFighter::createWithActiveProductId(newestRow()->my_productid);
    // Which nickname is picked is left open, so only membership in the list is checked.
    EXPECT_EQ(nicknames.count(fighter->fighter_name), 1u) << fighter->fighter_name;
    // A hatched dragon is never charged.
    EXPECT_EQ(amount(1), coins);
}

// One case of the price table: grant turns on the flag that selects a rule, coins and gems are
// what must leave the balance, and experience tells whether the product's catalogue experience is
// paid.
struct PriceCase {
    const char* story;
    int productId;
    // A plain function pointer, which lambdas convert to only as long as they capture nothing.
    void (*grant)(GameNode*);
    int coins;  // charged
    int gems;
    bool experience;
    // A catalogue price of the pending row that differs from its first level's, when set.
    const char* catalogue = nullptr;
};

// Turns on no flag, so the ordinary rule for the product applies.
void none(GameNode*) {}

// More than one rule can fit an object and the first decides: with a catalogue price of "1,900",
// habitat 5001 costs 250 from its first level, but 900 once the campaign flag is on.
TEST_F(Records, ThePriceIsTheFirstRuleThatApplies) {
    launch();
    DBResources::addResource(1, 100000);
    DBResources::addResource(2, 1000);
    GameNodeHooks::shared().todaysOfferReducePrice = [] { return std::string("1,150"); };
    const PriceCase cases[] = {
        {"a habitat costs its first level and gives no experience", 5001, none, 250, 0, false, "1,900"},
        {"an offer's habitat costs its catalogue price, not its first level", 5001,
         [](GameNode* n) { n->campaignOfferPending = true; }, 900, 0, false, "1,900"},
        {"an obstacle is never charged", 9001, none, 0, 0, true},
        {"nor is the breeding lab", 121, none, 0, 0, true},
        {"a decoration in the store", 8001, none, 100, 0, true},
        {"a jigsaw dragon", 3002, [](GameNode* n) { n->jigsawPending = true; }, 0, 0, true},
        {"a watch-ads chest", 3002, [](GameNode* n) { n->adsPackChestPending = true; }, 0, 0, true},
        {"the in-app collection", 3002, [](GameNode* n) { n->freeProductPending = true; }, 0, 0, true},
        {"today's offer for a video", 3002, [](GameNode* n) { n->todaysOfferFreePending = true; }, 0, 0,
         true},
        {"the inventory: its experience came when it went in", 8001,
         [](GameNode* n) { n->fromInventory = true; }, 0, 0, false},
        {"the campaign offer at the catalogue price", 3002,
         [](GameNode* n) { n->campaignOfferPending = true; }, 500, 0, true},
        {"today's offer at its reduced price", 3002, [](GameNode* n) { n->todaysOfferPending = true; }, 150,
         0, true},
        {"an egg of a breeding", 3002, [](GameNode* n) { n->breedPending = true; }, 0, 0, true},
        {"a builder's hut from the inventory", 4301, [](GameNode* n) { n->fromInventory = true; }, 0, 0,
         false},
    };
    for (const PriceCase& c : cases) {
        const auto product = take(c.productId, 3);
        // Pulls the catalogue price away from the first level's, so the amount charged tells which
        // of the two was read.
        if (c.catalogue) product->price = c.catalogue;
        c.grant(island());
        const int coins = amount(1);
        const int gems = amount(2);
        const int xp = experience();
        island()->createObjectResource();
        EXPECT_EQ(coins - amount(1), c.coins) << c.story;
        EXPECT_EQ(gems - amount(2), c.gems) << c.story;
        EXPECT_EQ(experience() - xp, c.experience ? product->experience : 0) << c.story;
        // Clears the pending object and its flags. If jigsawPending stayed on, for example, the
        // next case would be free whatever its own rule.
        island()->resetMove();
    }
}

TEST_F(Records, AChallengeRewardIsPricedByTheChallengesType) {
    launch();
    DBResources::addResource(1, 100000);
    Challenge::loadDatabaseFromText();
    // The sample challenges 301 to 304 are of the types 1 to 4.
    for (int type : {1, 2, 3, 4}) {
        Challenge* challenge = Challenge::create(300 + type);
        ASSERT_NE(challenge, nullptr);
        island()->addChild(challenge);
        ASSERT_EQ(challenge->challengeType, type);
        // Exactly one challenge may be registered, because challengeIndex 0 below has to mean this
        // one.
        ASSERT_EQ(app()->challengeObjects, std::vector<Challenge*>{challenge});
        take(3002, 3);
        island()->challengePending = true;
        island()->challengeIndex = 0;
        island()->challengeComponentIndex = 0;
        // Filled by the call: the price text and whether it is charged come back separately, so a
        // free reward can still carry "1,500".
        bool free = false;
        // The collect challenge's dragon costs its component's gems; the others keep the catalogue
        // price, free but for the offers.
        EXPECT_EQ(island()->priceForPendingObject(free),
                  type == 1 ? challenge->getComponentPrice(0) : "1,500")
            << type;
        // Types 2 and 4 must come back free, while type 3 must be charged its 500 coins.
        if (type != 1) {
            EXPECT_EQ(free, type != 3) << type;
        }
        island()->challengePending = false;
        challenge->removeFromParentAndCleanup(true);
        // Releases the removed challenge within this round, before the next one is created and
        // expected alone in the list.
        engine::AutoreleasePool::instance().drain();
    }
}

TEST_F(Records, EachItemOfAChargeIsReportedThenTheWholePriceCharged) {
    launch();
    DBResources::addResource(1, 100000);
    DBResources::addResource(2, 1000);
    auto product = take(8001, 3);
    // Three items: 20 coins, 3 gems and one that is no currency pair, which must add neither a
    // charge nor a report.
    product->price = "1,20;2,3;junk";
    // The campaign offer uses the pending row's own price, so the text just set is what gets
    // charged.
    island()->campaignOfferPending = true;
    // Earlier reports may already be in the log, so only its growth is compared.
    const size_t coinsSpent = analytics("gaeCoinsSpent").size();
    const size_t gemsSpent = analytics("gaeBucksSpent").size();
    const int coins = amount(1);
    const int gems = amount(2);
    island()->createObjectResource();
    EXPECT_EQ(coins - amount(1), 20);
    EXPECT_EQ(gems - amount(2), 3);
    ASSERT_EQ(analytics("gaeCoinsSpent").size(), coinsSpent + 1);
    ASSERT_EQ(analytics("gaeBucksSpent").size(), gemsSpent + 1);
    // The report names the product, its id and the amount of this one item, not the whole price
    // text.
    EXPECT_NE(analytics("gaeCoinsSpent").back().find(R"("ProductBuy", "Flower Bed,8001,20", 20)"),
              std::string::npos)
        << analytics("gaeCoinsSpent").back();
    island()->resetMove();
}

TEST_F(Records, BuildersHutsCostMoreGemsForEachOneOwnedAndBringABuilder) {
    launch();
    DBResources::addResource(2, 100000);
    // These rows are the builders; each hut must add one, so seven huts make builders + 7.
    const int builders = count("SELECT count(*) FROM my_human WHERE humanid=1201 AND work_type=3");
    // Indexed by the huts already owned: the first is free, the fourth costs 1000 gems, and from
    // five owned on the price stays at 5000.
    const int prices[] = {0, 250, 500, 1000, 2000, 5000, 5000};
    for (int owned = 0; owned < 7; ++owned) {
        ASSERT_EQ(DBMyProduct::numberOfProduct(4301), owned);
        take(4301, 3);
        // Steps of three tiles, from x 120 to 138, give each hut its own place.
        island()->ghostTile = engine::Vec2(120 + 3 * static_cast<float>(owned), 150);
        const int gems = amount(2);
        island()->createObject();
        island()->resetMove();
        EXPECT_EQ(gems - amount(2), prices[owned]) << owned << " owned";
    }
    EXPECT_EQ(count("SELECT count(*) FROM my_human WHERE humanid=1201 AND work_type=3"), builders + 7);
    // Sent to the inventory, the hut is priced before its row exists.
    take(4301, 13);
    // Starts as true, so the call itself has to clear it.
    bool free = true;
    // Seven huts are owned and the eighth has no row yet, so it is priced at seven owned, the top
    // step.
    EXPECT_EQ(island()->priceForPendingObject(free), "2,5000");
    EXPECT_FALSE(free);
}

// In a child process: creates the pending object and is killed at the first write to `table`.
void createObjectKilledAt(GameNode* island, const char* table) {
    GameApplication* a = GameApplication::sharedApplication();
    // Asks the open connection for its file, so that the child can open the same database by
    // itself.
    const std::string path = sqlite3_db_filename(a->UserDatabase, "main");
    sqlite3* own = nullptr;
    if (sqlite3_open(path.c_str(), &own) != SQLITE_OK) _exit(2);
    // An SQLite connection must not be carried across a fork, so the child puts its own in place
    // before the first write.
    a->UserDatabase = own;
    // The hook is a C callback and its lambda can capture nothing, so the table name reaches it
    // through a static.
    static const char* killTable = nullptr;
    killTable = table;
    sqlite3_update_hook(
        own,
        [](void*, int, const char*, const char* written, sqlite3_int64) {
            // The hook runs while the write's transaction is still open. SIGKILL cannot be caught,
            // so nothing is committed or tidied up, and SQLite rolls the transaction back when the
            // file is next used.
            if (std::string(written) == killTable) raise(SIGKILL);
        },
        nullptr);
    island->createObject();
    // Reached only when no row of the named table was written. _exit skips the exit handlers and
    // static destructors copied from the parent.
    _exit(0);
}

// Two rounds: "resources" kills the child at the charge, while "none" matches no table and lets
// the purchase finish, which shows that the kill, and not the fork, undoes it.
TEST_F(Records, APurchaseKilledInsideCreateObjectLeavesTheRowAndTheChargeOrNeither) {
    launch();
    for (const char* table : {"resources", "none"}) {
        const int habitats = DBMyProduct::numberOfProduct(5001);
        const int coins = amount(1);
        take(5001, 3);
        island()->ghostTile = engine::Vec2(126, 150);
        // Product, state and tile are set before the fork, so the child inherits a complete
        // pending purchase and the parent does not carry it out.
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) createObjectKilledAt(island(), table);
        int status = 0;
        // Waits for the child to end, so that the restart reads the file in its final state.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        // The parent's lists still date from before the fork; only a restart shows what the child
        // left in the database.
        restart();
        if (std::string(table) == "none") {
            ASSERT_TRUE(WIFEXITED(status)) << table;
            EXPECT_EQ(DBMyProduct::numberOfProduct(5001), habitats + 1);
            EXPECT_EQ(amount(1), coins - 250);
        } else {
            // Killed at the charge: the row went with it.
            ASSERT_TRUE(killed) << table;
            EXPECT_EQ(DBMyProduct::numberOfProduct(5001), habitats) << table;
            EXPECT_EQ(amount(1), coins) << table;
        }
    }
}

// Uses a decoration because a bought habitat pays no experience. Row, charge and experience must
// all be missing after the kill, which holds only if they are committed together.
TEST_F(Records, ADecorationKilledAsItsExperienceIsWrittenLeavesNeitherRowNorCharge) {
    launch();
    const int decorations = DBMyProduct::numberOfProduct(8001);
    const int coins = amount(1);
    const int xp = experience();
    take(8001, 3);
    island()->ghostTile = engine::Vec2(126, 150);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) createObjectKilledAt(island(), "users");
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Proves that the child died at the write to "users". Had that table not been written, the
    // child would have exited normally with the purchase done.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    restart();
    EXPECT_EQ(DBMyProduct::numberOfProduct(8001), decorations);
    EXPECT_EQ(amount(1), coins);
    EXPECT_EQ(experience(), xp);
}

}  // namespace
