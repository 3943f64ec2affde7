/*
 * Reads the islands of island_info from the reference database, one by key or all of them. The
 * full load first collects the ids and then hands them to loadRows; nothing is cached, so each
 * call queries again.
 */
#include "core/db/DBIslandInfo.h"

#include "core/db/RowAccess.h"

DBIslandInfo::DBIslandInfo(int islandId) {
    db::readById(*this, db::referenceDatabase(), "SELECT * FROM island_info WHERE islandid=?", islandId,
                 db::Failure::PrepareQuoted);
}

std::unique_ptr<DBIslandInfo> DBIslandInfo::create() {
    return std::make_unique<DBIslandInfo>();
}

std::unique_ptr<DBIslandInfo> DBIslandInfo::create(int islandId) {
    return std::make_unique<DBIslandInfo>(islandId);
}

std::vector<std::unique_ptr<DBIslandInfo>> DBIslandInfo::loadAllIslandInfo() {
    return db::loadRows<DBIslandInfo>(db::loadIds(db::referenceDatabase(), "SELECT islandid FROM island_info",
                                                  {}, db::Failure::PrepareQuoted));
}
