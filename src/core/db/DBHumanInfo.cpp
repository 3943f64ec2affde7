/*
 * Reads worker kinds from human_info, one by its humanid or several as a list, for which a first
 * query gathers the ids and loadRows then turns them into objects.
 */
#include "core/db/DBHumanInfo.h"

#include "core/db/RowAccess.h"

namespace {
constexpr int kBuilderWorkType = 3;
constexpr int kBuilderCategory = 1002;
constexpr int kOtherWorkerCategory = 1001;
}  // namespace

DBHumanInfo::DBHumanInfo(int humanId) {
    db::readById(*this, db::referenceDatabase(), "SELECT * FROM human_info WHERE humanid=?", humanId,
                 db::Failure::PrepareQuoted);
}

std::unique_ptr<DBHumanInfo> DBHumanInfo::create() {
    return std::make_unique<DBHumanInfo>();
}

std::unique_ptr<DBHumanInfo> DBHumanInfo::create(int humanId) {
    return std::make_unique<DBHumanInfo>(humanId);
}

std::vector<std::unique_ptr<DBHumanInfo>> DBHumanInfo::loadHumansFromDb() {
    // The query has no ORDER BY, so SQLite promises no particular order of the ids.
    return db::loadRows<DBHumanInfo>(db::loadIds(db::referenceDatabase(), "SELECT humanid FROM human_info",
                                                 {}, db::Failure::PrepareQuoted));
}

std::vector<std::unique_ptr<DBHumanInfo>> DBHumanInfo::loadHumansFromDbForWorkType(int workType) {
    // No work type is rejected: 3 selects category 1002, while 0, a negative or an unknown number
    // gets the 1001 list.
    int category = workType == kBuilderWorkType ? kBuilderCategory : kOtherWorkerCategory;
    return db::loadRows<DBHumanInfo>(db::loadIds(db::referenceDatabase(),
                                                 "SELECT humanid FROM human_info where categoryid=?",
                                                 {category}, db::Failure::PrepareQuoted));
}
