/*
 * Flies a reward's icons along curved paths and cleans up after itself, driven by one-shot timers.
 * An init picks the image and the start and, save for the label of type -1, schedules the first
 * launch. Each launch goes through launchIcon, which also sets the icon's fade timer, and
 * schedules the next until iconCount reaches kIconCount. fadeOut leads to removeSprite, which
 * lowers iconsLeft, and at zero the node removes itself. addResourceSprite aims at the score bar
 * and allows for the island's zoom, while addEndResourceSprite aims at a given point.
 */
#include "ui/CollectResource.h"

#include <cmath>
#include <cstdint>

#include "challenges/Challenge.h"
#include "challenges/DBChallengeResources.h"
#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "engine/actions.h"
#include "engine/files.h"
#include "engine/label.h"
#include "engine/random.h"
#include "engine/sprite.h"
#include "island/GameNode.h"
#include "ui/StorePanel.h"
#include "ui/UiMetrics.h"
#include "ui/VELKScoreBar.h"

namespace {

constexpr float kIconGap = 0.05f;
constexpr float kFlight = 1.0f;
// Just over kFlight, so the icon has landed before it starts to fade.
constexpr float kFadeAfter = 1.01f;
constexpr float kFade = 0.25f;

// The island layer's zoom, read when each icon starts.
float islandZoom() {
    GameApplication* app = GameApplication::sharedApplication();
    if (!app || !app->currentGameNode) return 1;
    const float zoom = app->currentGameNode->getScale();
    // The result is used as a divisor, so a zoom of 0 or less is replaced by 1.
    return zoom > 0 ? zoom : 1;
}

// Gives each icon its own timer name, such as fadeOut3. The fades of several icons wait at the
// same time, and under one shared name they could not be pending side by side.
std::string key(const char* what, int index) {
    return std::string(what) + std::to_string(index);
}

}  // namespace

CollectResource* CollectResource::create(int type, const engine::Vec2& from) {
    return engine::createWith<CollectResource>(type, from);
}

CollectResource* CollectResource::create(int type, const engine::Vec2& from, const engine::Vec2& to) {
    return engine::createWith<CollectResource>(type, from, to);
}

CollectResource* CollectResource::create(const DBChallenge* challenge, const DBChallengeResources* resource,
                                         const engine::Vec2& from) {
    return engine::createWith<CollectResource>(challenge, resource, from);
}

std::string CollectResource::iconImageForType(int type) {
    if (type == 0) return GlobalConstants::ResourcesPath + "experience.png";
    return GlobalConstants::ResourcesPath + "r-" + std::to_string(type) + ".png";
}

bool CollectResource::init(int resourceType, const engine::Vec2& start) {
    if (!Node::init()) return false;
    setName("CollectResource");
    type = resourceType;
    iconImage = iconImageForType(type);
    from = start;
    addAnimation();
    return true;
}

bool CollectResource::init(const DBChallenge* challenge, const DBChallengeResources* resource,
                           const engine::Vec2& start) {
    if (!Node::init()) return false;
    setName("CollectResource");
    // Lies outside 0 to 3, so addResourceSprite sends the icons to its point near the upper left
    // corner. A null challenge or resource puts id 0 into the path.
    type = kChallengeType;
    iconImage = GlobalConstants::ChallengePath + "Challenge-" +
                std::to_string(challenge ? challenge->challengeid : 0) + "/challenge-res-" +
                std::to_string(resource ? resource->challenge_resources_id : 0) + ".png";
    from = start;
    addAnimation();
    return true;
}

bool CollectResource::init(int resourceType, const engine::Vec2& start, const engine::Vec2& end) {
    if (!Node::init()) return false;
    setName("CollectResource");
    type = resourceType;
    iconImage = iconImageForType(type);
    from = start;
    to = end;
    addEndAnimation();
    return true;
}

void CollectResource::addAnimation() {
    iconCount = 0;
    iconsLeft = kIconCount;
    setPosition(from);
    if (type == -1) {
        const float s = UiMetrics::scale();
        auto* label = StorePanel::createBattleLabel("+1 Spin", 32 * s);
        label->setName("lblSpin");
        label->setColor(engine::Color3B::WHITE);
        label->setPosition(0, 0);
        addChild(label);
        label->runAction(engine::MoveTo::create(kFlight, engine::Vec2(0, 20 * s)));
        // The node, not the label, carries the removal, timed to the end of the label's rise; no
        // icon timer is started on this path.
        runAction(
            engine::Sequence::create(engine::DelayTime::create(kFlight), engine::RemoveSelf::create(true)));
        return;
    }
    // The launch waits for a timer because create runs this before the node has a parent, and the
    // target is converted to node space through the parents.
    scheduleOnce([this](float) { addResourceSprite(); }, kIconGap, "addResourceSprite");
}

void CollectResource::addEndAnimation() {
    iconCount = 0;
    iconsLeft = kIconCount;
    scheduleOnce([this](float) { addEndResourceSprite(); }, kIconGap, "addResourceSprite");
}

bool CollectResource::launchIcon(const engine::Vec2& start, float iconScale, float zoom,
                                 const engine::Vec2& target) {
    if (!engine::FileUtils::getInstance()->isFileExist(iconImage)) return false;
    const int i = iconCount;
    auto* icon = engine::Sprite::create(iconImage);
    icons[i] = icon;
    icon->setRotation(static_cast<float>(i) * 180);
    icon->setPosition(start);
    icon->setScale(iconScale);
    // Later icons are drawn behind earlier ones.
    addChild(icon, -i);
    icon->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::RotateTo::create(0.5f, 180), engine::RotateTo::create(0.5f, 360))));

    // Even icons bend one way, odd ones the other; a zoomed island keeps the bend on screen.
    const auto ceilZoom = static_cast<uint32_t>(std::ceil(zoom));
    const uint32_t xRange = ceilZoom > 0 ? static_cast<uint32_t>(50 / ceilZoom) : 50;
    const uint32_t yRange = ceilZoom > 0 ? static_cast<uint32_t>(100 / ceilZoom) : 100;
    const uint32_t r1 = engine::arc4random();
    const uint32_t r2 = engine::arc4random();
    float dx = xRange > 0 ? static_cast<float>(r1 % xRange) : 0;
    float dy = yRange > 0 ? static_cast<float>(r2 % yRange) : 0;
    if (i % 2 == 0) {
        dx = -dx;
        dy = -dy;
    }
    iconBends[i] = engine::Vec2(dx, dy);
    engine::BezierConfig curve;
    // The first control point is the start itself, so the second alone bends the curve.
    curve.controlPoint_1 = icon->getPosition();
    curve.controlPoint_2 = icon->getPosition() + engine::Vec2(dx, dy);
    curve.endPosition = target;
    icon->runAction(engine::BezierTo::create(kFlight, curve));
    // Captures i, since iconCount has moved on by the time the timer fires.
    scheduleOnce([this, i](float) { fadeOut(i); }, kFadeAfter, key("fadeOut", i));

    iconCount += 1;
    return true;
}

void CollectResource::addResourceSprite() {
    const float zoom = islandZoom();
    const float s = UiMetrics::scale();
    engine::Vec2 world;
    VELKScoreBar* bar = VELKScoreBar::sharedManager();
    if (type >= 0 && type < 4 && bar)
        world = bar->collectPointForType(type);
    else
        world = engine::Vec2(5 * s, UiMetrics::winSize().height - 25 * s);
    // Dividing by the zoom cancels the island's scaling: with s = 1 and zoom 2 the icon gets 0.25
    // and shows at 0.5 on the island layer.
    if (!launchIcon(engine::Vec2::ZERO, 0.5f * s / zoom, zoom, convertToNodeSpace(world))) {
        removeSelf();
        return;
    }
    if (iconCount < kIconCount)
        scheduleOnce([this](float) { addResourceSprite(); }, kIconGap, "addResourceSprite");
}

void CollectResource::addEndResourceSprite() {
    const float s = UiMetrics::scale();
    if (!launchIcon(from, 0.75f * s, 1, to - getPosition())) {
        removeSelf();
        return;
    }
    if (iconCount < kIconCount)
        scheduleOnce([this](float) { addEndResourceSprite(); }, kIconGap, "addResourceSprite");
}

void CollectResource::fadeOut(int index) {
    if (index < 0 || index >= kIconCount || !icons[index]) return;
    icons[index]->runAction(engine::FadeOut::create(kFade));
    // Same length as the fade, so the icon goes once it is fully transparent.
    scheduleOnce([this, index](float) { removeSprite(index); }, kFade, key("removeSprite", index));
}

void CollectResource::removeSprite(int index) {
    if (index < 0 || index >= kIconCount || !icons[index]) return;
    icons[index]->removeFromParentAndCleanup(true);
    // An emptied slot makes a repeated call return early, so iconsLeft drops once per icon.
    icons[index] = nullptr;
    iconsLeft -= 1;
    if (iconsLeft <= 0) removeSelf();
}

void CollectResource::removeSelf() {
    // Called from the node's own timers: it stays alive until the end of the frame.
    retain();
    autorelease();
    removeFromParentAndCleanup(true);
}
