/*
 * Runs the daily-task event from one HUD node. A report of a player action enters through a static
 * call, is matched to a task of the current day, and raises that task's count in one stored step,
 * which may also open the next locked day. The day and task rows live in the application's shared
 * list, while the node holds the current day's index and the seconds left. Loading has to come
 * first, because until then the index is negative and reports change no task. A press on the
 * button either opens the panel or, once time is up, pays the leftovers and restarts the event.
 */
#include "goals/DailyTaskManager.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/DBResources.h"
#include "core/db/LostStep.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "core/db/StepSettings.h"
#include "core/db/StoredNumbers.h"
#include "core/db/Transaction.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/registry.h"
#include "engine/settings.h"
#include "goals/DBDailyTaskData.h"
#include "goals/DailyTaskNotification.h"
#include "goals/DailyTaskPanel.h"
#include "ui/StorePanel.h"
#include "ui/UiHooks.h"
#include "ui/UiMetrics.h"

namespace {

const char* const kStartTimeKey = "Daily_Task_Event_Start_Time";
const char* const kShowButtonKey = "isShowDailyTaskButton";
const char* const kTick = "updateEventRemainingTimer";

// The counts are shared by the whole process. The first use registers a callback that empties them
// and clears the flag, so the next use after that registers it again.
std::map<int, int>& reports() {
    static std::map<int, int> counts;
    static bool armed = false;
    if (!armed) {
        armed = true;
        engine::Registry::add("DailyTaskManager::reports", [] {
            counts.clear();
            armed = false;
        });
    }
    return counts;
}

HudFeatureSlot<DailyTaskManager>& slot() {
    static HudFeatureSlot<DailyTaskManager> s("DailyTaskManager");
    return s;
}

RowList<DailyTaskData>* days() {
    GameApplication* app = GameApplication::sharedApplication();
    return app ? &app->dailyTaskList : nullptr;
}

int64_t now() {
    return GameApplication::getTime();
}

// The load's rule: the last open day whose opening time has come, 0 when there is none.
int currentDayByRule() {
    RowList<DailyTaskData>* list = days();
    if (!list) return 0;
    int found = 0;
    const int64_t t = now();
    // The loop runs to the end instead of stopping at the first match, so the latest fitting day
    // wins. With three open days opening at 100, 200 and 300 and a clock of 250, the answer is
    // index 1. A locked day is passed over even when its time has come.
    for (size_t i = 0; i < list->size(); ++i) {
        const DBMyDailyTask& day = *(*list)[i]->myDailyTask;
        if (day.time_stamp <= t && day.status == DayOpen) found = static_cast<int>(i);
    }
    return found;
}

// The type and amount of a one-item reward; false for anything else.
bool oneItem(const std::string& reward, int& type, int& amount) {
    const std::vector<std::string> parts = DailyTaskData::splitReward(reward);
    // Anything that does not split into exactly two parts is refused before the out parameters are
    // touched, so the caller's values stay as they were.
    if (parts.size() != 2) return false;
    type = db::leadingInt(parts[0]);
    amount = db::leadingInt(parts[1]);
    return true;
}

}  // namespace

DailyTaskManager* DailyTaskManager::create() {
    return engine::createWith<DailyTaskManager>();
}

DailyTaskManager* DailyTaskManager::sharedManager() {
    return slot().get();
}

DailyTaskManager* DailyTaskManager::peekManager() {
    return slot().peek();
}

// Succeeds even when the event is not enabled yet. The node then exists without a button or loaded
// rows, and a later showButton call can still load them.
bool DailyTaskManager::init() {
    if (!Node::init()) return false;
    setName("DailyTaskManager");
    dataLoaded = false;
    currentDayIndex = -1;
    showButton();
    return true;
}

void DailyTaskManager::onEnter() {
    HudFeatureNode::onEnter();
    // A score bar that went away took the countdown with it; the next bar gets it back.
    if (dataLoaded && !isScheduled(kTick)) scheduleCountdown();
}

// ---- enabling and loading

bool DailyTaskManager::isDailyTaskEnable() {
    return switchOnFromLevelSix(kShowButtonKey);
}

void DailyTaskManager::showButton() {
    if (!isDailyTaskEnable()) return;
    // Loading comes before the flag and the position, because the first load builds the button and
    // ends by hiding it, which clears buttonShown and moves the menu off screen.
    loadAll();
    buttonShown = true;
    if (!hudMenu || hudMenu->getParent() != this) return;
    const float s = UiMetrics::scale();
    const float width = hudButton->getContentSize().width * hudButton->getScaleX();
    hudMenu->setPosition(UiMetrics::safeArea().origin.x + width / 2 + 5 * s,
                         UiMetrics::winSize().height - 36 * s - 300 * s);
}

void DailyTaskManager::hideButton() {
    buttonShown = false;
    if (!hudMenu) return;
    const float width = hudButton->getContentSize().width * hudButton->getScaleX();
    // Moves the menu past the left edge instead of removing it, so showButton only has to set a
    // position again. A button 80 wide at scale 1 goes to x = -180.
    hudMenu->setPosition(-width - 100 * UiMetrics::scale(), hudMenu->getPositionY());
}

void DailyTaskManager::loadAll() {
    if (dataLoaded) return;
    eventRemainingTime = -1;
    // Leaves dataLoaded false when the event is not enabled, so a later call tries again.
    if (!isDailyTaskEnable()) return;
    dataLoaded = true;
    DailyTaskData::reloadeDailyTaskData();
    // The order matters: the rows are read first, then a missing event start is written, and only
    // then can the remaining time be worked out from that start.
    loadDailyTaskData();
    loadEventTime();
    loadHudButton();
}

void DailyTaskManager::loadEventTime() {
    // The sum is made in 64 bits because a start time close to the int limit plus 604800 would
    // overflow; the result is clamped only at the end.
    eventRemainingTime = db::clampToInt(int64_t{getDailyTaskEventStartTime()} + kEventSeconds - now());
    scheduleCountdown();
}

void DailyTaskManager::scheduleCountdown() {
    // Dropping the old timer first keeps a single tick under this key, so a restarted event does
    // not count down twice a second.
    unschedule(kTick);
    schedule([this](float dt) { updateEventRemainingTimer(dt); }, 1.0f, kTick);
}

void DailyTaskManager::loadDailyTaskData() {
    if (getDailyTaskEventStartTime() == 0) {
        // The event's rows and its start are one step.
        db::runStep([&] {
            const int start = static_cast<int>(now());
            resetEventRows(start);
            setDailyTaskEventStartTime(start);
        });
    }
    // Set directly from the rule, which also lifts the index from -1 and so lets ticks and reports
    // take effect.
    currentDayIndex = currentDayByRule();
}

// Walks the days in list order with a running opening time. With a start of 1000000 and durations
// of 86400, the first day opens at 1000000, the second at 1086400 and the third at 1172800. Only
// the first day starts open; the others need both their time and an unlock. Its callers already
// run it inside a step of their own together with the start time.
void DailyTaskManager::resetEventRows(int start) {
    RowList<DailyTaskData>* list = days();
    if (!list) return;
    db::runStep(db::Transaction::Kind::Ordinary, [&] {
        int64_t t = start;
        for (size_t i = 0; i < list->size(); ++i) {
            DailyTaskData& day = *(*list)[i];
            day.myDailyTask->time_stamp = db::clampToInt(t);
            day.myDailyTask->status = i == 0 ? DayOpen : DayLocked;
            day.myDailyTask->updateDatabase();
            for (const auto& task : day.singleTasks) {
                task->myDailySingleTask->task_complete_count = 0;
                task->myDailySingleTask->status = TaskRunning;
                task->myDailySingleTask->updateDatabase();
            }
            t += day.dailyTask->duration;
        }
    });
}

void DailyTaskManager::loadHudButton() {
    if (hudMenu) return;
    hudButton = StorePanel::createButton(GlobalConstants::MiniGameDailyTaskPath + "btn-daily-task-hud.png");
    hudButton->setName("btnDailyTask");
    hudButton->setScale(UiMetrics::scale());
    hudButton->setTag(0);
    hudButton->setCallback([this](engine::Ref* sender) { dailyTaskCallBack(sender); });
    hudMenu = engine::Menu::create(hudButton);
    hudMenu->setName("menuDailyTask");
    hudMenu->alignItemsHorizontallyWithPadding(0);
    addChild(hudMenu, 1);
    hudMenu->setPosition(0, 0);
    hideButton();
}

void DailyTaskManager::setDailyTaskEventStartTime(int startTime) {
    // Inside the end payout's step it is kept with the payout and the new event's rows.
    db::StepSettings::setIntegerForKey(kStartTimeKey, startTime);
}

int DailyTaskManager::getDailyTaskEventStartTime() {
    return db::StepSettings::getIntegerForKey(kStartTimeKey, 0);
}

bool DailyTaskManager::storeStep(const std::function<void()>& writes) {
    RowList<DailyTaskData>* list = days();
    // Copies of the rows, taken before the writes run, since the writes change the objects in
    // memory directly. Tasks of all days go into one flat vector in walking order, and the restore
    // below relies on walking the same order.
    std::vector<DBMyDailyTask> dayRows;
    std::vector<DBMyDailySingleTask> taskRows;
    if (list)
        for (const auto& day : *list) {
            dayRows.push_back(*day->myDailyTask);
            for (const auto& task : day->singleTasks)
                taskRows.push_back(*task->myDailySingleTask);
        }
    const bool stored = db::runStep([&] { writes(); });
    if (stored) return true;
    engine::log("DailyTask: the step was not stored; nothing of it is kept");
    // The copies are matched by position, so they are put back only while the list still has the
    // same number of days.
    if (list && list->size() == dayRows.size()) {
        size_t d = 0;
        size_t t = 0;
        for (const auto& day : *list) {
            *day->myDailyTask = dayRows[d++];
            for (const auto& task : day->singleTasks)
                if (t < taskRows.size()) *task->myDailySingleTask = taskRows[t++];
        }
    }
    return false;
}

// ---- the clock

void DailyTaskManager::updateEventRemainingTimer(float) {
    eventRemainingTime -= 1;
    moveCurrentDayForward();
}

// Takes the absence off the event's clock in one go, passes it to an open panel for its own clock,
// and then checks whether a later day has opened meanwhile. Zero or negative seconds change
// nothing.
void DailyTaskManager::timeAway(int seconds) {
    if (seconds <= 0) return;
    if (dataLoaded && eventRemainingTime != -1)
        eventRemainingTime = db::clampToInt(int64_t{eventRemainingTime} - seconds);
    if (DailyTaskPanel* panel = DailyTaskPanel::sharedManager()) panel->timeAway(seconds);
    moveCurrentDayForward();
}

void DailyTaskManager::moveCurrentDayForward() {
    if (currentDayIndex < 0) return;
    // Taking the larger index means a tick or a report never moves the day backwards, even though
    // the rule answers 0 when no day fits. A restart of the event must therefore assign the index
    // itself.
    currentDayIndex = std::max(currentDayIndex, currentDayByRule());
}

int DailyTaskManager::getCurrentDailyTaskIndex() const {
    return currentDayByRule();
}

int DailyTaskManager::getDailyTaskEventRemainingTime() const {
    return db::clampToInt(int64_t{getDailyTaskEventStartTime()} + kEventSeconds - now());
}

bool DailyTaskManager::canDailyTaskEventReschedule() const {
    // True from one day after the event's end, the same moment at which the remaining time below
    // reaches 0.
    return now() - (int64_t{getDailyTaskEventStartTime()} + kEventSeconds) >= 86400;
}

int DailyTaskManager::getDailyTaskEventRescheduleRemainingTime() const {
    const int64_t start = getDailyTaskEventStartTime();
    // Answers 0 while the event still runs, so 0 alone does not mean that the waiting day is over.
    // With a start of 1000 and a clock of 605900, the event ended 100 seconds ago and 86300
    // remain. Past the waiting day the value turns negative.
    if (now() < start + kEventSeconds) return 0;
    return db::clampToInt(start + kEventSeconds + 86400 - now());
}

// ---- day and task questions

bool DailyTaskManager::isDailyTaskAllCompleted(int dailyTaskId) const {
    const DailyTaskData* day = DailyTaskData::getDailyTaskData(dailyTaskId);
    // An unknown day counts as completed here, whereas the two questions below answer false for
    // it.
    if (!day) return true;
    for (const auto& task : day->singleTasks)
        if (task->myDailySingleTask->status == TaskRunning) return false;
    return true;
}

bool DailyTaskManager::isDailyTaskAllRewardClaimed(int dailyTaskId) const {
    const DailyTaskData* day = DailyTaskData::getDailyTaskData(dailyTaskId);
    if (!day) return false;
    for (const auto& task : day->singleTasks)
        if (task->myDailySingleTask->status == TaskClaimed) return true;
    return false;
}

// Compares counts with the required numbers and ignores the status, so claimed tasks still
// qualify. A day without tasks answers false, unlike isDailyTaskAllCompleted.
bool DailyTaskManager::isDailyTaskACollectEnable(int dailyTaskId) const {
    const DailyTaskData* day = DailyTaskData::getDailyTaskData(dailyTaskId);
    if (!day || day->singleTasks.empty()) return false;
    for (const auto& task : day->singleTasks)
        if (task->myDailySingleTask->task_complete_count < task->dailySingleTask->required_count)
            return false;
    return true;
}

std::string DailyTaskManager::getStringForSingleDailyTask(const DailySingleTaskData* task) {
    if (!task) return "";
    const DBDailySingleTask& info = *task->dailySingleTask;
    return getStringForSingleDailyTask(info.task_type, info.task_text, info.required_count);
}

std::string DailyTaskManager::getStringForSingleDailyTask(int taskType, const std::string& text,
                                                          int requiredCount) {
    // Types outside the known range get their text back unchanged, with any "%d" still in it.
    if (taskType < TaskTypeWatchVideo || taskType > TaskTypeHarvestCrop) return text;
    return GameApplication::replaceAll(text, "%d", std::to_string(requiredCount));
}

// Opens only the first locked day in list order, whatever its opening time; currentDayByRule keeps
// it from becoming current before that time. Without a locked day nothing changes.
void DailyTaskManager::unlockNewDailyData() {
    RowList<DailyTaskData>* list = days();
    if (!list) return;
    for (const auto& day : *list)
        if (day->myDailyTask->status == DayLocked) {
            day->myDailyTask->status = DayOpen;
            day->myDailyTask->updateDatabase();
            return;
        }
}

// ---- progress

void DailyTaskManager::updateDailyTaskComplete(int taskType, bool skip) {
    // Counted before the manager is asked for, so reportCount also includes reports that move no
    // task.
    ++reports()[taskType];
    engine::log("DailyTaskManager: task %d done%s", taskType, skip ? " (skipped)" : "");
    if (DailyTaskManager* manager = sharedManager()) manager->countTask(taskType, skip);
}

int DailyTaskManager::reportCount(int taskType) {
    const auto found = reports().find(taskType);
    return found == reports().end() ? 0 : found->second;
}

int DailyTaskManager::taskIndexForReport(int taskType) const {
    RowList<DailyTaskData>* list = days();
    // The range check on the index protects the list access, both here and in countTask, which
    // uses the same index after a non-negative answer.
    if (!list || eventRemainingTime < 1 || currentDayIndex < 0 ||
        static_cast<size_t>(currentDayIndex) >= list->size())
        return -1;
    const DailyTaskData& day = *(*list)[static_cast<size_t>(currentDayIndex)];
    for (size_t i = 0; i < day.singleTasks.size(); ++i)
        if (day.singleTasks[i]->dailySingleTask->task_type == taskType) return static_cast<int>(i);
    return -1;
}

void DailyTaskManager::countTask(int taskType, bool skip) {
    if (taskType < TaskTypeWatchVideo || taskType > TaskTypeHarvestCrop) {
        // The set's insert succeeds only once per value, so each unknown type is logged a single
        // time by this manager.
        if (unknownTypesLogged_.insert(taskType).second)
            engine::log("DailyTask: task type %d counts for nothing", taskType);
        return;
    }
    // The day is brought up to date before the lookup, so a report arriving between two ticks
    // lands on a day that has just opened.
    moveCurrentDayForward();
    const int index = taskIndexForReport(taskType);
    if (index < 0) return;
    DailyTaskData& day = *(*days())[static_cast<size_t>(currentDayIndex)];
    DailySingleTaskData& task = *day.singleTasks[static_cast<size_t>(index)];
    DBMyDailySingleTask& progress = *task.myDailySingleTask;
    const int required = task.dailySingleTask->required_count;
    // A full task is left alone, so further reports neither rewrite its status nor show another
    // notification.
    if (progress.task_complete_count >= required) return;
    // The task's count and the next day it opens are one step.
    db::runStep([&] {
        // With 1 of 3 done, a normal report gives 2 and a skip gives 3. Only reaching the required
        // number turns the status to TaskDone.
        progress.task_complete_count = skip ? required : std::min(progress.task_complete_count + 1, required);
        if (progress.task_complete_count == required) progress.status = TaskDone;
        progress.updateDatabase();
        engine::log("DailyTask: day %d task %d %d/%d", day.dailyTask->day_number,
                    task.dailySingleTask->daily_single_task_id, progress.task_complete_count, required);

        // Created after the count has changed, because the notification reads it, and before the
        // current day can move on, because it is found by the day's index.
        if (engine::Node* hud = UiHooks::hudNode())
            if (DailyTaskNotification* toast = DailyTaskNotification::create(currentDayIndex, index))
                hud->addChild(toast, 1000);

        if (progress.status != TaskDone || !isDailyTaskAllCompleted(task.dailySingleTask->daily_task_id))
            return;
        unlockNewDailyData();
        // The unlocked day becomes current at once only if its opening time has passed. Otherwise
        // the finished day stays current until a tick or a report finds the new one due.
        currentDayIndex = currentDayByRule();
    });
}

// ---- the HUD button and the end of an event

void DailyTaskManager::dailyTaskCallBack(engine::Ref*) {
    if (firstTutorialGoal()) return;
    // Exactly 0 already counts as ended, in agreement with taskIndexForReport, which needs at
    // least 1.
    if (eventRemainingTime > 0) {
        openPanel();
        return;
    }
    endEvent();
}

void DailyTaskManager::openPanel() {
    if (DailyTaskPanel::sharedManager()) return;
    engine::Node* hud = UiHooks::hudNodeOrScene("DailyTaskManager");
    if (!hud) return;
    if (DailyTaskPanel* panel = DailyTaskPanel::create()) hud->addChild(panel, 1);
}

// Names only the amounts of at least 1. The sums 500, 3 and 2 give "You got 500 coins,3 bucks and
// 2 foods.", and 500, 0 and 2 give "You got 500 coins and 2 foods."
std::string DailyTaskManager::endOfEventMessage(int coins, int bucks, int foods) {
    std::vector<std::string> parts;
    if (coins >= 1) parts.push_back(std::to_string(coins) + " coins");
    if (bucks >= 1) parts.push_back(std::to_string(bucks) + " bucks");
    if (foods >= 1) parts.push_back(std::to_string(foods) + " foods");
    if (parts.empty()) return "This event is finished. Here is another event with a lot of rewards.";
    std::string amounts = parts[0];
    if (parts.size() == 2) amounts += " and " + parts[1];
    if (parts.size() == 3) amounts += "," + parts[1] + " and " + parts[2];
    return "You got " + amounts + ".";
}

void DailyTaskManager::endEvent() {
    // What the player left unclaimed on the open days: done tasks, and the day reward of a day
    // without running tasks. Nothing is marked claimed; the new event rewrites the rows anyway.
    int sums[4] = {0, 0, 0, 0};  // experience, coins, gems, food
    RowList<DailyTaskData>* list = days();
    if (list)
        for (const auto& day : *list) {
            if (day->myDailyTask->status != DayOpen) continue;
            auto add = [&sums](const std::string& reward) {
                int type = 0;
                int amount = 0;
                // The type is the index into the four sums, so the range check also guards the
                // array. Rewards that are not a single item add nothing.
                if (oneItem(reward, type, amount) && type >= 0 && type <= 3) sums[type] += amount;
            };
            bool running = false;
            for (const auto& task : day->singleTasks) {
                if (task->myDailySingleTask->status == TaskDone) add(task->dailySingleTask->task_reward);
                if (task->myDailySingleTask->status == TaskRunning) running = true;
            }
            if (!running) add(day->dailyTask->day_reward);
        }

    // Experience is left out of this test and credited by its own line below, so a player owed
    // only experience still gets it, though the message does not mention it.
    const bool owed = sums[1] >= 1 || sums[2] >= 1 || sums[3] >= 1;
    // One reading of the clock serves both the rows and the stored start, so the first day's
    // opening time equals the event's start.
    const int start = static_cast<int>(now());
    // The payout, the new event's rows and its start are stored together or not at all.
    if (!storeStep([&] {
            if (owed)
                for (int type = 1; type <= 3; ++type)
                    DBResources::addResource(std::to_string(type) + "," + std::to_string(sums[type]));
            if (sums[0] >= 1) DBResources::addResource("0," + std::to_string(sums[0]));
            resetEventRows(start);
            setDailyTaskEventStartTime(start);
        }))
        return;
    // Assigned instead of moved forward, because the index has to fall back, for example from 6 to
    // 0. When the step fails this is not reached, and the clock stays below 1, so another press
    // tries the payout again.
    currentDayIndex = currentDayByRule();
    engine::log("DailyTask: event finished, paid %d coins, %d gems, %d food, %d experience", sums[1], sums[2],
                sums[3], sums[0]);

    AlertView* alert =
        AlertView::create("Event Finished", endOfEventMessage(sums[1], sums[2], sums[3]), this);
    alert->addButtonWithTitle("Play Again");
    // The tag is what alertViewCallBack checks before it opens the panel for the new event.
    alert->alertTag = 1;
    alert->show();

    loadEventTime();
}

void DailyTaskManager::alertViewCallBack(int alertTag, int) {
    if (alertTag == 1) openPanel();
}
