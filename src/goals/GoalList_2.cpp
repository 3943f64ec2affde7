/*
 * Builds a panel whose table shows goalListData, one cell per entry, with a claim or go button in
 * each filled row. init loads the data before the table, because reloadData asks this class for
 * the row count and the cells. Each button carries its row index as a tag, and the callbacks use
 * that tag to find the entry again, so the table must be reloaded whenever the list changes. The
 * current tutorial type is read afresh at each decision: it selects the close arrow or the hand,
 * and decides which buttons respond.
 */
#include "goals/GoalList_2.h"

#include <string>
#include <vector>

#include "bridges/VELKFirebaseManager.h"
#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "goals/Goal.h"
#include "goals/GoalAssistAnimation.h"
#include "island/GameHud.h"
#include "ui/SpeakerPanel.h"
#include "ui/UiMetrics.h"

namespace {

const std::string kPath = "Images/Store/GoalList/";

void sendEvent(const std::string& name) {
    VELKFirebaseManager::sharedManager()->sendAnalyticsEvent(name, "0", "0", 1);
}

// The first pending tutorial goal's type; 0 when none is pending.
int tutorialType() {
    Goal* goal = Goal::sharedManager();
    const DBGoals* first = goal ? goal->currentTutorialGoal() : nullptr;
    return first ? first->goal_type : 0;
}

// Keeps empty pieces and returns at least one: "1,100;3,50" cut at ';' gives two pieces, "a;"
// gives "a" and an empty one, and an empty text gives a single empty piece.
std::vector<std::string> splitOn(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + 1)
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

// Bounce and blink forever, as every tutorial arrow does.
void blink(engine::Sprite* arrow, float delay) {
    // One round lasts the delay plus 0.35 s. The callers choose the delay to match their own
    // movement loop, so that colour and motion stay in step: 0.65 gives 1.0 s for the close arrow,
    // 0.55 gives 0.9 s for the hand.
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::TintTo::create(0.15f, 255, 155, 0),
         engine::TintTo::create(0.15f, 255, 255, 255), engine::DelayTime::create(0.05f)})));
}

}  // namespace

GoalList_2::~GoalList_2() = default;

GoalList_2* GoalList_2::create() {
    return engine::createWith<GoalList_2>();
}

bool GoalList_2::init() {
    if (!StorePanel::initWithSmallWindow()) return false;
    setName("GoalList_2");
    sendEvent("GoalList_2_Open");
    loadGoalData();
    const float s = UiMetrics::scale();
    loadBackGroundColor();
    loadSmallBackground(kPath + "bg-goal-panel-2.png");
    loadCrossButton();
    if (crossButton) crossButton->setName("btnCross");
    // The position is an offset from the background's centre. With s = 1, a background 800 wide
    // and a button 60 wide, x is 400 - 30 - 5 = 365, so the button's right edge lies at 395.
    if (crossButton && background) {
        // In the background's top-right corner, 5 points in from its right edge.
        const engine::Size back = background->getContentSize() * background->getScale();
        const engine::Size cross = crossButton->getContentSize() * crossButton->getScale();
        crossButton->setPosition(back.width / 2 - cross.width / 2 - 5 * s,
                                 back.height / 2 - cross.height / 2);
    }
    loadTutorial();
    loadTableView();
    // Closing goes through crossCallBack, which can refuse while a claim is being asked for.
    if (crossButton) crossButton->setCallback([this](engine::Ref* sender) { crossCallBack(sender); });
    Goal* goal = Goal::sharedManager();
    if (goal && !goal->tutorialGoals.empty()) {
        goal->arrowTarget = 0;
        goal->setAnimation();
    }
    // This can move the tutorial on, so the type read below may differ from the one loadTutorial
    // saw a few lines earlier.
    Goal::checkGoalCompletion(202, "0", 1);
    // Opening the list pays its own step; the guidance follows the step that comes next. At the
    // claim step the hand goes on the Claim button and no arrow on the close button, which does
    // nothing in that step.
    if (tutorialType() == 204) {
        // The arrow was placed for the step before. A pointer alone does not show that it still
        // hangs on this panel, so that is checked before it is removed.
        if (tutorialArrow && GameApplication::isContainObject(this, tutorialArrow))
            tutorialArrow->removeFromParentAndCleanup(true);
        tutorialArrow = nullptr;
        // The first load ran under the earlier step and left tutorialHandIndex at -1. Loading
        // again finds the row for the hand, and the reload rebuilds the cells so that the hand is
        // drawn.
        loadGoalData();
        if (goalTableView) goalTableView->reloadData();
    }
    if ((goal = Goal::sharedManager())) goal->assistArrowShown = true;
    if (GameApplication* app = GameApplication::sharedApplication())
        if (app->currentHud) app->currentHud->resetScoreBar();
    if (GoalAssistAnimation* assist = GoalAssistAnimation::peek()) assist->removeAnimation();
    return true;
}

void GoalList_2::onEnter() {
    StorePanel::onEnter();
    // Opening the list pays its own step before the list is on the HUD, so the next step's
    // speaker opens under it; it belongs above, where its words are read and its taps land.
    SpeakerPanel* speaker = SpeakerPanel::sharedManager();
    // Reordering makes sense only between siblings, hence the parent test. An equal z-order counts
    // as being under: with both at 5 the speaker moves to 6, while a speaker already at 7 stays
    // there.
    if (speaker && getParent() && speaker->getParent() == getParent() &&
        speaker->getLocalZOrder() <= getLocalZOrder())
        getParent()->reorderChild(speaker, getLocalZOrder() + 1);
}

// Replaces the rows and works out the hand's row again, since an index into the old list means
// nothing in the new one. Cells already on screen change only when the caller reloads the table.
void GoalList_2::loadGoalData() {
    goalListData = GoalData::loadGoalListData();
    tutorialHandIndex = -1;
    if (tutorialType() != 204) return;
    // The hand points at the first row with a Claim button: a goal done and not yet paid.
    for (size_t i = 0; i < goalListData.size(); ++i)
        if (goalListData[i]->myGoal && goalListData[i]->myGoal->goal_status != 0) {
            // Only the first match is kept, so a single row gets the hand. If no row is finished
            // the index stays -1, which matches no cell.
            tutorialHandIndex = static_cast<int>(i);
            break;
        }
}

// Shows the close arrow for a pending step other than 204. In step 204 the hand in the table is
// the guide instead. It is called again after a claim, when the next step may want the player to
// leave the list.
void GoalList_2::loadTutorial() {
    const int type = tutorialType();
    if (type == 0 || type == 204 || !crossButton) return;
    showArrowAtClose(this, tutorialArrow, crossButton);
}

// The caller's pointer is passed by reference: a new arrow is stored in it, and an arrow still on
// the panel is reused. The panel must use window coordinates, and the button's position must be an
// offset from the window's centre.
void GoalList_2::showArrowAtClose(engine::Node* panel, engine::Sprite*& arrow,
                                  engine::MenuItemSprite* cross) {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    if (!arrow || !GameApplication::isContainObject(panel, arrow)) {
        arrow = engine::Sprite::create(GlobalConstants::StorePath + "down-arrow.png");
        arrow->setName("goalListArrow");
        arrow->setScale(s);
        arrow->setAnchorPoint(engine::Vec2(0.5f, 0));
        arrow->setPosition(win.width / 2, win.height / 2);
        panel->addChild(arrow, 10000);
    }
    // Repeated calls would otherwise pile up endless loops on one sprite. Stopping may catch the
    // arrow in mid-squash, so the scale is set back before sx and sy record it as the resting
    // shape.
    arrow->stopAllActions();
    arrow->setScale(s);
    arrow->setAnchorPoint(engine::Vec2(0.5f, 0));
    // The half turn is made about the bottom-centre anchor, so the picture ends up hanging below
    // the point it is moved to. It runs alongside the movement loop.
    arrow->runAction(engine::RotateTo::create(0.35f, 180));
    const engine::Vec2 button = cross->getPosition();
    const float height = cross->getContentSize().height * cross->getScale();
    // p2 is the upper stop, 5 points inside the button's lower edge, and p1 lies 40 below it. With
    // s = 1, a 1000 by 600 window and a button 60 high at (365, 180), p2 is (865, 455) and p1 is
    // (865, 415).
    const engine::Vec2 p2(win.width / 2 + button.x, win.height / 2 + button.y - height / 2 + 5 * s);
    const engine::Vec2 p1 = p2 - engine::Vec2(0, 40);
    const float sx = arrow->getScaleX();
    const float sy = arrow->getScaleY();
    // Drops, rises to the button, then squashes and recovers: 0.35 + 0 + 0.25 + 0.2 + 0.2 = 1.0 s
    // a round. The last ScaleTo returns to sx and sy, so the shape does not drift from round to
    // round.
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::MoveTo::create(0.35f, p1), engine::DelayTime::create(0), engine::MoveTo::create(0.25f, p2),
         engine::ScaleTo::create(0.2f, sx * 1.25f, sy * 0.7f), engine::ScaleTo::create(0.2f, sx, sy)})));
    blink(arrow, 0.65f);
}

// The view is centred across the window and sits inside the background with 40 points free below
// and 80 above. With s = 1 and a background 500 high, it is 380 high and runs from 40 to 420.
void GoalList_2::loadTableView() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    const float backHeight = background ? background->getContentSize().height * background->getScale() : 0;
    goalTableView = engine::TableView::create(this, engine::Size(760 * s, backHeight - 120 * s));
    goalTableView->setName("goalTableView");
    goalTableView->getContainer()->setName("goalTable");
    goalTableView->setDirection(engine::ScrollView::Direction::Vertical);
    goalTableView->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
    goalTableView->setDelegate(this);
    goalTableView->setPosition(win.width / 2 - 380 * s, win.height / 2 - backHeight / 2 + 40 * s);
    addChild(goalTableView, 15);
    // Must come after goalTableView is assigned, because cellSizeForTable takes the row width from
    // it.
    goalTableView->reloadData();
}

// Takes "type,amount": "3,50" shows r-3.png with 50 under it, type "0" shows the experience
// picture, and a missing amount reads as 0. With small set, the icon width and the font size are
// not multiplied by the screen scale.
engine::Node* GoalList_2::loadRewardNode(const std::string& reward, bool small) {
    const float s = UiMetrics::scale();
    auto* node = engine::Node::create();
    auto* frame = engine::Sprite::create(kPath + "bg-reward-cell-2.png");
    frame->setScale(s);
    frame->setAnchorPoint(engine::Vec2(0, 0));
    node->addChild(frame);
    // The scale sits on the frame and not on the node, so the node's content size is given in
    // scaled units. tableCellAtIndex relies on that when it lines the items up.
    const engine::Size size = frame->getContentSize() * s;
    node->setContentSize(size);
    const std::vector<std::string> parts = splitOn(reward, ',');
    const std::string type = parts.empty() ? "0" : parts[0];
    const std::string amount = parts.size() > 1 ? parts[1] : "0";
    auto* icon = engine::Sprite::create(type == "0" ? "Images/Resources/experience.png"
                                                    : "Images/Resources/r-" + type + ".png");
    icon->setName("imgResource");
    const float width = small ? 30 : 30 * s;
    // Fits the picture to the wanted width whatever its own size: 60 wide with 30 wanted gives
    // 0.5. A picture of zero width keeps its scale, which avoids a division by zero.
    if (icon->getContentSize().width > 0) icon->setScale(width / icon->getContentSize().width);
    icon->setPosition(size.width / 2, size.height / 2);
    node->addChild(icon);
    engine::Label* label = StorePanel::createLabelForGoal(amount, small ? 12 : 12 * s);
    label->setName("lblReward");
    label->setTextColor(engine::Color4B(0, 0, 0, 255));
    // The amount is centred half a frame width plus 10 points below the frame's centre. For a 50
    // by 50 frame at s = 1 that is 25 - 35 = -10, just under the frame.
    label->setPosition(size.width / 2, size.height / 2 - (size.width / 2 + 10 * s));
    node->addChild(label);
    return node;
}

void GoalList_2::crossCallBack(engine::Ref*) {
    if (tutorialType() == 204) return;
    // Removal may destroy the panel, so no member may be touched after it.
    removeFromParentAndCleanup(true);
}

void GoalList_2::goalGotoCallBack(engine::Ref* sender) {
    // Any pending tutorial step blocks this button, since leaving for another goal's object would
    // abandon the guidance.
    if (tutorialType() != 0) return;
    auto* button = dynamic_cast<engine::Node*>(sender);
    const int index = button ? button->getTag() : -1;
    if (index < 0 || static_cast<size_t>(index) >= goalListData.size()) return;
    // A shared copy, because the row must outlive goalListData, which goes with the panel.
    const std::shared_ptr<GoalData> row = goalListData[static_cast<size_t>(index)];
    // Holds the panel while its own button callback is still running. The list is taken away
    // before gotoGoal starts, and the final release may destroy the panel, so it stays last.
    retain();
    removeFromParentAndCleanup(true);
    if (GoalAssistAnimation* assist = GoalAssistAnimation::sharedManager()) assist->gotoGoal(row);
    sendEvent("GoalList_2_Goto_" + std::to_string(row->goalInfo->goalid));
    release();
}

void GoalList_2::claimCallBack(engine::Ref* sender) {
    const int type = tutorialType();
    // Claiming works with no tutorial pending or in the claim step itself; in other steps the tap
    // is ignored.
    if (type != 0 && type != 204) return;
    auto* button = dynamic_cast<engine::Node*>(sender);
    const int index = button ? button->getTag() : -1;
    if (index < 0 || static_cast<size_t>(index) >= goalListData.size()) return;
    // Keeps the panel alive through the payment and the tutorial change, whatever they set off,
    // because its members are still used afterwards.
    retain();
    const std::shared_ptr<GoalData> row = goalListData[static_cast<size_t>(index)];
    // finishGoal gets a bare pointer; the local shared copy keeps the entry valid until this
    // method ends, even after the erase below.
    if (Goal* goal = Goal::sharedManager()) goal->finishGoal(row.get());
    Goal::checkGoalCompletion(204, "0", 1);
    // Cleared before the reload. Otherwise, after row 0 is erased, the next goal would move up to
    // index 0 and inherit the hand.
    tutorialHandIndex = -1;
    goalListData.erase(goalListData.begin() + index);
    // Rows after the erased one move up by one, so their button tags are out of date: erasing row
    // 1 of 3 turns row 2 into row 1. Rebuilding the cells sets the tags again.
    if (goalTableView) goalTableView->reloadData();
    loadTutorial();
    release();
}

engine::Size GoalList_2::tableCellSizeForIndex(engine::TableView* table, ssize_t) {
    return cellSizeForTable(table);
}

engine::Size GoalList_2::cellSizeForTable(engine::TableView*) {
    const float s = UiMetrics::scale();
    // The fallback equals the width loadTableView gives the view, so a size asked for before
    // goalTableView is assigned agrees with later ones.
    const float width = goalTableView ? goalTableView->getViewSize().width : 760 * s;
    return engine::Size(width, 130 * s);
}

ssize_t GoalList_2::numberOfCellsInTableView(engine::TableView*) {
    return static_cast<ssize_t>(goalListData.size());
}

engine::TableViewCell* GoalList_2::tableCellAtIndex(engine::TableView* table, ssize_t idx) {
    engine::TableViewCell* cell = table->dequeueCell();
    // A reused cell still carries another row's children, with their tags, callbacks and perhaps
    // the hand. They are all dropped and the row is built from nothing.
    if (cell)
        cell->removeAllChildren();
    else
        cell = engine::TableViewCell::create();
    cell->setName("goalCell-" + std::to_string(idx));
    const engine::Size size = cellSizeForTable(table);
    cell->setContentSize(size);
    // An index outside the list gets an empty cell of the normal size rather than a null pointer.
    if (idx < 0 || static_cast<size_t>(idx) >= goalListData.size()) return cell;
    const GoalData& row = *goalListData[static_cast<size_t>(idx)];
    const DBGoals& goal = *row.goalInfo;
    // This one flag picks the text colour and the button's picture, name and callback, so they
    // cannot disagree. A goal without a myGoal record counts as unfinished.
    const bool finished = row.myGoal && row.myGoal->goal_status != 0;
    const float s = UiMetrics::scale();
    const engine::Vec2 centre(size.width / 2, size.height / 2);

    auto* back = engine::Sprite::create(kPath + "bg-goal-list-cell-2.png");
    back->setScale(s);
    back->setAnchorPoint(engine::Vec2(0, 0));
    cell->addChild(back);

    auto* frame = engine::Sprite::create(kPath + "bg-goal-icon-2.png");
    frame->setScale(s);
    // Leaves 20 points between the cell's left edge and the frame: at s = 1 a frame 80 wide is
    // centred at 20 + 40 = 60.
    frame->setPosition(20 * s + frame->getContentSize().width * s / 2, centre.y);
    cell->addChild(frame);
    if (engine::Node* icon = Goal::getGoalIconNode(&goal)) {
        // The icon is a child of the frame and takes on its scale, so this position uses the
        // frame's unscaled size.
        icon->setPosition(frame->getContentSize().width / 2, frame->getContentSize().height / 2);
        frame->addChild(icon);
    }

    engine::Label* text =
        StorePanel::createLabelForGoal(Goal::convertedString(goal.goal_text, &goal), 18 * s);
    text->setName("lblGoal");
    text->setDimensions(300 * s, 100 * s);
    text->setAlignment(engine::TextHAlignment::Left, engine::TextVAlignment::Center);
    text->setTextColor(finished ? engine::Color4B(133, 184, 57, 255) : engine::Color4B(80, 46, 29, 255));
    text->setPosition(centre.x - 110 * s, centre.y);
    cell->addChild(text);

    auto* rewards = engine::Node::create();
    rewards->setName("rewardRow");
    std::vector<std::string> items = splitOn(goal.goal_reward, ';');
    // Counted before experience is appended, because the row's placement below depends on the
    // goal's own rewards. "1,100;3,50" with 20 experience gives a count of 2 but three items to
    // draw.
    const size_t rewardItems = items.size();
    items.push_back("0," + std::to_string(goal.goal_experience));
    float x = 0;
    float height = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        engine::Node* item = loadRewardNode(items[i], false);
        item->setPosition(x, 0);
        rewards->addChild(item);
        // The gap goes between items and not after the last, so x ends as the true row width:
        // three items 50 wide at s = 1 give 50 + 5 + 50 + 5 + 50 = 160.
        x += item->getContentSize().width + (i + 1 < items.size() ? 5 * s : 0);
        height = item->getContentSize().height;
    }
    rewards->setContentSize(engine::Size(x, height));
    rewards->setAnchorPoint(engine::Vec2(0, 0.5f));
    // A row with one reward is shorter, so it starts 40 points further right than a longer one.
    rewards->setPosition(centre.x + (rewardItems == 1 ? 80 * s : 40 * s), centre.y);
    cell->addChild(rewards);

    engine::MenuItemSprite* button =
        StorePanel::createButton(kPath + (finished ? "btn-claim-2.png" : "btn-go-2.png"));
    button->setName(finished ? "btnClaim" : "btnGo");
    button->setScale(s);
    // The callbacks read this tag as an index into goalListData. It holds only until the list
    // changes.
    button->setTag(static_cast<int>(idx));
    if (finished)
        button->setCallback([this](engine::Ref* sender) { claimCallBack(sender); });
    else
        button->setCallback([this](engine::Ref* sender) { goalGotoCallBack(sender); });
    auto* menu = engine::Menu::create(button);
    menu->setName("menuGoal");
    menu->setPosition(centre.x + 300 * s, centre.y);
    cell->addChild(menu, 1);

    if (static_cast<int>(idx) == tutorialHandIndex) {
        auto* hand = engine::Sprite::create(GlobalConstants::StorePath + "down-arrow.png");
        hand->setName("goalListHand");
        hand->setAnchorPoint(engine::Vec2(0.5f, 0));
        hand->setRotation(315);
        hand->setScale(0.5f * s);
        // The hand is a child of the button, so this is the button's top-left corner in its own
        // unscaled coordinates. From there the hand moves right and down, onto the button.
        const engine::Vec2 corner(0, button->getContentSize().height);
        hand->setPosition(corner);
        button->addChild(hand);
        const float hx = hand->getScaleX();
        const float hy = hand->getScaleY();
        // The first move goes back to the corner, so the first round starts with a short rest and
        // later rounds return from the inner point. A round lasts 0.25 + 0 + 0.25 + 0.2 + 0.2 =
        // 0.9 s.
        hand->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::MoveTo::create(0.25f, corner), engine::DelayTime::create(0),
             engine::MoveTo::create(0.25f, corner + engine::Vec2(20 * s, -20 * s)),
             engine::ScaleTo::create(0.2f, hx * 1.25f, hy * 0.7f), engine::ScaleTo::create(0.2f, hx, hy)})));
        blink(hand, 0.55f);
    }
    return cell;
}
