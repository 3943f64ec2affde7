/*
 * Loads animated creatures, plays their numbered animations, tints and hit-tests them, and walks
 * them about at random. The product factories reduce their arguments to a file base and a scale,
 * which init turns into the skeleton child. A walk is driven by the animation itself: each step
 * registers a listener that takes the next step when the loop completes. Removal clears the
 * skeleton pointer, and the methods that use the skeleton check it first, so late calls do
 * nothing.
 */
#include "ui/SpineObject.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "engine/actions.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/sprite.h"
#include "island/Objects.h"
#include "skeleton/skeleton.h"
#include "ui/UiMetrics.h"

namespace {

// What an age without a usable scale entry is shown at.
constexpr float kDefaultScale = 0.2f;

// A scale entry: a decimal number and nothing else, or nothing at all.
bool readScale(std::string_view text, float& value) {
    // Only blanks and tabs around the number are skipped; an entry made of nothing else fails
    // here. The value is left untouched on every failure.
    size_t begin = text.find_first_not_of(" \t");
    size_t end = text.find_last_not_of(" \t");
    if (begin == std::string::npos) return false;
    const char* first = text.data() + begin;
    const char* last = text.data() + end + 1;
    if (*first == '+') ++first;  // from_chars takes no plus sign
    float parsed = 0;
    auto [stop, error] = std::from_chars(first, last, parsed);
    // The whole entry must be consumed, so "0.5x" fails. The finite check is needed because
    // from_chars also accepts "inf" and "nan".
    if (error != std::errc() || stop != last || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

}  // namespace

SpineObject* SpineObject::create(const std::string& fileBase, float scale) {
    return engine::createWith<SpineObject>(fileBase, scale);
}

SpineObject* SpineObject::create(const DBProduct* product) {
    return create(getFileName(product, 1), getScaleValue(product, 1));
}

SpineObject* SpineObject::create(const DBProduct* product, int level) {
    const int age = Objects::getAgeValue(level);
    return create(getFileName(product, age), getScaleValue(product, age));
}

// The argument's type picks the overload: create(product, 2) reads 2 as a level, create(product,
// 2.0f) as a scale.
SpineObject* SpineObject::create(const DBProduct* product, float scale) {
    return create(getFileName(product, 1), scale);
}

SpineObject* SpineObject::create(const DBProduct* product, int value, bool valueIsAge, float scale) {
    const int age = valueIsAge ? value : Objects::getAgeValue(value);
    return create(getFileName(product, age), scale == 0 ? getScaleValue(product, age) : scale);
}

SpineObject* SpineObject::create(const DBProduct* product, const DBMyProduct* owned) {
    const int age = Objects::getAgeValue(owned);
    return create(getFileName(product, age), getScaleValue(product, age));
}

// The scale is passed on as given; a 0 is not replaced by the product's own here, unlike in the
// overload with valueIsAge.
SpineObject* SpineObject::create(const DBProduct* product, const DBMyProduct* owned, float scale) {
    return create(getFileName(product, Objects::getAgeValue(owned)), scale);
}

bool SpineObject::init(const std::string& fileBase, float scale) {
    if (!Node::init()) return false;
    skeleton = skeleton::SkeletonAnimation::createWithJsonFile(fileBase + ".json", fileBase + ".atlas",
                                                               UiMetrics::scale() * scale);
    if (!skeleton) return false;
    addChild(skeleton);
    // The loaded colour is kept as the one resetSpineColor returns to.
    baseColor = currentColor = skeleton->getColor();
    walking = false;
    return true;
}

std::string SpineObject::getFileName(const DBProduct* product, int age) {
    // A null product is read as id 0, so the name starts with "p0" after the path.
    const int id = product ? product->productid : 0;
    return GlobalConstants::AnimalAnimationPath + "p" + std::to_string(id) + Objects::getAgeSuffix(age);
}

float SpineObject::getScaleValue(const DBProduct* product, int age) {
    if (!product || age < 0 || age > 2) return kDefaultScale;
    // The age's entry of "young;adult;old", looked up in place: every dragon of an island asks.
    std::string_view entries = product->skeletonScales;
    // Each pass cuts off one entry with its separator. For "0.3; ;0.5", age 0 reads 0.3, age 1
    // finds a blank entry and gets 0.2, and age 2 reads 0.5. For a plain "0.3", age 1 finds no
    // separator and gets 0.2.
    for (int skipped = 0; skipped < age; ++skipped) {
        const size_t separator = entries.find(';');
        if (separator == std::string_view::npos) return kDefaultScale;
        entries.remove_prefix(separator + 1);
    }
    float value = kDefaultScale;
    if (readScale(entries.substr(0, entries.find(';')), value)) return value;
    return kDefaultScale;
}

std::string SpineObject::getAnimationName(int number) {
    switch (number) {
        case 1:
            return "idle";
        case 2:
            return "walk";
        case 3:
            return "move";
        case 4:
            return "eat";
        case 5:
            return "prep";
        case 6:
            return "attack";
        case 7:
            return "defence";
        case 8:
            return "power";
        case 9:
            return "skill";
        case 10:
            return "anim";
        case 11:
            return "work";
        default:
            return "run";
    }
}

void SpineObject::startAnimation(int number) {
    startAnimation(0, number, true);
}

void SpineObject::startAnimation(int number, bool loop) {
    startAnimation(0, number, loop);
}

// The other two overloads end here. A call after removal is ignored, as the skeleton is null by
// then.
void SpineObject::startAnimation(int track, int number, bool loop) {
    if (skeleton) skeleton->setAnimation(track, getAnimationName(number), loop);
}

bool SpineObject::isSpineObjectTouched(const engine::Vec2& point) const {
    return skeleton && skeleton->getBoundingBox().containsPoint(convertToNodeSpace(point));
}

bool SpineObject::isSpineObjectTouched(const engine::Rect& rect) const {
    const float x = rect.getMinX(), y = rect.getMinY(), w = rect.size.width, h = rect.size.height;
    for (const engine::Vec2& corner :
         {engine::Vec2(x, y), engine::Vec2(x + w, y), engine::Vec2(x, y + h), engine::Vec2(x + w, y + h)})
        if (isSpineObjectTouched(corner)) return true;
    return false;
}

void SpineObject::setSpineColor(const engine::Color3B& color) {
    // The comparison uses the tint last set through this class, so a colour put on the skeleton
    // directly goes unnoticed here.
    if (color == currentColor || !skeleton) return;
    currentColor = color;
    skeleton->setColor(color);
}

void SpineObject::resetSpineColor() {
    if (currentColor == baseColor || !skeleton) return;
    // The tint in place is the loaded colour again, so the next tint applies.
    currentColor = baseColor;
    skeleton->setColor(baseColor);
}

void SpineObject::addShadow() {
    if (!skeleton) return;
    auto* shadow = engine::Sprite::create(GlobalConstants::AnimalPath + "shadow.png");
    shadow->setName("imgShadow");
    shadow->setScale(UiMetrics::scale());
    shadow->setPosition(engine::Vec2::ZERO);
    // As a child of the skeleton the shadow is mirrored with it when the walk turns. Each call
    // adds another one.
    skeleton->addChild(shadow, -1);
}

void SpineObject::removeSpineObject() {
    // The removal is itself an action of this node, so stopping the node's actions within the
    // delay cancels it.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.02f), engine::RemoveSelf::create(true)));
}

void SpineObject::removeFromParentAndCleanup(bool cleanup) {
    // Actions and timers stop first, so none of them runs on an actor without its skeleton. The
    // pointer is cleared because removing the child may free it.
    stopAllActions();
    unscheduleAllCallbacks();
    if (skeleton) {
        skeleton->stopAllActions();
        removeChild(skeleton, true);
        skeleton = nullptr;
    }
    Node::removeFromParentAndCleanup(cleanup);
}

void SpineObject::setSpineObjectMove(const engine::Rect& area, const std::string& speed) {
    (void)speed;
    const auto w = static_cast<int64_t>(area.size.width);
    const auto h = static_cast<int64_t>(area.size.height);
    // The sides are cut to whole numbers, so a width of 0.8 becomes 0 and is refused; the
    // remainders below would otherwise divide by zero. A refused call leaves a walk in progress
    // with its old area.
    if (w < 1 || h < 1 || !skeleton) {
        engine::log("SpineObject: walk area %gx%g is too small to walk in", double(area.size.width),
                    double(area.size.height));
        return;
    }
    walking = true;
    walkArea = area;
    walkStep = engine::Vec2(10, 5);
    // The zero direction makes the first step choose one.
    walkDirection = engine::Vec2::ZERO;
    // The area's origin is not added: an area away from (0, 0) is walked into by the steps.
    const auto x = static_cast<float>(int64_t(engine::arc4random()) % w);
    // In an area 300 by 200 the start lies within 0 to 299 and 0 to 199. The 64-bit cast keeps
    // large random values positive.
    const auto y = static_cast<float>(int64_t(engine::arc4random()) % h);
    setPosition(engine::Vec2(x, y));
    // It must loop, because each completed loop triggers the following step.
    skeleton->setAnimation(0, getAnimationName(2), true);
    movingSpineObject();
}

void SpineObject::movingSpineObject() {
    if (!skeleton) return;
    const engine::Vec2 p = getPosition();
    const engine::Rect& area = walkArea;
    const auto next = [&](const engine::Vec2& d) {
        return engine::Vec2(p.x + d.x * walkStep.x, p.y + d.y * walkStep.y);
    };
    const auto inside = [&](const engine::Vec2& q) {
        return q.x >= area.getMinX() && q.x < area.getMaxX() && q.y >= area.getMinY() && q.y < area.getMaxY();
    };
    // A direction is kept until its next step would leave the area. At (95, 50) in a 100 by 100
    // area at the origin, heading (1, 1) leads to x 105, so the choice is between the two leftward
    // diagonals, to (85, 45) or (85, 55).
    if (walkDirection == engine::Vec2::ZERO || !inside(next(walkDirection))) {
        std::vector<engine::Vec2> candidates;
        for (const engine::Vec2& d :
             {engine::Vec2(1, 1), engine::Vec2(1, -1), engine::Vec2(-1, -1), engine::Vec2(-1, 1)})
            if (inside(next(d))) candidates.push_back(d);
        // No diagonal lands inside when the actor stands too far out or the area is too small. It
        // then heads for the centre: from (0, 0) towards an area at (400, 300) that is (1, 1),
        // chosen again at every step until one lands inside.
        if (candidates.empty())
            candidates.emplace_back(area.getMidX() < p.x ? -1.0f : 1.0f, area.getMidY() < p.y ? -1.0f : 1.0f);
        walkDirection = candidates[engine::arc4random() % candidates.size()];
        // The art faces left.
        skeleton->setScaleX(walkDirection.x > 0 ? -1 : 1);
    }
    runAction(engine::MoveTo::create(0.1f, next(walkDirection)));
    if (walking) {
        // The listener lives in the skeleton, so it reaches the actor through the skeleton: once
        // the skeleton is taken off a removed actor, a late completion finds no actor to move.
        skeleton::SkeletonAnimation* body = skeleton;
        // Set anew at each step, replacing any listener the skeleton had, including one a caller
        // set before the walk began.
        body->setCompleteListener([body](skeleton::TrackEntry*) {
            auto* actor = dynamic_cast<SpineObject*>(body->getParent());
            if (actor && actor->skeleton == body && actor->walking) actor->movingSpineObject();
        });
    }
}
