/*
 * Stores the player's workers in my_human and keeps track of which builders are busy. Loading,
 * inserting and deleting work on the database, while the builder methods walk the shared list in
 * OwnedLists. Assigning and releasing are one operation in opposite directions: both change the
 * assignment of a listed builder and then write that row, so that list and table agree.
 */
#include "core/db/DBMyHuman.h"

#include "core/db/GameReports.h"
#include "core/db/OwnedLists.h"
#include "core/db/RowAccess.h"

DBMyHuman::DBMyHuman(int myHumanId) {
    db::readById(*this, db::userDatabase(), "SELECT * FROM my_human WHERE my_humanid=?", myHumanId,
                 db::Failure::MessageLine);
}

std::unique_ptr<DBMyHuman> DBMyHuman::create() {
    return std::make_unique<DBMyHuman>();
}

std::unique_ptr<DBMyHuman> DBMyHuman::create(int myHumanId) {
    return std::make_unique<DBMyHuman>(myHumanId);
}

void DBMyHuman::insertIntoDatabase() {
    my_humanid =
        db::insertRow(*this, db::userDatabase(),
                      "INSERT INTO my_human (humanid,seedid,my_level,level_time_stamp,create_time_stamp,"
                      "time_stamp,work_type,assign_my_barraksid,assign_mypid,ext2,ext3,ext4,ext5,ext6,"
                      "ext7,ext8,ext9) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?);",
                      db::Failure::PreparePlain, db::Failure::InsertPlain);
}

void DBMyHuman::updateDatabase(int myHumanId) {
    db::updateRow(*this, db::userDatabase(),
                  "UPDATE my_human SET humanid=?,seedid=?,my_level=?,level_time_stamp=?,create_time_stamp=?,"
                  "time_stamp=?,work_type=?,assign_my_barraksid=?,assign_mypid=?,ext2=?,ext3=?,ext4=?,ext5=?,"
                  "ext6=?,ext7=?,ext8=?,ext9=? WHERE my_humanid=?",
                  1, myHumanId, db::Failure::PreparePlain, db::Failure::UpdatePlain);
}

void DBMyHuman::deleteMyHuman(int myHumanId) {
    db::runWrite(db::userDatabase(), "DELETE FROM my_human WHERE my_humanid=?", {myHumanId},
                 db::Failure::PreparePlainDot, db::Failure::DeleteQuoted);
}

// The inner select picks the victims because SQLite accepts a LIMIT directly on DELETE only when
// built with that option. Without an ORDER BY, which of the matching workers go is left open. The
// count must not be negative, since SQLite reads a negative LIMIT as no limit.
void DBMyHuman::deleteMyHuman(int humanId, int count) {
    db::runWrite(db::userDatabase(),
                 "DELETE FROM my_human WHERE my_human.my_humanid IN "
                 "(select my_humanid from my_human where humanid=? and work_type=2 limit ?)",
                 {humanId, count}, db::Failure::PreparePlainDot, db::Failure::DeleteQuoted);
}

std::vector<std::unique_ptr<DBMyHuman>> DBMyHuman::loadMyHumansFromDb() {
    return db::loadRows<DBMyHuman>(
        db::loadIds(db::userDatabase(), "SELECT my_humanid FROM my_human", {}, db::Failure::MessageLine));
}

std::vector<std::unique_ptr<DBMyHuman>> DBMyHuman::getHumanForBarracks(int barracksId) {
    return db::loadRows<DBMyHuman>(db::loadIds(db::userDatabase(),
                                               "SELECT my_humanid FROM my_human where assign_my_barraksid=?",
                                               {barracksId}, db::Failure::MessageLine));
}

bool DBMyHuman::isBuilderFree() {
    return totalFreeBuilder() > 0;
}

// Counts in the shared list, not in the table, so a builder row written to the database alone does
// not show here until the list holds it.
int DBMyHuman::totalFreeBuilder() {
    int free = 0;
    for (const auto& builder : OwnedLists::shared().builderHumans())
        if (builder->assign_mypid == 0) ++free;
    return free;
}

namespace {
// The first builder, in list order, whose assignment is `from`, now works on `to`.
void moveFirstBuilder(int from, int to) {
    for (const auto& builder : OwnedLists::shared().builderHumans()) {
        if (builder->assign_mypid != from) continue;
        // The listed object itself changes before it is saved, so the next count of free builders
        // already sees it. The report refresh comes last and finds both list and row up to date.
        builder->assign_mypid = to;
        builder->updateDatabase(builder->my_humanid);
        GameReports::shared().updateTopBuilder();
        // One call moves one builder, even when several share the same assignment. With
        // assignments 0, 57, 0, assigning 60 gives 60, 57, 0, and releasing 57 then gives 60, 0,
        // 0. When none matches, nothing is written or reported.
        return;
    }
}
}  // namespace

void DBMyHuman::assignBuilderInWork(int myProductId) {
    moveFirstBuilder(0, myProductId);
}

void DBMyHuman::releaseBuilderFromWork(int myProductId) {
    moveFirstBuilder(myProductId, 0);
}
