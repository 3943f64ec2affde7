/*
 * Gives each test its own pair of SQLite files in a temporary folder, and small helpers to fill
 * tables and read single values back. SetUp clears shared engine state, opens both connections on
 * a new application object, creates the tables and only then installs the recording reports and
 * the scripted lists. The add helpers write catalogue rows through the reference connection and
 * player rows through the user connection, most of them by way of exec, which turns an SQL error
 * into a test failure. TearDown undoes this in an order that leaves no installed pointer to the
 * dying fixture.
 */
#include "DbFixture.h"

#include <stdlib.h>

#include <filesystem>

#include "engine/log.h"
#include "engine/registry.h"

// Column order matters: the add helpers insert by position, without column names, so a new or
// moved column means changing their value lists too. A name such as text19 or number3 carries the
// zero-based position of its column.
const char* const kReferenceSchema = R"sql(
CREATE TABLE products (productid INTEGER PRIMARY KEY, name TEXT, description TEXT, size_x INTEGER, size_y INTEGER,
  categoryid INTEGER, element INTEGER, extra_elements TEXT, unlock_level TEXT, build_time TEXT, breed_time TEXT,
  experience INTEGER, price TEXT, sell_price TEXT, coin_rate INTEGER, coin_time TEXT, need_builder INTEGER,
  yield_type INTEGER, max_level INTEGER, text19 TEXT, coming_soon INTEGER, breed_weight INTEGER,
  skeleton_scales TEXT, store_scale TEXT, walk_speed TEXT, rarity TEXT, text26 TEXT, text27 TEXT, text28 TEXT,
  text29 TEXT, text30 TEXT, text31 TEXT, text32 TEXT, sku TEXT);
CREATE TABLE categories (categoryid INTEGER PRIMARY KEY, name TEXT, parent INTEGER, number3 INTEGER,
  number4 INTEGER, text5 TEXT, text6 TEXT, text7 TEXT, text8 TEXT, text9 TEXT);
CREATE TABLE products_level (primary_key INTEGER PRIMARY KEY, productid INTEGER, levelid INTEGER,
  required_level INTEGER, price TEXT, duration TEXT, experience INTEGER, number7 INTEGER, capacity INTEGER,
  grow_time TEXT, number10 INTEGER, text11 TEXT, real12 REAL, real13 REAL, dragon_slots INTEGER,
  expand_size INTEGER, text16 TEXT, text17 TEXT, text18 TEXT, text19 TEXT, text20 TEXT, text21 TEXT,
  text22 TEXT, text23 TEXT);
CREATE TABLE levels (levelid INTEGER PRIMARY KEY, experience INTEGER, number2 INTEGER, number3 INTEGER,
  habitat_limit INTEGER, farm_limit INTEGER, text6 TEXT, text7 TEXT, text8 TEXT, text9 TEXT, text10 TEXT,
  text11 TEXT, text12 TEXT, text13 TEXT, text14 TEXT);
CREATE TABLE island_info (islandid INTEGER PRIMARY KEY, name TEXT, unlock_level INTEGER, unlock_price TEXT,
  text4 TEXT, lock_tile TEXT, text6 TEXT, text7 TEXT, text8 TEXT, text9 TEXT, text10 TEXT, text11 TEXT,
  text12 TEXT, text13 TEXT, text14 TEXT);
CREATE TABLE human_info (humanid INTEGER PRIMARY KEY, name TEXT, description TEXT, categoryid INTEGER,
  number4 INTEGER, number5 INTEGER, number6 INTEGER, text7 TEXT, text8 TEXT, text9 TEXT, number10 INTEGER,
  text11 TEXT, text12 TEXT, text13 TEXT, number14 INTEGER, number15 INTEGER, text16 TEXT, text17 TEXT,
  text18 TEXT, text19 TEXT, text20 TEXT, text21 TEXT, text22 TEXT, text23 TEXT);
)sql";

// The rows for users and resources are inserted by position as well, while addOwned names its
// columns. An INTEGER PRIMARY KEY is SQLite's row id, so an insert that leaves it out gets a
// number assigned.
const char* const kUserSchema = R"sql(
CREATE TABLE users (uid INTEGER PRIMARY KEY, experience INTEGER, levelid INTEGER, visitat INTEGER,
  visitat_neighbour INTEGER, landid INTEGER, max_population INTEGER, uext2 TEXT, uext3 TEXT, uext4 TEXT,
  uext5 TEXT, uext6 TEXT);
CREATE TABLE resources (resourceid INTEGER PRIMARY KEY, resource_name TEXT, amount INTEGER, capacity INTEGER,
  c1 TEXT, c2 TEXT, c3 TEXT, c4 TEXT, c5 TEXT, c6 TEXT, c7 TEXT, c8 TEXT, c9 TEXT);
CREATE TABLE my_product (my_productid INTEGER PRIMARY KEY, productid INTEGER, seedid INTEGER, my_level INTEGER,
  createat INTEGER, collect_time_stamp INTEGER, tileposx INTEGER, tileposy INTEGER, prd_view INTEGER,
  is_rotate INTEGER, time_stamp INTEGER, my_product_id TEXT, level_time_stamp INTEGER, ext1 TEXT, ext2 TEXT,
  ext3 TEXT, ext4 TEXT, ext5 TEXT, ext6 TEXT, ext7 TEXT, ext8 TEXT, ext9 TEXT);
CREATE TABLE my_island (my_islandid INTEGER PRIMARY KEY, islandid INTEGER, level INTEGER, isunlock INTEGER,
  time_stamp INTEGER, ext1 TEXT, ext2 TEXT, ext3 TEXT, ext4 TEXT, ext5 TEXT, ext6 TEXT, ext7 TEXT, ext8 TEXT,
  ext9 TEXT);
CREATE TABLE my_breed (my_breedid INTEGER PRIMARY KEY, my_productid_1 INTEGER, my_productid_2 INTEGER,
  result_productid INTEGER, time_stamp INTEGER, my_productid_lab INTEGER, ext1 TEXT, ext2 TEXT, ext3 TEXT,
  ext4 TEXT, ext5 TEXT, ext6 TEXT, ext7 TEXT, ext8 TEXT, ext9 TEXT);
CREATE TABLE my_human (my_humanid INTEGER PRIMARY KEY, humanid INTEGER, seedid INTEGER, my_level INTEGER,
  level_time_stamp INTEGER, create_time_stamp INTEGER, time_stamp INTEGER, work_type INTEGER,
  assign_my_barraksid INTEGER, assign_mypid INTEGER, ext2 TEXT, ext3 TEXT, ext4 TEXT, ext5 TEXT, ext6 TEXT,
  ext7 TEXT, ext8 TEXT, ext9 TEXT);
)sql";

// A failed ASSERT leaves SetUp at once and skips the test body, but TearDown still runs, so it has
// to cope with a half-built fixture.
void DbFixture::SetUp() {
    engine::Registry::resetAll();
    engine::Log::clear();
    std::string pattern = (std::filesystem::temp_directory_path() / "velk-db-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, which is why the pattern is a writable
    // string and is copied to folder only after success.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    app = std::make_unique<GameApplication>();
    // With 0 here, updating the player row reports nothing; tests that expect "updateExperience"
    // need this 1.
    app->viewMode = 1;
    ASSERT_EQ(sqlite3_open((folder + "/reference.sqlite").c_str(), &app->ReferenceDatabase), SQLITE_OK);
    ASSERT_EQ(sqlite3_open((folder + "/user.sqlite").c_str(), &app->UserDatabase), SQLITE_OK);
    // Durability against power loss is not what these tests look at; atomicity against a killed
    // process does not depend on it.
    exec(reference(), "PRAGMA synchronous=OFF");
    exec(user(), "PRAGMA synchronous=OFF");
    exec(reference(), kReferenceSchema);
    exec(user(), kUserSchema);
    // Both installs hand over the address of a fixture member, so they must be taken back before
    // the fixture is destroyed.
    GameReports::install(&reports);
    OwnedLists::install(&lists);
}

// Reports and lists are uninstalled first, then the registry is reset while the application and
// its connections still exist, and the files are deleted only once both connections are closed.
void DbFixture::TearDown() {
    GameReports::install(nullptr);
    OwnedLists::install(nullptr);
    engine::Registry::resetAll();
    // The application is missing when SetUp stopped at the temporary folder.
    if (app) {
        sqlite3_close(app->ReferenceDatabase);
        sqlite3_close(app->UserDatabase);
        app.reset();
    }
    // The error code overload keeps a failed clean-up from throwing out of TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// Takes several statements separated by semicolons. SQLite stops at the first that fails and those
// before it stay applied; the test is marked failed but goes on.
void DbFixture::exec(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        ADD_FAILURE() << sql << ": " << (error ? error : "?");
        sqlite3_free(error);
    }
}

// A statement that doesn't prepare also gives -1, so -1 can't be told from a stored -1, and NULL
// reads as 0. Only the low 32 bits come back: 4102444800 would read as -192522496, so read large
// values with text().
int DbFixture::number(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    int value = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        value = sqlite3_column_int(s, 0);
    // Finalizing a null statement does nothing, which covers a failed prepare.
    sqlite3_finalize(s);
    return value;
}

std::string DbFixture::text(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    std::string value = "<none>";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(s, 0);
        // The text belongs to the statement and is gone after finalize, so it is copied here; a
        // stored NULL stays distinct from a missing row.
        value = t ? reinterpret_cast<const char*>(t) : "<null>";
    }
    sqlite3_finalize(s);
    return value;
}

// Values are bound, so quotes in the texts do no harm. The numbering follows the table's columns,
// not the argument order: ?3 is the element and ?6 the price. Id 10 also yields the name "Product
// 10" and the sku "sku.10".
void DbFixture::addProduct(int id, int category, const std::string& unlockLevels, const std::string& price,
                           int element, const std::string& extraElements) {
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(
                  reference(),
                  "INSERT INTO products VALUES (?1, 'Product ' || ?1, 'about', 2, 3, ?2, ?3, ?4, ?5, "
                  "'1m', '2h', 10, ?6, '1,25', 4, '1m', 0, 0, 10, '0', 0, 7, '0.3;0.4;0.5', '0.5', "
                  "'2', '1', '0', '0', '0', '0', '0', '0', '0', 'sku.' || ?1)",
                  -1, &s, nullptr),
              SQLITE_OK);
    sqlite3_bind_int(s, 1, id);
    sqlite3_bind_int(s, 2, category);
    sqlite3_bind_int(s, 3, element);
    sqlite3_bind_text(s, 4, extraElements.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 5, unlockLevels.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 6, price.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
    sqlite3_finalize(s);
}

// The tests give a main category parent 0 and hang others below it, as 101 under 1.
void DbFixture::addCategory(int id, int parent) {
    exec(reference(), "INSERT INTO categories VALUES (" + std::to_string(id) + ", 'Category', " +
                          std::to_string(parent) + ", 0, 0, '0', '0', '0', '0', '0')");
}

// The key must be unique across all products, not per product. Price and duration are pasted
// between single quotes, so neither may contain one.
void DbFixture::addProductLevel(int key, int productId, int level, const std::string& price,
                                const std::string& duration) {
    exec(reference(),
         "INSERT INTO products_level VALUES (" + std::to_string(key) + ", " + std::to_string(productId) +
             ", " + std::to_string(level) + ", 1, '" + price + "', '" + duration +
             "', 5, 0, 100, '1m', 0, '0', 1.5, 2.5, 2, 0, '0', '0', '0', '0', '0', '0', '0', '0')");
}

// {0, 100, 250} stores level 1 at 0, level 2 at 100 and level 3 at 250. Numbering restarts at 1 on
// each call, so a second call in one test collides with the primary key. Every row has habitat
// limit 3, which the level tests check.
void DbFixture::addLevels(const std::vector<int>& thresholds) {
    for (size_t i = 0; i < thresholds.size(); ++i)
        exec(reference(), "INSERT INTO levels VALUES (" + std::to_string(i + 1) + ", " +
                              std::to_string(thresholds[i]) +
                              ", 0, 0, 3, 2, '0', '0', '0', '0', '0', '0', '0', '0', '0')");
}

// The last column holds 'kept' where the other spare ones hold '0', so a write that replaces it
// shows.
void DbFixture::addResource(int id, const std::string& name, int amount, int capacity) {
    exec(user(), "INSERT INTO resources VALUES (" + std::to_string(id) + ", '" + name + "', " +
                     std::to_string(amount) + ", " + std::to_string(capacity) +
                     ", '0', '0', '0', '0', '0', '0', '0', '0', 'kept')");
}

// The row is always uid 1, so a second call fails on the key; a test that needs another player
// inserts it itself.
void DbFixture::addUser(int experience, int level) {
    exec(user(), "INSERT INTO users VALUES (1, " + std::to_string(experience) + ", " + std::to_string(level) +
                     ", 100, 100, 1, 5, '0', '0', '0', '0', '0')");
}

// A stored my_level of 4 is level 1, as the level factor is four per level. Columns not named stay
// NULL.
void DbFixture::addOwned(int productId, int count) {
    for (int i = 0; i < count; ++i)
        exec(user(), "INSERT INTO my_product (productid, my_level, ext1) VALUES (" +
                         std::to_string(productId) + ", 4, '0')");
}

// Dropping the tables leaves the connection open, so TearDown can still close it and the reference
// database keeps working. A second call fails the test, as the tables are gone.
void DbFixture::breakUserDatabase() {
    for (const char* table : {"users", "resources", "my_product", "my_island", "my_breed", "my_human"})
        exec(user(), std::string("DROP TABLE ") + table);
}
