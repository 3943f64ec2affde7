/*
 * Keeps challenge currencies as rows of challenge_resources and changes their amounts. The row
 * functions work by key on whichever object they are called on. The amount functions instead find
 * the shared object in the application root's list through resourceForType, change it and write
 * its whole row back, so memory and table move together. An object made by create is separate from
 * that list and does not follow such changes.
 */
#include "challenges/DBChallengeResources.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/GameApplication.h"
#include "core/db/RowAccess.h"

DBChallengeResources::DBChallengeResources(int challengeResourcesId) {
    db::readById(*this, db::userDatabase(),
                 "SELECT * FROM challenge_resources WHERE challenge_resources_id=?", challengeResourcesId,
                 db::Failure::MessageLine);
}

std::unique_ptr<DBChallengeResources> DBChallengeResources::create() {
    return std::make_unique<DBChallengeResources>();
}

std::unique_ptr<DBChallengeResources> DBChallengeResources::create(int challengeResourcesId) {
    return std::make_unique<DBChallengeResources>(challengeResourcesId);
}

void DBChallengeResources::updateDatabase(int id) {
    db::updateRow(*this, db::userDatabase(),
                  "UPDATE challenge_resources SET challengeid=?, resource_name=?, amount=?, capacity=?, "
                  "bucks_value=?, time_info=?, time_stamp=?, elementid=?, ext1=?, ext2=?, ext3=?, ext4=?, "
                  "ext5=?, ext6=?, ext7=?, ext8=?, ext9=? WHERE challenge_resources_id=?",
                  1, id, db::Failure::PreparePlain, db::Failure::UpdatePlain);
}

void DBChallengeResources::insertIntoDatabase() {
    // This statement names resource_name before challengeid, so the two are bound by hand and the
    // rest in column order.
    sqlite3* database = db::userDatabase();
    db::Statement s(database,
                    "INSERT INTO challenge_resources (resource_name,challengeid,amount,capacity,bucks_value,"
                    "time_info,time_stamp,elementid,ext1,ext2,ext3,ext4,ext5,ext6,ext7,ext8,ext9) "
                    "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?);");
    // Each failure path sets the key to 0, so an old key cannot pass for a stored row.
    if (!s.prepared()) {
        db::printFailure(db::Failure::PreparePlain, database);
        challenge_resources_id = 0;
        return;
    }
    s.bind(1, resource_name);
    s.bind(2, challengeid);
    int parameter = 3;
    int column = 0;
    // Columns 0 to 2 are the key, challengeid and resource_name, and are skipped here. Column 3,
    // amount, goes to parameter 3, and ext9, column 17, to parameter 17.
    eachColumn(*this, [&](const auto& member) {
        if (column++ >= 3) s.bind(parameter++, member);
    });
    // When beforeWrite refuses, the insert is not run at all.
    if (!db::Transaction::beforeWrite(database) || !s.stepDone()) {
        db::printFailure(db::Failure::InsertPlain, database);
        challenge_resources_id = 0;
        return;
    }
    // Read straight after the insert, as another insert on this connection would replace the
    // value.
    challenge_resources_id = static_cast<int>(sqlite3_last_insert_rowid(database));
}

void DBChallengeResources::deleteChallengeResources(int id) {
    db::runWrite(db::userDatabase(), "DELETE FROM challenge_resources WHERE challenge_resources_id=?", {id},
                 db::Failure::PreparePlainDot, db::Failure::DeleteQuoted);
}

// The list keeps ownership, so callers must not delete the result or hold it beyond the row's life
// there.
DBChallengeResources* DBChallengeResources::resourceForType(int id) {
    GameApplication* app = GameApplication::sharedApplication();
    if (!app) return nullptr;
    for (const auto& row : app->challengeResourceList)
        if (row && row->challenge_resources_id == id) return row.get();
    return nullptr;
}

int DBChallengeResources::amountOfResource(int id) {
    const DBChallengeResources* row = resourceForType(id);
    return row ? row->amount : 0;
}

void DBChallengeResources::addResource(int id, int delta) {
    DBChallengeResources* row = resourceForType(id);
    if (!row) return;
    // In 64 bits, so that a large credit or debit cannot wrap round.
    const int64_t sum = static_cast<int64_t>(row->amount) + delta;
    // With amount 90 and capacity 100, adding 30 gives 100 and taking 120 gives 0. Capacity 0
    // means no cap but the int maximum. A debit skips the capacity check: 150 less 10 stays 140
    // even with capacity 100.
    int64_t amount = sum;
    if (delta < 0)
        amount = std::max<int64_t>(sum, 0);
    else if (row->capacity != 0 && sum >= row->capacity)
        amount = row->capacity;
    row->amount = static_cast<int>(std::min<int64_t>(amount, std::numeric_limits<int>::max()));
    row->updateDatabase(row->challenge_resources_id);
}

void DBChallengeResources::resetResources(int id) {
    DBChallengeResources* row = resourceForType(id);
    if (!row) return;
    row->amount = 0;
    row->time_stamp = "0";
    // One write stores both the cleared amount and the cleared time_stamp.
    row->updateDatabase(row->challenge_resources_id);
}
