// The daily-task event's records: a player's task row with its shipped task, and a player's day
// row with its shipped day and its task records.
//
// Rules they keep:
// - The class-wide task list holds one record per my_daily_single_task row, in key order; a day's
//   `singleTasks` are the records of that list whose shipped task belongs to the day, in list order,
//   and that order is the order of the day's rows on screen.
// - GameApplication::dailyTaskList holds one record per my_daily_task row, in key order; a record's
//   position there is its day index. Player days and shipped days are matched by count: when there
//   are fewer player days than shipped ones, the missing shipped days (from position k on) get their
//   rows, each day with its task rows in one transaction.
// - Only the first task of a type in a day ever advances.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "goals/DBDailyTask.h"

class DailySingleTaskData;
using DailySingleTaskList = std::vector<std::shared_ptr<DailySingleTaskData>>;

class DailySingleTaskData {
  public:
    // The record of that player row, its shipped task read by the row's task id.
    static std::shared_ptr<DailySingleTaskData> create(int myDailySingleTaskId);

    // Rebuilds the class-wide list from the player table.
    static void reloadeDailySingleTaskData();
    static void addDailySingleTaskData(int myDailySingleTaskId);
    // A new player row for that shipped task (count 0, running), appended to the list.
    static void createDailySingleTaskDataInDatabase(int dailySingleTaskId);
    // The records of one day, in list order.
    static DailySingleTaskList getAllDailySingleTaskData(int dailyTaskId);
    static DailySingleTaskList& singleTaskDataList();

    std::unique_ptr<DBMyDailySingleTask> myDailySingleTask;
    std::unique_ptr<DBDailySingleTask> dailySingleTask;
};

class DailyTaskData {
  public:
    static std::shared_ptr<DailyTaskData> create(int myDailyTaskId);

    // Rebuilds both lists and gives every shipped day without a player row its rows.
    static void reloadeDailyTaskData();
    static void addDailyTaskData(int myDailyTaskId);
    static void createDailyTaskDataInDatabase(int dailyTaskId);
    // The first day record of that shipped day; null when there is none.
    static DailyTaskData* getDailyTaskData(int dailyTaskId);
    // The gem price of skipping a task on screen.
    static int getDailyTaskSkipCost(int dayIndex, int taskIndex);
    // The price for a task reward: the amount of a one-item reward halved, else 100.
    static int skipCostForReward(const std::string& taskReward);

    // A reward text split on ","; a one-item reward has exactly two parts.
    static std::vector<std::string> splitReward(const std::string& reward);

    std::unique_ptr<DBMyDailyTask> myDailyTask;
    std::unique_ptr<DBDailyTask> dailyTask;
    DailySingleTaskList singleTasks;
};
