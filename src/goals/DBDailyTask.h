// The rows of the seven-day daily-task event: a shipped day (daily_task) and its shipped tasks
// (daily_single_task), and the player's progress on each (my_daily_task, my_daily_single_task).
//
// Rules they keep:
// - A row that is not found reads as integers 0 and texts "0"; so does a row made with create().
// - The shipped rows are cached once per process, in the order the table returns them; the caches
//   own their rows and are emptied when the game restarts.
// - A player row's key is the database's new row id after an insert, 0 when it was not stored.
#pragma once

#include <memory>
#include <string>
#include <vector>

// TaskType: what counts for a task.
enum TaskType {
    TaskTypeWatchVideo = 1,   // a video from a task row's Watch button
    TaskTypeCampaignWin = 2,  // a campaign battle won
    TaskTypeFeedDragon = 3,   // a dragon fed
    TaskTypeFreeReward = 4,   // a free-rewards slot opened with a key
    TaskTypeLuckyGift = 5,    // a lucky gift spin finished
    TaskTypeHarvestCrop = 6,  // a crop harvested
};

// DayStatus of my_daily_task.status.
enum DayStatus { DayLocked = 0, DayOpen = 1, DayCollected = 2 };

// SingleTaskStatus of my_daily_single_task.status.
enum SingleTaskStatus { TaskRunning = 0, TaskDone = 1, TaskClaimed = 2 };

class DBDailyTask {
  public:
    static std::unique_ptr<DBDailyTask> create();
    static std::unique_ptr<DBDailyTask> create(int dailyTaskId);
    void setDefaultValue();

    // Every shipped day, in table order (filled on first use).
    static const std::vector<std::unique_ptr<DBDailyTask>>& getAllDailyTask();
    // A copy of the cached day, or a default row for an unknown key.
    static std::unique_ptr<DBDailyTask> getDailyTask(int dailyTaskId);
    // Empties the cache (a restart does it; tests that change the shipped table too).
    static void clearCache();

    int daily_task_id = 0;
    int day_number = 0;
    std::string day_title;
    int duration = 0;
    std::string day_reward;
    std::string c1, c2, c3, c4, c5, c6, c7, c8, c9;

    template <class R, class F>
    static void eachColumn(R& r, F&& f) {
        f(r.daily_task_id), f(r.day_number), f(r.day_title), f(r.duration), f(r.day_reward);
        f(r.c1), f(r.c2), f(r.c3), f(r.c4), f(r.c5), f(r.c6), f(r.c7), f(r.c8), f(r.c9);
    }
};

class DBDailySingleTask {
  public:
    static std::unique_ptr<DBDailySingleTask> create();
    static std::unique_ptr<DBDailySingleTask> create(int dailySingleTaskId);
    void setDefaultValue();

    static const std::vector<std::unique_ptr<DBDailySingleTask>>& getAllDailySingleTaskInfo();
    static std::unique_ptr<DBDailySingleTask> getDailySingleTaskInfo(int dailySingleTaskId);
    // The cached tasks of one day, in cache order; the cache keeps the rows.
    static std::vector<const DBDailySingleTask*> getDailySingleTaskForDay(int dailyTaskId);
    static void clearCache();

    int daily_single_task_id = 0;
    int daily_task_id = 0;
    std::string task_text;  // "%d" stands for the required count
    int task_type = 0;      // TaskType
    int required_count = 0;
    std::string task_reward;
    std::string c1, c2, c3, c4, c5, c6, c7, c8, c9;

    template <class R, class F>
    static void eachColumn(R& r, F&& f) {
        f(r.daily_single_task_id), f(r.daily_task_id), f(r.task_text), f(r.task_type), f(r.required_count);
        f(r.task_reward), f(r.c1), f(r.c2), f(r.c3), f(r.c4), f(r.c5), f(r.c6), f(r.c7), f(r.c8), f(r.c9);
    }
};

class DBMyDailyTask {
  public:
    static std::unique_ptr<DBMyDailyTask> create();
    static std::unique_ptr<DBMyDailyTask> create(int myDailyTaskId);

    void insertIntoDatabase();
    void updateDatabase();
    static void deleteDatabase(int myDailyTaskId);

    int my_daily_task_id = 0;
    int daily_task_id = 0;
    int time_stamp = 0;  // epoch seconds at which the day opens
    int status = 0;      // DayStatus
    std::string c1 = "0", c2 = "0", c3 = "0", c4 = "0", c5 = "0", c6 = "0", c7 = "0", c8 = "0", c9 = "0";

    template <class R, class F>
    static void eachColumn(R& r, F&& f) {
        f(r.my_daily_task_id), f(r.daily_task_id), f(r.time_stamp), f(r.status), f(r.c1), f(r.c2), f(r.c3);
        f(r.c4), f(r.c5), f(r.c6), f(r.c7), f(r.c8), f(r.c9);
    }
};

class DBMyDailySingleTask {
  public:
    static std::unique_ptr<DBMyDailySingleTask> create();
    static std::unique_ptr<DBMyDailySingleTask> create(int myDailySingleTaskId);

    void insertIntoDatabase();
    void updateDatabase();
    static void deleteDatabase(int myDailySingleTaskId);

    int my_daily_single_task_id = 0;
    int daily_single_task_id = 0;
    int task_complete_count = 0;
    int status = 0;  // SingleTaskStatus
    std::string c1 = "0", c2 = "0", c3 = "0", c4 = "0", c5 = "0", c6 = "0", c7 = "0", c8 = "0", c9 = "0";

    template <class R, class F>
    static void eachColumn(R& r, F&& f) {
        f(r.my_daily_single_task_id), f(r.daily_single_task_id), f(r.task_complete_count), f(r.status);
        f(r.c1), f(r.c2), f(r.c3), f(r.c4), f(r.c5), f(r.c6), f(r.c7), f(r.c8), f(r.c9);
    }
};
