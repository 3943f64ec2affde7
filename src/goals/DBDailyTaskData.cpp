/*
 * Builds the in-memory daily-task records from the player and shipped tables, and stores the rows
 * of shipped days the player does not have yet. Task records have to exist before day records,
 * because a day picks its tasks out of the class-wide task list at the moment it is built. A new
 * row is inserted first, then read back by its key and appended, so list and table grow together.
 * The skip price is worked out from the reward text of a task found by day index and task index.
 */
#include "goals/DBDailyTaskData.h"

#include "core/GameApplication.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"

namespace {

RowList<DailyTaskData>* dayList() {
    GameApplication* app = GameApplication::sharedApplication();
    // Gives the application's own list, not a copy, so callers change it in place; null while
    // there is no application.
    return app ? &app->dailyTaskList : nullptr;
}

}  // namespace

// ---- task records

DailySingleTaskList& DailySingleTaskData::singleTaskDataList() {
    static DailySingleTaskList list;
    static bool armed = false;
    // The list is a function static and keeps its records for the life of the process, so a
    // restart within that process needs this hook to empty it.
    db::clearAtRestart(armed, "DailySingleTaskData list", [] { list.clear(); });
    return list;
}

namespace {
// The player's task row with its shipped task, from the shipped tasks read once.
std::shared_ptr<DailySingleTaskData> singleTaskOf(std::unique_ptr<DBMyDailySingleTask> row) {
    auto record = std::make_shared<DailySingleTaskData>();
    record->myDailySingleTask = std::move(row);
    // `row` is empty after the move above, so the shipped task id has to be read through the
    // record.
    record->dailySingleTask =
        DBDailySingleTask::getDailySingleTaskInfo(record->myDailySingleTask->daily_single_task_id);
    return record;
}
}  // namespace

std::shared_ptr<DailySingleTaskData> DailySingleTaskData::create(int myDailySingleTaskId) {
    return singleTaskOf(DBMyDailySingleTask::create(myDailySingleTaskId));
}

void DailySingleTaskData::reloadeDailySingleTaskData() {
    // Days built earlier share ownership of their task records, so the old records live on in them
    // until those days are rebuilt too.
    singleTaskDataList().clear();
    // Every row in one read, in key order as the key list gave them.
    for (auto& row :
         db::readAll<DBMyDailySingleTask>(db::userDatabase(), "SELECT * FROM my_daily_single_task"))
        singleTaskDataList().push_back(singleTaskOf(std::move(row)));
}

void DailySingleTaskData::addDailySingleTaskData(int myDailySingleTaskId) {
    singleTaskDataList().push_back(create(myDailySingleTaskId));
}

void DailySingleTaskData::createDailySingleTaskDataInDatabase(int dailySingleTaskId) {
    auto row = DBMyDailySingleTask::create();
    row->daily_single_task_id = dailySingleTaskId;
    row->insertIntoDatabase();
    // Key 0 means the insert stored nothing, so there is no row to read back and the list stays as
    // it was.
    if (row->my_daily_single_task_id == 0) return;
    addDailySingleTaskData(row->my_daily_single_task_id);
}

DailySingleTaskList DailySingleTaskData::getAllDailySingleTaskData(int dailyTaskId) {
    DailySingleTaskList day;
    // The result shares its records with the class-wide list: a change made through a day is seen
    // there as well.
    for (const auto& record : singleTaskDataList())
        if (record->dailySingleTask->daily_task_id == dailyTaskId) day.push_back(record);
    return day;
}

// ---- day records

namespace {
std::shared_ptr<DailyTaskData> dayOf(std::unique_ptr<DBMyDailyTask> row) {
    auto record = std::make_shared<DailyTaskData>();
    record->myDailyTask = std::move(row);
    record->dailyTask = DBDailyTask::getDailyTask(record->myDailyTask->daily_task_id);
    // Takes the tasks listed right now; a task record added later does not reach this day.
    record->singleTasks = DailySingleTaskData::getAllDailySingleTaskData(record->dailyTask->daily_task_id);
    return record;
}
}  // namespace

std::shared_ptr<DailyTaskData> DailyTaskData::create(int myDailyTaskId) {
    return dayOf(DBMyDailyTask::create(myDailyTaskId));
}

void DailyTaskData::reloadeDailyTaskData() {
    RowList<DailyTaskData>* days = dayList();
    if (!days) return;
    // Must come before the days are built, or each day would collect its tasks from the old list.
    DailySingleTaskData::reloadeDailySingleTaskData();
    days->clear();
    // Every day in one read, in key order as the key list gave them.
    for (auto& row : db::readAll<DBMyDailyTask>(db::userDatabase(), "select * from my_daily_task"))
        days->push_back(dayOf(std::move(row)));
    const auto& shipped = DBDailyTask::getAllDailyTask();
    if (days->size() >= shipped.size()) return;
    // The missing days go in with one commit, not one each.
    db::runStep(db::Transaction::Kind::Ordinary, [&] {
        // `k` takes the list size once, at the start, while each stored day makes the list longer.
        // With 5 player days and 7 shipped ones it runs over positions 5 and 6.
        for (size_t k = days->size(); k < shipped.size(); ++k)
            createDailyTaskDataInDatabase(shipped[k]->daily_task_id);
    });
}

void DailyTaskData::addDailyTaskData(int myDailyTaskId) {
    if (RowList<DailyTaskData>* days = dayList()) days->push_back(create(myDailyTaskId));
}

void DailyTaskData::createDailyTaskDataInDatabase(int dailyTaskId) {
    // The day and its tasks are stored together or not at all.
    auto row = DBMyDailyTask::create();
    // `row` is made outside the step so that its key can still be tested after the step has ended.
    db::runStep(db::Transaction::Kind::Ordinary, [&] {
        row->daily_task_id = dailyTaskId;
        row->time_stamp = static_cast<int>(GameApplication::getTime());
        row->status = DayLocked;
        row->insertIntoDatabase();
        // A day without a key gets no task rows.
        if (row->my_daily_task_id == 0) return;
        for (const DBDailySingleTask* task : DBDailySingleTask::getDailySingleTaskForDay(dailyTaskId))
            DailySingleTaskData::createDailySingleTaskDataInDatabase(task->daily_single_task_id);
    });
    if (row->my_daily_task_id == 0) return;
    // Comes after the task rows are stored and listed, since building the day record gathers its
    // tasks from that list.
    addDailyTaskData(row->my_daily_task_id);
}

// The pointer is borrowed from the list's record, so don't keep it across a reload, which clears
// the list.
DailyTaskData* DailyTaskData::getDailyTaskData(int dailyTaskId) {
    RowList<DailyTaskData>* days = dayList();
    if (!days) return nullptr;
    for (const auto& day : *days)
        if (day->dailyTask->daily_task_id == dailyTaskId) return day.get();
    return nullptr;
}

// Never returns an empty vector: a text without a comma gives one part, an empty text gives one
// empty part, and a trailing comma adds an empty last part.
std::vector<std::string> DailyTaskData::splitReward(const std::string& reward) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        const size_t comma = reward.find(',', from);
        parts.push_back(reward.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) return parts;
        from = comma + 1;
    }
}

int DailyTaskData::skipCostForReward(const std::string& taskReward) {
    const std::vector<std::string> parts = splitReward(taskReward);
    if (parts.size() != 2) return 100;
    // Integer division drops the half: "3,25" gives 25 / 2 = 12. A reward of two items, such as
    // "3,25,4,10", has four parts and has already returned 100.
    return db::leadingInt(parts[1]) / 2;
}

int DailyTaskData::getDailyTaskSkipCost(int dayIndex, int taskIndex) {
    RowList<DailyTaskData>* days = dayList();
    // An index out of range gives the same 100 as a reward without exactly two parts, so a caller
    // can't tell the two apart.
    if (!days || dayIndex < 0 || static_cast<size_t>(dayIndex) >= days->size()) return 100;
    const DailyTaskData& day = *(*days)[static_cast<size_t>(dayIndex)];
    if (taskIndex < 0 || static_cast<size_t>(taskIndex) >= day.singleTasks.size()) return 100;
    return skipCostForReward(day.singleTasks[static_cast<size_t>(taskIndex)]->dailySingleTask->task_reward);
}
