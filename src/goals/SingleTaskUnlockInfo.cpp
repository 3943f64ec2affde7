/*
 * Shows one task of a daily-task day as a row and carries out its buttons: collect, play, watch a
 * video or skip for Gems. The row stores only a day index and a task index, and task() looks the
 * data up on each use, so updateSingleTaskUnlockInfo must set the indexes before the row can show
 * or do anything. Claims and skips change the task and the player's resources together inside
 * DailyTaskManager::storeStep, and the display follows only if that succeeds. The skip question
 * comes back through the shared askingRow pointer, so one row at a time can wait for an answer.
 */
#include "goals/SingleTaskUnlockInfo.h"

#include "bridges/VELKFirebaseManager.h"
#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/DBResources.h"
#include "core/db/RowAccess.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "farm/Farm.h"
#include "goals/DBDailyTaskData.h"
#include "goals/DailyTaskManager.h"
#include "goals/DailyTaskNotification.h"
#include "goals/DailyTaskPanel.h"
#include "island/GameHud.h"
#include "island/Objects.h"
#include "rewards/FreeRewardsManager.h"
#include "rewards/LuckyGiftManager.h"
#include "ui/StorePanel.h"
#include "ui/UiMetrics.h"

namespace {

// The row whose question is up. The question answers through one long-lived delegate, so a row
// that goes away with its panel while the question is up is never called.
SingleTaskUnlockInfo* askingRow = nullptr;

class SkipQuestion : public AlertViewDelegate {
  public:
    void alertViewCallBack(int alertTag, int buttonIndex) override {
        SingleTaskUnlockInfo* row = askingRow;
        // Cleared before the call, so the question is used up even if the answer opens another
        // alert, and a repeated callback finds no row.
        askingRow = nullptr;
        if (row) row->alertViewCallBack(alertTag, buttonIndex);
    }
};

SkipQuestion skipQuestion;

engine::Label* rowLabel(const std::string& text, float size, int outline) {
    engine::Label* label = StorePanel::createLabelForGoal(text, size);
    label->setColor(engine::Color3B::WHITE);
    label->enableOutline(engine::Color4B::BLACK, outline);
    return label;
}

// Without a Firebase manager the event is simply dropped.
void sendEvent(const std::string& name) {
    if (VELKFirebaseManager* firebase = VELKFirebaseManager::sharedManager())
        firebase->sendAnalyticsEvent(name, "0", "0", 1);
}

// Selects the first usable object and stops; an empty list selects nothing. With farms set,
// objects that are not a Farm are passed over, and so is the farm house.
void selectFirst(std::vector<Objects*>& objects, bool farms) {
    for (Objects* object : objects) {
        if (!object) continue;
        if (farms) {
            auto* farm = dynamic_cast<Farm*>(object);
            if (!farm || farm->isFarmHouse()) continue;
        }
        object->setObjectSelected();
        return;
    }
}

}  // namespace

// Types 0 and -1 share the experience picture. Other types carry their number in the file name, so
// type 2 gives "r-2.png".
std::string SingleTaskUnlockInfo::rewardIconFor(int type) {
    if (type == 0 || type == -1) return GlobalConstants::ResourcesPath + "experience.png";
    return GlobalConstants::ResourcesPath + "r-" + std::to_string(type) + ".png";
}

SingleTaskUnlockInfo* SingleTaskUnlockInfo::create() {
    return engine::createWith<SingleTaskUnlockInfo>();
}

SingleTaskUnlockInfo::~SingleTaskUnlockInfo() {
    // Compared first, so that destroying one row does not cancel a question another row has open.
    if (askingRow == this) askingRow = nullptr;
}

bool SingleTaskUnlockInfo::init() {
    if (!Node::init()) return false;
    setName("SingleTaskUnlockInfo");
    const float s = UiMetrics::scale();
    const std::string& folder = GlobalConstants::MiniGameDailyTaskPath;

    background = engine::Sprite::create(folder + "bg-single-task-cell.png");
    background->setName("imgTaskCell");
    background->setScale(s);
    addChild(background);
    const float w = background->getContentSize().width * s;
    const float h = background->getContentSize().height * s;
    // The row itself is not scaled, only its sprites are, so its size has to include the scale.
    // updateMenuButtons places the buttons from this width.
    setContentSize(engine::Size(w, h));
    const float left = -w / 2;

    typeIcon = engine::Sprite::create(GlobalConstants::MiniGameDailyTaskIconPath + "icon-task-type-1.png");
    typeIcon->setName("imgTaskType");
    typeIcon->setScale(s);
    // The title's place is worked out once from the width of this first picture. A later texture
    // change does not move the title, so the type icons should share one width.
    const float iconWidth = typeIcon->getContentSize().width * s;
    typeIcon->setPosition(left + 25 * s + iconWidth / 2, h / 4);
    addChild(typeIcon, 1);

    titleLabel = rowLabel("", 24 * s, 1);
    titleLabel->setName("lblTaskTitle");
    // Anchored at its left edge, so titles of different lengths start at the same place beside the
    // icon.
    titleLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
    titleLabel->setAlignment(engine::TextHAlignment::Left);
    titleLabel->setPosition(left + 25 * s + iconWidth + 10 * s, h / 4);
    addChild(titleLabel, 1);

    auto* back = engine::Sprite::create(folder + "single-task-progress-bar-back.png");
    back->setName("imgProgressBack");
    back->setScale(s);
    const engine::Size backSize = back->getContentSize();
    // Puts the bar's left edge 25 points inside the row and its top edge 7.5 below the middle. At
    // scale 1 a bar of 200 by 30 has its centre at (left + 125, -22.5).
    back->setPosition(left + 25 * s + backSize.width * s / 2, -7.5f * s - backSize.height * s / 2);
    addChild(back, 1);
    progressBar = DailyTaskNotification::createTaskBar(folder + "single-task-progress-bar.png", 0);
    progressBar->setName("proTaskProgress");
    // A child of the already scaled back sprite, so it takes unscaled coordinates and no scale of
    // its own.
    progressBar->setPosition(backSize.width / 2, backSize.height / 2);
    back->addChild(progressBar);
    progressLabel = rowLabel("0/0", 24 * s, 2);
    progressLabel->setName("lblTaskProgress");
    progressLabel->setPosition(back->getPosition());
    // Added to the row and not to the bar, so its font size carries the scale itself; depth 2
    // keeps it above the bar.
    addChild(progressLabel, 2);

    rewardBar = engine::Sprite::create(folder + "single-task-reaward-bar.png");
    rewardBar->setName("imgRewardBar");
    rewardBar->setScale(s);
    rewardBar->setPosition(75 * s, 0);
    addChild(rewardBar, 1);
    // Everything on the plate uses the plate's unscaled size and plain font sizes, because the
    // plate's own scale applies to its children. Multiplying by s here would scale them twice.
    const engine::Size plate = rewardBar->getContentSize();
    claimedIcon = engine::Sprite::create(folder + "task-complete-icon.png");
    claimedIcon->setName("imgTaskClaimed");
    claimedIcon->setPosition(plate.width / 2, plate.height * 0.75f);
    claimedIcon->setVisible(false);
    rewardBar->addChild(claimedIcon, 1);
    engine::Label* caption = rowLabel("Rewards", 20, 1);
    caption->setName("lblRewards");
    caption->setPosition(plate.width / 2, caption->getContentSize().height / 2 + 2);
    rewardBar->addChild(caption, 1);
    rewardIcon = engine::Sprite::create(GlobalConstants::ResourcesPath + "experience.png");
    rewardIcon->setName("imgTaskReward");
    rewardIcon->setScale(0.5f);
    rewardIcon->setPosition(plate.width * 0.3f, plate.height * 0.62f);
    rewardBar->addChild(rewardIcon, 1);
    rewardLabel = rowLabel("0", 24, 1);
    rewardLabel->setName("lblTaskReward");
    rewardLabel->setPosition(plate.width * 0.65f, plate.height * 0.62f);
    rewardBar->addChild(rewardLabel, 1);
    return true;
}

// Null while the indexes are unset or out of range: with 7 days in the list, day 7 already gives
// null. The list owns the task, so the pointer is for immediate use and should not be stored.
DailySingleTaskData* SingleTaskUnlockInfo::task() const {
    GameApplication* app = GameApplication::sharedApplication();
    if (!app || rowDayIndex < 0 || static_cast<size_t>(rowDayIndex) >= app->dailyTaskList.size())
        return nullptr;
    const DailyTaskData& day = *app->dailyTaskList[static_cast<size_t>(rowDayIndex)];
    if (rowTaskIndex < 0 || static_cast<size_t>(rowTaskIndex) >= day.singleTasks.size()) return nullptr;
    return day.singleTasks[static_cast<size_t>(rowTaskIndex)].get();
}

// Progress is reported by task type for the current day, not by row. This tells whether such a
// report would land on this very task: a row of another day fails, and if two tasks of the day
// share a type, only the one taskIndexForReport picks passes.
bool SingleTaskUnlockInfo::isReportTarget() const {
    const DailySingleTaskData* t = task();
    const DailyTaskManager* manager = DailyTaskManager::peekManager();
    if (!t || !manager || manager->currentDayIndex != rowDayIndex) return false;
    return manager->taskIndexForReport(t->dailySingleTask->task_type) == rowTaskIndex;
}

void SingleTaskUnlockInfo::updateSingleTaskUnlockInfo(int dayIndex, int taskIndex) {
    // Both indexes must be stored before task() is called, as it reads them. If they lead to no
    // task, the row keeps its previous look.
    rowDayIndex = dayIndex;
    rowTaskIndex = taskIndex;
    const DailySingleTaskData* t = task();
    if (!t) return;
    const DBDailySingleTask& info = *t->dailySingleTask;
    typeIcon->setTexture(GlobalConstants::MiniGameDailyTaskIconPath + "icon-task-type-" +
                         std::to_string(info.task_type) + ".png");
    titleLabel->setString(DailyTaskManager::getStringForSingleDailyTask(t));
    const std::vector<std::string> parts = DailyTaskData::splitReward(info.task_reward);
    // The first part is the resource type, the second the amount: parts 2 and 50 show "r-2.png"
    // and the amount 50. A reward of another shape leaves the icon and amount as they were.
    if (parts.size() == 2) {
        rewardIcon->setTexture(rewardIconFor(db::leadingInt(parts[0])));
        rewardLabel->setString(StorePanel::getStringFromValue(db::leadingInt(parts[1])));
    }
    updateSingleTaskInfo();
}

// Refreshes what changes with progress: bar, count, claimed mark and buttons. The title, type icon
// and reward are set in updateSingleTaskUnlockInfo.
void SingleTaskUnlockInfo::updateSingleTaskInfo() {
    const DailySingleTaskData* t = task();
    if (!t) return;
    const int count = t->myDailySingleTask->task_complete_count;
    const int required = t->dailySingleTask->required_count;
    progressBar->setPercentage(static_cast<float>(DailyTaskNotification::percentOf(count, required)));
    progressLabel->setString(std::to_string(count) + "/" + std::to_string(required));
    claimedIcon->setVisible(t->myDailySingleTask->status == TaskClaimed);
    updateMenuButtons();
}

void SingleTaskUnlockInfo::updateMenuButtons() {
    if (buttonMenu) buttonMenu->removeFromParentAndCleanup(true);
    // Cleared at once, so the early return below does not leave a pointer to the removed menu.
    buttonMenu = nullptr;
    const DailySingleTaskData* t = task();
    if (!t) return;
    const float s = UiMetrics::scale();
    const std::string& folder = GlobalConstants::MiniGameDailyTaskPath;
    // Named with the row's position ("btnTaskSkip-1"), so that a script can tell the rows apart.
    const std::string suffix = "-" + std::to_string(rowTaskIndex);
    auto button = [s, &suffix](const std::string& image, const std::string& caption, float size,
                               const char* name) {
        engine::MenuItemSprite* item = StorePanel::createButtonWithLabel(image, caption, size, 4);
        item->setName(name + suffix);
        item->setScale(s);
        // The title is found by its child name; a button without such a label just stays without
        // the outline.
        if (auto* label = dynamic_cast<engine::Label*>(item->getChildByName("lblButtonTitle")))
            label->enableOutline(engine::Color4B::BLACK, 1);
        return item;
    };
    std::vector<engine::MenuItem*> items;
    const DBMyDailySingleTask& progress = *t->myDailySingleTask;
    // Tested before the count, because a claimed task has a full count as well and would otherwise
    // offer Collect again. The Completed button gets no callback, so touching it does nothing.
    if (progress.status == TaskClaimed) {
        items.push_back(button(folder + "btn-completed.png", "Completed", 22, "btnTaskCompleted"));
    } else if (progress.task_complete_count == t->dailySingleTask->required_count) {
        engine::MenuItemSprite* collect = button(folder + "btn-collect.png", "Collect", 26, "btnTaskCollect");
        // The count decides that this button appears; btnClaimCallBack still checks the status
        // before anything is paid.
        collect->setCallback([this](engine::Ref* sender) { btnClaimCallBack(sender); });
        items.push_back(collect);
    } else if (t->dailySingleTask->task_type == TaskTypeWatchVideo) {
        // A video task offers Watch alone, with no Skip beside it.
        engine::MenuItemSprite* watch = button(folder + "btn-play.png", "Watch", 26, "btnTaskWatch");
        watch->setCallback([this](engine::Ref* sender) { btnPlayCallBack(sender); });
        items.push_back(watch);
    } else {
        engine::MenuItemSprite* play = button(folder + "btn-play.png", "Play", 26, "btnTaskPlay");
        play->setCallback([this](engine::Ref* sender) { btnPlayCallBack(sender); });
        items.push_back(play);
        engine::MenuItemSprite* skip = button(folder + "btn-skip.png", "Skip", 26, "btnTaskSkip");
        skip->setCallback([this](engine::Ref* sender) { btnSkipCallBack(sender); });
        items.push_back(skip);
    }
    buttonMenu = engine::Menu::createWithArray(items);
    buttonMenu->setName("menuTaskButtons");
    buttonMenu->alignItemsHorizontallyWithPadding(10 * s);
    // Centres the buttons 130 points inside the right edge: a row 600 wide at scale 1 gives x =
    // 300 - 130 = 170.
    buttonMenu->setPosition(getContentSize().width / 2 - 130 * s, 0);
    addChild(buttonMenu, 2);
}

void SingleTaskUnlockInfo::btnClaimCallBack(engine::Ref*) {
    DailySingleTaskData* t = task();
    // Only a done and unclaimed task passes. After a claim the status is TaskClaimed, so a second
    // touch pays nothing.
    if (!t || t->myDailySingleTask->status != TaskDone) return;
    // storeClaim does the writing inside the step, and showClaim runs only when the step was
    // stored, so the panel does not show a reward that was not saved.
    if (DailyTaskManager::storeStep([this] { storeClaim(); })) showClaim();
}

// Returns false, with nothing changed, when the task is missing or not in the done state. It must
// run inside storeStep, which makes its two writes one.
bool SingleTaskUnlockInfo::storeClaim() {
    DailySingleTaskData* t = task();
    if (!t || t->myDailySingleTask->status != TaskDone) return false;
    // The claimed status and the reward are one step (inside the caller's transaction).
    t->myDailySingleTask->status = TaskClaimed;
    t->myDailySingleTask->updateDatabase();
    const std::string& reward = t->dailySingleTask->task_reward;
    if (DailyTaskData::splitReward(reward).size() == 2) DBResources::addResource(reward);
    return true;
}

// Display only: the reward has already been added by storeClaim. Without an open panel the row
// itself is still refreshed.
void SingleTaskUnlockInfo::showClaim() {
    DailySingleTaskData* t = task();
    if (!t) return;
    DailyTaskPanel* panel = DailyTaskPanel::sharedManager();
    const std::vector<std::string> parts = DailyTaskData::splitReward(t->dailySingleTask->task_reward);
    if (parts.size() == 2) {
        const int type = db::leadingInt(parts[0]);
        if (panel) {
            panel->updateScoreBar(type);
            // Adds up the nested positions, plate in row, row in page and page in panel, to get
            // the panel point where the collected resource starts. For example (75, 0) + (0, -120)
            // + (10, 200) gives (85, 80).
            engine::Vec2 from = rewardBar->getPosition() + getPosition();
            if (panel->currentPage) from = from + panel->currentPage->getPosition();
            panel->loadCollectResource(type, from);
        }
    }
    updateSingleTaskInfo();
    if (panel) panel->updateTotalCompleteNode(panel->currentPage);
}

void SingleTaskUnlockInfo::provideContentForViewAdd(std::string) {
    // The short delay moves the work out of the caller and into the engine's action update. As the
    // action belongs to this row, it is dropped if the row is removed with cleanup first.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.01f), engine::CallFunc::create([this] {
                                           // The false marks progress that was really made;
                                           // skipDailyTask passes true for the same call. The
                                           // report goes by type, which is why btnPlayCallBack
                                           // checks isReportTarget before it starts a video.
                                           DailyTaskManager::updateDailyTaskComplete(TaskTypeWatchVideo,
                                                                                     false);
                                           updateSingleTaskInfo();
                                       })));
}

void SingleTaskUnlockInfo::btnPlayCallBack(engine::Ref*) {
    const DailySingleTaskData* t = task();
    if (!t) return;
    // Copied to a local because the switch below runs after the panel, and this row with it, may
    // be gone.
    const int type = t->dailySingleTask->task_type;
    if (type == TaskTypeWatchVideo) {
        // A video watched from any other row would count towards a different task, so such a row
        // does not start one.
        if (!isReportTarget()) return;
        VideoAdsManager* ads = VideoAdsManager::sharedManager();
        if (!ads || !ads->isVideoAdsAvailable()) return;
        ads->placementTag = "DailyTask_WatchAds";
        ads->showVideoAds(this);
        return;
    }
    // Relies on the order of the task type constants: those from TaskTypeCampaignWin to
    // TaskTypeHarvestCrop have a place to go. For any other type the panel stays open and nothing
    // happens.
    if (type < TaskTypeCampaignWin || type > TaskTypeHarvestCrop) return;
    GameApplication* app = GameApplication::sharedApplication();
    // Closing the panel takes this row with it: nothing below touches the row.
    if (DailyTaskPanel* panel = DailyTaskPanel::sharedManager()) panel->removeFromParentAndCleanup(true);
    if (!app) return;
    switch (type) {
        case TaskTypeCampaignWin:
            // Deselects the island object before the HUD's bar is reset and the panel is loaded
            // over it.
            Objects::callFunctionSelectedObject(ObjectProtocolCode::Deselect);
            if (app->currentHud) {
                app->currentHud->resetScoreBar();
                app->currentHud->loadStorePanel(103);
            }
            break;
        case TaskTypeFeedDragon:
            // Any habitat will do, so the first one in the list is selected; the farm case below
            // passes true to leave out the farm house.
            selectFirst(app->habitatObjects, false);
            break;
        case TaskTypeFreeReward:
            FreeRewardsManager::loadFreeRewardsPanel();
            break;
        case TaskTypeLuckyGift:
            if (LuckyGiftManager* lucky = LuckyGiftManager::sharedManager()) lucky->loadLuckyGiftPanel();
            break;
        case TaskTypeHarvestCrop:
            selectFirst(app->farmObjects, true);
            break;
        default:
            break;
    }
}

void SingleTaskUnlockInfo::btnSkipCallBack(engine::Ref*) {
    // This price is only for the question's text. Nothing is charged here, and skipDailyTask works
    // the price out again after the answer.
    const int price = DailyTaskData::getDailyTaskSkipCost(rowDayIndex, rowTaskIndex);
    AlertView* alert = AlertView::create(
        "Skip!", "Do you want to skip this task for " + std::to_string(price) + " Gems?", &skipQuestion);
    alert->addButtonWithTitle("NO");
    // The order of the buttons fixes their indexes: NO is 0 and SKIP is 1, which alertViewCallBack
    // relies on.
    alert->addButtonWithTitle("SKIP");
    alert->alertTag = 1;
    // Set before the alert is shown, so that an answer finds its row. A newer question from
    // another row replaces this one.
    askingRow = this;
    alert->show();
    sendEvent("gaeDailyTask_SkipClicked");
}

void SingleTaskUnlockInfo::alertViewCallBack(int alertTag, int buttonIndex) {
    // Needs both the question's tag and the SKIP index; NO and other alerts change nothing.
    if (alertTag == 1 && buttonIndex == 1) skipDailyTask();
}

void SingleTaskUnlockInfo::skipDailyTask() {
    DailySingleTaskData* t = task();
    if (!t) return;
    const int price = DailyTaskData::getDailyTaskSkipCost(rowDayIndex, rowTaskIndex);
    // Resources are asked for as "type,amount", with type 2 for Gems, so a price of 5 becomes
    // "2,5". This comes before the status check, so a player short of Gems gets the message first.
    if (!DBResources::isResourcesAvailable("2," + std::to_string(price), false)) {
        AlertView* alert =
            AlertView::create("Can't Skip!", "You do not have enough Gems to Skip this task.", nullptr);
        // This alert has no delegate, so its OK button only closes it.
        alert->addButtonWithTitle("OK");
        alert->alertTag = 2;
        alert->show();
        return;
    }
    // Only the row's own task of the day that takes progress can be skipped, and only a running one.
    if (!isReportTarget() || t->myDailySingleTask->status != TaskRunning) return;
    sendEvent("gaeDailyTask_SkipCompleted");
    bool charged = false;
    // The skip's progress and its charge are one step.
    const bool stored = DailyTaskManager::storeStep([&] {
        DailyTaskManager::updateDailyTaskComplete(t->dailySingleTask->task_type, true);
        // t points at the same task the update works on, so its status shows the result at once.
        // If the update did not finish the task, the lambda returns before the charge and the Gems
        // stay.
        if (t->myDailySingleTask->status != TaskDone) return;
        DBResources::addResource(2, -price);
        charged = true;
    });
    // Tested before charged, which may already be true when the step as a whole was not stored.
    if (!stored) return;
    updateSingleTaskInfo();
    // A stored step without a charge still redraws the row, but the Gems bar and the day's total
    // have no change to show.
    if (!charged) return;
    if (DailyTaskPanel* panel = DailyTaskPanel::sharedManager()) {
        panel->updateScoreBar(2);
        panel->updateTotalCompleteNode(panel->currentPage);
    }
}
