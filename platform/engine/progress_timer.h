// A progress bar over a sprite: a bar that fills from its midpoint in the direction of its
// change rate, or (unused by the game) a radial sweep.
#pragma once

#include "engine/node.h"

namespace engine {

class Sprite;

class ProgressTimer : public Node {
  public:
    enum class Type { Radial, Bar };
    static ProgressTimer* create(Sprite* sprite);
    bool init(Sprite* sprite);
    ~ProgressTimer() override;

    void setType(Type t) { type_ = t; }
    Type getType() const { return type_; }
    void setMidpoint(const Vec2& m) { midpoint_ = m; }
    const Vec2& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Vec2& r) { rate_ = r; }
    const Vec2& getBarChangeRate() const { return rate_; }
    // 0 to 100, clamped.
    void setPercentage(float p);
    float getPercentage() const { return percentage_; }
    void setReverseDirection(bool r) { reverse_ = r; }
    bool isReverseDirection() const { return reverse_; }
    Sprite* getSprite() const { return sprite_; }
    void setSprite(Sprite* s);

    std::string getTypeName() const override { return "ProgressTimer"; }
    std::string describe() const override;

  private:
    Sprite* sprite_ = nullptr;  // retained
    Type type_ = Type::Radial;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1, 1};
    float percentage_ = 0;
    bool reverse_ = false;
};

}  // namespace engine
