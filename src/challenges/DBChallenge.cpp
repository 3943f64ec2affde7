/*
 * Loads, stores and deletes the rows of three linked tables: a component points to its challenge
 * by challengeid, a unit to its component by challenge_component_id. The SQL stands here, while
 * the db helpers run it on the player's database and move the values between row and object.
 * Reading goes downwards: the challenges, the components of one challenge, then the units of that
 * component list. New rows need the same order, since a parent's key is known only after its
 * insert and the child has to carry it.
 */
#include "challenges/DBChallenge.h"

#include "core/db/RowAccess.h"

DBChallenge::DBChallenge(int challengeid) {
    // SELECT * leaves the column order to the table, so a column added in its middle would shift
    // the members behind it.
    db::readById(*this, db::userDatabase(), "SELECT * FROM challenge WHERE challengeid=?", challengeid,
                 db::Failure::MessageLine);
}

std::unique_ptr<DBChallenge> DBChallenge::create() {
    // Nothing is stored yet: the key stays 0 until insertIntoDatabase.
    return std::make_unique<DBChallenge>();
}

std::unique_ptr<DBChallenge> DBChallenge::create(int challengeid) {
    return std::make_unique<DBChallenge>(challengeid);
}

void DBChallenge::updateDatabase(int id) {
    // The SET list follows eachColumn without the key; the last question mark takes id. The row
    // changed is the one id names, whatever this object's challengeid holds. All 21 other columns
    // are overwritten, so a partly filled object would wipe the rest.
    db::updateRow(
        *this, db::userDatabase(),
        "UPDATE challenge SET challenge_name=?,challenge_type=?,tilex=?,tiley=?,level=?,time_start=?,"
        "time_end=?, buy_price=?, reward_value=?,challenge_decription=?,challenge_help=?,"
        "challenge_status=?,ext1=?,ext2=?,ext3=?,ext4=?,ext5=?,ext6=?,ext7=?,ext8=?,ext9=? "
        "WHERE challengeid=?",
        1, id, db::Failure::PreparePlain, db::Failure::UpdatePlain);
}

void DBChallenge::insertIntoDatabase() {
    // The key is left out for the database to assign. Column names and eachColumn must stay in
    // step: challenge_name is parameter 1, challenge_status 12 and ext9 21.
    challengeid = db::insertRow(*this, db::userDatabase(),
                                "INSERT INTO challenge (challenge_name,challenge_type,tilex,tiley,level,"
                                "time_start,time_end,buy_price,reward_value,challenge_decription,"
                                "challenge_help,challenge_status,ext1,ext2,ext3,ext4,ext5,ext6,ext7,ext8,"
                                "ext9) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?);",
                                db::Failure::PreparePlain, db::Failure::InsertPlain);
}

void DBChallenge::deleteChallenge(int id) {
    // The statement names only challenge; components and units have their own delete functions.
    db::runWrite(db::userDatabase(), "DELETE FROM challenge WHERE challengeid=?", {id},
                 db::Failure::PreparePlainDot, db::Failure::DeleteQuoted);
}

std::vector<std::unique_ptr<DBChallenge>> DBChallenge::loadAllChallenge() {
    // One read of the whole table, in key order as the key list gave it.
    return db::readAll<DBChallenge>(db::userDatabase(), "SELECT * FROM challenge");
}

DBChallengeComponent::DBChallengeComponent(int id) {
    db::readById(*this, db::userDatabase(),
                 "SELECT * FROM challenge_component WHERE challenge_component_id=?", id,
                 db::Failure::MessageLine);
}

std::unique_ptr<DBChallengeComponent> DBChallengeComponent::create() {
    return std::make_unique<DBChallengeComponent>();
}

std::unique_ptr<DBChallengeComponent> DBChallengeComponent::create(int id) {
    return std::make_unique<DBChallengeComponent>(id);
}

void DBChallengeComponent::updateDatabase(int id) {
    // challengeid is among the columns set, so changing it moves the component to another
    // challenge.
    db::updateRow(*this, db::userDatabase(),
                  "UPDATE challenge_component SET challengeid=?,component_name=?,resource_id=?,"
                  "resource_type=?,timestamp=?,buy_price=?,component_order=?,component_description=?,"
                  "is_active=?,component_status=?,ext1=?,ext2=?,ext3=?,ext4=?,ext5=?,ext6=?,ext7=?,ext8=?,"
                  "ext9=? WHERE challenge_component_id=?",
                  1, id, db::Failure::PreparePlain, db::Failure::UpdatePlain);
}

void DBChallengeComponent::insertIntoDatabase() {
    // challengeid must already hold the parent's key, because loadAllChallengeComponent finds the
    // row by it.
    challenge_component_id =
        db::insertRow(*this, db::userDatabase(),
                      "INSERT INTO challenge_component (challengeid,component_name,resource_id,resource_type,"
                      "timestamp,buy_price,component_order,component_description,is_active,component_status,"
                      "ext1,ext2,ext3,ext4,ext5,ext6,ext7,ext8,ext9) "
                      "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?);",
                      db::Failure::PreparePlain, db::Failure::InsertPlain);
}

void DBChallengeComponent::deleteChallengeComponent(int id) {
    db::runWrite(db::userDatabase(), "DELETE FROM challenge_component WHERE challenge_component_id=?", {id},
                 db::Failure::PreparePlainDot, db::Failure::DeleteQuoted);
}

std::vector<std::unique_ptr<DBChallengeComponent>> DBChallengeComponent::loadAllChallengeComponent(
    int challengeid) {
    // This order also decides the unit indices when the list goes to loadAllChallengeUnit.
    // Components with equal component_order have no fixed order among themselves.
    return db::readAll<DBChallengeComponent>(
        db::userDatabase(),
        "SELECT * FROM challenge_component WHERE challengeid=? order by component_order ASC", {challengeid});
}

DBChallengeUnit::DBChallengeUnit(int id) {
    db::readById(*this, db::userDatabase(), "SELECT * FROM challenge_unit WHERE unit_id=?", id,
                 db::Failure::MessageLine);
}

std::unique_ptr<DBChallengeUnit> DBChallengeUnit::create() {
    return std::make_unique<DBChallengeUnit>();
}

std::unique_ptr<DBChallengeUnit> DBChallengeUnit::create(int id) {
    return std::make_unique<DBChallengeUnit>(id);
}

void DBChallengeUnit::updateDatabase(int id) {
    // Status and progress texts are written together with the fixed columns, so load the whole
    // unit before changing one of them.
    db::updateRow(*this, db::userDatabase(),
                  "UPDATE challenge_unit SET challenge_component_id=?,unit_resource=?,unit_value=?,"
                  "unit_order=?,buy_price=?,unit_status=?,ext1=?,ext2=?,ext3=?,ext4=?,ext5=?,ext6=?,ext7=?,"
                  "ext8=?,ext9=? WHERE unit_id=?",
                  1, id, db::Failure::PreparePlain, db::Failure::UpdatePlain);
}

void DBChallengeUnit::insertIntoDatabase() {
    unit_id = db::insertRow(*this, db::userDatabase(),
                            "INSERT INTO challenge_unit (challenge_component_id,unit_resource,unit_value,"
                            "unit_order,buy_price,unit_status,ext1,ext2,ext3,ext4,ext5,ext6,ext7,ext8,ext9) "
                            "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?);",
                            db::Failure::PreparePlain, db::Failure::InsertPlain);
}

void DBChallengeUnit::deleteChallengeUnit(int id) {
    db::runWrite(db::userDatabase(), "DELETE FROM challenge_unit WHERE unit_id=?", {id},
                 db::Failure::PreparePlainDot, db::Failure::DeleteQuoted);
}

std::vector<std::unique_ptr<DBChallengeUnit>> DBChallengeUnit::loadChallengeUnit(int challenge_component_id) {
    return db::readAll<DBChallengeUnit>(
        db::userDatabase(),
        "SELECT * FROM challenge_unit WHERE challenge_component_id=? order by unit_order ASC",
        {challenge_component_id});
}

// Runs one query per component and appends the results, so indices run on across components: with
// 3 units in the first and 2 in the second, index 3 is the second component's first unit. An empty
// list gives an empty result.
std::vector<std::unique_ptr<DBChallengeUnit>> DBChallengeUnit::loadAllChallengeUnit(
    const std::vector<std::unique_ptr<DBChallengeComponent>>& components) {
    std::vector<std::unique_ptr<DBChallengeUnit>> units;
    for (const auto& component : components) {
        // A null entry takes up no index.
        if (!component) continue;
        for (auto& unit : loadChallengeUnit(component->challenge_component_id))
            units.push_back(std::move(unit));
    }
    return units;
}
