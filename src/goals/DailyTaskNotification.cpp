/*
 * Shows a short notice at the top of the screen when a daily task gains progress. The node looks
 * up its task once, by day and task position in the application's list, so the new count must
 * already be in the row when it is created. From that count it derives the step before, builds the
 * bar and label in that earlier state, and lets one action sequence slide the notice in, advance
 * both, slide it out and remove the node.
 */
#include "goals/DailyTaskNotification.h"

#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "goals/DBDailyTaskData.h"
#include "goals/DailyTaskManager.h"
#include "ui/StorePanel.h"
#include "ui/UiMetrics.h"

DailyTaskNotification* DailyTaskNotification::create(int dayIndex, int taskIndex) {
    return engine::createWith<DailyTaskNotification>(dayIndex, taskIndex);
}

engine::ProgressTimer* DailyTaskNotification::createTaskBar(const std::string& image, float percent) {
    engine::ProgressTimer* bar = engine::ProgressTimer::create(engine::Sprite::create(image));
    bar->setType(engine::ProgressTimer::Type::Bar);
    // The midpoint at the left edge and a change rate along x alone make the bar grow from left to
    // right at full height.
    bar->setMidpoint(engine::Vec2(0, 0.5f));
    bar->setBarChangeRate(engine::Vec2(1, 0));
    bar->setPercentage(percent);
    return bar;
}

// Cuts the fraction off, so 1 of 3 gives 33 and 2 of 3 gives 66. A required count of zero or less
// gives 0 instead of a division by zero.
int DailyTaskNotification::percentOf(int count, int required) {
    if (required <= 0) return 0;
    return static_cast<int>(static_cast<float>(count) / static_cast<float>(required) * 100);
}

bool DailyTaskNotification::init(int dayIndex, int taskIndex) {
    if (!Node::init()) return false;
    setName("DailyTaskNotification");
    toastDayIndex = dayIndex;
    toastTaskIndex = taskIndex;

    GameApplication* app = GameApplication::sharedApplication();
    const DailySingleTaskData* task = nullptr;
    if (app && dayIndex >= 0 && static_cast<size_t>(dayIndex) < app->dailyTaskList.size()) {
        const DailyTaskData& day = *app->dailyTaskList[static_cast<size_t>(dayIndex)];
        if (taskIndex >= 0 && static_cast<size_t>(taskIndex) < day.singleTasks.size())
            task = day.singleTasks[static_cast<size_t>(taskIndex)].get();
    }
    // Without a matching task the node still initialises, so the caller gets something it can add,
    // and it removes itself after a quarter of a second. The bar and label are not created on this
    // path.
    if (!task) {
        runAction(engine::Sequence::create(engine::DelayTime::create(0.25f), engine::RemoveSelf::create()));
        return true;
    }

    const float s = UiMetrics::scale();
    const std::string& folder = GlobalConstants::MiniGameDailyTaskPath;
    auto* bar = engine::Sprite::create(folder + "single-task-notification-bar.png");
    bar->setName("imgNotificationBar");
    bar->setScale(s);
    addChild(bar);
    const float w = bar->getContentSize().width * s;
    const float h = bar->getContentSize().height * s;

    const DBDailySingleTask& info = *task->dailySingleTask;
    auto* icon = engine::Sprite::create(GlobalConstants::MiniGameDailyTaskIconPath + "icon-task-type-" +
                                        std::to_string(info.task_type) + ".png");
    icon->setName("imgTaskType");
    icon->setScale(s);
    // Positions are relative to the bar's centre, which sits at the node's origin. At scale 1 and
    // a width of 400 the icon lies at x = -175.
    icon->setPosition(-w / 2 + 25 * s, 0);
    addChild(icon, 1);

    engine::Label* title =
        StorePanel::createLabelWithBold(DailyTaskManager::getStringForSingleDailyTask(task), 24 * s);
    title->setName("lblTaskTitle");
    title->setDimensions(w, 40 * s);
    title->setAlignment(engine::TextHAlignment::Center);
    title->setPosition(0, 25 * s);
    addChild(title, 1);

    auto* back = engine::Sprite::create(folder + "single-task-progress-bar-back.png");
    back->setName("imgProgressBack");
    back->setScale(s);
    const float backHeight = back->getContentSize().height * s;
    // Half the height is taken off so that the top edge, not the centre, lies 10 scaled units
    // below the origin.
    back->setPosition(0, -10 * s - backHeight / 2);
    addChild(back, 1);

    const int n = task->myDailySingleTask->task_complete_count;
    const int r = info.required_count;
    // The earlier count is assumed to be one less. With 3 of 5 done the bar goes from 40 to 60
    // percent; with 1 of 5 it goes from 0 to 20. A skip also shows just the last step, 4/5 to 5/5.
    const int p = n < 2 ? 0 : n - 1;
    const int from = percentOf(p, r);
    const int to = percentOf(n, r);
    progressBar = createTaskBar(folder + "single-task-progress-bar.png", static_cast<float>(from));
    progressBar->setName("proTaskProgress");
    // Uses the unscaled size because the bar is a child of the background sprite and takes over
    // its scale. The label is a child of the node instead, so its font size is scaled by hand.
    progressBar->setPosition(back->getContentSize().width / 2, back->getContentSize().height / 2);
    back->addChild(progressBar);
    countLabel = StorePanel::createLabelWithBold(std::to_string(p) + "/" + std::to_string(r), 24 * s);
    countLabel->setName("lblTaskProgress");
    countLabel->setPosition(back->getPositionX(), back->getPositionY());
    addChild(countLabel, 2);

    const engine::Size window = UiMetrics::winSize();
    // Starts fully above the window. With a height of 600 and a bar of 100, it moves from y = 700
    // to 550, where its top edge meets the window's.
    setPosition(window.width / 2, window.height + h);
    engine::ProgressTimer* fill = progressBar;
    engine::Label* count = countLabel;
    const std::string after = std::to_string(n) + "/" + std::to_string(r);
    // The whole run takes 2.75 seconds. The fill starts at 1 second and ends at 1.25, and the
    // label changes at 1.5, after the bar has come to rest.
    runAction(engine::Sequence::create(
        engine::MoveTo::create(0.5f, engine::Vec2(window.width / 2, window.height - h / 2)),
        engine::DelayTime::create(0.5f), engine::CallFunc::create([fill, from, to] {
            fill->runAction(
                engine::ProgressFromTo::create(0.25f, static_cast<float>(from), static_cast<float>(to)));
        }),
        engine::DelayTime::create(0.25f), engine::DelayTime::create(0.25f),
        engine::CallFunc::create([count, after] { count->setString(after); }),
        engine::DelayTime::create(0.75f),
        engine::MoveTo::create(0.5f, engine::Vec2(window.width / 2, window.height + h)),
        engine::RemoveSelf::create()));
    return true;
}
