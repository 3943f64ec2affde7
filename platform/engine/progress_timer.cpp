#include "engine/progress_timer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/log.h"
#include "engine/sprite.h"

namespace engine {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return createWith<ProgressTimer>(sprite);
}

bool ProgressTimer::init(Sprite* sprite) {
    anchor_ = Vec2::ANCHOR_MIDDLE;
    if (!sprite) log("ProgressTimer: created without a sprite");
    setSprite(sprite);
    return true;
}

ProgressTimer::~ProgressTimer() {
    if (sprite_) sprite_->release();
}

void ProgressTimer::setPercentage(float p) {
    if (std::isnan(p)) p = 0;
    percentage_ = std::clamp(p, 0.0f, 100.0f);
}

void ProgressTimer::setSprite(Sprite* s) {
    if (s == sprite_) return;
    // The bar draws its sprite itself; the sprite is kept here rather than in the tree, so it
    // never shows up as a child of its own.
    if (s) s->retain();
    if (sprite_) sprite_->release();
    sprite_ = s;
    setContentSize(s ? s->getContentSize() : Size::ZERO);
}

std::string ProgressTimer::describe() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "type=%s percentage=%g", type_ == Type::Bar ? "bar" : "radial",
                  static_cast<double>(percentage_));
    std::string d = buf;
    if (sprite_ && !sprite_->getFileName().empty()) d += " file=" + sprite_->getFileName();
    return d;
}

}  // namespace engine
