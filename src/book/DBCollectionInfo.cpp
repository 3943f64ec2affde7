/*
 * Reads dragon sets from the reference database, either one by its key or the whole list, and has
 * no call that writes them back.
 */
#include "book/DBCollectionInfo.h"

#include "core/db/RowAccess.h"

DBCollectionInfo::DBCollectionInfo(int collectionId) {
    db::readById(*this, db::referenceDatabase(), "SELECT * FROM collection_info WHERE collectionid=?",
                 collectionId, db::Failure::PreparePlain);
}

std::unique_ptr<DBCollectionInfo> DBCollectionInfo::create() {
    return std::make_unique<DBCollectionInfo>();
}

std::unique_ptr<DBCollectionInfo> DBCollectionInfo::create(int collectionId) {
    return std::make_unique<DBCollectionInfo>(collectionId);
}

std::vector<std::unique_ptr<DBCollectionInfo>> DBCollectionInfo::loadAllCollectionInfo() {
    // The query fetches ids alone, already sorted; loadRows builds the sets from that list.
    return db::loadRows<DBCollectionInfo>(db::loadIds(
        db::referenceDatabase(), "select collectionid from collection_info order by collection_order ASC", {},
        db::Failure::PreparePlain));
}
