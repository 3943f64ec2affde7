/*
 * Gives battle tests a small world of their own: the tables are created empty and each test adds
 * only the rows it needs. Elements, maps, battles, powers and attributes go into the reference
 * database, while a player's fighters go into the user database. SetUp has to run before any of
 * the adding helpers, since they insert into the tables it creates. The rows helper reads results
 * back as plain text for comparison.
 */
#include "BattleFixture.h"

// Several helpers below insert without naming columns, so the number and order of columns here
// must match their value lists. The column counts equal those the sample database test expects for
// the same tables.
const char* const kBattleShippedSchema = R"sql(
CREATE TABLE elements (elementid INTEGER PRIMARY KEY, element_name TEXT, element_order INTEGER, weight REAL,
  ext1 TEXT, ext2 TEXT, ext3 TEXT, ext4 TEXT, ext5 TEXT, ext6 TEXT, ext7 TEXT, ext8 TEXT, ext9 TEXT);
CREATE TABLE element_factor (element_factorid INTEGER PRIMARY KEY, elementid1 INTEGER, elementid2 INTEGER,
  factor REAL, ext1 TEXT, ext2 TEXT, ext3 TEXT, ext4 TEXT, ext5 TEXT, ext6 TEXT, ext7 TEXT, ext8 TEXT, ext9 TEXT);
CREATE TABLE map_info (mapid INTEGER PRIMARY KEY, map_name TEXT, sku TEXT, levelid INTEGER, map_order INTEGER,
  map_group INTEGER, unlock_price TEXT, unlock_time TEXT, unlock_loaction TEXT, ext1 TEXT, ext2 TEXT, ext3 TEXT,
  ext4 TEXT, ext5 TEXT, ext6 TEXT, ext7 TEXT, ext8 TEXT, ext9 TEXT);
CREATE TABLE battle_info (battleid INTEGER PRIMARY KEY, battle_name TEXT, sku TEXT, mapid INTEGER,
  levelid INTEGER, battle_order INTEGER, battle_group INTEGER, reward_value TEXT, stage_products TEXT,
  ext2 TEXT, ext3 TEXT, ext4 TEXT, ext5 TEXT, ext6 TEXT, ext7 TEXT, ext8 TEXT, ext9 TEXT);
CREATE TABLE power_info (powerid INTEGER PRIMARY KEY, power_name TEXT, powe_type INTEGER, unlock_level INTEGER,
  price TEXT, attack INTEGER, stamina INTEGER, fighter_move INTEGER, ext1 TEXT, ext2 TEXT, ext3 TEXT, ext4 TEXT,
  ext5 TEXT, ext6 TEXT, ext7 TEXT, ext8 TEXT, ext9 TEXT);
CREATE TABLE fighter_attributes (productid INTEGER PRIMARY KEY, fighter_name TEXT, start_level INTEGER,
  attack INTEGER, defence INTEGER, elemental INTEGER, hp INTEGER, stamina INTEGER, speed INTEGER,
  accuracy INTEGER, powers TEXT, perks TEXT, ext1 TEXT, ext2 TEXT, ext3 TEXT, ext4 TEXT, ext5 TEXT, ext6 TEXT,
  ext7 TEXT, ext8 TEXT, ext9 TEXT);
)sql";

// Columns follow the order that the sample database test requires of the shipped player tables.
const char* const kBattlePlayerSchema = R"sql(
CREATE TABLE my_fighter (my_fighterid INTEGER PRIMARY KEY, my_productid INTEGER, productid INTEGER,
  fighter_name TEXT, fighter_level INTEGER, hp TEXT, stamina TEXT, powers TEXT, perks TEXT, ownership INTEGER,
  team_info TEXT, battleid INTEGER, fighter_order TEXT, win_loose_count TEXT, ext1 TEXT, ext2 TEXT, ext3 TEXT,
  ext4 TEXT, ext5 TEXT, ext6 TEXT, ext7 TEXT, ext8 TEXT, ext9 TEXT);
CREATE TABLE my_map (my_mapid INTEGER PRIMARY KEY, mapid INTEGER, create_time_stamp INTEGER,
  isunlocked INTEGER, completed_count INTEGER, battle_time_stamp INTEGER, ext1 TEXT, ext2 TEXT, ext3 TEXT,
  ext4 TEXT, ext5 TEXT, ext6 TEXT, ext7 TEXT, ext8 TEXT, ext9 TEXT);
CREATE TABLE my_battle (my_battleid INTEGER PRIMARY KEY, battleid INTEGER, star_count INTEGER,
  battle_time_stamp INTEGER, isunlocked INTEGER, reward_value TEXT, completed_count INTEGER,
  win_percent INTEGER, ext1 TEXT, ext2 TEXT, ext3 TEXT, ext4 TEXT, ext5 TEXT, ext6 TEXT, ext7 TEXT, ext8 TEXT,
  ext9 TEXT);
)sql";

namespace {

// Fills the nine columns ext1 to ext9. It begins with a comma, so it goes straight after the last
// real value, and it suits only tables with all nine; battle_info has eight.
const std::string kSpares = ", '0', '0', '0', '0', '0', '0', '0', '0', '0'";

}  // namespace

void BattleFixture::SetUp() {
    DbFixture::SetUp();
    exec(reference(), kBattleShippedSchema);
    // The user database gets the shipped tables as well, but the helpers in this file fill only
    // the reference copy of them.
    exec(user(), kBattleShippedSchema);
    exec(user(), kBattlePlayerSchema);
    // Category 3 is the one addDragon puts its products in.
    addCategory(3, 0);
}

// The id also serves as the element's order and as part of its name, so element 2 is 'Element 2'
// in place 2.
void BattleFixture::addElement(int id, double weight) {
    exec(reference(), "INSERT INTO elements VALUES (" + std::to_string(id) + ", 'Element " +
                          std::to_string(id) + "', " + std::to_string(id) + ", " + std::to_string(weight) +
                          kSpares + ")");
}

// The row's own key is left for SQLite to assign. Only the given direction is stored, so a test
// that needs the reverse factor must add it with a second call.
void BattleFixture::addFactor(int hitting, int hit, double factor) {
    exec(reference(), "INSERT INTO element_factor (elementid1, elementid2, factor, ext1) VALUES (" +
                          std::to_string(hitting) + ", " + std::to_string(hit) + ", " +
                          std::to_string(factor) + ", '0')");
}

// The name is pasted into the statement between single quotes, so it must not contain one itself.
void BattleFixture::addMap(int id, int group, int order, const std::string& name) {
    exec(reference(), "INSERT INTO map_info VALUES (" + std::to_string(id) + ", '" + name + "', 'map', 1, " +
                          std::to_string(order) + ", " + std::to_string(group) + ", '0', '0', '0'" + kSpares +
                          ")");
}

// The parameters take the stage before the reward, but the table holds the reward first, hence the
// swap in the statement. Every battle gets order 1, also when several share a map. The eight
// spares are written out because kSpares would give one value too many.
void BattleFixture::addBattle(int id, int mapId, const std::string& stage, const std::string& reward) {
    exec(reference(), "INSERT INTO battle_info VALUES (" + std::to_string(id) + ", 'Battle', 'battle', " +
                          std::to_string(mapId) + ", 1, 1, 1, '" + reward + "', '" + stage +
                          "', '0', '0', '0', '0', '0', '0', '0', '0')");
}

void BattleFixture::addPower(int id, int stamina) {
    exec(reference(), "INSERT INTO power_info VALUES (" + std::to_string(id) +
                          ", 'Power', 1, 1, '1,0', 30, " + std::to_string(stamina) + ", 1" + kSpares + ")");
}

// Hit points are fixed at 120, speed at 10 and the power list at 8001-1, so a test that looks the
// power up needs addPower with id 8001 as well.
void BattleFixture::addAttributes(int productId, int attack, int defence, int elemental, int stamina,
                                  int accuracy) {
    exec(reference(), "INSERT INTO fighter_attributes VALUES (" + std::to_string(productId) +
                          ", 'Fighter', 1, " + std::to_string(attack) + ", " + std::to_string(defence) +
                          ", " + std::to_string(elemental) + ", 120, " + std::to_string(stamina) + ", 10, " +
                          std::to_string(accuracy) + ", '8001-1', '0'" + kSpares + ")");
}

void BattleFixture::addDragon(int id, int element, const std::string& extraElements,
                              const std::string& unlock) {
    addProduct(id, 3, unlock, "1,100", element, extraElements);
}

// Returns the new fighter's key. Every fighter belongs to my_productid 1 with ownership 1 and
// battle 0; only product, level, teams and slots vary.
int BattleFixture::addFighter(int productId, int level, const std::string& teams, const std::string& slots) {
    exec(user(),
         "INSERT INTO my_fighter (my_productid, productid, fighter_name, fighter_level, hp, stamina, powers, "
         "perks, ownership, team_info, battleid, fighter_order, win_loose_count) VALUES (1, " +
             std::to_string(productId) + ", 'Mine', " + std::to_string(level) +
             ", '0', '0', '8001-1', '0', 1, '" + teams + "', 0, '" + slots + "', '0')");
    // The table's INTEGER PRIMARY KEY is the rowid, so this is my_fighterid. It must be read
    // before another insert on the same connection replaces it.
    return static_cast<int>(sqlite3_last_insert_rowid(user()));
}

// Each row becomes one string with its columns joined by a bar. A null reads as empty text, so 1,
// null, 'a' gives "1||a" and cannot be told apart from an empty string.
std::vector<std::string> BattleFixture::rows(sqlite3* db, const std::string& sql) {
    std::vector<std::string> result;
    sqlite3_stmt* s = nullptr;
    // A statement that does not compile marks the test as failed and yields no rows, but the test
    // itself runs on. No statement exists at that point, so there is nothing to finalize.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
        return result;
    }
    while (sqlite3_step(s) == SQLITE_ROW) {
        std::string row;
        for (int c = 0; c < sqlite3_column_count(s); ++c) {
            const unsigned char* t = sqlite3_column_text(s, c);
            row += (c ? "|" : "") + std::string(t ? reinterpret_cast<const char*>(t) : "");
        }
        result.push_back(row);
    }
    sqlite3_finalize(s);
    return result;
}
