/*
 * Moves rows of battle_info between SQLite and memory and writes them out as SQL text. Loading
 * reads the reference database, while insert, update and delete act on the user database, so a row
 * stored here does not show up in a later load. The db helpers work on the whole row object, and
 * each loader hands its rows to the caller as owning pointers.
 */
#include "battle/DBBattleInfo.h"

#include "battle/RowExport.h"
#include "core/db/RowAccess.h"

// The member defaults are set first, then the read fills this same object.
DBBattleInfo::DBBattleInfo(int battleId) {
    db::readById(*this, db::referenceDatabase(), "SELECT * FROM battle_info WHERE battleid=?", battleId,
                 db::Failure::PrepareQuoted);
}

std::unique_ptr<DBBattleInfo> DBBattleInfo::create() {
    return std::make_unique<DBBattleInfo>();
}

std::unique_ptr<DBBattleInfo> DBBattleInfo::create(int battleId) {
    return std::make_unique<DBBattleInfo>(battleId);
}

std::vector<std::unique_ptr<DBBattleInfo>> DBBattleInfo::loadAllBattle() {
    return db::loadRows<DBBattleInfo>(
        db::loadIds(db::referenceDatabase(), "SELECT battleid FROM battle_info"));
}

std::vector<std::unique_ptr<DBBattleInfo>> DBBattleInfo::loadAllBattleForMapId(int mapId) {
    // The map id is an integer, so writing it into the statement cannot change what it does.
    const std::string sql = "SELECT battleid FROM battle_info where mapid=" + std::to_string(mapId);
    return db::loadRows<DBBattleInfo>(db::loadIds(db::referenceDatabase(), sql.c_str()));
}

// One statement serves all maps, where a call of loadAllBattleForMapId for each map would query
// again every time. A map without battles gets no entry, so look ids up with find.
std::unordered_map<int, std::vector<std::unique_ptr<DBBattleInfo>>> DBBattleInfo::loadAllBattleByMapId() {
    std::unordered_map<int, std::vector<std::unique_ptr<DBBattleInfo>>> byMap;
    // Rows arrive by ascending id and are appended, so each list keeps that order: ids 1, 2, 3 on
    // maps 5, 7, 5 give 5: {1, 3} and 7: {2}.
    for (auto& row :
         db::readAll<DBBattleInfo>(db::referenceDatabase(), "SELECT * FROM battle_info ORDER BY battleid"))
        byMap[row->mapid].push_back(std::move(row));
    return byMap;
}

// Overwrites battleid, whatever it held before.
void DBBattleInfo::insertIntoDatabase() {
    battleid =
        db::insertRow(*this, db::userDatabase(),
                      "INSERT INTO battle_info (battle_name,sku,mapid,levelid,battle_order,battle_group,"
                      "reward_value,stage_products,ext2,ext3,ext4,ext5,ext6,ext7,ext8,ext9) "
                      "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?);",
                      db::Failure::PreparePlain, db::Failure::InsertPlain);
}

void DBBattleInfo::updateDatabase(int battleId) {
    // SET names the columns in the order of eachColumn from battle_name on; keep both in step. The
    // WHERE takes the argument, not the object's own battleid.
    db::updateRow(*this, db::userDatabase(),
                  "UPDATE battle_info SET battle_name=?, sku=?, mapid=?, levelid=?, battle_order=?, "
                  "battle_group=?, reward_value=?, stage_products=?, ext2=?, ext3=?, ext4=?, ext5=?, ext6=?, "
                  "ext7=?, ext8=?, ext9=? WHERE battleid=?",
                  1, battleId, db::Failure::PreparePlain, db::Failure::UpdatePlain);
}

void DBBattleInfo::deleteDatabase(int battleId) {
    db::runWrite(db::userDatabase(), "DELETE FROM battle_info WHERE battleid=?", {battleId},
                 db::Failure::PreparePlainDot, db::Failure::DeleteQuoted);
}

// Null gives an empty string.
std::string DBBattleInfo::sqlFromObject(const DBBattleInfo* row) {
    return row ? battle::exportRow(*row, "battle_info") : std::string();
}

std::string DBBattleInfo::getSqlForAllBattle(const std::vector<std::unique_ptr<DBBattleInfo>>& battles) {
    return battle::exportRows(battles, "battle_info");
}
