/*
 * Loads and stores the rows of the daily-task event. Shipped days and tasks come from the
 * reference database, and the lookups by key or day go through two caches filled on first use; the
 * player's rows are read from and written to the user database with no cache. A player row points
 * to its shipped row by key, and a shipped task points to its day through daily_task_id. The
 * generic db helpers move the values, relying on each class's eachColumn.
 */
#include "goals/DBDailyTask.h"

#include "core/db/RowAccess.h"

namespace {

std::vector<std::unique_ptr<DBDailyTask>>& dayCache() {
    static std::vector<std::unique_ptr<DBDailyTask>> rows;
    static bool armed = false;
    // The rows and the flag are static, so the clearing step can run long after this call has
    // returned and needs no capture.
    db::clearAtRestart(armed, "DBDailyTask cache", [] { rows.clear(); });
    return rows;
}

std::vector<std::unique_ptr<DBDailySingleTask>>& taskCache() {
    static std::vector<std::unique_ptr<DBDailySingleTask>> rows;
    static bool armed = false;
    db::clearAtRestart(armed, "DBDailySingleTask cache", [] { rows.clear(); });
    return rows;
}

}  // namespace

// ---- daily_task

std::unique_ptr<DBDailyTask> DBDailyTask::create() {
    // The text fields start out empty in the class, so the default values must be set to make them
    // read "0".
    auto row = std::make_unique<DBDailyTask>();
    row->setDefaultValue();
    return row;
}

std::unique_ptr<DBDailyTask> DBDailyTask::create(int dailyTaskId) {
    auto row = std::make_unique<DBDailyTask>();
    // Reads the database directly and leaves the cache alone; getDailyTask is the cached way to
    // the same row.
    db::readById(*row, db::referenceDatabase(), "SELECT * FROM daily_task WHERE daily_task_id=?", dailyTaskId,
                 std::nullopt);
    return row;
}

void DBDailyTask::setDefaultValue() {
    db::setMissingRow(*this);
}

const std::vector<std::unique_ptr<DBDailyTask>>& DBDailyTask::getAllDailyTask() {
    auto& rows = dayCache();
    // The whole table in one read, in key order as the key list gave it.
    if (rows.empty()) rows = db::readAll<DBDailyTask>(db::referenceDatabase(), "SELECT * FROM daily_task");
    return rows;
}

std::unique_ptr<DBDailyTask> DBDailyTask::getDailyTask(int dailyTaskId) {
    for (const auto& row : getAllDailyTask())
        if (row->daily_task_id == dailyTaskId) return std::make_unique<DBDailyTask>(*row);
    return create();
}

void DBDailyTask::clearCache() {
    // Pointers and references to cached rows end here; the next getAllDailyTask reads the table
    // again.
    dayCache().clear();
}

// ---- daily_single_task

std::unique_ptr<DBDailySingleTask> DBDailySingleTask::create() {
    auto row = std::make_unique<DBDailySingleTask>();
    row->setDefaultValue();
    return row;
}

std::unique_ptr<DBDailySingleTask> DBDailySingleTask::create(int dailySingleTaskId) {
    auto row = std::make_unique<DBDailySingleTask>();
    db::readById(*row, db::referenceDatabase(),
                 "SELECT * FROM daily_single_task WHERE daily_single_task_id=?", dailySingleTaskId,
                 std::nullopt);
    return row;
}

void DBDailySingleTask::setDefaultValue() {
    db::setMissingRow(*this);
}

const std::vector<std::unique_ptr<DBDailySingleTask>>& DBDailySingleTask::getAllDailySingleTaskInfo() {
    auto& rows = taskCache();
    // Emptiness is the only sign of an unfilled cache, so a table without rows is read again on
    // each call.
    if (rows.empty())
        rows = db::readAll<DBDailySingleTask>(db::referenceDatabase(), "SELECT * FROM daily_single_task");
    return rows;
}

std::unique_ptr<DBDailySingleTask> DBDailySingleTask::getDailySingleTaskInfo(int dailySingleTaskId) {
    for (const auto& row : getAllDailySingleTaskInfo())
        if (row->daily_single_task_id == dailySingleTaskId) return std::make_unique<DBDailySingleTask>(*row);
    return create();
}

// The pointers lead into the cache and must not be kept across clearCache or a restart. A day
// without tasks gives an empty list.
std::vector<const DBDailySingleTask*> DBDailySingleTask::getDailySingleTaskForDay(int dailyTaskId) {
    std::vector<const DBDailySingleTask*> tasks;
    for (const auto& row : getAllDailySingleTaskInfo())
        if (row->daily_task_id == dailyTaskId) tasks.push_back(row.get());
    return tasks;
}

void DBDailySingleTask::clearCache() {
    taskCache().clear();
}

// ---- my_daily_task

std::unique_ptr<DBMyDailyTask> DBMyDailyTask::create() {
    // No default step is needed as for the shipped rows: the class already starts its integers at
    // 0 and its texts at "0".
    return std::make_unique<DBMyDailyTask>();
}

std::unique_ptr<DBMyDailyTask> DBMyDailyTask::create(int myDailyTaskId) {
    auto row = create();
    db::readById(*row, db::userDatabase(), "select * from my_daily_task where my_daily_task_id=?",
                 myDailyTaskId, db::Failure::PrepareQuotedNoBreak);
    return row;
}

void DBMyDailyTask::insertIntoDatabase() {
    // The key is left out of the column list and taken from the result, so updateDatabase can find
    // the row afterwards. The 12 columns follow eachColumn after its key; a change to one must be
    // made in the other. Calling this twice stores two rows.
    my_daily_task_id =
        db::insertRow(*this, db::userDatabase(),
                      "INSERT INTO my_daily_task (daily_task_id,time_stamp,status,c1,c2,c3,c4,c5,"
                      "c6,c7,c8,c9) VALUES(?,?,?,?,?,?,?,?,?,?,?,?)",
                      db::Failure::PreparePlain, db::Failure::InsertPlain);
}

void DBMyDailyTask::updateDatabase() {
    // Writes all columns but the key, in eachColumn order, with the key filling the last
    // placeholder. A row that was not stored has key 0 and should be inserted first.
    db::updateRow(*this, db::userDatabase(),
                  "UPDATE my_daily_task SET daily_task_id=?, time_stamp=?, status=?, c1=?, c2=?, c3=?, c4=?, "
                  "c5=?, c6=?, c7=?, c8=?, c9=? WHERE my_daily_task_id=?",
                  1, my_daily_task_id, db::Failure::PreparePlain, db::Failure::UpdatePlain);
}

void DBMyDailyTask::deleteDatabase(int myDailyTaskId) {
    // Works by key alone; an object already loaded from that row keeps its values and its old key.
    db::runWrite(db::userDatabase(), "DELETE FROM my_daily_task WHERE my_daily_task_id=?", {myDailyTaskId},
                 db::Failure::PreparePlain, db::Failure::DeleteQuoted);
}

// ---- my_daily_single_task

std::unique_ptr<DBMyDailySingleTask> DBMyDailySingleTask::create() {
    return std::make_unique<DBMyDailySingleTask>();
}

std::unique_ptr<DBMyDailySingleTask> DBMyDailySingleTask::create(int myDailySingleTaskId) {
    auto row = create();
    db::readById(*row, db::userDatabase(),
                 "SELECT * FROM my_daily_single_task WHERE my_daily_single_task_id=?", myDailySingleTaskId,
                 std::nullopt);
    return row;
}

void DBMyDailySingleTask::insertIntoDatabase() {
    // As with the day rows, the new key comes back into the object, and the 12 columns must stay
    // in eachColumn order.
    my_daily_single_task_id = db::insertRow(
        *this, db::userDatabase(),
        "INSERT INTO my_daily_single_task (daily_single_task_id,task_complete_count,status,c1,c2,"
        "c3,c4,c5,c6,c7,c8,c9) VALUES(?,?,?,?,?,?,?,?,?,?,?,?)",
        db::Failure::PreparePlain, db::Failure::InsertPlain);
}

void DBMyDailySingleTask::updateDatabase() {
    // The whole row is written, so an object loaded earlier overwrites a count or status stored
    // since then.
    db::updateRow(
        *this, db::userDatabase(),
        "UPDATE my_daily_single_task SET daily_single_task_id=?, task_complete_count=?, status=?, c1=?, "
        "c2=?, c3=?, c4=?, c5=?, c6=?, c7=?, c8=?, c9=? WHERE my_daily_single_task_id=?",
        1, my_daily_single_task_id, db::Failure::PreparePlain, db::Failure::UpdatePlain);
}

void DBMyDailySingleTask::deleteDatabase(int myDailySingleTaskId) {
    // Removes the player's progress on one task only; the shipped task and the row of its day
    // stay.
    db::runWrite(db::userDatabase(), "DELETE FROM my_daily_single_task WHERE my_daily_single_task_id=?",
                 {myDailySingleTaskId}, db::Failure::PreparePlain, db::Failure::DeleteQuoted);
}
