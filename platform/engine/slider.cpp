/*
 * Keeps a number between two limits, shows it through three child sprites, and turns touches back
 * into that number. A press is tested against touchArea, read by valueForLocation and stored by
 * setValue, which clamps it, calls layoutParts and then tells the handler. The touch listener is
 * made in init, registered on entering and removed in the destructor.
 */
#include "engine/slider.h"

#include <algorithm>
#include <cstdio>

#include "engine/director.h"
#include "engine/event.h"
#include "engine/sprite.h"

namespace engine {

Slider* Slider::create(const std::string& trackFile, const std::string& progressFile,
                       const std::string& handleFile) {
    return create(Sprite::create(trackFile), Sprite::create(progressFile), Sprite::create(handleFile));
}

Slider* Slider::create(Sprite* track, Sprite* progress, Sprite* handle) {
    return createWith<Slider>(track, progress, handle);
}

Slider::Slider() {
    anchor_ = Vec2::ANCHOR_MIDDLE;
}

Slider::~Slider() {
    // The listener's callbacks hold a bare this, so it must leave the dispatcher before the slider
    // is gone. It is null when init refused the sprites.
    if (listener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
        listener_->release();
    }
}

bool Slider::init(Sprite* track, Sprite* progress, Sprite* handle) {
    if (!track || !progress || !handle) return false;
    if (track->getParent() || progress->getParent() || handle->getParent()) return false;
    track_ = track;
    progress_ = progress;
    handle_ = handle;
    // Kept before layoutParts first narrows the bar: each layout cuts from this full rectangle, so
    // the cuts never add up.
    progressFullRect_ = progress->getTextureRect();
    setContentSize(track->getContentSize());
    track_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    progress_->setAnchorPoint(Vec2(0, 0.5f));
    handle_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    addChild(track_, 0);
    addChild(progress_, 1);
    addChild(handle_, 2);

    listener_ = EventListenerTouchOneByOne::create();
    listener_->retain();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    layoutParts();
    return true;
}

void Slider::onEnter() {
    // Registered on entering, so a slider removed with cleanup and added again still slides.
    if (listener_ && !listener_->isRegistered())
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_,
                                                                                              this);
    Node::onEnter();
}

void Slider::layoutParts() {
    Size s = contentSize_;
    // With limits 0 and 10, value 2.5 and a track 200 wide, the fraction is 0.25 and the handle
    // sits at x 50.
    float fraction = maximum_ > minimum_ ? (value_ - minimum_) / (maximum_ - minimum_) : 0;
    track_->setPosition(Vec2(s.width / 2, s.height / 2));
    // The bar shows the left part of its picture, as far as the value.
    Rect r = progressFullRect_;
    progress_->setTextureRect(Rect(r.origin.x, r.origin.y, r.size.width * fraction, r.size.height));
    progress_->setPosition(Vec2(0, s.height / 2));
    handle_->setPosition(Vec2(s.width * fraction, s.height / 2));
}

void Slider::setValue(float value) {
    value_ = std::clamp(value, minimum_, maximum_);
    layoutParts();
    // Called last, so the handler finds the clamped value and the parts already in place.
    if (handler_) handler_(this, kEventValueChanged);
}

void Slider::setMinimumValue(float v) {
    minimum_ = v;
    // The limit set last wins and the range stays open: a minimum of 5 over a maximum of 1 moves
    // the maximum to 6.
    if (maximum_ <= minimum_) maximum_ = minimum_ + 1;
    value_ = std::clamp(value_, minimum_, maximum_);
    layoutParts();
}

void Slider::setMaximumValue(float v) {
    maximum_ = v;
    if (minimum_ >= maximum_) minimum_ = maximum_ - 1;
    value_ = std::clamp(value_, minimum_, maximum_);
    layoutParts();
}

float Slider::valueForLocation(const Vec2& world) const {
    float w = contentSize_.width;
    if (w <= 0) return minimum_;
    float x = std::clamp(convertToNodeSpace(world).x, 0.0f, w);
    // On a track 200 wide with limits 0 and 10, local x 50 gives 10 * 50 / 200 = 2.5.
    return minimum_ + (maximum_ - minimum_) * x / w;
}

Rect Slider::touchArea() const {
    Rect h = handle_->getBoundingBox();
    // A handle 40 wide at the minimum spans -20 to 20, so the area starts at -20 rather than 0.
    float minX = std::min(0.0f, h.getMinX()), maxX = std::max(contentSize_.width, h.getMaxX());
    float minY = std::min(0.0f, h.getMinY()), maxY = std::max(contentSize_.height, h.getMaxY());
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

bool Slider::onTouchBegan(Touch* touch) {
    if (!enabled_ || !isVisibleInTree()) return false;
    if (!touchArea().containsPoint(convertToNodeSpace(touch->getLocation()))) return false;
    setValue(valueForLocation(touch->getLocation()));
    return true;
}

void Slider::onTouchMoved(Touch* touch) {
    // Asked again on each move, so a slider disabled in mid-drag stops following the finger.
    if (!enabled_) return;
    float v = valueForLocation(touch->getLocation());
    if (v != value_) setValue(v);
}

std::string Slider::describe() const {
    char buf[96];
    std::snprintf(buf, sizeof buf, "value=%g min=%g max=%g", static_cast<double>(value_),
                  static_cast<double>(minimum_), static_cast<double>(maximum_));
    std::string d = buf;
    if (!enabled_) d += " disabled";
    return d;
}

}  // namespace engine
