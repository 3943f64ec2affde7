// Every animated creature of the game: one skeleton of the skeletal-animation runtime inside a
// plain node.
//
// Rules it keeps:
// - A skeleton is loaded from BASE.json and BASE.atlas at the UI scale times the scale asked for.
//   A missing file gives the runtime's empty skeleton (no animations, a zero box), which the
//   runtime lists as a missing asset; the actor still exists, so callers never get null.
// - A catalogue product picks its files and scale by the dragon's age: 0 young ("a"), 1 middle
//   ("b"), 2 adult ("c"). The scale list holds one entry per age; an absent entry or one that is
//   not a number reads 0.2.
// - Animations are played by number (see getAnimationName); an unknown number plays "run".
// - The random walk takes one step of (10, 5) per completed loop of the playing animation, glides
//   it in 0.1 s, and keeps to its area (left and bottom edges in, right and top edges out). A
//   completion listener that a caller sets on `skeleton` ends the walk's steps.
// - Removing the actor stops its actions, its timers and any pending step.
#pragma once

#include <string>

#include "engine/node.h"
#include "engine/types.h"

class DBMyProduct;
class DBProduct;

namespace skeleton {
class SkeletonAnimation;
}

class SpineObject : public engine::Node {
  public:
    static SpineObject* create(const std::string& fileBase, float scale);
    // The middle age's files and scale.
    static SpineObject* create(const DBProduct* product);
    // The age of a dragon level.
    static SpineObject* create(const DBProduct* product, int level);
    // The middle age's files at the given scale.
    static SpineObject* create(const DBProduct* product, float scale);
    // `value` is the age itself when valueIsAge, else a dragon level; a scale of 0 takes the
    // product's own for that age.
    static SpineObject* create(const DBProduct* product, int value, bool valueIsAge, float scale);
    // The age of the owned dragon's level.
    static SpineObject* create(const DBProduct* product, const DBMyProduct* owned);
    static SpineObject* create(const DBProduct* product, const DBMyProduct* owned, float scale);
    using engine::Node::init;
    bool init(const std::string& fileBase, float scale);

    // "Images/Animal/Animation/p" + product id + the age letter.
    static std::string getFileName(const DBProduct* product, int age);
    static float getScaleValue(const DBProduct* product, int age);
    static std::string getAnimationName(int number);

    // On track 0, looping.
    void startAnimation(int number);
    void startAnimation(int number, bool loop);
    void startAnimation(int track, int number, bool loop);

    // World coordinates, tested against the skeleton's box in the actor's space.
    bool isSpineObjectTouched(const engine::Vec2& point) const;
    // Whether any corner of the rectangle lies in the box.
    bool isSpineObjectTouched(const engine::Rect& rect) const;

    void setSpineColor(const engine::Color3B& color);
    void resetSpineColor();
    // "imgShadow" under the creature, a child of the skeleton.
    void addShadow();

    // Gone 0.02 s from now.
    void removeSpineObject();
    void removeFromParentAndCleanup(bool cleanup) override;

    // The walking speed of the catalogue is accepted and does not change the step.
    void setSpineObjectMove(const engine::Rect& area, const std::string& speed);
    void movingSpineObject();

    bool isWalking() const { return walking; }
    const engine::Rect& getWalkArea() const { return walkArea; }
    const engine::Vec2& getWalkDirection() const { return walkDirection; }
    const engine::Color3B& getCurrentColor() const { return currentColor; }
    const engine::Color3B& getBaseColor() const { return baseColor; }

    std::string getTypeName() const override { return "SpineObject"; }

    // The animated skeleton, the actor's only child; null once the actor is removed. Callers
    // set their completion listeners on it directly.
    skeleton::SkeletonAnimation* skeleton = nullptr;

  private:
    engine::Color3B currentColor;
    engine::Color3B baseColor;
    bool walking = false;
    engine::Rect walkArea;
    engine::Vec2 walkStep{10, 5};
    engine::Vec2 walkDirection;
};
