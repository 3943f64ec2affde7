// What every row class shares: missing rows against new rows, NULL columns, keys from inserts,
// updates that go by the argument, and the exact lines printed when SQLite refuses a statement.
#include <gtest/gtest.h>

#include <ostream>

#include <functional>

#include "DbFixture.h"
#include "core/db/DBCategories.h"
#include "core/db/DBHumanInfo.h"
#include "core/db/DBIslandInfo.h"
#include "core/db/DBLevel.h"
#include "core/db/DBMyBreed.h"
#include "core/db/DBMyHuman.h"
#include "core/db/DBMyIsland.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/DBProductsLevel.h"
#include "core/db/DBResources.h"
#include "core/db/DBUserInfo.h"
#include "engine/log.h"

namespace {

// These overloads say what a column of an absent row looks like: zero for a number and the text
// "0" for a string. The generic lambda in allMissing picks one by the column's type, so a new
// column type needs its own overload here and in isEmpty.
bool isMissing(int v) {
    return v == 0;
}
bool isMissing(int64_t v) {
    return v == 0;
}
bool isMissing(double v) {
    return v == 0.0;
}
// An empty string does not count as missing. This is the one point where isMissing and isEmpty
// disagree, since both take zero for numbers.
bool isMissing(const std::string& v) {
    return v == "0";
}
bool isEmpty(int v) {
    return v == 0;
}
bool isEmpty(int64_t v) {
    return v == 0;
}
bool isEmpty(double v) {
    return v == 0.0;
}
bool isEmpty(const std::string& v) {
    return v.empty();
}

// eachColumn hands every member it visits to the lambda, which folds the answers into one flag.
// After the first mismatch the walk goes on, but the flag stays false. A row that visits no column
// would answer true.
template <class Row>
bool allMissing(const Row& row) {
    bool all = true;
    Row::eachColumn(row, [&](const auto& m) { all = all && isMissing(m); });
    return all;
}

// Same walk as allMissing, with "" expected in text columns. A row with at least one text column
// can therefore pass one of the two checks but not both.
template <class Row>
bool allEmpty(const Row& row) {
    bool all = true;
    Row::eachColumn(row, [&](const auto& m) { all = all && isEmpty(m); });
    return all;
}

// Distinct values in every column but the key; timestamps beyond 32 bits.
template <class Row>
void fill(Row& row, int seed) {
    // Counts the columns in the order eachColumn visits them. The key has to come first there,
    // because position 0 is what gets skipped below. With seed 1, column 2 becomes 102, 5000000102
    // or "t1_2" by type; seed 2 gives 202, 5000000202 or "t2_2".
    int column = 0;
    Row::eachColumn(row, [&](auto& m) {
        using T = std::decay_t<decltype(m)>;
        // The key keeps whatever it held, so a copied row that is filled again still carries the
        // key of its source. The update test relies on this.
        if (column > 0) {
            // The branches must be resolved at compile time, as a string cannot be assigned to a
            // number. Whatever is neither int nor int64_t lands in the text branch, so a double
            // column would not compile here.
            if constexpr (std::is_same_v<T, int>)
                m = seed * 100 + column;
            else if constexpr (std::is_same_v<T, int64_t>)
                m = int64_t{5'000'000'000} + seed * 100 + column;
            else
                m = "t" + std::to_string(seed) + "_" + std::to_string(column);
        }
        ++column;
    });
}

}  // namespace

class RowBasics : public DbFixture {};

TEST_F(RowBasics, MissingKeyReadsZerosAndZeroTextsWhileCreateGivesEmptyTexts) {
    addUser(0, 1);  // a present row elsewhere must not leak into a missing one
    EXPECT_TRUE(allMissing(DBProduct(404)));
    EXPECT_TRUE(allMissing(DBCategories(404)));
    EXPECT_TRUE(allMissing(DBProductsLevel(404)));
    EXPECT_TRUE(allMissing(DBIslandInfo(404)));
    EXPECT_TRUE(allMissing(DBHumanInfo(404)));
    EXPECT_TRUE(allMissing(DBMyProduct(404)));
    EXPECT_TRUE(allMissing(DBMyIsland(404)));
    EXPECT_TRUE(allMissing(DBMyBreed(404)));
    EXPECT_TRUE(allMissing(DBMyHuman(404)));
    EXPECT_TRUE(allMissing(DBResources(404)));
    EXPECT_TRUE(allMissing(DBUserInfo(404)));

    // Numbers read as zero in both halves of this test, so the text columns are what tells a new
    // row ("") from an absent one ("0").
    EXPECT_TRUE(allEmpty(*DBProduct::create()));
    EXPECT_TRUE(allEmpty(*DBCategories::create()));
    EXPECT_TRUE(allEmpty(*DBProductsLevel::create()));
    EXPECT_TRUE(allEmpty(*DBLevel::create()));
    EXPECT_TRUE(allEmpty(*DBIslandInfo::create()));
    EXPECT_TRUE(allEmpty(*DBHumanInfo::create()));
    EXPECT_TRUE(allEmpty(*DBMyProduct::create()));
    EXPECT_TRUE(allEmpty(*DBMyIsland::create()));
    EXPECT_TRUE(allEmpty(*DBMyBreed::create()));
    EXPECT_TRUE(allEmpty(*DBMyHuman::create()));
    EXPECT_TRUE(allEmpty(*DBResources::create()));
    EXPECT_TRUE(allEmpty(*DBUserInfo::create()));
    EXPECT_EQ(DBUserInfo::create()->levelInfo, nullptr);
    // A missing island reads as locked.
    EXPECT_EQ(DBMyIsland(404).isunlock, 0);
}

// The insert names the key alone, so the other columns get their declared default, or NULL where
// there is none. Key 7 read back shows that the row was found, and its NULL texts then read as "",
// not as the "0" of an absent row.
TEST_F(RowBasics, NullColumnsReadAsEmptyTextAndZero) {
    exec(user(), "INSERT INTO my_product (my_productid) VALUES (7)");
    DBMyProduct row(7);
    EXPECT_EQ(row.my_productid, 7);
    EXPECT_EQ(row.productid, 0);
    EXPECT_EQ(row.level_time_stamp, 0);
    EXPECT_EQ(row.my_product_id, "");
    EXPECT_EQ(row.ext9, "");
}

TEST_F(RowBasics, ListLoadersOverEmptyTablesAnswerEmptyLists) {
    EXPECT_TRUE(DBMyProduct::loadProductsFromDb().empty());
    EXPECT_TRUE(DBMyHuman::loadMyHumansFromDb().empty());
    EXPECT_TRUE(DBIslandInfo::loadAllIslandInfo().empty());
    EXPECT_TRUE(DBHumanInfo::loadHumansFromDb().empty());
    EXPECT_TRUE(DBProduct::getAllProductInfo().empty());
    EXPECT_TRUE(DBLevel::loadAllLevelInfo().empty());
    EXPECT_TRUE(DBProductsLevel::levelsForProductId(1).empty());
    // Despite its plural name this look-up answers a single row, so nothing found is a null
    // pointer and not an empty list.
    EXPECT_EQ(DBProductsLevel::levelsForProductIdAndLevelId(1, 1), nullptr);
}

// The four player tables that the game inserts into, updates and deletes from share one pattern
// and one set of printed texts.
template <class R>
struct PlayerTable;

// Each specialization maps one row class onto the same static names, so the typed tests below can
// be written once. The primary template has no body: a class added to PlayerRowTypes without a
// specialization fails to compile.
template <>
struct PlayerTable<DBMyProduct> {
    static constexpr const char* table = "my_product";
    static constexpr const char* key = "my_productid";
    // Returns a reference because the tests also overwrite the key, for example with 99 before an
    // insert that is going to fail.
    static int& keyOf(DBMyProduct& r) { return r.my_productid; }
    static void update(DBMyProduct& r, int id) { r.updateDatabase(id); }
    static void remove(int id) { DBMyProduct::deleteProduct(id); }
};
template <>
struct PlayerTable<DBMyIsland> {
    static constexpr const char* table = "my_island";
    static constexpr const char* key = "my_islandid";
    static int& keyOf(DBMyIsland& r) { return r.my_islandid; }
    static void update(DBMyIsland& r, int id) { r.updateDatabase(id); }
    static void remove(int id) { DBMyIsland::deleteMyIsLand(id); }
};
template <>
struct PlayerTable<DBMyBreed> {
    static constexpr const char* table = "my_breed";
    static constexpr const char* key = "my_breedid";
    static int& keyOf(DBMyBreed& r) { return r.my_breedid; }
    static void update(DBMyBreed& r, int id) { r.updateDatabase(id); }
    static void remove(int id) { DBMyBreed::deleteMyBreed(id); }
};
template <>
struct PlayerTable<DBMyHuman> {
    static constexpr const char* table = "my_human";
    static constexpr const char* key = "my_humanid";
    static int& keyOf(DBMyHuman& r) { return r.my_humanid; }
    static void update(DBMyHuman& r, int id) { r.updateDatabase(id); }
    static void remove(int id) { DBMyHuman::deleteMyHuman(id); }
};

template <class R>
class PlayerRows : public DbFixture {
  protected:
    using T = PlayerTable<R>;
    std::string table() const { return T::table; }
    // The event is part of the trigger's name, so refusals of UPDATE and DELETE can stand side by
    // side. ABORT undoes just the refused statement, and "no room" becomes the SQLite error
    // message that the expected texts contain. Row triggers fire per affected row, so an UPDATE or
    // DELETE that matches nothing would not fail.
    void failOn(const std::string& event) {
        exec(user(), "CREATE TRIGGER refuse_" + event + " BEFORE " + event + " ON " + table() +
                         " BEGIN SELECT RAISE(ABORT, 'no room'); END");
    }
    // Returns all that the action writes to standard output, to be compared to the last character.
    // GoogleTest allows one capture at a time, so an action must not start another.
    std::string capture(const std::function<void()>& action) {
        testing::internal::CaptureStdout();
        action();
        return testing::internal::GetCapturedStdout();
    }
};

using PlayerRowTypes = ::testing::Types<DBMyProduct, DBMyIsland, DBMyBreed, DBMyHuman>;
TYPED_TEST_SUITE(PlayerRows, PlayerRowTypes);

// In an empty table SQLite hands out row ids 1 and 2, and the insert has to put them into the
// members. The rows read back then compare equal with their key included, and the 64-bit values
// above five billion show that nothing was cut to 32 bits.
TYPED_TEST(PlayerRows, InsertTakesTheNewRowIdAndReadsBackEqual) {
    using T = PlayerTable<TypeParam>;
    TypeParam first;
    fill(first, 1);
    first.insertIntoDatabase();
    TypeParam second;
    fill(second, 2);
    second.insertIntoDatabase();
    EXPECT_EQ(T::keyOf(first), 1);
    EXPECT_EQ(T::keyOf(second), 2);
    EXPECT_EQ(TypeParam(1), first);
    EXPECT_EQ(TypeParam(2), second);
}

TYPED_TEST(PlayerRows, UpdateWritesTheRowOfTheArgumentWhateverTheMemberKey) {
    using T = PlayerTable<TypeParam>;
    TypeParam a, b;
    fill(a, 1);
    fill(b, 2);
    a.insertIntoDatabase();
    b.insertIntoDatabase();
    TypeParam changed = a;  // key 1
    fill(changed, 3);
    // The member key is 1 and the argument is 2. Had the update gone by the member, row 1 would
    // have changed and the next check would fail.
    T::update(changed, 2);
    EXPECT_EQ(TypeParam(1), a);
    TypeParam stored(2);
    EXPECT_EQ(T::keyOf(stored), 2);  // the row keeps its key
    // The stored row has key 2 and the changed object key 1. Levelling the keys lets the equality
    // check compare all the other columns.
    T::keyOf(stored) = 1;
    EXPECT_EQ(stored, changed);

    T::remove(1);
    // create with a key still answers an object when the row is gone, so the deletion shows as key
    // 0 and not as a null pointer.
    EXPECT_EQ(T::keyOf(*TypeParam::create(1)), 0);
    EXPECT_EQ(this->number(this->user(), "SELECT count(*) FROM " + this->table()), 1);
}

TYPED_TEST(PlayerRows, FailedInsertPrintsItsTextAndLeavesKeyZeroSoNoLaterUpdateLands) {
    using T = PlayerTable<TypeParam>;
    TypeParam kept;
    fill(kept, 1);
    kept.insertIntoDatabase();
    this->failOn("INSERT");
    TypeParam row;
    fill(row, 2);
    // A non-zero key is planted first, so that the zero found after the failed insert must come
    // from the insert itself.
    T::keyOf(row) = 99;
    EXPECT_EQ(this->capture([&] { row.insertIntoDatabase(); }),
              "Error: failed to insert into the database with message no room\n");
    EXPECT_EQ(T::keyOf(row), 0);
    // Row ids given out here start at 1, so an update for key 0 matches nothing and the row stored
    // earlier stays as it was.
    T::update(row, T::keyOf(row));
    EXPECT_EQ(TypeParam(1), kept);
    EXPECT_EQ(this->number(this->user(), "SELECT count(*) FROM " + this->table()), 1);
}

TYPED_TEST(PlayerRows, StepFailuresOfUpdateAndDeletePrintTheirTexts) {
    using T = PlayerTable<TypeParam>;
    TypeParam row;
    fill(row, 1);
    // The row has to be stored before the triggers are set: without a row to touch, neither
    // statement would fire them and nothing would be printed.
    row.insertIntoDatabase();
    this->failOn("UPDATE");
    this->failOn("DELETE");
    // The two texts differ: the one for delete puts the message in quotes, the one for update does
    // not. Both end with a full stop after the line break.
    EXPECT_EQ(this->capture([&] { T::update(row, 1); }),
              "Error: failed to insert into the database with message no room\n.");
    EXPECT_EQ(this->capture([&] { T::remove(1); }),
              "Error: failed to insert into the database with message 'no room'\n.");
    EXPECT_EQ(this->number(this->user(), "SELECT count(*) FROM " + this->table()), 1);
}

TYPED_TEST(PlayerRows, PrepareFailuresPrintTheirTextsAndActAsNoRow) {
    using T = PlayerTable<TypeParam>;
    this->breakUserDatabase();
    const std::string message = "no such table: " + this->table();
    TypeParam row;
    fill(row, 1);
    EXPECT_EQ(this->capture([&] { TypeParam read(1); }), message + "\n");
    EXPECT_EQ(this->capture([&] { row.insertIntoDatabase(); }),
              "Error: failed to prepare statement with message " + message + "\n");
    EXPECT_EQ(T::keyOf(row), 0);
    EXPECT_EQ(this->capture([&] { T::update(row, 1); }),
              "Error: failed to prepare statement with message " + message + "\n");
    EXPECT_EQ(this->capture([&] { T::remove(1); }),
              "Error: failed to prepare statement with message " + message + ".");
    // Captured by hand because the row must outlive the capture to be checked; inside the capture
    // helper's lambda it would be gone. The printed text was already compared above and is
    // dropped.
    testing::internal::CaptureStdout();
    TypeParam missing(1);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(allMissing(missing));
}

// The other table families print their own wording.
struct FailureCase {
    const char* what;
    const char* breakSql;  // run on the database named by `onUser`
    bool onUser;
    std::function<void()> action;
    const char* printed;
};
// GoogleTest finds this by argument type and names a failing case by its label, where it would
// otherwise dump the raw bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.what;
}

class FailureTexts : public DbFixture, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailureTexts, PrintExactly) {
    const FailureCase& c = GetParam();
    addUser(0, 1);
    addResource(1, "Coins", 10, 100);
    // Users, resources and the loaded list must be in place before breakSql runs. Some cases
    // refuse inserts into users or drop the resources table, and the resource cases dereference
    // the row that resourceForType finds.
    lists.reloadAllResources();
    exec(c.onUser ? user() : reference(), c.breakSql);
    testing::internal::CaptureStdout();
    c.action();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.what;
}

// Two triggers, because the user cases cover both an insert and an update. Their names differ
// since SQLite does not accept the same trigger name twice in one database.
const char* const kRefuseUsers =
    "CREATE TRIGGER r BEFORE UPDATE ON users BEGIN SELECT RAISE(ABORT, 'no room'); END;"
    "CREATE TRIGGER s BEFORE INSERT ON users BEGIN SELECT RAISE(ABORT, 'no room'); END";

INSTANTIATE_TEST_SUITE_P(
    Families, FailureTexts,
    ::testing::Values(
        FailureCase{"product read", "DROP TABLE products", false, [] { DBProduct read(1); },
                    "Error: failed to prepare statement with message 'no such table: products'.\n"},
        FailureCase{"level read", "DROP TABLE levels", false, [] { DBLevel read(1); },
                    "Error: failed to prepare statement with message 'no such table: levels'."},
        FailureCase{"category read", "DROP TABLE categories", false, [] { DBCategories read(1); },
                    "Error: failed to prepare statement with message 'no such table: categories'.\n"},
        FailureCase{"sub-category list", "DROP TABLE categories", false,
                    [] { DBCategories::allSubCategoryListForCategoryId(1); },
                    "Error: failed to prepare statement with message 'no such table: categories'.\n"},
        FailureCase{"human list by work type", "DROP TABLE human_info", false,
                    [] { DBHumanInfo::loadHumansFromDbForWorkType(3); },
                    "Error: failed to prepare statement with message 'no such table: human_info'.\n"},
        FailureCase{"sku look-up", "DROP TABLE products", false, [] { DBProduct::productFromSKU("x"); },
                    "Error: failed to prepare statement with message 'no such table: products'.\n"},
        FailureCase{"copies owned", "DROP TABLE my_product", true, [] { DBMyProduct::numberOfProduct(1); },
                    "no such table: my_product\n"},
        FailureCase{"user insert step", kRefuseUsers, true,
                    [] { DBUserInfo::create()->insertIntoDatabase(); },
                    "Error: failed to insert into the database with message 'no room'.\n"},
        FailureCase{"user update step", kRefuseUsers, true, [] { DBUserInfo(1).updateLevel(1); },
                    "Error: failed to insert into the database with message 'no room'.\n"},
        FailureCase{"user insert prepare", "DROP TABLE users", true,
                    [] { DBUserInfo::create()->insertIntoDatabase(); },
                    "Error: failed to prepare statement with message 'no such table: users'.\n"},
        FailureCase{"resource update step",
                    "CREATE TRIGGER r BEFORE UPDATE ON resources BEGIN SELECT RAISE(ABORT, 'no room'); END",
                    true, [] { DBResources::resourceForType(1)->updateResourceDatabase(1); },
                    "Error: failed to insert into the database with message 'no room'.\n"},
        // A stored resource says so in the log, not on the standard output.
        FailureCase{"resource update", "SELECT 1", true,
                    [] {
                        // "SELECT 1" breaks nothing, so this update succeeds and the empty
                        // expected text checks that success prints nothing.
                        DBResources::resourceForType(1)->updateResourceDatabase(1);
                        // This check runs while output is being captured. Should it fail,
                        // GoogleTest's own message lands in the captured text, and the comparison
                        // with the expected text fails as well.
                        EXPECT_TRUE(engine::Log::contains("Updated Resource Successfully..."));
                    },
                    ""},
        // A table that is gone shows as an empty list, but never without a line.
        FailureCase{"owned-product list", "DROP TABLE my_product", true,
                    [] { EXPECT_TRUE(DBMyProduct::loadProductsFromDb().empty()); },
                    "no such table: my_product\n"},
        FailureCase{"resource list", "DROP TABLE resources", true,
                    [] { EXPECT_FALSE(DBResources::loadAllResources().has_value()); },
                    "Error: failed to prepare statement with message 'no such table: resources'.\n"},
        FailureCase{"level list", "DROP TABLE levels", false,
                    [] { EXPECT_EQ(DBLevel::levelIdForExperience(10), 0); },
                    "Error: failed to prepare statement with message 'no such table: levels'."}));
