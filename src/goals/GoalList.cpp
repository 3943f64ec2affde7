/*
 * Fills a table with the player's goals and handles the two buttons of each row. init builds the
 * frame, loads goalListData and then creates the table, which asks back for count, size and cells.
 * A button carries its row's index as its tag, and the callbacks turn it back into a row with
 * rowOf, so the table must be reloaded whenever rows move. loadSingleGoalInfo stands apart: it
 * shows the row at selectedGoalIndex over the table and shares the go-to callback.
 */
#include "goals/GoalList.h"

#include <algorithm>
#include <string>
#include <vector>

#include "bridges/VELKFirebaseManager.h"
#include "core/GameApplication.h"
#include "core/ResourceString.h"
#include "core/db/DBResources.h"
#include "core/db/LostStep.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "goals/Goal.h"
#include "goals/GoalAssistAnimation.h"
#include "goals/GoalList_2.h"
#include "ui/UiMetrics.h"

namespace {

const std::string kPath = "Images/Store/GoalList/";
const engine::Color4B kBlack(0, 0, 0, 255);

void sendEvent(const std::string& name) {
    VELKFirebaseManager::sharedManager()->sendAnalyticsEvent(name, "0", "0", 1);
}

// Asked anew on each press, so the buttons work as soon as the last tutorial goal is gone. No goal
// manager counts as no tutorial.
bool tutorialPending() {
    Goal* goal = Goal::sharedManager();
    return goal && !goal->tutorialGoals.empty();
}

// The row a GO or Skip button stands for; -1 when it names none.
int rowOf(engine::Ref* sender, size_t rows) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    // With 3 rows, tag 2 gives 2 and tag 3 gives -1, as does a sender that is null or not a node.
    const int index = button ? button->getTag() : -1;
    return index >= 0 && static_cast<size_t>(index) < rows ? index : -1;
}

}  // namespace

GoalList::~GoalList() = default;

GoalList* GoalList::create() {
    return engine::createWith<GoalList>();
}

bool GoalList::init() {
    if (!StorePanel::init()) return false;
    setName("GoalList");
    sendEvent("GoalList_Open");
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    infoTopMargin = 46 * s;
    loadBackGround(kPath + "bg-goal-list.png");
    engine::Size back = win;
    if (background) {
        background->setPosition(win.width / 2, win.height / 2 - 20 * s);
        back = engine::Size(background->getContentSize().width * background->getScaleX(),
                            background->getContentSize().height * background->getScaleY());
    }
    // The background's upper edge, measured from the window's bottom: with a window 640 high and a
    // background of 560 at scale 1 it is 320 - 20 + 280 = 580. Title and close button hang from
    // it.
    const float backTop = win.height / 2 - 20 * s + back.height / 2;
    loadTitle("Goals");
    if (titleLabel) titleLabel->setPosition(getContentSize().width / 2, backTop - 16 * s);
    loadCrossButton();
    if (crossButton) {
        // Inside the background's top-right corner, 5 points in from its right edge; menu items
        // are placed from the window's centre.
        const engine::Size cross = crossButton->getContentSize() * crossButton->getScale();
        // With a background 960 wide and a button of 60 at scale 1, x is 480 - 30 - 5 = 445.
        // Subtracting half the window's height turns backTop into the menu's centred coordinates.
        crossButton->setPosition(back.width / 2 - cross.width / 2 - 5 * s,
                                 backTop - win.height / 2 - cross.height / 2);
    }
    // The order matters: the tutorial arrow needs crossButton, and the table asks for its rows as
    // it is built, so they have to be loaded before it. infoTopMargin must be set by then too.
    loadTutorial();
    loadGoalData();
    loadTableView();
    if (!goalListData.empty()) selectedGoalIndex = 0;
    setContentSize(win);
    setPosition(0, 0);
    if (Goal* goal = Goal::sharedManager(); goal && !goal->tutorialGoals.empty()) {
        goal->arrowTarget = 0;
        goal->setAnimation();
    }
    Goal::checkGoalCompletion(202, "0", 1);
    return true;
}

void GoalList::loadTutorial() {
    // Also while the tutorial asks to claim a goal.
    if (tutorialPending() && crossButton) GoalList_2::showArrowAtClose(this, tutorialArrow, crossButton);
}

void GoalList::loadGoalData() {
    // The list is replaced whole. Tags and selectedGoalIndex are positions in it, so a table
    // already on show needs reloadData after this.
    goalListData = GoalData::loadGoalListData();
}

void GoalList::loadTableView() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    const float backHeight =
        background ? background->getContentSize().height * background->getScaleY() : win.height;
    const engine::Vec2 back =
        background ? background->getPosition() : engine::Vec2(win.width / 2, win.height / 2);
    // At scale 1 a background of 560 gives a height of 560 - 30 - 46 = 484. The lower edge lies
    // 29.25 above the background's, which leaves 46.75 free at the top. The 920 is also the cell
    // width in cellSizeForTable, and the 460 below is its half; change them together.
    goalTableView =
        engine::TableView::create(this, engine::Size(920 * s, backHeight - 30 * s - infoTopMargin));
    goalTableView->setName("goalListTableView");
    goalTableView->getContainer()->setName("goalListTable");
    goalTableView->setDirection(engine::ScrollView::Direction::Vertical);
    goalTableView->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
    goalTableView->setDelegate(this);
    // Centred on the background, its lower edge 6.25 points plus half the margin above the
    // background's.
    goalTableView->setPosition(back.x - 460 * s, back.y - backHeight / 2 + 6.25f * s + infoTopMargin / 2);
    addChild(goalTableView, 15);
    goalTableView->reloadData();
}

void GoalList::goalGotoCallBack(engine::Ref* sender) {
    if (tutorialPending()) return;
    const int index = rowOf(sender, goalListData.size());
    if (index < 0) return;
    const std::shared_ptr<GoalData> row = goalListData[static_cast<size_t>(index)];
    // The pressed button belongs to this panel, and the removal may drop the panel's last
    // reference; without the retain the running callback could be destroyed under itself. The row
    // is held by its own shared pointer for the same reason.
    retain();
    removeFromParentAndCleanup(true);
    // The list is closed first, so it doesn't cover the place the player is taken to. Without an
    // assist node the list just closes, and the event is still sent.
    if (GoalAssistAnimation* assist = GoalAssistAnimation::sharedManager()) assist->gotoGoal(row);
    sendEvent("GoalList_Goto_" + std::to_string(row->goalInfo->goalid));
    release();
}

void GoalList::skipCallBack(engine::Ref* sender) {
    if (tutorialPending()) return;
    const int index = rowOf(sender, goalListData.size());
    if (index < 0) return;
    // Checked before anything is held or stored, so leaving here needs no release. The 5 gems also
    // stand in the log text below and in the price "2,-5" of tableCellAtIndex; a new kSkipCost has
    // to be carried over to both.
    if (!DBResources::isResourcesAvailable(kSkipCost, true)) return;
    retain();
    const std::shared_ptr<GoalData> row = goalListData[static_cast<size_t>(index)];
    engine::log("GoalList: skip %d for 5 gems", row->goalInfo->goalid);
    // The gems and what the completion stores go together or not at all.
    const bool stored = db::runStep([&] {
        DBResources::updateResourceFromBuy(kSkipCost);
        if (Goal* goal = Goal::sharedManager()) goal->completeGoal(row.get());
    });
    // After a failed step the row stays in the list. completeGoal may have changed the manager's
    // objects before the failure, so the manager is told to find its goals again.
    if (!stored) {
        engine::log("GoalList: the skip of %d was not stored", row->goalInfo->goalid);
        if (Goal* goal = Goal::sharedManager()) goal->findAllGoal();
    } else {
        // The rows behind move up by one: after skipping row 1 of 4, the old row 2 is row 1, and
        // the reload gives its buttons the new tag.
        goalListData.erase(goalListData.begin() + index);
        if (goalTableView) goalTableView->reloadData();
    }
    release();
}

std::string GoalList::getGoalGotoString(const GoalData*) const {
    return "Go To Store";
}

void GoalList::loadSingleGoalInfo() {
    // With an empty list or an index beyond its end nothing is built, and a section made earlier
    // stays as it was.
    if (selectedGoalIndex < 0 || static_cast<size_t>(selectedGoalIndex) >= goalListData.size()) return;
    const float s = UiMetrics::scale();
    const engine::Vec2 centre = background
                                    ? background->getPosition()
                                    : engine::Vec2(getContentSize().width / 2, getContentSize().height / 2);
    const GoalData& row = *goalListData[static_cast<size_t>(selectedGoalIndex)];
    const DBGoals& goal = *row.goalInfo;
    // These nodes are made on the first call and reused on later ones; the placeholder texts are
    // overwritten before the call ends.
    if (!goalInfoNode) {
        goalInfoNode = engine::Node::create();
        goalInfoNode->setName("goalInfoNode");
        addChild(goalInfoNode, 16);
        // Width and height are passed unscaled and multiplied here, while the position comes in
        // already scaled.
        auto label = [&](const std::string& placeholder, const std::string& name, float width, float height,
                         engine::TextHAlignment h, engine::TextVAlignment v, const engine::Vec2& at) {
            engine::Label* l = createLabel(placeholder, 20 * s);
            l->setName(name);
            l->setDimensions(width * s, height * s);
            l->setAlignment(h, v);
            l->setTextColor(kBlack);
            l->setPosition(at);
            goalInfoNode->addChild(l, 1);
            return l;
        };
        goalTitleLabel = label("Title", "lblGoalTitle", 520, 55, engine::TextHAlignment::Center,
                               engine::TextVAlignment::Center, centre + engine::Vec2(0, 200 * s));
        goalDescriptionLabel =
            label("Description", "lblGoalDescription", 380, 70, engine::TextHAlignment::Left,
                  engine::TextVAlignment::Center, centre + engine::Vec2(60 * s, 120 * s));
        goalPicture = engine::Sprite::create(kPath + "bg-goal-default.png");
        goalPicture->setName("goalPicture");
        goalPicture->setScale(s);
        goalPicture->setPosition(centre + engine::Vec2(-200 * s, 120 * s));
        goalInfoNode->addChild(goalPicture, 1);
        label("REWARDS", "lblREWARDS", 470, 30, engine::TextHAlignment::Center,
              engine::TextVAlignment::Center, centre + engine::Vec2(0, 40 * s));
        goToButton = createButtonWithLabel(kPath + "btn-goal-go-to.png", "Go To", 20 * s, 1);
        goToButton->setName("btnGoalInfoGoTo");
        goToButton->setScale(s);
        goToButton->setCallback([this](engine::Ref* sender) { goalGotoCallBack(sender); });
        auto* menu = engine::Menu::create(goToButton);
        menu->setName("menuGoalInfoGoTo");
        menu->setPosition(centre + engine::Vec2(200 * s, -80 * s));
        goalInfoNode->addChild(menu, 1);
        goToDescriptionLabel =
            label("GoToDescription", "lblGoToDescription", 300, 100, engine::TextHAlignment::Left,
                  engine::TextVAlignment::Top, centre + engine::Vec2(-60 * s, -80 * s));
    }
    goalTitleLabel->setString(Goal::convertedString(goal.goal_text, &goal));
    goalDescriptionLabel->setString(Goal::convertedString(goal.goal_detail, &goal));
    goalPicture->setTexture(Goal::getIconForGoal(&row));
    // goalGotoCallBack reads the row from this tag, so it is set along with the texts on each
    // call.
    goToButton->setTag(selectedGoalIndex);
    if (auto* caption = dynamic_cast<engine::Label*>(goToButton->getChildByName("lblButtonTitle"))) {
        caption->setString(getGoalGotoString(&row));
        caption->setTextColor(kBlack);
    }
    // A description of "0" means there is none, and the detail text stands in for it.
    goToDescriptionLabel->setString(goal.goal_description == "0"
                                        ? Goal::convertedString(goal.goal_detail, &goal)
                                        : Goal::convertedString(goal.goal_description, &goal));

    // The number and widths of the rewards differ between goals, so this node is rebuilt while the
    // others are reused.
    if (goalRewardNode) goalRewardNode->removeFromParentAndCleanup(true);
    goalRewardNode = engine::Node::create();
    goalRewardNode->setName("goalRewardNode");
    // x runs along the row: at scale 1 an amount 20 wide and an icon of 30 make 20 + 5 + 30 + 5 =
    // 60, so the row starts 30 left of the centre. An item of unknown type adds its amount but no
    // icon.
    float x = 0;
    float height = 0;
    for (const ResourceString::Item& item : ResourceString::items(goal.goal_reward)) {
        engine::Label* amount = createLabel(std::to_string(item.amount), 20 * s);
        amount->setName("lblRewardAmount");
        amount->setTextColor(kBlack);
        amount->setAnchorPoint(engine::Vec2(0, 0.5f));
        amount->setPosition(x, 0);
        goalRewardNode->addChild(amount);
        x += amount->getContentSize().width + 5 * s;
        std::shared_ptr<DBResources> resource = DBResources::resourceForType(item.type);
        if (!resource) continue;
        auto* icon =
            engine::Sprite::create("Images/Resources/r-" + std::to_string(resource->resourceid) + ".png");
        icon->setName("imgRewardIcon");
        // Brings the icon to a width of 30 * s: at scale 1 one 60 wide gets 0.5. An image without
        // a width keeps its scale, which avoids a division by zero.
        if (icon->getContentSize().width > 0) icon->setScale(30 * s / icon->getContentSize().width);
        icon->setAnchorPoint(engine::Vec2(0, 0.5f));
        icon->setPosition(x, 0);
        goalRewardNode->addChild(icon);
        x += icon->getContentSize().width * icon->getScale() + 5 * s;
        height = std::max(height, icon->getContentSize().height * icon->getScale());
    }
    goalRewardNode->setContentSize(engine::Size(x, height));
    goalRewardNode->setPosition(centre.x - x / 2, centre.y);
    goalInfoNode->addChild(goalRewardNode, 1);
}

engine::Size GoalList::tableCellSizeForIndex(engine::TableView* table, ssize_t) {
    return cellSizeForTable(table);
}

engine::Size GoalList::cellSizeForTable(engine::TableView*) {
    const float s = UiMetrics::scale();
    // The window scale is included because tableCellAtIndex scales the cell by it too; the two
    // must agree for the rows to fit their slots.
    return engine::Size(920 * s, 160 * s);
}

ssize_t GoalList::numberOfCellsInTableView(engine::TableView*) {
    return static_cast<ssize_t>(goalListData.size());
}

engine::TableViewCell* GoalList::tableCellAtIndex(engine::TableView* table, ssize_t idx) {
    // A recycled cell still holds the row it showed before, buttons and tags included, so it is
    // emptied before reuse.
    engine::TableViewCell* cell = table->dequeueCell();
    if (cell)
        cell->removeAllChildren();
    else
        cell = engine::TableViewCell::create();
    cell->setName("goalListCell-" + std::to_string(idx));
    // The cell carries the scale, so everything inside it is placed in unscaled points, unlike in
    // the rest of this panel.
    cell->setScale(UiMetrics::scale());
    if (idx < 0 || static_cast<size_t>(idx) >= goalListData.size()) return cell;
    const GoalData& row = *goalListData[static_cast<size_t>(idx)];
    const DBGoals& goal = *row.goalInfo;
    const int tag = static_cast<int>(idx);

    auto* back = engine::Sprite::create(kPath + "bg-goal-list-cell.png");
    back->setName("bgGoalListCell");
    back->setAnchorPoint(engine::Vec2(0, 0));
    cell->addChild(back);
    const engine::Size size = back->getContentSize();

    engine::Label* title = createBattleLabel(Goal::convertedString(goal.goal_text, &goal), 18);
    title->setName("lblGoalTitle");
    title->setDimensions(size.width, 50);
    title->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    title->setTextColor(kBlack);
    title->setPosition(size.width / 2, size.height / 2 + 45);
    cell->addChild(title, 1);

    engine::Label* detail = createBattleLabel(Goal::convertedString(goal.goal_detail, &goal), 12);
    detail->setName("lblGoalDetail");
    // The box covers x 20 to 660 and y 22.5 to 92.5, which ends it left of the reward column's
    // origin at 720.
    detail->setDimensions(640, 70);
    detail->setAlignment(engine::TextHAlignment::Left, engine::TextVAlignment::Center);
    detail->setTextColor(kBlack);
    detail->setAnchorPoint(engine::Vec2(0, 0));
    detail->setPosition(20, 22.5f);
    cell->addChild(detail, 1);

    engine::MenuItemSprite* go = createButtonWithLabel(kPath + "btn-goal-goto.png", "GO", 12, 1);
    go->setName("btnGoalGo-" + std::to_string(idx));
    go->setTag(tag);
    if (auto* caption = dynamic_cast<engine::Label*>(go->getChildByName("lblButtonTitle")))
        caption->setTextColor(kBlack);
    go->setCallback([this](engine::Ref* sender) { goalGotoCallBack(sender); });

    engine::MenuItemSprite* skip = createButtonWithLabel(kPath + "btn-goal-skip.png", "Skip", 12, 1);
    skip->setName("btnGoalSkip-" + std::to_string(idx));
    skip->setTag(tag);
    const engine::Size skipSize = skip->getContentSize();
    if (auto* caption = dynamic_cast<engine::Label*>(skip->getChildByName("lblButtonTitle"))) {
        caption->setTextColor(kBlack);
        // The caption moves up by 10 and the price is placed 10 below the middle, so that both
        // share one button.
        caption->setPosition(skipSize.width / 2, skipSize.height / 2 + 10);
    }
    // The price as a reward picture of minus 5 gems.
    engine::Node* price = StorePanel::loadRewardNode("2,-5", true, -1);
    price->setName("skipPrice");
    price->setScale(0.6f);
    price->setPosition(skipSize.width / 2 - price->getContentSize().width * 0.6f / 2,
                       skipSize.height / 2 - 10);
    skip->addChild(price, 1);
    skip->setCallback([this](engine::Ref* sender) { skipCallBack(sender); });

    const engine::Size goSize = go->getContentSize();
    // The buttons sit above and below the menu's origin with 7.5 points between them: a GO 40 high
    // has its centre at 23.75 and its lower edge at 3.75.
    go->setPosition(0, goSize.height / 2 + 3.75f);
    skip->setPosition(0, -skipSize.height / 2 - 3.75f);
    auto* menu = engine::Menu::create(go, skip);
    menu->setName("menuGoalList");
    menu->setPosition(size.width - goSize.width / 2 - 20, size.height / 2 - 20);
    cell->addChild(menu, 1);

    // The rewards in a column, the experience last.
    auto* column = engine::Node::create();
    column->setName("rewardColumn");
    std::vector<std::string> items;
    for (const ResourceString::Item& item : ResourceString::items(goal.goal_reward))
        items.push_back(item.text);
    // Written as an item of type 0 so that loadRewardNode draws it like the others; it is there
    // even for a goal without rewards.
    items.push_back("0," + std::to_string(goal.goal_experience));
    engine::Size columnSize;
    for (size_t i = 0; i < items.size(); ++i) {
        engine::Node* item = StorePanel::loadRewardNode(items[i], true, -1);
        item->setName("rewardItem");
        item->setScale(0.5f);
        const engine::Size itemSize = item->getContentSize();
        // Items are centred on the column's x and go down from its origin: at half size, items 60
        // high are 35 apart, at 0, -35 and -70.
        item->setPosition(-itemSize.width * 0.5f / 2, -static_cast<float>(i) * (itemSize.height * 0.5f + 5));
        column->addChild(item);
        columnSize.width = std::max(columnSize.width, itemSize.width);
        columnSize.height += itemSize.height + 5;
    }
    column->setContentSize(columnSize);
    column->setPosition(720, size.height - 40);
    cell->addChild(column, 1);
    return cell;
}
