/*
 * Shows a tutorial goal's rewards and reports the goal once they are claimed. init keeps the goal,
 * lays out the tiles and the claim button, and only then makes the panel known through openGift.
 * onEnter hides the arrows around the gift, so it needs the parent to be set by then. Closing
 * clears that pointer and brings the arrows back before the base class lets the panel go.
 */
#include "goals/GoalGift.h"

#include <functional>
#include <utility>
#include <vector>

#include "core/GlobalConstants.h"
#include "engine/actions.h"
#include "engine/menu.h"
#include "engine/registry.h"
#include "engine/sprite.h"
#include "goals/Goal.h"
#include "ui/UiMetrics.h"

namespace {

GoalGift*& openGift() {
    // The one pointer behind sharedManager; it doesn't own the gift. armed is set before the
    // registration, so the hook is added once even if add should call back into openGift.
    static GoalGift* gift = nullptr;
    static bool armed = false;
    if (!armed) {
        armed = true;
        engine::Registry::add("GoalGift", [] { openGift() = nullptr; });
    }
    return gift;
}

// The reward items that can be shown: each needs a type and an amount.
std::vector<std::string> shownItems(const std::string& reward) {
    // Items lacking text on either side of the comma are dropped: "2,5;7,;,3" gives only "2,5". An
    // empty reward makes one pass and adds nothing.
    std::vector<std::string> items;
    size_t from = 0;
    while (from <= reward.size()) {
        size_t at = reward.find(';', from);
        if (at == std::string::npos) at = reward.size();
        const std::string item = reward.substr(from, at - from);
        const size_t comma = item.find(',');
        if (comma != std::string::npos && comma > 0 && comma + 1 < item.size()) items.push_back(item);
        from = at + 1;
    }
    return items;
}

// The bounce and blink of a hint arrow resting at `point`.
void bounce(engine::Sprite* arrow, const engine::Vec2& point) {
    // ScaleTo takes absolute scales, so the resting ones are read first: at 0.5 the squash goes to
    // 0.625 by 0.35 and back. MoveTo undoes the MoveBy of the round before; without it the arrow
    // would drift by (20, -20) each time. Both sequences last 0.9 seconds, which keeps the blink
    // on the squash.
    const float sx = arrow->getScaleX(), sy = arrow->getScaleY();
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveTo::create(0.25f, point), engine::DelayTime::create(0),
        engine::MoveBy::create(0.25f, engine::Vec2(20, -20)),
        engine::ScaleTo::create(0.2f, sx * 1.25f, sy * 0.7f), engine::ScaleTo::create(0.2f, sx, sy))));
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(0.55f), engine::TintTo::create(0.15f, 255, 155, 0),
        engine::TintTo::create(0.15f, 255, 255, 255), engine::DelayTime::create(0.05f))));
}

}  // namespace

GoalGift::~GoalGift() {
    // Cleared only if it is still this gift: a later one may have taken its place.
    if (openGift() == this) openGift() = nullptr;
    showHiddenArrows();
}

void GoalGift::onEnter() {
    StorePanel::onEnter();
    if (!getParent()) return;
    std::function<void(engine::Node*)> hide = [&](engine::Node* n) {
        for (engine::Node* child : n->getChildren()) {
            if (child == this) continue;
            // Arrows already hidden are left out, so that closing the gift doesn't show them. The
            // retain keeps the pointer valid if a panel below goes away first.
            if (child->getName() == "imgTutorialArrow" && child->isVisible()) {
                child->setVisible(false);
                child->retain();
                hiddenArrows.push_back(child);
            }
            hide(child);
        }
    };
    hide(getParent());
}

void GoalGift::showHiddenArrows() {
    for (engine::Node* arrow : hiddenArrows) {
        arrow->setVisible(true);
        arrow->release();
    }
    hiddenArrows.clear();
}

GoalGift* GoalGift::create(std::shared_ptr<GoalData> goal) {
    return engine::createWith<GoalGift>(std::move(goal));
}

GoalGift* GoalGift::sharedManager() {
    return openGift();
}

bool GoalGift::init(std::shared_ptr<GoalData> data) {
    if (!data || !data->goalInfo || !StorePanel::init()) return false;
    setName("GoalGift");
    goal = std::move(data);
    loadSmallBackground(GlobalConstants::StoreGoalListPath + "bg-goal-gift.png");
    loadRewards();
    openGift() = this;
    return true;
}

void GoalGift::loadRewards() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    engine::Node* row = engine::Node::create();
    row->setName("rewards");
    float tileWidth = 0, tileHeight = 0;
    const std::vector<std::string> items = shownItems(goal->goalInfo->goal_reward);
    for (size_t i = 0; i < items.size(); ++i) {
        engine::Sprite* tile =
            engine::Sprite::create(GlobalConstants::StoreGoalListPath + "bg-welcome-rewards.png");
        tile->setName("imgRewardTile");
        tile->setScale(s);
        tileWidth = tile->getContentSize().width * s;
        tileHeight = tile->getContentSize().height * s;
        tile->setPosition(static_cast<float>(i) * (tileWidth + 15 * s) + tileWidth / 2 - 15 * s, 0);
        engine::Node* reward = StorePanel::loadRewardNode(items[i], true, -1);
        // The reward is a child of the tile, so it is placed by the tile's unscaled size and
        // shares its scale.
        const engine::Size size = tile->getContentSize();
        reward->setPosition(size.width / 2 - reward->getContentSize().width / 2, size.height / 2);
        tile->addChild(reward);
        row->addChild(tile);
    }
    // Gaps count between tiles only: three tiles of 100 at scale 1 make 330. Without items the row
    // is empty, but the claim button is still made.
    const float rowWidth =
        items.empty() ? 0 : static_cast<float>(items.size()) * (tileWidth + 15 * s) - 15 * s;
    row->setContentSize(engine::Size(rowWidth, tileHeight));
    row->setPosition(win.width / 2 - rowWidth / 2, win.height / 2 - 50 * s);
    addChild(row, 1);

    auto* claim = createButton(GlobalConstants::StoreGoalListPath + "btn-goal-claim.png");
    claim->setName("btnClaim");
    claim->setScale(s);
    claim->setTag(0);
    claim->setCallback([this](engine::Ref* sender) { claimCallBack(sender); });
    auto* menu = engine::Menu::create(claim);
    menu->setName("menuClaim");
    menu->setPosition(row->getPosition() + engine::Vec2(rowWidth / 2, -tileHeight / 2 - 40 * s));
    addChild(menu, 1);

    engine::Sprite* arrow = engine::Sprite::create(GlobalConstants::StorePath + "down-arrow.png");
    arrow->setName("giftArrow");
    arrow->setAnchorPoint(engine::Vec2(0.5f, 0));
    arrow->setRotation(315);
    arrow->setScale(0.5f);
    // In the button's own space, near its upper left corner; the bounce of (20, -20) then runs
    // inwards over the button.
    const engine::Vec2 point(0, claim->getContentSize().height - 5);
    arrow->setPosition(point);
    claim->addChild(arrow, 1);
    bounce(arrow, point);
}

void GoalGift::claimCallBack(engine::Ref*) {
    // The report may finish the tutorial step; the goal's row lives on in the manager's lists.
    const std::string target = goal->goalInfo->goal_target;
    // The removal may drop the last reference, so the panel is held until the end. It closes
    // before the report, so that whatever the report sets off finds this gift gone and the hidden
    // arrows back.
    retain();
    removeFromParentAndCleanup(true);
    Goal::checkGoalCompletion(201, target, 1);
    release();
}

void GoalGift::removeFromParentAndCleanup(bool cleanup) {
    if (openGift() == this) openGift() = nullptr;
    showHiddenArrows();
    StorePanel::removeFromParentAndCleanup(cleanup);
}
