/*
 * Runs a column of goal icons at the left of the screen and the detail popup that a tap on an icon
 * opens. The touch goes through tableCellTouched to loadSingleGoalInfo, which puts the popup on
 * the HUD, not on the column, and refills it when another icon is tapped. The popup's GO button
 * removes the popup, sends the column away and then starts the go-to. The open column is tracked
 * by one static pointer that owns nothing, while the column holds a counted reference to its
 * popup.
 */
#include "goals/GoalPanel.h"

#include <string>
#include <vector>

#include "core/GameApplication.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/registry.h"
#include "engine/sprite.h"
#include "goals/Goal.h"
#include "goals/GoalAssistAnimation.h"
#include "island/GameHud.h"
#include "ui/UiMetrics.h"

namespace {

const std::string kPath = "Images/Store/GoalList/";

// Returns a reference, so callers both read and assign the pointer through it. The first call also
// registers a reset to null; armed is set before that, so a nested call cannot register twice.
GoalPanel*& openPanel() {
    static GoalPanel* panel = nullptr;
    static bool armed = false;
    if (!armed) {
        armed = true;
        engine::Registry::add("GoalPanel", [] { openPanel() = nullptr; });
    }
    return panel;
}

GameHud* hud() {
    GameApplication* app = GameApplication::sharedApplication();
    return app ? app->currentHud : nullptr;
}

// An empty text gives one empty piece, not an empty list, and loadRewardInfo tests for that.
std::vector<std::string> splitOn(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + 1)
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

}  // namespace

// ---- the detail popup

SingleGoalInfo* SingleGoalInfo::create(std::shared_ptr<GoalData> goal) {
    return engine::createWith<SingleGoalInfo>(std::move(goal));
}

bool SingleGoalInfo::init(std::shared_ptr<GoalData> goal) {
    // The goal is checked first, so no window is built for missing data.
    if (!goal || !goal->goalInfo || !StorePanel::initWithSmallWindow()) return false;
    setName("SingleGoalInfo");
    goalData = std::move(goal);
    const float s = UiMetrics::scale();
    if (colorBackground) {
        colorBackground->setColor(engine::Color3B(255, 255, 255));
        // 127 of 255 is about half, so the scene behind still shows through the white.
        colorBackground->setOpacity(127);
        colorBackground->setPositionY(colorBackground->getPositionY() - 44 * s);
    }
    loadBackGround(kPath + "bg-single-goal-panel.png");
    loadCrossButton();
    if (crossButton && background) {
        const engine::Size back = background->getContentSize() * background->getScale();
        const engine::Size cross = crossButton->getContentSize() * crossButton->getScale();
        // An offset from the background's centre: with s = 1, a background 800 by 400 and a button
        // 60 by 60, it is (365, 155), which leaves 5 points at the right and 15 at the top.
        crossButton->setPosition(back.width / 2 - cross.width / 2 - 5 * s,
                                 back.height / 2 - cross.height / 2 - 15 * s);
    }
    // Comes after the background is loaded, because the title box takes its size from it.
    loadInfo();
    return true;
}

// Positions are in window coordinates around the centre. If there is no background, the title box
// falls back to 800 by 400 scaled points.
void SingleGoalInfo::loadInfo() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    const engine::Vec2 centre(win.width / 2, win.height / 2);
    const DBGoals& goal = *goalData->goalInfo;
    const engine::Size back =
        background ? background->getContentSize() * background->getScale() : engine::Size(800 * s, 400 * s);
    goalTitleLabel = createBattleLabel(Goal::convertedString(goal.goal_text, &goal), 24 * s);
    goalTitleLabel->setName("lblGoalTitle");
    // The box is as large as the background and its text is aligned to the top, so the title sits
    // near the upper edge and has the full width to wrap in.
    goalTitleLabel->setDimensions(back.width, back.height);
    goalTitleLabel->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Top);
    goalTitleLabel->setTextColor(engine::Color4B(0, 0, 0, 255));
    goalTitleLabel->setPosition(centre.x, centre.y - 20 * s);
    addChild(goalTitleLabel, 2);
    loadRewardInfo();
    goalDescriptionLabel = createBattleLabel(Goal::convertedString(goal.goal_detail, &goal), 24 * s);
    goalDescriptionLabel->setName("lblGoalDetail");
    goalDescriptionLabel->setDimensions(265 * s, 95 * s);
    goalDescriptionLabel->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    goalDescriptionLabel->setTextColor(engine::Color4B(0, 0, 0, 255));
    goalDescriptionLabel->setPosition(centre.x - 115 * s, centre.y + 32.5f * s);
    addChild(goalDescriptionLabel, 2);
    // This text is shown as stored, while the title and the detail pass through convertedString
    // first. updateInfo keeps the same distinction.
    goToDescriptionLabel = createBattleLabel(goal.goal_description, 24 * s);
    goToDescriptionLabel->setName("lblGoToDetail");
    goToDescriptionLabel->setDimensions(380 * s, 70 * s);
    goToDescriptionLabel->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    goToDescriptionLabel->setTextColor(engine::Color4B(0, 0, 0, 255));
    goToDescriptionLabel->setPosition(centre.x, centre.y - 80 * s);
    addChild(goToDescriptionLabel, 2);
    loadButtons();
}

// Rebuilds the whole reward block, since the number of items can differ between goals. Both the
// first build and updateInfo use it, so the old block is removed first to keep the two from
// overlapping.
void SingleGoalInfo::loadRewardInfo() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    const engine::Vec2 centre(win.width / 2, win.height / 2);
    if (goalRewardNode && goalRewardNode->getParent() == this)
        goalRewardNode->removeFromParentAndCleanup(true);
    goalRewardNode = engine::Node::create();
    goalRewardNode->setName("goalRewardNode");
    addChild(goalRewardNode, 2);
    engine::Label* title = createBattleLabel("REWARDS", 20 * s);
    title->setName("lblREWARDS");
    title->setDimensions(350 * s, 25 * s);
    title->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    title->setTextColor(engine::Color4B(0, 0, 0, 255));
    title->setPosition(centre.x + 220 * s, centre.y + 120 * s);
    goalRewardNode->addChild(title);
    const DBGoals& goal = *goalData->goalInfo;
    const std::vector<std::string> items = splitOn(goal.goal_reward, ';');
    const float line = centre.x + 220 * s;
    // Places an item by its bottom centre, so x is the middle of the item. Items that yield no
    // node are skipped.
    auto place = [&](const std::string& item, float x, float y) {
        engine::Node* node = StorePanel::loadRewardNode(item, false, -1);
        if (!node) return;
        node->setName("rewardItem");
        node->setAnchorPoint(engine::Vec2(0.5f, 0));
        node->setPosition(x, y);
        goalRewardNode->addChild(node);
    };
    // Cut to a whole number: a centre of 300 with s = 1.5 gives 397.5, which becomes 397.
    const float y = static_cast<float>(static_cast<int>(centre.y + 65 * s));
    // A pair stands 90 points either side of the column's middle, and a single item stands on it.
    // An empty reward text arrives as one empty piece, so only the experience below is drawn.
    if (items.size() == 2) {
        place(items[0], line - 90 * s, y);
        place(items[1], line + 90 * s, y);
    } else if (!items.empty() && !items[0].empty()) {
        place(items[0], line, y);
    }
    place("0," + std::to_string(goal.goal_experience), line, centre.y + 15 * s);
}

void SingleGoalInfo::loadButtons() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    engine::MenuItemSprite* button = createButtonWithLabel(kPath + "btn-goal-button.png", "GO", 24 * s, 1);
    button->setName("btnGoalGo");
    // The caption is looked up by its child name; if that name changes, the text silently keeps
    // its default colour.
    if (auto* caption = dynamic_cast<engine::Label*>(button->getChildByName("lblButtonTitle")))
        caption->setTextColor(engine::Color4B(0, 0, 0, 255));
    // The callback reads goalData when tapped, so the button needs no change when updateInfo
    // switches goals.
    button->setCallback([this](engine::Ref* sender) { goalCallBack(sender); });
    auto* menu = engine::Menu::create(button);
    menu->setName("menuGoalGo");
    menu->setPosition(win.width / 2 + 310 * s, win.height / 2 - 80 * s);
    addChild(menu, 1);
}

// Changes the texts in place and leaves the layout and the button alone. A missing goal is
// ignored, so the popup keeps showing the previous one.
void SingleGoalInfo::updateInfo(std::shared_ptr<GoalData> goal) {
    if (!goal || !goal->goalInfo) return;
    goalData = std::move(goal);
    const DBGoals& g = *goalData->goalInfo;
    if (goalTitleLabel) goalTitleLabel->setString(Goal::convertedString(g.goal_text, &g));
    if (goalDescriptionLabel) goalDescriptionLabel->setString(Goal::convertedString(g.goal_detail, &g));
    loadRewardInfo();
    if (goToDescriptionLabel) goToDescriptionLabel->setString(g.goal_description);
}

void SingleGoalInfo::goalCallBack(engine::Ref*) {
    // The goal and this popup are kept until the go-to is done.
    std::shared_ptr<GoalData> goal = goalData;
    retain();
    removeFromParentAndCleanup(true);
    // The column goes too, so neither covers the screen when the go-to starts. It still slides for
    // 0.2 s after this call returns.
    if (GoalPanel::sharedManager()) GoalPanel::removeGoalPanel();
    if (GoalAssistAnimation* assist = GoalAssistAnimation::sharedManager()) assist->gotoGoal(goal);
    // This may drop the last reference, so nothing of the popup is used after it.
    release();
}

// ---- the column

GoalPanel::~GoalPanel() {
    // A newer column may have opened while this one was sliding out, so the pointer is cleared
    // only if it still names this one.
    if (openPanel() == this) openPanel() = nullptr;
    // Balances the retain in loadSingleGoalInfo. A popup still on the HUD is not taken down by
    // this.
    if (goalInfoPopup) goalInfoPopup->release();
}

GoalPanel* GoalPanel::create() {
    return engine::createWith<GoalPanel>();
}

bool GoalPanel::init() {
    if (!StorePanel::init()) return false;
    setName("GoalPanel");
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    setContentSize(engine::Size(109 * s, win.height));
    // The strip is 109 points wide and starts at -200, so it is fully hidden before it slides in
    // to 0.
    setPosition(-200 * s, 0);
    // From here sharedManager returns this column, even while it is still sliding in.
    openPanel() = this;
    if (colorBackground) colorBackground->setOpacity(0);
    setTouchEnable();
    // Must be set before the background and the table are laid out, as both subtract it.
    infoTopMargin = 30 * s;
    loadBackGround(kPath + "bg-goal-panel.png");
    if (background)
        background->setPosition(getContentSize().width / 2, getContentSize().height / 2 - infoTopMargin);
    runAction(engine::MoveTo::create(0.2f, engine::Vec2(0, 0)));
    loadGoalData();
    loadTableView();
    // -1 means that no row has been shown yet; it equals no valid index.
    selectedGoalIndex = -1;
    return true;
}

// Direct removal also clears the shared pointer, so sharedManager does not hand out a column that
// has left the screen. At the end of a slide-out the pointer is already null or names a newer
// column, and is then left alone.
void GoalPanel::removeFromParentAndCleanup(bool cleanup) {
    stopAllActions();
    if (openPanel() == this) openPanel() = nullptr;
    StorePanel::removeFromParentAndCleanup(cleanup);
}

GoalPanel* GoalPanel::sharedManager() {
    return openPanel();
}

void GoalPanel::removeGoalPanel() {
    GoalPanel* panel = openPanel();
    if (!panel) return;
    // Gone for every caller at once; the slide-out ends with its removal.
    openPanel() = nullptr;
    engine::log("GoalPanel: removed");
    // A column that is not on screen has nothing to slide out, so it is just forgotten.
    if (!panel->getParent()) return;
    // Stops a slide-in that is still running; two moves on one node would pull it in opposite
    // directions.
    panel->stopAllActions();
    panel->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.2f, engine::Vec2(-200 * UiMetrics::scale(), 0)),
        engine::CallFunc::create([panel] { panel->removeFromParentAndCleanup(true); })));
}

void GoalPanel::loadGoalData() {
    goalListData = GoalData::loadGoalListData();
}

void GoalPanel::loadTableView() {
    const float s = UiMetrics::scale();
    // The background is stretched to the strip, x and y apart: its height goes by its y scale.
    const float backHeight = background ? background->getContentSize().height * background->getScaleY() : 0;
    // The background was shifted down by infoTopMargin, so the view is shorter by the same amount:
    // a height of 600 at s = 1 leaves 570.
    goalTableView = engine::TableView::create(this, engine::Size(100 * s, backHeight - infoTopMargin));
    goalTableView->setName("goalIconTable");
    goalTableView->setDirection(engine::ScrollView::Direction::Vertical);
    goalTableView->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
    goalTableView->setDelegate(this);
    goalTableView->setPosition(10 * s, 2.5f * s);
    addChild(goalTableView, 15);
    goalTableView->reloadData();
}

// There are three cases: with no popup on the current HUD a new one is made, with another row
// selected the open one is refilled, and a second tap on the same row changes nothing.
void GoalPanel::loadSingleGoalInfo(int index) {
    if (index < 0 || static_cast<size_t>(index) >= goalListData.size()) return;
    GameHud* h = hud();
    if (!h) return;
    const std::shared_ptr<GoalData>& row = goalListData[static_cast<size_t>(index)];
    // The popup can be closed without the column being told, so its parent is what shows whether
    // it is still up. The held reference keeps the pointer valid for this check.
    if (!goalInfoPopup || goalInfoPopup->getParent() != h) {
        // Gives up the reference to the closed popup before the pointer is overwritten.
        if (goalInfoPopup) goalInfoPopup->release();
        goalInfoPopup = SingleGoalInfo::create(row);
        if (!goalInfoPopup) return;
        // This is the column's own reference, besides the one from the HUD. Without it, closing
        // the popup could leave goalInfoPopup pointing at freed memory.
        goalInfoPopup->retain();
        h->addChild(goalInfoPopup, 1);
    } else if (index != selectedGoalIndex) {
        goalInfoPopup->updateInfo(row);
    }
    selectedGoalIndex = index;
}

engine::Size GoalPanel::tableCellSizeForIndex(engine::TableView* table, ssize_t) {
    return cellSizeForTable(table);
}

engine::Size GoalPanel::cellSizeForTable(engine::TableView*) {
    const float s = UiMetrics::scale();
    return engine::Size(85 * s, 85 * s);
}

ssize_t GoalPanel::numberOfCellsInTableView(engine::TableView*) {
    return static_cast<ssize_t>(goalListData.size());
}

void GoalPanel::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
    // The cell's index is the position in goalListData, because the table holds one cell per
    // entry.
    if (cell) loadSingleGoalInfo(static_cast<int>(cell->getIdx()));
}

engine::TableViewCell* GoalPanel::tableCellAtIndex(engine::TableView* table, ssize_t idx) {
    engine::TableViewCell* cell = table->dequeueCell();
    // A reused cell still shows another goal's icon, so it is emptied first.
    if (cell)
        cell->removeAllChildren();
    else
        cell = engine::TableViewCell::create();
    cell->setName("goalIconCell-" + std::to_string(idx));
    // The scale is put on the whole cell, so the frame and icon inside use unscaled sizes, unlike
    // the row size given to the table.
    cell->setScale(UiMetrics::scale());
    if (idx < 0 || static_cast<size_t>(idx) >= goalListData.size()) return cell;
    auto* frame = engine::Sprite::create(kPath + "bg-goal-icon.png");
    frame->setAnchorPoint(engine::Vec2(0, 0));
    cell->addChild(frame);
    auto* icon = engine::Sprite::create(Goal::getIconForGoal(goalListData[static_cast<size_t>(idx)].get()));
    // Fits the icon to 55 points across: a picture 110 wide gets 0.5. A zero width is skipped to
    // avoid the division.
    if (icon->getContentSize().width > 0) icon->setScale(55 / icon->getContentSize().width);
    icon->setPosition(frame->getContentSize().width / 2, frame->getContentSize().height / 2);
    frame->addChild(icon);
    return cell;
}
