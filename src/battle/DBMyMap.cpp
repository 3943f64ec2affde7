/*
 * Stores the player's progress on maps and battles in the tables my_map and my_battle of the user
 * database. insertMyMapData sets up a map: it writes the map's row, then has insertMyBattleData
 * add one row for each of its battles, built by freshRow. After that, progress is written by key
 * with updateDatabase, or with storeDatabase when the battle's row may not exist yet. The two
 * finished counts are worked out from the stored rows on each call, so they reflect only what has
 * been written.
 */
#include "battle/DBMyMap.h"

#include "battle/DBBattleInfo.h"
#include "battle/DBMapInfo.h"
#include "core/SpareTexts.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "engine/log.h"

namespace {

constexpr char kFreshBattleReward[] = "1,100";

}  // namespace

std::unique_ptr<DBMyMap> DBMyMap::create() {
    return std::make_unique<DBMyMap>();
}

std::unique_ptr<DBMyMap> DBMyMap::create(int myMapId) {
    auto row = create();
    db::readById(*row, db::userDatabase(), "SELECT * FROM my_map WHERE my_mapid=?", myMapId,
                 db::Failure::MessageLine);
    return row;
}

// Here the id is that of the map in the catalogue, not the key of the player's row. The result is
// never null, even if the player has no row for the map.
std::unique_ptr<DBMyMap> DBMyMap::createWithMapId(int mapId) {
    auto row = create();
    db::readById(*row, db::userDatabase(), "SELECT * FROM my_map WHERE mapid=?", mapId,
                 db::Failure::MessageLine);
    return row;
}

void DBMyMap::insertIntoDatabase() {
    my_mapid = db::insertRow(*this, db::userDatabase(),
                             "INSERT INTO my_map (mapid,create_time_stamp,isunlocked,completed_count,"
                             "battle_time_stamp,ext1,ext2,ext3,ext4,ext5,ext6,ext7,ext8,ext9) "
                             "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?);",
                             db::Failure::PreparePlain, db::Failure::InsertPlain);
}

void DBMyMap::updateDatabase(int myMapId) {
    db::updateRow(*this, db::userDatabase(),
                  "UPDATE my_map SET mapid=?, create_time_stamp=?, isunlocked=?, completed_count=?, "
                  "battle_time_stamp=?, ext1=?, ext2=?, ext3=?, ext4=?, ext5=?, ext6=?, ext7=?, ext8=?, "
                  "ext9=? WHERE my_mapid=?",
                  1, myMapId, db::Failure::PreparePlain, db::Failure::UpdatePlain);
}

void DBMyMap::deleteDatabase(int myMapId) {
    db::runWrite(db::userDatabase(), "DELETE FROM my_map WHERE my_mapid=?", {myMapId},
                 db::Failure::PreparePlainDot, db::Failure::DeleteQuoted);
}

std::vector<std::unique_ptr<DBMyMap>> DBMyMap::loadAllMyMap() {
    return db::readAll<DBMyMap>(db::userDatabase(), "SELECT * FROM my_map ORDER BY my_mapid", {},
                                db::Failure::MessageLine);
}

// The column list omits my_mapid, and the rows are const, so the objects do not learn their new
// keys. Use insertIntoDatabase when the key is needed afterwards.
bool DBMyMap::insertRows(const std::vector<const DBMyMap*>& rows) {
    return db::insertRows(
        rows, db::userDatabase(), "my_map",
        "mapid,create_time_stamp,isunlocked,completed_count,battle_time_stamp,ext1,ext2,ext3,"
        "ext4,ext5,ext6,ext7,ext8,ext9",
        db::Failure::PreparePlain, db::Failure::InsertPlain);
}

// Counts maps, not completions: a map completed five times adds 1. A statement that cannot be
// prepared also gives 0, so the result does not tell failure from no progress.
int DBMyMap::numberOfMapCompleted() {
    sqlite3* database = db::userDatabase();
    db::Statement s(database, "select count(*) from my_map where completed_count!=0");
    if (!s.prepared()) {
        db::printFailure(db::Failure::MessageLine, database);
        return 0;
    }
    return s.stepRow() ? s.columnInt(0) : 0;
}

void DBMyMap::insertMyMapData(const DBMapInfo* map, int unlocked, bool allBattlesUnlocked) {
    if (!map) return;
    // The map's row and its battles' rows are written within one step, as they belong together.
    db::runStep(db::Transaction::Kind::Ordinary, [&] {
        auto row = create();
        row->mapid = map->mapid;
        row->isunlocked = unlocked;
        setTextsToZero(*row);
        row->insertIntoDatabase();
        const auto battles = DBBattleInfo::loadAllBattleForMapId(map->mapid);
        // The battle's place in the loaded list matters: index 0 is the one that opens with the
        // map.
        for (size_t i = 0; i < battles.size(); ++i)
            DBMyBattle::insertMyBattleData(battles[i].get(), unlocked, allBattlesUnlocked,
                                           static_cast<int>(i));
    });
}

DBMyBattle::DBMyBattle(int myBattleId) {
    db::readById(*this, db::userDatabase(), "SELECT * FROM my_battle WHERE my_battleid=?", myBattleId,
                 db::Failure::MessageLine);
}

std::unique_ptr<DBMyBattle> DBMyBattle::create() {
    return std::make_unique<DBMyBattle>();
}

std::unique_ptr<DBMyBattle> DBMyBattle::create(int myBattleId) {
    return std::make_unique<DBMyBattle>(myBattleId);
}

std::unique_ptr<DBMyBattle> DBMyBattle::createWithBattleId(int battleId) {
    auto row = create();
    db::readById(*row, db::userDatabase(), "SELECT * FROM my_battle WHERE battleid=?", battleId,
                 db::Failure::MessageLine);
    return row;
}

void DBMyBattle::insertIntoDatabase() {
    my_battleid = db::insertRow(*this, db::userDatabase(),
                                "INSERT INTO my_battle (battleid,star_count,battle_time_stamp,isunlocked,"
                                "reward_value,completed_count,win_percent,ext1,ext2,ext3,ext4,ext5,ext6,ext7,"
                                "ext8,ext9) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?);",
                                db::Failure::PreparePlain, db::Failure::InsertPlain);
}

void DBMyBattle::updateDatabase(int myBattleId) {
    db::updateRow(*this, db::userDatabase(),
                  "UPDATE my_battle SET battleid=?, star_count=?, battle_time_stamp=?, isunlocked=?, "
                  "reward_value=?, completed_count=?, win_percent=?, ext1=?, ext2=?, ext3=?, ext4=?, ext5=?, "
                  "ext6=?, ext7=?, ext8=?, ext9=? WHERE my_battleid=?",
                  1, myBattleId, db::Failure::PreparePlain, db::Failure::UpdatePlain);
}

// Tries an update first and inserts if no row took it. After the insert my_battleid holds the new
// row's id, so a key copied earlier no longer applies.
void DBMyBattle::storeDatabase() {
    if (my_battleid != 0) {
        updateDatabase(my_battleid);
        // sqlite3_changes reports on the latest write of the connection, so nothing may write
        // between the update and this test. A matched row counts even when its values stay the
        // same, so 0 means the key was not found.
        if (sqlite3_changes(db::userDatabase()) > 0) return;
    }
    engine::log("battle %d: its row was not stored; stored now", battleid);
    insertIntoDatabase();
}

void DBMyBattle::deleteDatabase(int myBattleId) {
    db::runWrite(db::userDatabase(), "DELETE FROM my_battle WHERE my_battleid=?", {myBattleId},
                 db::Failure::PreparePlainDot, db::Failure::DeleteQuoted);
}

// Fetches the ids, then loads the rows from them, in no stated order. readAllMyBattle gets them
// with one statement, ordered by key.
std::vector<std::unique_ptr<DBMyBattle>> DBMyBattle::loadAllMyBattle() {
    return db::loadRows<DBMyBattle>(db::loadIds(db::userDatabase(), "SELECT my_battleid FROM my_battle"));
}

std::vector<std::unique_ptr<DBMyBattle>> DBMyBattle::readAllMyBattle() {
    return db::readAll<DBMyBattle>(db::userDatabase(), "SELECT * FROM my_battle ORDER BY my_battleid", {},
                                   db::Failure::MessageLine);
}

bool DBMyBattle::insertRows(const std::vector<const DBMyBattle*>& rows) {
    return db::insertRows(rows, db::userDatabase(), "my_battle",
                          "battleid,star_count,battle_time_stamp,isunlocked,reward_value,completed_count,"
                          "win_percent,ext1,ext2,ext3,ext4,ext5,ext6,ext7,ext8,ext9",
                          db::Failure::PreparePlain, db::Failure::InsertPlain);
}

// Only builds the row; the caller stores it, and my_battleid is not set here.
DBMyBattle DBMyBattle::freshRow(int battleId, bool unlocked) {
    DBMyBattle row;
    row.battleid = battleId;
    row.isunlocked = unlocked ? 1 : 0;
    setTextsToZero(row);
    // Has to follow setTextsToZero, which could otherwise replace the starting reward.
    row.reward_value = kFreshBattleReward;
    return row;
}

int DBMyBattle::numberOfBattleFinish() {
    int finished = 0;
    // A battle counts as finished from one star on; completed_count is not consulted.
    for (const auto& row : loadAllMyBattle())
        if (row->star_count > 0) ++finished;
    return finished;
}

void DBMyBattle::insertMyBattleData(const DBBattleInfo* battle, int mapUnlocked, bool unlockAll,
                                    int battleIndex) {
    if (!battle) return;
    // With an unlocked map of three battles and unlockAll false, the rows get 1, 0, 0. With
    // unlockAll true all three get 1, even if mapUnlocked is 0.
    DBMyBattle row = freshRow(battle->battleid, unlockAll || (mapUnlocked != 0 && battleIndex == 0));
    row.insertIntoDatabase();
}
