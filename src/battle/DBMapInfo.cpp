/*
 * Loads map rows from the reference database, writes them to the user database and turns them into
 * SQL text. The reads, writes and exports take their columns from eachColumn, so its order has to
 * agree with the column lists in the statements here.
 */
#include "battle/DBMapInfo.h"

#include "battle/RowExport.h"
#include "core/db/RowAccess.h"

DBMapInfo::DBMapInfo(int mapId) {
    db::readById(*this, db::referenceDatabase(), "SELECT * FROM map_info WHERE mapid=?", mapId,
                 db::Failure::PrepareQuoted);
}

std::unique_ptr<DBMapInfo> DBMapInfo::create() {
    return std::make_unique<DBMapInfo>();
}

std::unique_ptr<DBMapInfo> DBMapInfo::create(int mapId) {
    return std::make_unique<DBMapInfo>(mapId);
}

// Map order decides first and the id breaks ties: maps 8 and 5, both at order 3, come back as 5,
// then 8.
std::vector<std::unique_ptr<DBMapInfo>> DBMapInfo::loadAllMap(int mapGroup) {
    // The group is an integer, so writing it into the statement cannot change what it does.
    // Maps of the same order keep the table's order, as the sort would leave them.
    return db::readAll<DBMapInfo>(
        db::referenceDatabase(), "SELECT * FROM map_info WHERE map_group=? ORDER BY map_order ASC, mapid ASC",
        {mapGroup});
}

void DBMapInfo::insertIntoDatabase() {
    mapid = db::insertRow(*this, db::userDatabase(),
                          "INSERT INTO map_info (map_name,sku,levelid,map_order,map_group,unlock_price,"
                          "unlock_time,unlock_loaction,ext1,ext2,ext3,ext4,ext5,ext6,ext7,ext8,ext9) "
                          "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?);",
                          db::Failure::PreparePlain, db::Failure::InsertPlain);
}

// The unnamed int only selects this overload. Unlike the other insert, it keeps the mapid the
// object already has, so that must be set beforehand.
void DBMapInfo::insertIntoDatabase(int) {
    sqlite3* database = db::userDatabase();
    db::Statement s(database,
                    "INSERT INTO map_info (mapid,map_name,sku,levelid,map_order,map_group,unlock_price,"
                    "unlock_time,unlock_loaction,ext1,ext2,ext3,ext4,ext5,ext6,ext7,ext8,ext9) "
                    "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?);");
    if (!s.prepared()) {
        db::printFailure(db::Failure::PreparePlain, database);
        return;
    }
    // Offset 0 binds from mapid onward, matching a column list that begins with the key; the
    // update below passes 1 to leave it out.
    db::bindColumns(*this, s, 0);
    if (!s.stepDone()) db::printFailure(db::Failure::InsertPlain, database);
}

void DBMapInfo::updateDatabase(int mapId) {
    db::updateRow(
        *this, db::userDatabase(),
        "UPDATE map_info SET map_name=?, sku=?, levelid=?, map_order=?, map_group=?, unlock_price=?, "
        "unlock_time=?, unlock_loaction=?, ext1=?, ext2=?, ext3=?, ext4=?, ext5=?, ext6=?, ext7=?, "
        "ext8=?, ext9=? WHERE mapid=?",
        1, mapId, db::Failure::PreparePlain, db::Failure::UpdatePlain);
}

void DBMapInfo::deleteDatabase(int mapId) {
    db::runWrite(db::userDatabase(), "DELETE FROM map_info WHERE mapid=?", {mapId},
                 db::Failure::PreparePlainDot, db::Failure::DeleteQuoted);
}

std::string DBMapInfo::sqlFromObject(const DBMapInfo* map) {
    // A null map gives an empty text instead of a statement.
    return map ? battle::exportRow(*map, "map_info") : std::string();
}

std::string DBMapInfo::getSqlForAllMap(const std::vector<std::unique_ptr<DBMapInfo>>& maps) {
    return battle::exportRows(maps, "map_info");
}
