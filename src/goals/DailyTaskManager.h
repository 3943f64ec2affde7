// The seven-day daily-task event, a node on the score bar: it starts an event, gives each day its
// opening time, keeps the day that takes progress, counts the game's reports on that day's tasks,
// opens the next day when a day's tasks are all done, and ends a finished event from its HUD button
// by paying what was left unclaimed and starting the next event at once.
//
// Rules it keeps:
// - Nothing before player level 6: "isShowDailyTaskButton" turns on the first time the check runs
//   at level 6 or above and is never cleared. The event loads once per process.
// - "Daily_Task_Event_Start_Time" 0 means the next load starts a new event at the current time.
//   Day i opens at the start plus the durations of the days before it; the first day opens at once,
//   a later one when the day before has no running task. The rows are rewritten in one transaction
//   and the key is written after the commit.
// - `eventRemainingTime` counts down once a second (and by the time spent away when the game comes
//   back to the foreground); below 1 the event has ended and reports are ignored until the HUD
//   button pays the rest and starts the next event.
// - The current day is the last open day whose opening time has come; at each report and each tick
//   it moves forward to such a day. Reports count on the first task of their type in that day.
// - Every reward is credited as a reward text, so experience (type 0) counts and levels up.
#pragma once

#include <functional>

#include <set>
#include <string>

#include "ui/AlertView.h"
#include "ui/HudFeatureNode.h"

namespace engine {
class Menu;
class MenuItemSprite;
}  // namespace engine

class DailySingleTaskData;

class DailyTaskManager : public HudFeatureNode, public AlertViewDelegate {
  public:
    static constexpr int kEventSeconds = 604800;
    static constexpr int kEnableLevel = 6;

    static DailyTaskManager* create();
    static DailyTaskManager* sharedManager();
    // The manager when it exists; never makes one.
    static DailyTaskManager* peekManager();
    bool init() override;
    void onEnter() override;
    void alertViewCallBack(int alertTag, int buttonIndex) override;

    // The enabling check; when enabled, loads the event (once) and puts the button on screen.
    void showButton();
    void hideButton();

    // A player action that counts for the daily tasks (TaskType); a skip completes the task.
    static void updateDailyTaskComplete(int taskType, bool skip);
    // How many reports of a type arrived in this run (whatever they counted).
    static int reportCount(int taskType);

    // No task of that day is running (true for a day without tasks).
    bool isDailyTaskAllCompleted(int dailyTaskId) const;
    // At least one task of that day is claimed (false for a day without tasks).
    bool isDailyTaskAllRewardClaimed(int dailyTaskId) const;
    static std::string getStringForSingleDailyTask(const DailySingleTaskData* task);
    static std::string getStringForSingleDailyTask(int taskType, const std::string& text, int requiredCount);

    // The position in the current day's tasks of the task that a report of that type counts on;
    // -1 when the event is not running or the day has no such task.
    int taskIndexForReport(int taskType) const;
    // The game was away for that many seconds: the clocks take them at once.
    void timeAway(int seconds);

    // Operations nothing in the game calls.
    bool isDailyTaskEnable();
    void loadEventTime();
    static void setDailyTaskEventStartTime(int startTime);
    // Runs the writes of a claim, a skip or the end payout as one step. When it is not stored,
    // the event's rows in memory are put back as they were and false is answered: the caller
    // then shows nothing of it.
    static bool storeStep(const std::function<void()>& writes);
    static int getDailyTaskEventStartTime();
    int getCurrentDailyTaskIndex() const;
    bool isDailyTaskACollectEnable(int dailyTaskId) const;
    void unlockNewDailyData();
    int getDailyTaskEventRemainingTime() const;
    bool canDailyTaskEventReschedule() const;
    int getDailyTaskEventRescheduleRemainingTime() const;

    void loadAll();
    void loadDailyTaskData();
    void loadHudButton();
    void dailyTaskCallBack(engine::Ref* sender);
    void updateEventRemainingTimer(float dt);

    // The end-of-event message for the three sums.
    static std::string endOfEventMessage(int coins, int bucks, int foods);

    std::string getTypeName() const override { return "DailyTaskManager"; }

    bool dataLoaded = false;
    engine::MenuItemSprite* hudButton = nullptr;
    engine::Menu* hudMenu = nullptr;
    int currentDayIndex = -1;
    int eventRemainingTime = -1;

  private:
    void countTask(int taskType, bool skip);
    // Rewrites every day and task row for an event that starts at `start` (one transaction).
    void resetEventRows(int start);
    void scheduleCountdown();
    void moveCurrentDayForward();
    void openPanel();
    void endEvent();
    std::set<int> unknownTypesLogged_;
};
