#include "goals/DBGoals.h"

#include "core/SpareTexts.h"
#include "core/db/RowAccess.h"

std::unique_ptr<DBGoals> DBGoals::create() {
    auto row = std::make_unique<DBGoals>();
    row->init();
    return row;
}

std::unique_ptr<DBGoals> DBGoals::create(int goalId) {
    auto row = std::make_unique<DBGoals>();
    row->init(goalId);
    return row;
}

bool DBGoals::init(int goalId) {
    db::readById(*this, db::referenceDatabase(), "SELECT * FROM goals WHERE goalid=?", goalId,
                 db::Failure::PrepareQuoted);
    return true;
}

std::unique_ptr<DBMyGoals> DBMyGoals::create() {
    return std::make_unique<DBMyGoals>();
}

std::unique_ptr<DBMyGoals> DBMyGoals::create(int myGoalId, int goalId) {
    auto row = create();
    if (goalId != 0)
        db::readById(*row, db::userDatabase(), "SELECT * FROM my_goals WHERE goalid=?", goalId,
                     db::Failure::MessageLine);
    else
        db::readById(*row, db::userDatabase(), "SELECT * FROM my_goals WHERE my_goalid=?", myGoalId,
                     db::Failure::MessageLine);
    return row;
}

void DBMyGoals::insertIntoDatabase() {
    my_goalid =
        db::insertRow(*this, db::userDatabase(),
                      "INSERT INTO my_goals (goalid,goal_current_step,goal_status,ext1,ext2,ext3,ext4,"
                      "ext5,ext6,ext7,ext8,ext9) VALUES(?,?,?,?,?,?,?,?,?,?,?,?);",
                      db::Failure::PreparePlain, db::Failure::InsertPlain);
}

void DBMyGoals::updateDatabase(int myGoalId) {
    db::updateRow(*this, db::userDatabase(),
                  "UPDATE my_goals SET goalid=?, goal_current_step=?, goal_status=?, ext1=?, ext2=?, ext3=?, "
                  "ext4=?, ext5=?, ext6=?, ext7=?, ext8=?,ext9=? WHERE my_goalid=?",
                  1, myGoalId, db::Failure::PreparePlain, db::Failure::UpdatePlain);
}

std::unique_ptr<GoalData> GoalData::create() {
    return std::make_unique<GoalData>();
}

std::unique_ptr<DBMyGoals> GoalData::getActiveGoal(const DBGoals* goal) {
    const int goalId = goal ? goal->goalid : 0;
    auto row = DBMyGoals::create(0, goalId);
    if (row->my_goalid != 0) return row;
    row = DBMyGoals::create();
    row->goalid = goalId;
    setTextsToZero(*row);
    row->insertIntoDatabase();
    return row;
}
