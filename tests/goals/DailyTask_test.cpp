// The seven-day daily-task event as a level-6 player meets it: the day and task rows, the event's
// clock and its days, the game's reports with their toasts, the panel's pages, rows, skips and
// claims, and the end of an event that pays what was left.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "core/db/DBResources.h"
#include "core/db/KilledWrite.h"
#include "core/db/RefusedWrite.h"
#include "core/db/Statement.h"
#include "engine/label.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "goals/DBDailyTaskData.h"
#include "goals/DailyTaskManager.h"
#include "goals/DailyTaskNotification.h"
#include "goals/DailyTaskPanel.h"
#include "goals/SingleTaskUnlockInfo.h"
#include "island/HudFixture.h"
#include "island/Objects.h"
#include "ui/UiMetrics.h"

namespace {

// Drives the event through the HUD, its panel and its manager, and checks the result in three
// places: the live rows, the user database and the texts on screen. A test reaches level 6, which
// loads the event, then writes task progress with setTask, acts by a report, a tap or a callback,
// and compares. The live list belongs to the application, so the helpers return references into it
// and a change there is what the game sees. Time has two sides, the harness clock and the
// manager's remaining seconds, and tests of an ended event set the second by hand. The last tests
// break a payout midway, by a killed process or a refused write.
class DailyTaskTest : public HudTest {
  protected:
    // Launched past the tutorial at level 6, the event loaded.
    void launchAtLevelSix() {
        // The assertions return from this helper alone, not from the test that called it, so a
        // test still goes on after a failure here.
        launch();
        setLevel(6);
        ASSERT_NE(manager(), nullptr);
        ASSERT_TRUE(manager()->dataLoaded);
    }
    static DailyTaskManager* manager() { return DailyTaskManager::sharedManager(); }
    RowList<DailyTaskData>& daysList() const { return app()->dailyTaskList; }
    DailyTaskData& day(size_t index) const { return *daysList().at(index); }
    // Both arguments are positions counted from 0, not ids: task(1, 0) is the row with id 201, the
    // first task of day 2.
    DBMyDailySingleTask& task(size_t dayIndex, size_t taskIndex) const {
        return *day(dayIndex).singleTasks.at(taskIndex)->myDailySingleTask;
    }
    // Progress written as the game writes it.
    void setTask(size_t dayIndex, size_t taskIndex, int count, int status) const {
        // The live row and its stored copy are changed together, so the panel and the SQL checks
        // agree. Rows already drawn in an open panel need updateSingleTaskInfo to show it.
        DBMyDailySingleTask& row = task(dayIndex, taskIndex);
        row.task_complete_count = count;
        row.status = status;
        row.updateDatabase();
    }
    int scalar(const std::string& sql) const {
        db::Statement s(app()->UserDatabase, sql.c_str());
        // A query without a row gives -1, which no count or status expected here can equal.
        return s.stepRow() ? s.columnInt(0) : -1;
    }
    static void exec(sqlite3* database, const char* sql) {
        // The fatal assertion needs a function that returns void, so the helper reports failures
        // itself instead of returning a code.
        ASSERT_EQ(sqlite3_exec(database, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    std::vector<DailyTaskNotification*> toasts() const {
        std::vector<DailyTaskNotification*> found;
        // Toasts are looked for among the HUD's direct children, where they are added; nested
        // nodes are not searched.
        for (engine::Node* child : hud()->getChildren())
            if (auto* toast = dynamic_cast<DailyTaskNotification*>(child)) found.push_back(toast);
        return found;
    }
    DailyTaskPanel* openPanel() {
        press("btnDailyTask");
        DailyTaskPanel* panel = DailyTaskPanel::sharedManager();
        // A function that returns a value can't use a fatal assertion, so the null panel is passed
        // on and callers have to check it.
        EXPECT_NE(panel, nullptr);
        return panel;
    }
    static std::string text(engine::Node* root, const std::string& name) {
        auto* label = root ? dynamic_cast<engine::Label*>(root->findDescendant(name)) : nullptr;
        // A missing root or label gives a text that matches no expectation, so the check fails
        // with a readable message instead of a crash.
        return label ? label->getString() : "(none)";
    }
    static float percent(engine::Node* root) {
        auto* bar = dynamic_cast<engine::ProgressTimer*>(root->findDescendant("proTaskProgress"));
        // -1 lies outside the bar's range of 0 to 100 and so marks a missing bar.
        return bar ? bar->getPercentage() : -1;
    }
    // Answers the one alert with the button at that index.
    void answer(size_t button) {
        AlertView* alert = onlyAlert();
        ASSERT_NE(alert, nullptr);
        const auto& items = alert->getButtonMenu()->getChildren();
        // The index is checked before use. In the skip question 1 is the consenting button, while
        // alerts with a single button take 0.
        ASSERT_LT(button, items.size());
        tapOn(items[button]);
    }
    // The amount is reached by adding the difference, which may be negative: going from 500 to 30
    // adds -470.
    static void setGems(int gems) { DBResources::addResource(2, gems - DBResources::amountOfResource(2)); }
};

}  // namespace

TEST_F(DailyTaskTest, ANewPlayersRowsAreMadeOnceAndALaterShippedDayAddsOnlyItself) {
    launch();
    ASSERT_TRUE(daysList().empty()) << "nothing below level 6";
    const int now = static_cast<int>(GameApplication::getTime());
    // Reloading directly makes the rows without starting an event, so all seven days are still at
    // status 0 and carry the same time stamp.
    DailyTaskData::reloadeDailyTaskData();
    ASSERT_EQ(daysList().size(), 7u);
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM my_daily_task WHERE status=0 AND time_stamp=" + std::to_string(now)), 7);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM my_daily_single_task WHERE task_complete_count=0 AND status=0"),
              24);
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(day(i).dailyTask->daily_task_id, static_cast<int>(i) + 1);
    ASSERT_EQ(day(0).singleTasks.size(), 4u);
    EXPECT_EQ(day(0).singleTasks[0]->dailySingleTask->daily_single_task_id, 101);
    EXPECT_EQ(day(1).singleTasks.size(), 3u);
    // The lookup takes a day's id, not its position, so 3 gives the element at index 2. Comparing
    // addresses shows that it is the list's own row and not a copy.
    EXPECT_EQ(DailyTaskData::getDailyTaskData(3), &day(2));
    EXPECT_EQ(DailyTaskData::getDailyTaskData(99), nullptr);

    // A progress of the player's, then an eighth day in the shipped tables.
    setTask(0, 1, 2, 0);
    // The new day is written through a separate connection to the same file, whose path is taken
    // from the open reference database.
    sqlite3* own = nullptr;
    ASSERT_EQ(sqlite3_open(sqlite3_db_filename(app()->ReferenceDatabase, "main"), &own), SQLITE_OK);
    exec(own,
         "INSERT INTO daily_task VALUES (8, 8, 'Day 8', 86400, '1,5', '0','0','0','0','0','0','0','0','0')");
    exec(own,
         "INSERT INTO daily_single_task VALUES (801, 8, 'Harvest %d crops', 6, 2, '1,5', "
         "'0','0','0','0','0','0','0','0','0'), (802, 8, 'Feed %d', 3, 2, '1,5', "
         "'0','0','0','0','0','0','0','0','0')");
    sqlite3_close(own);
    // Both caches are emptied before the reload, so that it reads the shipped tables afresh
    // instead of rows kept from before the insert.
    DBDailyTask::clearCache();
    DBDailySingleTask::clearCache();
    DailyTaskData::reloadeDailyTaskData();
    ASSERT_EQ(daysList().size(), 8u);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM my_daily_task"), 8);
    // 24 rows from the first load and the two new tasks make 26; making the old ones again would
    // give more.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM my_daily_single_task"), 26);
    EXPECT_EQ(day(7).singleTasks.size(), 2u);
    EXPECT_EQ(task(0, 1).task_complete_count, 2) << "old rows untouched";
}

TEST(DailyTaskSkipPrice, HalfTheAmountOfAOneItemRewardElseAHundred) {
    const struct {
        // An odd amount rounds down, so 25 costs 12. Two items, an empty text or an item without
        // an amount fall back to 100.
        const char* reward;
        int price;
    } cases[] = {{"2,25", 12}, {"1,300", 150}, {"3,60", 30}, {"2,5;1,100", 100}, {"", 100}, {"2", 100}};
    for (const auto& c : cases)
        EXPECT_EQ(DailyTaskData::skipCostForReward(c.reward), c.price) << c.reward;
}

TEST(DailyTaskMessage, TheEndOfEventMessageNamesWhatWasPaid) {
    EXPECT_EQ(DailyTaskManager::endOfEventMessage(100, 10, 50), "You got 100 coins,10 bucks and 50 foods.");
    // Zero amounts are left out, and "and" joins the last two that remain.
    EXPECT_EQ(DailyTaskManager::endOfEventMessage(100, 10, 0), "You got 100 coins and 10 bucks.");
    EXPECT_EQ(DailyTaskManager::endOfEventMessage(0, 0, 7), "You got 7 foods.");
    EXPECT_EQ(DailyTaskManager::endOfEventMessage(0, 0, 0),
              "This event is finished. Here is another event with a lot of rewards.");
    // Task type 3 puts the count into every %d of the text; type 9 returns the text as it stands.
    EXPECT_EQ(DailyTaskManager::getStringForSingleDailyTask(3, "Feed %d dragons %d", 5), "Feed 5 dragons 5");
    EXPECT_EQ(DailyTaskManager::getStringForSingleDailyTask(9, "Feed %d", 5), "Feed %d");
}

TEST_F(DailyTaskTest, BelowLevelSixThereIsNoEventAndReportsCountNothing) {
    launch();
    setLevel(5);
    EXPECT_FALSE(manager()->dataLoaded);
    // Without an event the remaining time is -1 rather than 0.
    EXPECT_EQ(manager()->eventRemainingTime, -1);
    DailyTaskManager::updateDailyTaskComplete(3, false);
    EXPECT_TRUE(daysList().empty());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM my_daily_task"), 0);
    EXPECT_FALSE(flag("isShowDailyTaskButton"));
}

TEST_F(DailyTaskTest, AtLevelSixAnEventStartsNowWithItsDaysADayApart) {
    launchAtLevelSix();
    const int now = static_cast<int>(GameApplication::getTime());
    EXPECT_TRUE(flag("isShowDailyTaskButton"));
    EXPECT_EQ(DailyTaskManager::getDailyTaskEventStartTime(), now);
    // 604800 seconds are seven days of 86400.
    EXPECT_EQ(manager()->eventRemainingTime, 604800);
    EXPECT_EQ(manager()->currentDayIndex, 0);
    for (size_t i = 0; i < 7; ++i) {
        // The third day, for example, opens at now + 172800. Its time alone does not unlock it:
        // every day after the first also starts at status 0.
        EXPECT_EQ(day(i).myDailyTask->time_stamp, now + static_cast<int>(i) * 86400) << i;
        EXPECT_EQ(day(i).myDailyTask->status, i == 0 ? 1 : 0) << i;
    }
    // The button follows the moving score bar.
    engine::Node* menu = manager()->hudMenu;
    ASSERT_NE(menu, nullptr);
    EXPECT_GT(menu->getPositionX(), 0);
    bar()->hideMovingScoreBar();
    EXPECT_LT(menu->getPositionX(), 0);
    bar()->showMovingScoreBar();
    EXPECT_GT(menu->getPositionX(), 0);

    // A restart keeps the running event.
    run->moveClock(100);
    restart();
    setLevel(6);
    EXPECT_EQ(DailyTaskManager::getDailyTaskEventStartTime(), now);
    const int left = manager()->eventRemainingTime;
    EXPECT_NEAR(left, now + 604800 - GameApplication::getTime(), 1);
    // The restart itself also takes harness time, so the remainder falls strictly below 604700.
    EXPECT_LT(left, 604800 - 100);
    // The clock counts down with the frames, and by the time spent away.
    run->advance(2.05);
    // Two whole seconds fit into 2.05 seconds of frames, so two are taken off.
    EXPECT_EQ(manager()->eventRemainingTime, left - 2);
    app()->applicationDidEnterBackground();
    run->moveClock(50);
    app()->applicationWillEnterForeground();
    // The 50 seconds in the background come on top of the 2 already counted, which makes 52.
    EXPECT_EQ(manager()->eventRemainingTime, left - 52);
}

TEST_F(DailyTaskTest, ReportsCountOnTheCurrentDaysFirstTaskOfTheirTypeWithAToast) {
    launchAtLevelSix();
    // Starting at 2 of 5 leaves room for an ordinary report that does not finish the task.
    setTask(0, 0, 2, 0);
    DailyTaskManager::updateDailyTaskComplete(3, false);
    EXPECT_EQ(task(0, 0).task_complete_count, 3);
    EXPECT_EQ(scalar("SELECT task_complete_count FROM my_daily_single_task WHERE daily_single_task_id=101"),
              3);
    ASSERT_EQ(toasts().size(), 1u);
    EXPECT_EQ(toasts()[0]->getLocalZOrder(), 1000);
    EXPECT_EQ(day(0).myDailyTask->status, 1);

    // A skip completes it; more reports of the type count nothing.
    DailyTaskManager::updateDailyTaskComplete(3, true);
    // A skip goes straight to the required count, here from 3 to 5, instead of adding one.
    EXPECT_EQ(task(0, 0).task_complete_count, 5);
    EXPECT_EQ(task(0, 0).status, 1);
    DailyTaskManager::updateDailyTaskComplete(3, false);
    // No frames have run since the first report, so both earlier toasts are still there; a third
    // would mean that the finished task had reacted.
    EXPECT_EQ(toasts().size(), 2u) << "a done task shows no toast";
    DailyTaskManager::updateDailyTaskComplete(17, false);
    EXPECT_EQ(countSince(0, "DailyTask: task type 17 counts for nothing"), 1u);

    // The day's last running task opens day 2, which takes progress once its time has come.
    for (int type : {6, 1, 2})
        DailyTaskManager::updateDailyTaskComplete(type, true);
    // Finishing day 1 changes day 2 to status 1, but currentDayIndex stays 0 until the clock
    // reaches day 2's time stamp. Both conditions are needed before its tasks count.
    EXPECT_EQ(day(1).myDailyTask->status, 1);
    EXPECT_EQ(day(2).myDailyTask->status, 0);
    EXPECT_EQ(manager()->currentDayIndex, 0);
    DailyTaskManager::updateDailyTaskComplete(3, false);
    EXPECT_EQ(task(1, 0).task_complete_count, 0) << "day 2's time has not come";
    run->moveClock(86400);
    // A second feeding task in day 2 (the sample's day asks for three kinds).
    day(1).singleTasks[1]->dailySingleTask->task_type = 3;
    DailyTaskManager::updateDailyTaskComplete(3, false);
    // The day moves on while a report is handled; nothing else ran after the clock was moved.
    EXPECT_EQ(manager()->currentDayIndex, 1);
    EXPECT_EQ(task(1, 0).task_complete_count, 1);
    EXPECT_EQ(task(1, 1).task_complete_count, 0) << "only the first feeding task of the day";
    EXPECT_NE(countSince(0, "DailyTask: day 2 task 201 1/3"), 0u);

    // After the event's end reports are ignored and the clock goes on below 0.
    manager()->eventRemainingTime = 0;
    DailyTaskManager::updateDailyTaskComplete(3, false);
    EXPECT_EQ(task(1, 0).task_complete_count, 1);
    run->advance(1.05);
    EXPECT_EQ(manager()->eventRemainingTime, -1);
}

TEST_F(DailyTaskTest, ToastsRunTheBarFromTheCountBeforeToTheCountAfter) {
    launchAtLevelSix();
    // The percentages are count / required * 100, so 2 of 5 gives 40. A skip starts at one below
    // the full count, whatever the progress was: from 1 it shows 4/5 and runs from 80 to 100.
    const struct {
        int before;
        bool skip;
        const char* firstText;
        float from, to;
        const char* lastText;
    } cases[] = {
        {2, false, "2/5", 40, 60, "3/5"}, {1, true, "4/5", 80, 100, "5/5"}, {0, false, "0/5", 0, 20, "1/5"}};
    for (const auto& c : cases) {
        setTask(0, 0, c.before, 0);
        DailyTaskManager::updateDailyTaskComplete(3, c.skip);
        ASSERT_EQ(toasts().size(), 1u) << c.before;
        DailyTaskNotification* toast = toasts()[0];
        EXPECT_EQ(text(toast, "lblTaskTitle"), "Feed your dragons 5 times");
        EXPECT_EQ(text(toast, "lblTaskProgress"), c.firstText);
        EXPECT_FLOAT_EQ(percent(toast), c.from);
        run->advance(1.35);
        // The bar has arrived by now while the text still shows the old count; the text changes at
        // some point in the next 0.25 seconds.
        EXPECT_FLOAT_EQ(percent(toast), c.to);
        EXPECT_EQ(text(toast, "lblTaskProgress"), c.firstText);
        run->advance(0.25);
        EXPECT_EQ(text(toast, "lblTaskProgress"), c.lastText);
        // Its steps add up to 2.75 s: in 0.5, wait 0.5, fill 0.25, wait 0.5, stay 0.75, out 0.5.
        run->advance(1.1);
        EXPECT_EQ(toasts().size(), 1u) << "still there at 2.7 s";
        run->advance(0.1);
        EXPECT_TRUE(toasts().empty()) << "gone at 2.8 s";
    }
    // A toast for a task that does not exist shows nothing and goes.
    DailyTaskNotification* lost = DailyTaskNotification::create(9, 0);
    hud()->addChild(lost, 1000);
    // Day index 9 lies outside the list, so the toast builds no content.
    EXPECT_TRUE(lost->getChildren().empty());
    run->advance(0.3);
    EXPECT_TRUE(toasts().empty());
}

TEST_F(DailyTaskTest, TheRowsSkipForGemsOnlyTheCurrentDaysOwnTask) {
    launchAtLevelSix();
    DailyTaskPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_GE(panel->taskRows.size(), 4u);
    SingleTaskUnlockInfo* row = panel->taskRows[0];
    setTask(0, 0, 2, 0);
    // The progress was written behind the panel's back, so the row has to be told to read its task
    // again.
    row->updateSingleTaskInfo();
    EXPECT_EQ(text(row, "lblTaskTitle"), "Feed your dragons 5 times");
    EXPECT_EQ(text(row, "lblTaskProgress"), "2/5");
    EXPECT_FLOAT_EQ(percent(row), 40);
    // Button names end with the task's position in the day, so each row's buttons can be found
    // apart.
    EXPECT_NE(row->findDescendant("btnTaskPlay-0"), nullptr);
    EXPECT_NE(row->findDescendant("btnTaskSkip-0"), nullptr);
    EXPECT_NE(panel->taskRows[2]->findDescendant("btnTaskWatch-2"), nullptr) << "the video task";
    EXPECT_EQ(panel->taskRows[2]->findDescendant("btnTaskSkip-2"), nullptr);

    // 29 gems are not enough for 30.
    setGems(29);
    row->btnSkipCallBack(nullptr);
    ASSERT_NE(onlyAlert(), nullptr);
    // The price is half of the task's reward of 60 food, which makes 30; 29 gems are the closest
    // amount that must be refused.
    EXPECT_EQ(onlyAlert()->getMessage(), "Do you want to skip this task for 30 Gems?");
    // Consent is given first and the gems are checked afterwards, so the refusal arrives as a
    // second alert.
    answer(1);
    ASSERT_NE(onlyAlert(), nullptr);
    EXPECT_EQ(onlyAlert()->getTitle(), "Can't Skip!");
    EXPECT_EQ(onlyAlert()->getMessage(), "You do not have enough Gems to Skip this task.");
    answer(0);
    EXPECT_EQ(task(0, 0).task_complete_count, 2);
    EXPECT_EQ(amount(2), 29);

    // 30 gems: done, charged, a toast, and the row offers Collect.
    setGems(30);
    row->btnSkipCallBack(nullptr);
    answer(1);
    EXPECT_EQ(task(0, 0).task_complete_count, 5);
    EXPECT_EQ(task(0, 0).status, 1);
    EXPECT_EQ(amount(2), 0);
    EXPECT_EQ(toasts().size(), 1u);
    EXPECT_NE(row->findDescendant("btnTaskCollect-0"), nullptr);
    EXPECT_EQ(text(panel->findDescendant("resourceCounter-2"), "lblAmountResource"), "0");

    // A row of day 2 while day 1 takes progress, and any row after the event's end: nothing.
    setGems(500);
    SingleTaskUnlockInfo* later = SingleTaskUnlockInfo::create();
    // This row stands outside the panel and is bound to day index 1, a day that is not taking
    // progress yet. Calling skipDailyTask directly passes over the question, so the refusal has to
    // come from that method.
    later->updateSingleTaskUnlockInfo(1, 0);
    later->skipDailyTask();
    EXPECT_EQ(task(1, 0).task_complete_count, 0);
    EXPECT_EQ(amount(2), 500);
    manager()->eventRemainingTime = 0;
    panel->taskRows[1]->skipDailyTask();
    EXPECT_EQ(task(0, 1).task_complete_count, 0);
    EXPECT_EQ(amount(2), 500);
}

TEST_F(DailyTaskTest, ClaimsPayAsRewardTextsAndCollectAllPaysTheRestWithTheDay) {
    launchAtLevelSix();
    for (size_t i = 0; i < 4; ++i) {
        const int required = day(0).singleTasks[i]->dailySingleTask->required_count;
        // Status 1 means done but not collected, and 2 means collected. The count is set as well,
        // so the row looks as it would after play.
        setTask(0, i, required, 1);
    }
    DailyTaskPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    run->advance(0.5);  // the day's page slides in
    EXPECT_EQ(text(panel->totalNode, "lblButtonTitle"), "Collect All");
    // The figure is the day's own reward of 50 food, without the tasks that are still to be
    // collected.
    EXPECT_EQ(text(panel->totalNode, "lblTotalReward"), "50");

    // The experience task from its row.
    const int experience = DBUserInfo::sharedManager()->experience;
    panel->taskRows[3]->btnClaimCallBack(nullptr);
    EXPECT_EQ(DBUserInfo::sharedManager()->experience, experience + 50);
    EXPECT_EQ(task(0, 3).status, 2);
    EXPECT_NE(panel->taskRows[3]->findDescendant("btnTaskCompleted-3"), nullptr);
    // The title changes as soon as one task is collected, yet the button still pays the other
    // three along with the day.
    EXPECT_EQ(text(panel->totalNode, "lblButtonTitle"), "Collect");

    const int coins = amount(1), gems = amount(2), food = amount(3);
    auto* button = dynamic_cast<engine::MenuItem*>(panel->totalNode->findDescendant("btnDayReward"));
    ASSERT_NE(button, nullptr);
    tapOn(button);
    EXPECT_EQ(amount(1), coins + 100);
    EXPECT_EQ(amount(2), gems + 10);
    // 60 food come from the first task and 50 from the day itself. The experience task was paid
    // from its row and is not paid again.
    EXPECT_EQ(amount(3), food + 60 + 50);
    EXPECT_EQ(day(0).myDailyTask->status, 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM my_daily_single_task WHERE status=2"), 4);
    EXPECT_EQ(text(panel->totalNode, "lblButtonTitle"), "Completed");
    EXPECT_TRUE(panel->totalDoneIcon->isVisible());
    EXPECT_EQ(text(panel->findDescendant("resourceCounter-1"), "lblAmountResource"),
              std::to_string(amount(1)));

    // A second tap pays nothing more.
    tapOn(panel->totalNode->findDescendant("btnDayReward"));
    // The day is at status 2 by now, so the claim stops without another credit.
    EXPECT_EQ(amount(1), coins + 100);
}

TEST_F(DailyTaskTest, TheEventsEndPaysWhatWasLeftAndStartsTheNextEvent) {
    launchAtLevelSix();
    // Tasks 0 and 3 are already collected and owe nothing. Tasks 1 and 2 owe 100 coins and 10
    // gems, and since all four are done the day's own 50 food is owed too.
    setTask(0, 0, 5, 2);
    setTask(0, 1, 3, 1);  // 1,100
    setTask(0, 2, 1, 1);  // 2,10
    setTask(0, 3, 2, 2);
    setTask(1, 0, 3, 1);  // day 2 is locked: nothing
    const int coins = amount(1), gems = amount(2), food = amount(3);
    run->moveClock(604800);
    // Setting the counter as well as the clock lets the press meet an ended event without running
    // any frames.
    manager()->eventRemainingTime = 0;
    press("btnDailyTask");
    // The press settles the old event and shows the alert instead of the panel, which opens after
    // "Play Again".
    EXPECT_EQ(DailyTaskPanel::sharedManager(), nullptr);
    EXPECT_EQ(amount(1), coins + 100);
    EXPECT_EQ(amount(2), gems + 10);
    EXPECT_EQ(amount(3), food + 50);
    AlertView* alert = onlyAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getTitle(), "Event Finished");
    EXPECT_EQ(alert->getMessage(), "You got 100 coins,10 bucks and 50 foods.");
    ASSERT_EQ(alert->getButtonTitles().size(), 1u);
    EXPECT_EQ(alert->getButtonTitles()[0], "Play Again");

    // The next event has started.
    const int now = static_cast<int>(GameApplication::getTime());
    EXPECT_EQ(DailyTaskManager::getDailyTaskEventStartTime(), now);
    EXPECT_EQ(manager()->eventRemainingTime, 604800);
    // All 24 task rows are reset in place, including the done task of locked day 2, so no progress
    // leaks into the next event.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM my_daily_single_task WHERE status=0 AND task_complete_count=0"),
              24);
    EXPECT_EQ(day(1).myDailyTask->time_stamp, now + 86400);
    answer(0);
    EXPECT_NE(DailyTaskPanel::sharedManager(), nullptr);

    // Nothing owed: the other message, and again a new event.
    DailyTaskPanel::sharedManager()->removeFromParentAndCleanup(true);
    // The new event is ended at once with no task done, which is the case where nothing is owed.
    manager()->eventRemainingTime = 0;
    press("btnDailyTask");
    ASSERT_NE(onlyAlert(), nullptr);
    EXPECT_EQ(onlyAlert()->getMessage(),
              "This event is finished. Here is another event with a lot of rewards.");
    EXPECT_EQ(amount(1), coins + 100);
}

TEST_F(DailyTaskTest, TheButtonIgnoresTapsWhileATutorialGoalIsPending) {
    launchAtLevelSix();
    startTutorial(14);
    press("btnDailyTask");
    EXPECT_EQ(DailyTaskPanel::sharedManager(), nullptr);
}

TEST_F(DailyTaskTest, PagesShowTheirDaysRowsOrALockViewAndThePanelGoesWithTheEvent) {
    launchAtLevelSix();
    DailyTaskPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    const float s = UiMetrics::scale();
    ASSERT_EQ(panel->dayTabs.size(), 7u);
    engine::MenuItemSprite* first = panel->dayTabs[0];
    EXPECT_EQ(first->getName(), "dailyTab-1");
    EXPECT_TRUE(first->getChildByName("day_selected_icon")->isVisible());
    run->advance(0.6);
    EXPECT_FLOAT_EQ(first->getScale(), 1.05f * s);
    const engine::Size window = UiMetrics::winSize();
    // The page comes to rest 50 scaled points left of the window's middle, so this is read after
    // the slide.
    EXPECT_FLOAT_EQ(panel->currentPage->getPositionX(), window.width / 2 - 50 * s);
    EXPECT_EQ(text(panel->currentPage, "lblTaskProgress"), "0/5");

    // Day 3 an hour ahead: the clock, then at 0 the page of a day still locked.
    day(2).myDailyTask->time_stamp = static_cast<int>(GameApplication::getTime()) + 3600;
    panel->tabCallBack(panel->dayTabs[2]);
    ASSERT_NE(panel->timedLockView, nullptr);
    EXPECT_TRUE(panel->timedLockView->isVisible());
    // The lock view is attached to the page being shown, so it slides and disappears with that
    // page.
    EXPECT_EQ(panel->timedLockView->getParent(), panel->currentPage);
    EXPECT_EQ(text(panel->timedLockView, "lblAvailableIn"), "Available in");
    EXPECT_EQ(text(panel->timedLockView, "lblUnlockTime"), "01:00:00");
    EXPECT_FALSE(first->getChildByName("day_selected_icon")->isVisible());
    run->advance(1.05);
    EXPECT_EQ(text(panel->timedLockView, "lblUnlockTime"), "00:59:59");
    run->moveClock(3598);
    // The panel keeps its own countdown and has to be told about the time away: 3599 - 3598 leaves
    // 1 second, which the next tick takes to 0.
    panel->timeAway(3598);
    run->advance(1.05);
    ASSERT_NE(panel->previousTasksLockView, nullptr);
    // Day 3's time has come but its status is still 0, so the message about earlier tasks replaces
    // the clock.
    EXPECT_TRUE(panel->previousTasksLockView->isVisible());
    EXPECT_FALSE(panel->timedLockView->isVisible());
    EXPECT_EQ(text(panel->previousTasksLockView, "lblLockMessage"),
              "Complete previous Tasks to \n unlock new ones");

    // Back to day 1: its rows again, the page coming in from the left.
    panel->tabCallBack(panel->dayTabs[0]);
    // Going to an earlier day brings the page in from the left, so right after the tap it still
    // lies at a negative x.
    EXPECT_LT(panel->currentPage->getPositionX(), 0);
    run->advance(0.6);
    // The same row objects are moved to the new page, so a pointer to a row stays usable across a
    // change of tabs.
    EXPECT_EQ(panel->taskRows[0]->getParent(), panel->currentPage);

    manager()->eventRemainingTime = 0;
    run->advance(1.05);
    // The panel notices the end on its next one-second tick and removes itself, without a tap.
    EXPECT_EQ(DailyTaskPanel::sharedManager(), nullptr);
}

TEST_F(DailyTaskTest, PlayGoesWhereTheTaskIsDone) {
    launchAtLevelSix();
    DailyTaskPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    panel->taskRows[0]->btnPlayCallBack(nullptr);  // feeding
    // Play closes the panel before leading to the place; for a feeding task that is the first
    // habitat, which becomes selected.
    EXPECT_EQ(DailyTaskPanel::sharedManager(), nullptr);
    ASSERT_FALSE(app()->habitatObjects.empty());
    EXPECT_TRUE(app()->habitatObjects[0]->isSelectObjectSelf());
}

TEST_F(DailyTaskTest, AProcessKilledInsideCollectAllLeavesAllOfItOrNone) {
    launchAtLevelSix();
    for (size_t i = 0; i < 4; ++i)
        setTask(0, i, day(0).singleTasks[i]->dailySingleTask->required_count, 1);
    DailyTaskPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    const int coins = amount(1), food = amount(3);
    // Killed as the day is marked collected: after every task and its credit.
    ASSERT_TRUE(
        db_test::killedAtWrite(SQLITE_UPDATE, "my_daily_task", [&] { panel->totalClaimCallBack(nullptr); }));
    restart();
    setLevel(6);
    closeStartUpPanels();
    // The task updates ran before the write at which the process died, so finding all four back at
    // status 1 shows that they share one transaction with the credits and the day.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM my_daily_single_task WHERE status=1"), 4);
    EXPECT_EQ(amount(1), coins);
    EXPECT_EQ(amount(3), food);
    // Then it runs in full.
    panel = openPanel();
    ASSERT_NE(panel, nullptr);
    panel->totalClaimCallBack(nullptr);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM my_daily_single_task WHERE status=2"), 4);
    EXPECT_EQ(scalar("SELECT status FROM my_daily_task WHERE daily_task_id=1"), 2);
    // One task of the day pays coins, so a total of 100 shows that the interrupted attempt left no
    // credit behind.
    EXPECT_EQ(amount(1), coins + 100);
}

namespace {

// A row's Collect, the day's claim, a skip and the end payout are each one step: a write that
// fails inside leaves the rows, the resources and the event's start as they were and tells the
// player nothing; the same tap then pays once.
TEST_F(DailyTaskTest, AClaimASkipOrTheEndWhoseStepFailsKeepsNothingAndPaysOnceLater) {
    launchAtLevelSix();
    DBUserInfo::sharedManager()->updateLevel(DBUserInfo::sharedManager()->uid);
    // Going through a real tap at the node's centre also covers whether the button can be reached.
    // A failed assertion leaves just the lambda.
    auto touch = [&](engine::Node* node) {
        ASSERT_NE(node, nullptr);
        ASSERT_TRUE(run->tap(harness::Harness::centreOf(node)));
    };
    auto yes = [&] {
        AlertView* alert = onlyAlert();
        ASSERT_NE(alert, nullptr);
        touch(alert->getButtonMenu()->getChildren().at(1));
    };
    // prepare runs once with writes allowed. act runs twice, first with the named operation on the
    // named table refused and then freely, so it must be repeatable from an unchanged state.
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::function<void()> act;
        const char* operation;
        const char* table;
        int coins, gems, food;  // what the step pays once
    };
    const std::vector<Case> cases = {
        {"row Collect", [&] { setTask(0, 1, 3, 1); },
         [&] { touch(DailyTaskPanel::sharedManager()->taskRows[1]->findDescendant("btnTaskCollect-1")); },
         "UPDATE", "resources", 100, 0, 0},
        {"day claim",
         [&] {
             // Status 2 marks the tasks as already collected, so the day's claim owes nothing but
             // its own 50 food.
             for (size_t i = 0; i < 4; ++i)
                 setTask(0, i, day(0).singleTasks[i]->dailySingleTask->required_count, 2);
         },
         [&] { touch(DailyTaskPanel::sharedManager()->totalNode->findDescendant("btnDayReward")); }, "UPDATE",
         "resources", 0, 0, 50},
        {"skip",
         [&] {
             setTask(0, 0, 2, 0);
             // Exactly the price of 30 is given, so the skip can be paid for once and leaves 0.
             setGems(30);
         },
         [&] {
             touch(DailyTaskPanel::sharedManager()->taskRows[0]->findDescendant("btnTaskSkip-0"));
             yes();
         },
         "UPDATE", "resources", 0, -30, 0},
        {"the end payout",
         [&] {
             // One done task out of four pays its 100 coins but not the day's reward, which needs
             // all four. This case stands last because it ends the running event.
             setTask(0, 1, 3, 1);
             run->moveClock(604800);
             manager()->eventRemainingTime = 0;
         },
         [&] { touch(button("btnDailyTask")); }, "INSERT", "settings_journal", 100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A panel left from the case before would show old rows, so it is removed and opened again
        // after prepare.
        if (DailyTaskPanel* open = DailyTaskPanel::sharedManager()) open->removeFromParentAndCleanup(true);
        for (size_t i = 0; i < 4; ++i)
            setTask(0, i, 0, 0);
        // The day claim leaves the day at status 2, where nothing more could be claimed, so it is
        // opened again both live and stored.
        day(0).myDailyTask->status = DayOpen;
        day(0).myDailyTask->updateDatabase();
        c.prepare();
        // With the event ended, pressing the button is the act under test and would already pay
        // out here.
        if (manager()->eventRemainingTime > 0) openPanel();
        // The amounts are read after prepare, because the skip case sets the gems there.
        const int coins = amount(1), gems = amount(2), food = amount(3);
        const int start = DailyTaskManager::getDailyTaskEventStartTime();
        // All task rows are folded into one text of status and count pairs, such as "1:3", so a
        // change in any row shows in one comparison.
        const std::string rows =
            "SELECT group_concat(status || ':' || task_complete_count) FROM my_daily_single_task";
        db::Statement before(app()->UserDatabase, rows.c_str());
        ASSERT_TRUE(before.stepRow());
        const std::string stored = before.columnText(0);
        const int dayStatus = scalar("SELECT status FROM my_daily_task WHERE daily_task_id=1");
        {
            // The refusal lasts as long as this object, so the inner block ends it before the
            // stored state is read and the act is repeated.
            db_test::RefusedWrite refused(app()->UserDatabase, c.operation, c.table);
            c.act();
        }
        // The event's start is kept in the settings, so they are read again from storage;
        // otherwise a value left in memory could hide or fake a change.
        engine::UserDefault::getInstance()->reload();
        db::Statement after(app()->UserDatabase, rows.c_str());
        ASSERT_TRUE(after.stepRow());
        EXPECT_EQ(after.columnText(0), stored);
        EXPECT_EQ(scalar("SELECT status FROM my_daily_task WHERE daily_task_id=1"), dayStatus);
        EXPECT_EQ(DailyTaskManager::getDailyTaskEventStartTime(), start);
        EXPECT_EQ(amount(1), coins);
        EXPECT_EQ(amount(2), gems);
        EXPECT_EQ(amount(3), food);
        // For the skip this also means that the question has closed, so the second act can ask it
        // afresh.
        EXPECT_EQ(onlyAlert(), nullptr);

        c.act();
        // The amounts are compared with those from before the refused attempt, so a credit kept
        // from it would show as a double payment.
        EXPECT_EQ(amount(1), coins + c.coins);
        EXPECT_EQ(amount(2), gems + c.gems);
        EXPECT_EQ(amount(3), food + c.food);
        // The end payout leaves its message on screen, and later lookups expect at most one alert.
        if (AlertView* alert = onlyAlert()) alert->removeFromParentAndCleanup(true);
    }
}

}  // namespace
