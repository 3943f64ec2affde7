/*
 * Builds the daily-task window and runs its page changes, clocks and claims. Choosing a tab leads
 * through setTabSprite to loadSelectedSingleTaskInfo, which has loadSingleTaskInfo assemble a
 * fresh page and then swaps it with the old one. The pages are throwaway, while the rows, lock
 * views, event clock and reward box are retained by the panel and handed from page to page.
 * selectedDayIndex, previousDayIndex and unlockRemainingTime are the state these steps share, so
 * the order in which they are written matters. Claims first store their result inside
 * DailyTaskManager::storeStep and touch the screen only once that has succeeded.
 */
#include "goals/DailyTaskPanel.h"

#include <algorithm>

#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/DBResources.h"
#include "core/db/RowAccess.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "goals/DBDailyTaskData.h"
#include "goals/DailyTaskManager.h"
#include "goals/SingleTaskUnlockInfo.h"
#include "ui/CollectResource.h"
#include "ui/UiMetrics.h"

namespace {

// A plain pointer that holds no reference. init sets it, and both the removal and the destructor
// clear it, each only if it still points at the panel that is going, so an older panel cannot
// unset a newer one.
DailyTaskPanel* openPanel = nullptr;

// Keys of the two one-second ticks. Each is unscheduled under its key before it is scheduled,
// which keeps a tick from running twice and counting two seconds at a time.
const char* const kEventTick = "updateEventRemainingTimer";
const char* const kUnlockTick = "updateDailyTaskUnlockTimer";

std::string image(const std::string& name) {
    return GlobalConstants::MiniGameDailyTaskPath + name;
}

engine::Label* goalLabel(const std::string& text, float size) {
    engine::Label* label = StorePanel::createLabelForGoal(text, size);
    label->setColor(engine::Color3B::WHITE);
    label->enableOutline(engine::Color4B::BLACK, 1);
    return label;
}

// Returns a reference in every case: without an application it is to a static empty list, so
// callers can loop or index-check without a null test.
RowList<DailyTaskData>& days() {
    static RowList<DailyTaskData> none;
    GameApplication* app = GameApplication::sharedApplication();
    return app ? app->dailyTaskList : none;
}

// Null for an index outside the list, including the -1 that stands for no day. The list keeps
// ownership, so the pointer is good only as long as the list keeps that entry.
DailyTaskData* dayAt(int index) {
    RowList<DailyTaskData>& list = days();
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<size_t>(index)].get();
}

int managerDayIndex() {
    DailyTaskManager* manager = DailyTaskManager::peekManager();
    return manager ? manager->currentDayIndex : 0;
}

// Without a manager this gives 0, which the event tick takes as the end of the event and closes
// the panel.
int eventSecondsLeft() {
    DailyTaskManager* manager = DailyTaskManager::peekManager();
    return manager ? manager->eventRemainingTime : 0;
}

}  // namespace

DailyTaskPanel* DailyTaskPanel::create() {
    return engine::createWith<DailyTaskPanel>();
}

// Creates nothing: it returns null while no panel is open, so callers have to check.
DailyTaskPanel* DailyTaskPanel::sharedManager() {
    return openPanel;
}

DailyTaskPanel::~DailyTaskPanel() {
    if (openPanel == this) openPanel = nullptr;
    // The nodes built once are held by the panel while they move from page to page.
    for (SingleTaskUnlockInfo* row : taskRows)
        row->release();
    // The event clock, the reward box and the lock views are built on first need. A lock view
    // stays null if no page ever called for it.
    for (engine::Node* node : {eventNode, totalNode, previousTasksLockView, timedLockView})
        if (node) node->release();
}

// The pointer is cleared before the base call because leaving the parent may drop the last
// reference and delete this object.
void DailyTaskPanel::removeFromParentAndCleanup(bool cleanup) {
    if (openPanel == this) openPanel = nullptr;
    StorePanel::removeFromParentAndCleanup(cleanup);
}

bool DailyTaskPanel::init() {
    if (!StorePanel::init()) return false;
    setName("DailyTaskPanel");
    openPanel = this;
    const float s = UiMetrics::scale();
    const engine::Size window = UiMetrics::winSize();
    const engine::Rect safe = UiMetrics::safeArea();
    // The title, the tabs and the pages share this shift to the left of the centre. It has to be
    // set before loadAllTabs, which already places the tabs and the first page with it.
    pageOffsetX = -50 * s;
    loadBackGround();
    loadCrossButton();
    crossButton->setName("btnClose");
    // The size on screen is the content size times the button's own scale. With a 1000 x 600
    // window, a safe area starting at x 0, scale 1 and a 40 x 40 button, the position is (5 + 20 -
    // 500, 300 - 5 - 20) = (-475, 275), which is 5 units in from the left and top edges.
    const engine::Size cross = crossButton->getContentSize() * crossButton->getScale();
    // Menu items are placed from the window's centre.
    crossButton->setPosition(safe.origin.x + 5 * s + cross.width / 2 - window.width / 2,
                             window.height / 2 - 5 * s - cross.height / 2);
    loadTopBar(image("daily-task-title.png"));
    if (topBar) {
        const float barHeight = topBar->getContentSize().height * topBar->getScaleY();
        topBar->setPosition(window.width / 2 + pageOffsetX, window.height - 30 * s - barHeight / 2);
    }
    // Needs the base set-up and pageOffsetX to be in place, as it ends by building and sliding in
    // the page of the first selected day.
    loadAllTabs();
    loadScoreBar();
    return true;
}

// ---- counters

void DailyTaskPanel::loadScoreBar() {
    const float s = UiMetrics::scale();
    const engine::Size window = UiMetrics::winSize();
    const engine::Rect safe = UiMetrics::safeArea();
    float top = window.height - 20 * s;
    // Distance of each counter's top edge below the first one. In a window 600 high at scale 1 the
    // tops lie at 580, 530 and 480, and half the counter's height is then taken off to get its
    // centre.
    const float gaps[3] = {0, 50 * s, 100 * s};
    for (int type = 1; type <= 3; ++type) {
        engine::Node* counter = StorePanel::createResourceNodeForRessouceBar(type);
        counter->setName("resourceCounter-" + std::to_string(type));
        const engine::Size size = counter->getContentSize();
        counter->setPosition(safe.origin.x + safe.size.width - 10 * s - size.width / 2,
                             top - gaps[type - 1] - size.height / 2);
        addChild(counter, 5);
        // Pushed in type order, so type t sits at index t - 1. updateScoreBar and getEndPoint rely
        // on that.
        resourceCounters.push_back(counter);
    }
}

// Reads the stored amount again instead of adding to the shown one, so it has to be called after
// the reward is stored. Types other than 1 to 3 have no counter and are ignored, as is a call
// before all three counters exist.
void DailyTaskPanel::updateScoreBar(int type) {
    if (type < 1 || type > 3 || resourceCounters.size() < 3) return;
    auto* label = dynamic_cast<engine::Label*>(
        resourceCounters[static_cast<size_t>(type - 1)]->getChildByName("lblAmountResource"));
    if (label) label->setString(std::to_string(DBResources::amountOfResource(type)));
}

// The spot where a flying reward lands: 20 scaled units in from the counter's left edge, at half
// its height. A counter centred at x 900 and 160 wide gives 900 - 80 + 20 = 840 at scale 1. The
// result is in the panel's coordinates, as the counters are its direct children.
engine::Vec2 DailyTaskPanel::getEndPoint(int type) const {
    if (type < 1 || type > 3 || resourceCounters.size() < 3) return engine::Vec2::ZERO;
    const engine::Node* counter = resourceCounters[static_cast<size_t>(type - 1)];
    return engine::Vec2(
        counter->getPositionX() - counter->getContentSize().width / 2 + 20 * UiMetrics::scale(),
        counter->getPositionY());
}

void DailyTaskPanel::loadCollectResource(int type, const engine::Vec2& from) {
    if (CollectResource* fly = CollectResource::create(type, from, getEndPoint(type))) addChild(fly, 10000);
}

// ---- tabs

void DailyTaskPanel::loadAllTabs() {
    const float s = UiMetrics::scale();
    const engine::Size window = UiMetrics::winSize();
    // With -1 setTabSprite finds no tab to reset, and since -1 is below every valid index the
    // first page counts as a forward move and comes in from the right.
    previousDayIndex = -1;
    selectedDayIndex = managerDayIndex();
    std::vector<engine::MenuItem*> items;
    RowList<DailyTaskData>& list = days();
    for (size_t i = 0; i < list.size(); ++i) {
        const int dayNumber = list[i]->dailyTask->day_number;
        engine::MenuItemSprite* tab =
            StorePanel::createButton(image("btn-daily-tab.png"), image("btn-daily-tab.png"));
        tab->setName("dailyTab-" + std::to_string(dayNumber));
        tab->setScale(s);
        // The tag is the position in the day list, not the day number. tabCallBack copies it to
        // selectedDayIndex, while day_number serves only for the names, the icon and the label.
        tab->setTag(static_cast<int>(i));
        tab->setCallback([this](engine::Ref* sender) { tabCallBack(sender); });
        // Unscaled, because children are placed in the tab's own units and the tab's scale is
        // applied to them as well. The label's size 24 is left without the scale for the same
        // reason.
        const engine::Size size = tab->getContentSize();
        auto* icon = engine::Sprite::create(GlobalConstants::MiniGameDailyTaskIconPath + "icon-reward-day-" +
                                            std::to_string(dayNumber) + ".png");
        icon->setName("imgDayIcon");
        icon->setScale(0.5f);
        icon->setPosition(size.width / 2, size.height * 0.6f);
        tab->addChild(icon, 1);
        engine::Label* label = StorePanel::createLabelWithBold("Day " + std::to_string(dayNumber), 24);
        label->setName("lblDay");
        label->setColor(engine::Color3B::WHITE);
        label->enableOutline(engine::Color4B::BLACK, 1);
        label->setPosition(size.width / 2, size.height * 0.2f);
        tab->addChild(label, 2);
        auto* line = engine::Sprite::create(image("line-day-selected-icon.png"));
        line->setName("day_selected_icon");
        // Just under the tab's bottom edge: the line underlines the label without crossing its letters.
        line->setPosition(size.width / 2, -line->getContentSize().height);
        line->setVisible(false);
        tab->addChild(line, 2);
        dayTabs.push_back(tab);
        items.push_back(tab);
    }
    engine::Menu* menu = engine::Menu::createWithArray(items);
    menu->setName("menuDailyTabs");
    menu->alignItemsHorizontallyWithPadding(50 * s);
    menu->setPosition(window.width / 2 + pageOffsetX, window.height / 2 + 180 * s);
    addChild(menu, 2);
    // Has to come last: it looks the tabs up in dayTabs and also loads the first page.
    setTabSprite();
}

void DailyTaskPanel::tabCallBack(engine::Ref* sender) {
    auto* tab = dynamic_cast<engine::Node*>(sender);
    // Tapping the tab that is already selected does nothing; otherwise the same page would be
    // rebuilt and slid in again.
    if (!tab || tab->getTag() == selectedDayIndex) return;
    selectedDayIndex = tab->getTag();
    setTabSprite();
}

// Two separate marks are handled here: the picture follows the manager's current day, the size and
// the line follow the player's selection. They can be on different tabs.
void DailyTaskPanel::setTabSprite() {
    const float s = UiMetrics::scale();
    auto tabAt = [this](int index) -> engine::MenuItemSprite* {
        return index >= 0 && static_cast<size_t>(index) < dayTabs.size() ? dayTabs[static_cast<size_t>(index)]
                                                                         : nullptr;
    };
    // Reset the tab being left before the current day's picture is set. If the tab being left is
    // the current day, its picture is first put back to the plain one and the next step restores
    // it; the other way round it would lose its mark.
    if (engine::MenuItemSprite* previous = tabAt(previousDayIndex)) {
        StorePanel::setButtonSprite(previous, image("btn-daily-tab.png"), image("btn-daily-tab.png"),
                                    image("btn-daily-tab.png"));
        previous->runAction(engine::ScaleTo::create(0.25f, s));
        if (engine::Node* line = previous->getChildByName("day_selected_icon")) line->setVisible(false);
    }
    if (engine::MenuItemSprite* current = tabAt(managerDayIndex()))
        StorePanel::setButtonSprite(current, image("btn-daily-tab-selected.png"),
                                    image("btn-daily-tab-selected.png"), image("btn-daily-tab-selected.png"));
    if (engine::MenuItemSprite* selected = tabAt(selectedDayIndex)) {
        selected->runAction(engine::ScaleTo::create(0.25f, 1.05f * s));
        if (engine::Node* line = selected->getChildByName("day_selected_icon")) line->setVisible(true);
    }
    // previousDayIndex may change only after this call, which compares it with the selection to
    // find the slide direction. From 1 to 3 is forward, from 3 to 1 is back.
    loadSelectedSingleTaskInfo(true);
    previousDayIndex = selectedDayIndex;
}

// ---- pages

void DailyTaskPanel::moveToPage(engine::Node* node, engine::Node* page, int z) {
    if (!node) return;
    // A null page only detaches the node. That works because the panel holds its own reference to
    // each node passed here; with the parent's reference alone, the removal could destroy it.
    // Passing false for cleanup fits a node that will be used again.
    if (node->getParent() != page) {
        if (node->getParent()) node->removeFromParentAndCleanup(false);
        if (page) page->addChild(node, z);
    }
}

// Swaps the shown page for a newly built one. Tab changes slide; a clock that runs out rebuilds
// the same day in place, without animation.
void DailyTaskPanel::loadSelectedSingleTaskInfo(bool animated) {
    const float s = UiMetrics::scale();
    const engine::Size window = UiMetrics::winSize();
    const bool forward = previousDayIndex < selectedDayIndex;
    const engine::Vec2 rest(window.width / 2 + pageOffsetX, window.height / 2 - 100 * s);
    // The old page is remembered before the new one is built. Building takes the shared nodes off
    // it, so removing it later ends only its own background.
    engine::Node* leaving = currentPage;
    engine::Node* page = loadSingleTaskInfo();
    const float width = page->getContentSize().width;
    if (leaving) {
        // Both pages are children of the panel during the slide, so the old one gives up the name
        // that the new one carries.
        leaving->setName("dailyTaskPageLeaving");
        if (animated) {
            // With a window 1000 wide, a page 600 wide and pageOffsetX -50, a forward move sends
            // the old page to -1000 - 600 + 50 = -1550 and starts the new one at 1550. Going back,
            // the old page leaves to 1550 and the new one starts at -600 + 50 = -550.
            const float x =
                forward ? -window.width - width - pageOffsetX : window.width + width + pageOffsetX;
            leaving->runAction(engine::Sequence::create(
                engine::MoveTo::create(0.5f, engine::Vec2(x, leaving->getPositionY())),
                engine::RemoveSelf::create()));
        } else {
            leaving->removeFromParentAndCleanup(true);
        }
    }
    addChild(page, 1);
    if (animated) {
        const float x = forward ? window.width + width + pageOffsetX : -width - pageOffsetX;
        page->setPosition(x, rest.y);
        page->runAction(engine::MoveTo::create(0.5f, rest));
    } else {
        page->setPosition(rest);
    }
    currentPage = page;
}

// Returns a page that has no parent yet; the caller adds, places and remembers it. The page's
// origin is its middle, so its edges lie at plus and minus half its content size.
engine::Node* DailyTaskPanel::loadSingleTaskInfo() {
    const float s = UiMetrics::scale();
    auto* page = engine::Node::create();
    page->setName("dailyTaskPage");
    auto* back = engine::Sprite::create(image("bg-all-single-task.png"));
    back->setName("imgTaskPage");
    back->setScale(s);
    page->addChild(back);
    page->setContentSize(back->getContentSize() * s);

    // Everything built once leaves the old page first, so that page slides away empty.
    for (SingleTaskUnlockInfo* row : taskRows)
        moveToPage(row, nullptr, 0);
    moveToPage(previousTasksLockView, nullptr, 0);
    moveToPage(timedLockView, nullptr, 0);

    DailyTaskData* day = dayAt(selectedDayIndex);
    const int64_t now = GameApplication::getTime();
    // Starting from 0 also idles the unlock tick, which goes on running after the timed view has
    // been built once but returns at 0. An opening time 90 s ahead gives 90, one in the past
    // leaves 0.
    unlockRemainingTime = 0;
    if (day && day->myDailyTask->time_stamp > now)
        unlockRemainingTime = static_cast<int>(day->myDailyTask->time_stamp - now);
    // A missing day counts as locked with no wait, so it gets the previous-tasks view, and the
    // branch with the rows can use day without a null test.
    const int status = day ? day->myDailyTask->status : DayLocked;
    // Collected days show their rows whatever their opening time is. An open day shows them only
    // once its time has come. What is left is split by the wait: none means the previous tasks
    // hold the day back, some means the clock is shown.
    if ((status == DayOpen && unlockRemainingTime == 0) || status == DayCollected) {
        const float height = page->getContentSize().height;
        for (size_t i = 0; i < day->singleTasks.size(); ++i) {
            // Rows are made only when a day has more tasks than any page before it. A day with
            // fewer tasks reuses the first ones and leaves the rest detached.
            if (i == taskRows.size()) {
                SingleTaskUnlockInfo* row = SingleTaskUnlockInfo::create();
                row->retain();
                taskRows.push_back(row);
            }
            SingleTaskUnlockInfo* row = taskRows[i];
            const float rowHeight = row->getContentSize().height;
            // The first row starts 10 units below the page's top edge and each further row follows
            // with a gap of 5. With a page 500 high and rows 80 high at scale 1, the centres are
            // at 250 - 50 = 200, then 115, then 30.
            row->setPosition(
                0, height / 2 - (rowHeight / 2 + 10 * s) - static_cast<float>(i) * (rowHeight + 5 * s));
            moveToPage(row, page, 1);
            row->updateSingleTaskUnlockInfo(selectedDayIndex, static_cast<int>(i));
        }
    } else if (unlockRemainingTime == 0) {
        // The load step only builds the view; the update step after it shows it and puts it on the
        // page, so it runs on first use too.
        if (!previousTasksLockView) loadImadiateLockedInfo(page);
        updateImadiateLockedInfo(page);
    } else {
        if (!timedLockView) loadLockedInfo(page);
        updateLockedInfo(page);
    }

    // Unlike the lock views, the two load methods here end by calling their own update, hence the
    // either-or.
    if (!eventNode)
        loadEventNode(page);
    else
        updateEventNode(page);
    if (!totalNode)
        loadTotalCompleteNode(page);
    else
        updateTotalCompleteNode(page);
    return page;
}

// ---- lock views

namespace {

// Adds the backdrop common to both lock views and returns it so that its width can be read. It
// sits 75 scaled units above the page's middle, and the views place their own parts relative to
// that same height.
engine::Node* lockLayer(engine::Node* view) {
    const float s = UiMetrics::scale();
    auto* layer = engine::Sprite::create(image("daily-task-unlock-layer.png"));
    layer->setName("imgUnlockLayer");
    layer->setScale(s);
    layer->setPosition(0, 75 * s);
    view->addChild(layer);
    return layer;
}

}  // namespace

void DailyTaskPanel::loadImadiateLockedInfo(engine::Node*) {
    const float s = UiMetrics::scale();
    previousTasksLockView = engine::Node::create();
    // The panel's own reference, given back in the destructor. It keeps the view alive while it is
    // on no page.
    previousTasksLockView->retain();
    previousTasksLockView->setName("previousTasksLockView");
    engine::Node* layer = lockLayer(previousTasksLockView);
    const float layerWidth = layer->getContentSize().width * s;
    engine::Label* text = goalLabel("Complete previous Tasks to \n unlock new ones", 30 * s);
    text->setName("lblLockMessage");
    text->setDimensions(layerWidth, 0);
    text->setAlignment(engine::TextHAlignment::Center);
    text->setPosition(0, 75 * s + 40 * s);
    previousTasksLockView->addChild(text, 1);
    auto* icon = engine::Sprite::create(image("daily-task-unlock-icon.png"));
    icon->setName("imgUnlockIcon");
    icon->setScale(s);
    icon->setPosition(0, 75 * s - 40 * s);
    previousTasksLockView->addChild(icon, 1);
}

void DailyTaskPanel::loadLockedInfo(engine::Node*) {
    const float s = UiMetrics::scale();
    timedLockView = engine::Node::create();
    timedLockView->retain();
    timedLockView->setName("timedLockView");
    lockLayer(timedLockView);
    auto* icon = engine::Sprite::create(image("daily-task-unlock-icon.png"));
    icon->setName("imgUnlockIcon");
    icon->setScale(s);
    icon->setPosition(0, 75 * s + 60 * s);
    timedLockView->addChild(icon, 1);
    engine::Label* caption = goalLabel("Available in", 30 * s);
    caption->setName("lblAvailableIn");
    caption->setPosition(0, 75 * s);
    timedLockView->addChild(caption, 1);
    unlockTimeLabel = goalLabel(StorePanel::convertTimeToClockString(unlockRemainingTime), 40 * s);
    unlockTimeLabel->setName("lblUnlockTime");
    unlockTimeLabel->setPosition(0, 75 * s - 50 * s);
    timedLockView->addChild(unlockTimeLabel, 1);
    // Scheduled when the view is first built and not stopped afterwards. On pages without a wait
    // the tick finds 0 seconds left and returns.
    unschedule(kUnlockTick);
    schedule([this](float dt) { updateDailyTaskUnlockTimer(dt); }, 1.0f, kUnlockTick);
}

void DailyTaskPanel::updateImadiateLockedInfo(engine::Node* page) {
    if (timedLockView) timedLockView->setVisible(false);
    if (!previousTasksLockView) return;
    // Needed on every use, since updateLockedInfo hides this view when it shows the timed one.
    previousTasksLockView->setVisible(true);
    moveToPage(previousTasksLockView, page, 2);
}

void DailyTaskPanel::updateLockedInfo(engine::Node* page) {
    if (previousTasksLockView) previousTasksLockView->setVisible(false);
    if (!timedLockView) return;
    timedLockView->setVisible(true);
    if (unlockTimeLabel)
        unlockTimeLabel->setString(StorePanel::convertTimeToClockString(unlockRemainingTime));
    moveToPage(timedLockView, page, 2);
}

// Counts its own seconds down between page builds. On reaching 0 the rebuild compares the day's
// time stamp with the game time again, so if the tick ran 2 s ahead the page comes back with a
// clock of 2 instead of opening early.
void DailyTaskPanel::updateDailyTaskUnlockTimer(float) {
    if (unlockRemainingTime <= 0) return;
    --unlockRemainingTime;
    if (unlockRemainingTime == 0) {
        loadSelectedSingleTaskInfo(false);
        return;
    }
    if (unlockTimeLabel)
        unlockTimeLabel->setString(StorePanel::convertTimeToClockString(unlockRemainingTime));
}

void DailyTaskPanel::timeAway(int seconds) {
    if (seconds <= 0 || unlockRemainingTime <= 0) return;
    // With 90 s left, 30 s away leaves 60. 200 s away is held at 0 and rebuilds the page at once,
    // as the tick would have done.
    unlockRemainingTime = std::max(0, unlockRemainingTime - seconds);
    if (unlockRemainingTime == 0) {
        loadSelectedSingleTaskInfo(false);
        return;
    }
    if (unlockTimeLabel)
        unlockTimeLabel->setString(StorePanel::convertTimeToClockString(unlockRemainingTime));
}

// ---- the event clock

void DailyTaskPanel::loadEventNode(engine::Node* page) {
    const float s = UiMetrics::scale();
    eventNode = engine::Node::create();
    eventNode->retain();
    eventNode->setName("eventNode");
    auto* bar = engine::Sprite::create(image("event-time-bar.png"));
    bar->setName("imgEventTimeBar");
    bar->setScale(s);
    eventNode->addChild(bar);
    const engine::Size size = bar->getContentSize() * s;
    engine::Label* caption = goalLabel("Event Ends in", 23 * s);
    caption->setName("lblEventEndsIn");
    caption->setPosition(0, size.height / 2 + 15 * s);
    eventNode->addChild(caption, 1);
    eventTimeLabel = goalLabel(StorePanel::convertTimeToStringSmall(eventSecondsLeft()), 28 * s);
    eventTimeLabel->setName("lblEventTime");
    eventNode->addChild(eventTimeLabel, 1);
    // Has to be set before updateEventNode, which works out the position from this size.
    eventNode->setContentSize(size);
    updateEventNode(page);
    unschedule(kEventTick);
    schedule([this](float dt) { updateEventRemainingTimer(dt); }, 1.0f, kEventTick);
}

void DailyTaskPanel::updateEventNode(engine::Node* page) {
    if (!eventNode || !page) return;
    const float s = UiMetrics::scale();
    const engine::Size pageSize = page->getContentSize();
    const engine::Size size = eventNode->getContentSize();
    // The node is drawn around its middle, so half its size is added to the 25-unit margin. On a
    // 600 x 500 page at scale 1, a 200 x 40 bar goes to (-175, -205).
    eventNode->setPosition(-pageSize.width / 2 + 25 * s + size.width / 2,
                           -pageSize.height / 2 + 25 * s + size.height / 2);
    moveToPage(eventNode, page, 3);
}

void DailyTaskPanel::updateEventRemainingTimer(float) {
    // Asked from the manager on every tick instead of being counted here, so the label cannot
    // drift from the time that decides the end of the event.
    const int left = eventSecondsLeft();
    if (left < 1) {
        // The removal may delete the panel, so nothing of it may be used after this call.
        removeFromParentAndCleanup(true);
        return;
    }
    if (eventTimeLabel) eventTimeLabel->setString(StorePanel::convertTimeToStringSmall(left));
}

// ---- the day reward box

void DailyTaskPanel::loadTotalCompleteNode(engine::Node* page) {
    const float s = UiMetrics::scale();
    totalNode = engine::Node::create();
    totalNode->retain();
    totalNode->setName("totalNode");
    auto* back = engine::Sprite::create(image("bg-daily-total-reward.png"));
    back->setName("imgTotalReward");
    back->setScale(s);
    const engine::Size size = back->getContentSize() * s;
    // The box is laid out from its lower left corner, unlike the event clock, which is drawn
    // around its middle. updateTotalCompleteNode places it by that corner.
    back->setPosition(size.width / 2, size.height / 2);
    totalNode->addChild(back);
    totalNode->setContentSize(size);
    engine::Label* caption = goalLabel("Complete all tasks above to collect rewards", 23 * s);
    caption->setName("lblTotalCaption");
    caption->setAnchorPoint(engine::Vec2(0, 0.5f));
    caption->setAlignment(engine::TextHAlignment::Left);
    caption->setPosition(15 * s, size.height - 20 * s);
    totalNode->addChild(caption, 1);
    totalDoneIcon = engine::Sprite::create(image("task-complete-icon.png"));
    totalDoneIcon->setName("imgTotalDone");
    totalDoneIcon->setScale(s);
    totalDoneIcon->setPosition(size.width, size.height);
    totalNode->addChild(totalDoneIcon, 2);
    totalRewardIcon = engine::Sprite::create(GlobalConstants::ResourcesPath + "experience.png");
    totalRewardIcon->setName("imgTotalRewardIcon");
    const float iconWidth = totalRewardIcon->getContentSize().width;
    // Brings the icon to 50 scaled units in width: a picture 100 wide gets 0.5 at scale 1. A width
    // of 0 falls back to the plain scale, as it cannot be divided by.
    totalRewardIcon->setScale(iconWidth > 0 ? 50 * s / iconWidth : s);
    totalRewardIcon->setPosition(size.width * 0.2f, size.height / 2 - 10 * s);
    totalNode->addChild(totalRewardIcon, 1);
    totalRewardLabel = goalLabel("0", 24 * s);
    totalRewardLabel->setName("lblTotalReward");
    totalRewardLabel->setPosition(totalRewardIcon->getPositionX() + 50 * s, totalRewardIcon->getPositionY());
    totalNode->addChild(totalRewardLabel, 1);
    // Comes last because the update uses the done icon, the reward icon and the reward label
    // without checking them.
    updateTotalCompleteNode(page);
}

void DailyTaskPanel::updateTotalCompleteNode(engine::Node* page) {
    if (!totalNode) return;
    const float s = UiMetrics::scale();
    const engine::Size size = totalNode->getContentSize();
    // With a null page the box stays where it is and only its contents are refreshed. Otherwise
    // its lower right corner goes 15 units in from the page's: a 350-wide box on a 600-wide page
    // has its left edge at 300 - 15 - 350 = -65, its right one at 285.
    if (page) {
        const engine::Size pageSize = page->getContentSize();
        totalNode->setPosition(pageSize.width / 2 - 15 * s - size.width, -pageSize.height / 2 + 15 * s);
        moveToPage(totalNode, page, 3);
    }
    const DailyTaskData* day = dayAt(selectedDayIndex);
    if (!day) return;
    const DBMyDailyTask& row = *day->myDailyTask;
    totalDoneIcon->setVisible(row.status == DayCollected);

    // The button is made anew on each update, since its picture, caption and callback all depend
    // on the day's state.
    if (totalMenu) totalMenu->removeFromParentAndCleanup(true);
    DailyTaskManager* manager = DailyTaskManager::sharedManager();
    if (!manager) return;
    const int dayId = day->dailyTask->daily_task_id;
    const bool running = !manager->isDailyTaskAllCompleted(dayId);
    std::string picture = "btn-completed.png";
    std::string caption = "Collect";
    float captionSize = 26;
    int action = 0;  // 0 nothing, 1 the day claim, 2 the total claim
    // An open day with tasks still running matches none of these cases and keeps the completed
    // picture, the caption "Collect" and no callback. An open day with all tasks done gets the
    // total claim, captioned "Collect All" while some task reward is still unclaimed. Collected
    // and locked days lead to claimDay, which turns away every status but DayOpen.
    if (row.status == DayCollected) {
        caption = "Completed";
        captionSize = 22;
        action = 1;
    } else if (row.status == DayOpen && !running) {
        picture = "btn-collect.png";
        if (!manager->isDailyTaskAllRewardClaimed(dayId)) caption = "Collect All";
        action = 2;
    } else if (row.status == DayLocked) {
        action = 1;
    }
    engine::MenuItemSprite* button =
        StorePanel::createButtonWithLabel(image(picture), caption, captionSize, 4);
    button->setName("btnDayReward");
    button->setScale(s);
    button->setTag(dayId);
    if (auto* label = dynamic_cast<engine::Label*>(button->getChildByName("lblButtonTitle")))
        label->enableOutline(engine::Color4B::BLACK, 1);
    if (action == 1) button->setCallback([this](engine::Ref* sender) { btnClaimCallBack(sender); });
    if (action == 2) button->setCallback([this](engine::Ref* sender) { totalClaimCallBack(sender); });
    totalMenu = engine::Menu::create(button);
    totalMenu->setName("menuDayReward");
    // Kept in the box, so that it travels with it from page to page.
    totalMenu->setPosition(size.width - 150 * s, size.height / 2 - 20 * s);
    totalNode->addChild(totalMenu, 2);

    const std::vector<std::string> parts = DailyTaskData::splitReward(day->dailyTask->day_reward);
    // The reward has to split into a type and an amount: parts "1" and "500" show the icon of type
    // 1 and the value 500. With any other number of parts the icon and the amount stay as they
    // were.
    if (parts.size() != 2) return;
    totalRewardIcon->setTexture(SingleTaskUnlockInfo::rewardIconFor(db::leadingInt(parts[0])));
    // Measured again because the new picture may have another width; one 200 wide needs 0.25 at
    // scale 1 to stay 50 wide.
    const float iconWidth = totalRewardIcon->getContentSize().width;
    if (iconWidth > 0) totalRewardIcon->setScale(50 * s / iconWidth);
    totalRewardLabel->setString(StorePanel::getStringFromValue(db::leadingInt(parts[1])));
}

// ---- claims

void DailyTaskPanel::btnClaimCallBack(engine::Ref*) {
    claimDay();
}

void DailyTaskPanel::claimDay() {
    DailyTaskData* day = dayAt(selectedDayIndex);
    DailyTaskManager* manager = DailyTaskManager::sharedManager();
    if (!day || !manager) return;
    const int dayId = day->dailyTask->daily_task_id;
    // Tested ahead of the step so that a refused claim opens none. storeDayClaim repeats the test
    // because totalClaimCallBack calls it directly.
    if (day->myDailyTask->status != DayOpen || !manager->isDailyTaskAllCompleted(dayId) ||
        !manager->isDailyTaskAllRewardClaimed(dayId))
        return;
    if (DailyTaskManager::storeStep([this] { storeDayClaim(); })) showDayClaim();
}

// Meant to run inside a storeStep. Every task reward has to be claimed already, and the change to
// DayCollected makes a second call return false, so the reward is added once.
bool DailyTaskPanel::storeDayClaim() {
    DailyTaskData* day = dayAt(selectedDayIndex);
    DailyTaskManager* manager = DailyTaskManager::sharedManager();
    if (!day || !manager) return false;
    const int dayId = day->dailyTask->daily_task_id;
    if (day->myDailyTask->status != DayOpen || !manager->isDailyTaskAllCompleted(dayId) ||
        !manager->isDailyTaskAllRewardClaimed(dayId))
        return false;
    // The day's status and its reward are one step (inside the caller's transaction).
    day->myDailyTask->status = DayCollected;
    day->myDailyTask->updateDatabase();
    const std::string& reward = day->dailyTask->day_reward;
    // A reward text that does not split in two adds nothing, but the day is still stored as
    // collected.
    if (DailyTaskData::splitReward(reward).size() == 2) DBResources::addResource(reward);
    return true;
}

void DailyTaskPanel::showDayClaim() {
    DailyTaskData* day = dayAt(selectedDayIndex);
    if (!day) return;
    const std::vector<std::string> parts = DailyTaskData::splitReward(day->dailyTask->day_reward);
    if (parts.size() == 2) {
        const int type = db::leadingInt(parts[0]);
        // The amount is read from the store, so this works only after the claim has been written.
        updateScoreBar(type);
        // Adds up the offsets from the icon to the box, the page and the panel, because the flight
        // is a child of the panel. An icon at (70, 50) in a box at (-65, -235) on a page at (450,
        // 200) starts from (455, 15). Plain sums are enough as neither the box nor the page is
        // scaled itself.
        engine::Vec2 from = totalRewardIcon->getPosition() + totalNode->getPosition();
        if (currentPage) from = from + currentPage->getPosition();
        loadCollectResource(type, from);
    }
    updateTotalCompleteNode(currentPage);
}

void DailyTaskPanel::totalClaimCallBack(engine::Ref*) {
    // Every task reward and the day reward are stored together or not at all.
    std::vector<SingleTaskUnlockInfo*> claimed;
    bool dayClaimed = false;
    // The rows go before the day, because storeDayClaim asks the manager whether all task rewards
    // are claimed. The rows that did store something are collected here, so that only those are
    // shown afterwards; if the step fails, nothing is shown.
    if (!DailyTaskManager::storeStep([&] {
            for (SingleTaskUnlockInfo* row : taskRows)
                if (row->storeClaim()) claimed.push_back(row);
            dayClaimed = storeDayClaim();
        }))
        return;
    for (SingleTaskUnlockInfo* row : claimed)
        row->showClaim();
    // Follows the rows' own display and ends by refreshing the box, which then shows the day as
    // completed.
    if (dayClaimed) showDayClaim();
}
