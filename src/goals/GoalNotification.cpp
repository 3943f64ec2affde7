/*
 * Builds a popup that needs no further calls once it has been created and added to a parent. init
 * lays the children out around the node's own origin, which is the centre of the background, so
 * moving the node moves them together. It then places the node off the left edge and starts one
 * action sequence that ends in the node's removal. The reward row is made by a static helper that
 * uses nothing of the popup itself.
 */
#include "goals/GoalNotification.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "goals/Goal.h"
#include "ui/StorePanel.h"
#include "ui/UiMetrics.h"

namespace {

// Keeps empty pieces and returns at least one, so parts[0] exists even for an empty text.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + 1)
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

}  // namespace

GoalNotification* GoalNotification::create(std::shared_ptr<GoalData> goal) {
    return engine::createWith<GoalNotification>(std::move(goal));
}

bool GoalNotification::init(std::shared_ptr<GoalData> data) {
    // The data is checked before anything is built, since the text, icon and rewards below all
    // read goalInfo.
    if (!Node::init() || !data || !data->goalInfo) return false;
    setName("GoalNotification");
    // The parameter is empty after this move; use the member from here on.
    goal = std::move(data);
    const DBGoals& info = *goal->goalInfo;
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    const engine::Rect safe = UiMetrics::safeArea();

    background =
        engine::Sprite::create(GlobalConstants::StoreGoalNotificationPath + "bg-goal-notification.png");
    background->setName("background");
    background->setScale(s);
    addChild(background);
    const float width = background->getContentSize().width * s;

    engine::Sprite* frame = engine::Sprite::create(GlobalConstants::StoreGoalListPath + "bg-goal-icon-2.png");
    frame->setName("imgIconFrame");
    frame->setScale(s);
    // Measured from the background's centre, this leaves 20 points at its left edge. At s = 1, a
    // frame 80 wide on a background 400 wide is centred at -140, so its edge is at -180 against
    // -200.
    frame->setPosition((frame->getContentSize().width * s - width) / 2 + 20 * s, 0);
    addChild(frame);

    engine::Sprite* icon = engine::Sprite::create(Goal::getGoalIconName(&info));
    icon->setName("imgGoalIcon");
    const float iconWidth = icon->getContentSize().width;
    // Fits the icon to 32 scaled points across; the test avoids dividing by a zero width.
    if (iconWidth > 0) icon->setScale(32 * s / iconWidth);
    icon->setPosition(frame->getPosition());
    addChild(icon);

    engine::Label* title =
        StorePanel::createLabelForGoal(Goal::convertedString(info.goal_text, &info), 18 * s);
    title->setName("lblGoalTitle");
    title->setDimensions(width, 100 * s);
    title->setAlignment(engine::TextHAlignment::Left, engine::TextVAlignment::Center);
    title->setTextColor(engine::Color4B::WHITE);
    title->setPosition(iconWidth * icon->getScaleX() + 85 * s, 20 * s);
    addChild(title);

    engine::Node* rewards = engine::Node::create();
    rewards->setName("rewards");
    std::vector<std::string> items;
    // Empty pieces are dropped, so a goal with no reward text shows just its experience, and a
    // trailing ';' adds no blank item.
    for (const std::string& item : split(info.goal_reward, ';'))
        if (!item.empty()) items.push_back(item);
    items.push_back("0," + std::to_string(info.goal_experience));
    for (size_t i = 0; i < items.size(); ++i) {
        engine::Node* reward = loadRewardNode(items[i], false);
        // Items stand at a fixed step, at 0, 90, 180 and so on, whatever their content size.
        reward->setPosition(static_cast<float>(i) * 90 * s, 0);
        rewards->addChild(reward);
    }
    rewards->setPosition(-width / 2 + 130 * s, -15 * s);
    addChild(rewards);

    // With s = 1, a width of 400 and a safe area starting at 0, the centre starts at -450, so the
    // right edge is 250 points off screen. The resting centre is 220, which puts the left edge at
    // 20.
    const engine::Vec2 start(-(safe.origin.x + width + 50 * s), win.height - 102 * s);
    setPosition(start);
    runAction(engine::Sequence::create(
        engine::MoveTo::create(1.0f, engine::Vec2(safe.origin.x + width / 2 + 20 * s, win.height - 102 * s)),
        engine::DelayTime::create(3.0f), engine::MoveTo::create(0.75f, start),
        engine::RemoveSelf::create(true)));
    return true;
}

engine::Node* GoalNotification::loadRewardNode(const std::string& item, bool fixedSize) {
    const float s = UiMetrics::scale();
    const std::vector<std::string> parts = split(item, ',');
    // A garbled item shows its readable part: no number reads as 0.
    const int type = std::atoi(parts[0].c_str());
    // Passing through atoi keeps the leading digits only: "3,50x" shows 50, while "3,abc" and a
    // bare "3" show 0.
    const std::string amount = parts.size() > 1 ? std::to_string(std::atoi(parts[1].c_str())) : "0";
    engine::Node* node = engine::Node::create();
    node->setName("reward");
    const std::string image = type == 0
                                  ? GlobalConstants::ResourcesPath + "experience.png"
                                  : GlobalConstants::ResourcesPath + "r-" + std::to_string(type) + ".png";
    engine::Sprite* icon = engine::Sprite::create(image);
    icon->setName("imgResource");
    const float wanted = fixedSize ? 30 : 30 * s;
    // Scales by width alone, so the picture keeps its proportions; a zero width is left as it is.
    if (icon->getContentSize().width > 0) icon->setScale(wanted / icon->getContentSize().width);
    node->addChild(icon, 1);
    engine::Label* label = StorePanel::createLabelForGoal(amount, fixedSize ? 12 : 12 * s);
    label->setName("lblReward");
    label->setTextColor(engine::Color4B::WHITE);
    label->setPosition(icon->getPosition() + engine::Vec2(30 * s, 0));
    node->addChild(label);
    node->setContentSize(engine::Size(100 * s, 70 * s));
    return node;
}
