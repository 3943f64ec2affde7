// Later starts: the migrations of older installations by the version they stored, the version code,
// and a second start on the same data.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "StartupFixture.h"
#include "core/db/DBMyProduct.h"
#include "engine/log.h"
#include "engine/settings.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Gives the index of the first log line that begins with the text, or the number of lines when
// none does. That end value lets a caller compare positions and also test presence with "less than
// size".
size_t lineIndex(const std::string& text) {
    const auto& lines = engine::Log::lines();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(text) == 0) return i;
    return lines.size();
}

}  // namespace

struct VersionCase {
    const char* version;
    int code;
};
void PrintTo(const VersionCase& c, std::ostream* os) {
    *os << "'" << c.version << "'";
}

// Needs no database or fixture: getAppVersion is called on the class and works from the text
// alone.
class VersionCodeTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionCodeTest, TwoDigitsPerComponent) {
    EXPECT_EQ(GameApplication::getAppVersion(GetParam().version), GetParam().code) << GetParam().version;
}

// Each component after the first fills two digits and missing ones count as zero: "1.2.10" gives
// 1, 02, 10, so 10210, and "2" gives 20000. A fourth component is dropped, a three-digit one
// widens the code ("1.2.100" becomes 102100), and text without numbers gives 0.
INSTANTIATE_TEST_SUITE_P(Versions, VersionCodeTest,
                         ::testing::Values(VersionCase{"1.0", 10000}, VersionCase{"1.1.0", 10100},
                                           VersionCase{"1.2.10", 10210}, VersionCase{"1.2.58", 10258},
                                           VersionCase{"1.2.59", 10259}, VersionCase{"2", 20000},
                                           VersionCase{"1.2.3.4", 10203}, VersionCase{"1.2.100", 102100},
                                           VersionCase{"", 0}, VersionCase{"x.y", 0}));

// One stored version and what the next start must do with it: migrationA raises the old farm
// plot's level, migrationB brings the new look, and orbTablesDropped means orb holdings and ship
// orders start over.
struct MigrationCase {
    const char* stored;
    bool migrationA;
    bool migrationB;
    bool orbTablesDropped;
};
void PrintTo(const MigrationCase& c, std::ostream* os) {
    *os << "stored " << c.stored;
}

// StartupTest already is a gtest fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class MigrationTest : public StartupTest, public ::testing::WithParamInterface<MigrationCase> {
  protected:
    // A player of an older version: the island of a first start, plus a farm plot still at level
    // 0, some orbs and a ship order.
    void SetUp() override {
        StartupTest::SetUp();
        ASSERT_EQ(start(1), true);
        launch(1);
        exec(
            "INSERT INTO my_product (productid, seedid, my_level, tileposx, tileposy, my_product_id, ext1) "
            "VALUES (1002, 0, 0, 10, 10, '0', '0')");
        // The first start has already placed a product 1002, so the added plot is known by its row
        // id, the highest one.
        oldFarmPlot = number("SELECT max(my_productid) FROM my_product");
        // The field has 116 obstacles before and after the new look, so only the row ids can show
        // that it was replaced.
        oldObstacles = rows("SELECT my_productid FROM my_product WHERE productid BETWEEN 9001 AND 9065");
        exec("UPDATE my_orb SET orb_number=7 WHERE orbid=1");
        exec("INSERT INTO orders (order_name) VALUES ('a waiting order')");
        // This has to follow the first start, which stores 1.2.59 itself and would overwrite an
        // earlier value.
        storeVersion(GetParam().stored);
    }

    int oldFarmPlot = 0;
    Rows oldObstacles;
};

TEST_P(MigrationTest, StoredVersionChoosesTheMigrations) {
    const MigrationCase& c = GetParam();
    ASSERT_EQ(load(), true);

    // The plot was inserted at level 0; 4 is also the level a first start gives its own plot.
    EXPECT_EQ(number("SELECT my_level FROM my_product WHERE my_productid=" + std::to_string(oldFarmPlot)),
              c.migrationA ? 4 : 0);
    EXPECT_EQ(app()->newLookPending, c.migrationB);
    // The new look replaces the obstacles instead of adding a second field, and sends the habitats
    // and the dragon to the inventory while the fixed buildings move to their new tiles.
    EXPECT_EQ(number("SELECT count(*) FROM my_product WHERE productid BETWEEN 9001 AND 9065"), 116);
    const Rows obstacles = rows("SELECT my_productid FROM my_product WHERE productid BETWEEN 9001 AND 9065");
    // The same ids mean the old rows are still there; new ids mean the obstacles were deleted and
    // written again.
    EXPECT_EQ(obstacles == oldObstacles, !c.migrationB);
    EXPECT_EQ(rows("SELECT ext1 FROM my_product WHERE productid IN (5001, 5002, 3001) ORDER BY my_productid"),
              c.migrationB ? (Rows{{"1"}, {"1"}, {"1"}}) : (Rows{{"0"}, {"0"}, {"0"}}));
    // The new tile 128, 119 is where a first start of the main variant puts its farm plot. As a
    // fixed building the plot moves but keeps ext1 at "0", outside the inventory.
    EXPECT_EQ(rows("SELECT tileposx, tileposy, ext1 FROM my_product WHERE my_productid=" +
                   std::to_string(oldFarmPlot)),
              c.migrationB ? (Rows{{"128", "119", "0"}}) : (Rows{{"10", "10", "0"}}));
    const int tutorialGoals = number("SELECT count(*) FROM my_goals WHERE goal_status=3");
    if (c.migrationB) {
        EXPECT_GT(tutorialGoals, 0) << "old players skip the tutorial";
    } else {
        EXPECT_EQ(tutorialGoals, 0);
    }
    // The order matters only when both run; 1.2.58, for example, gets B alone.
    if (c.migrationA && c.migrationB) {
        EXPECT_LT(lineIndex("load: migration A"), lineIndex("load: migration B"));
    }
    EXPECT_EQ(lineIndex("load: migration A") < engine::Log::lines().size(), c.migrationA);

    // Up to 1.1.0 the orb holdings and ship orders are lost; the orbs come back empty.
    EXPECT_EQ(number("SELECT count(*) FROM orders"), c.orbTablesDropped ? 0 : 1);
    // SetUp gave orb 1 a count of 7, so 0 shows a table made anew and 7 one that was kept.
    EXPECT_EQ(number("SELECT orb_number FROM my_orb WHERE orbid=1"), c.orbTablesDropped ? 0 : 7);
    EXPECT_EQ(number("SELECT count(*) FROM my_orb"), 6);
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("lastDBUpdateVersion"), "1.2.59");
    // A later start of the same version migrates nothing again.
    launch(1);
    // The load before this one stored 1.2.59, so newLookPending must now be false even in the
    // cases where it was true above.
    ASSERT_EQ(load(), true);
    EXPECT_FALSE(app()->newLookPending);
    EXPECT_EQ(number("SELECT count(*) FROM my_product WHERE productid BETWEEN 9001 AND 9065"), 116);
}

// The cases sit around the limits: 1.1.0 loses the orb tables and 1.1.1 does not, 1.2.10 still
// gets migration A and 1.2.58 no longer does, and 1.2.59 is the current version.
INSTANTIATE_TEST_SUITE_P(StoredVersions, MigrationTest,
                         ::testing::Values(MigrationCase{"1.2.58", false, true, false},
                                           MigrationCase{"1.2.10", true, true, false},
                                           MigrationCase{"1.2.59", false, false, false},
                                           MigrationCase{"1.1.0", true, true, true},
                                           MigrationCase{"1.1.1", true, true, false},
                                           // What a first run stores reads as a first run again.
                                           MigrationCase{"1.0", false, false, true}),
                         [](const auto& info) {
                             std::string name = info.param.stored;
                             // gtest allows only letters, digits and underscores in these names,
                             // so "1.2.58" becomes "Version1_2_58".
                             for (char& ch : name)
                                 if (ch == '.') ch = '_';
                             return "Version" + name;
                         });

TEST_F(StartupTest, SecondStartCreatesNoPlayerAndLoadsTheSameLists) {
    ASSERT_EQ(start(1), true);
    // Row ids can be compared across two starts, while the row objects themselves belong to one
    // load.
    auto idsOf = [](const RowList<DBMyProduct>& list) {
        std::vector<int> ids;
        for (const auto& row : list)
            ids.push_back(row->my_productid);
        return ids;
    };
    // The ids and sizes are copied out before the second start, and the checks after it call app()
    // again instead of using this pointer.
    GameApplication* first = app();
    const auto dragons = idsOf(first->dragonProducts);
    const auto obstacles = idsOf(first->obstacleProducts);
    const auto habitats = idsOf(first->habitatProducts);
    const auto specials = idsOf(first->specialProducts);
    const size_t islands = first->islands.size();
    const size_t orbs = first->ownedOrbs.size();

    // Without this the first start's "load: new player" line could still be in the log and fail
    // the checks below.
    engine::Log::clear();
    ASSERT_EQ(start(1), true);
    EXPECT_EQ(number("SELECT count(*) FROM users"), 1);
    // The six default products, 116 obstacles and three special buildings of the first start, with
    // nothing added.
    EXPECT_EQ(number("SELECT count(*) FROM my_product"), 125);
    EXPECT_FALSE(engine::Log::contains("load: new player"));
    EXPECT_FALSE(engine::Log::contains("load: player database created"));
    EXPECT_EQ(idsOf(app()->dragonProducts), dragons);
    EXPECT_EQ(idsOf(app()->obstacleProducts), obstacles);
    EXPECT_EQ(idsOf(app()->habitatProducts), habitats);
    EXPECT_EQ(idsOf(app()->specialProducts), specials);
    EXPECT_EQ(app()->islands.size(), islands);
    EXPECT_EQ(app()->ownedOrbs.size(), orbs);
    EXPECT_EQ(app()->previousVersionCode, 10259);
}
