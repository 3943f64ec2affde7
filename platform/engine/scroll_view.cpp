/*
 * Shows a container node through a view of fixed size and moves or scales it by touch, by direct
 * calls or by timed glides. The offset is the container's position and the zoom is its scale, so
 * neither is stored separately. One touch listener feeds the tracked fingers: one finger drags,
 * two pinch. Drags, pinches, setters and glides all end in applyOffset() or applyZoom(), which
 * clamp the value and then tell the delegate. A finger that starts moving stops running glides, so
 * the two do not compete for the container.
 */
#include "engine/scroll_view.h"

#include <algorithm>
#include <cstdio>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/event.h"

namespace engine {

namespace {
// Separate tags let a new offset glide replace the old one without stopping a zoom glide, and the
// reverse.
constexpr int kOffsetAnimationTag = 0x5c01;
constexpr int kZoomAnimationTag = 0x5c02;
}  // namespace

// Glides the offset or the zoom of a scroll view from where it is to a target; the last step
// lands exactly on the target.
class ScrollAnimation : public ActionInterval {
  public:
    enum class Kind { Offset, Zoom };
    static ScrollAnimation* create(Kind kind, float duration, Vec2 target, float scale) {
        auto* a = new ScrollAnimation();
        a->initWithDuration(duration);
        a->kind_ = kind;
        a->targetOffset_ = target;
        a->targetScale_ = scale;
        a->setTag(kind == Kind::Offset ? kOffsetAnimationTag : kZoomAnimationTag);
        a->autorelease();
        return a;
    }
    // Start values are read when the action starts, not when it is created, so the glide begins
    // from wherever the view is by then. The casts here and in update() require the target to be a
    // ScrollView.
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        auto* view = static_cast<ScrollView*>(target);
        startOffset_ = view->getContentOffset();
        startScale_ = view->getZoomScale();
    }
    void update(float t) override {
        auto* view = static_cast<ScrollView*>(target_);
        if (kind_ == Kind::Offset) {
            Vec2 p = t >= 1 ? targetOffset_ : startOffset_ + (targetOffset_ - startOffset_) * t;
            // Goes to applyOffset() directly, because setContentOffset() would stop this very
            // action by its tag.
            view->applyOffset(p);
        } else {
            float s = t >= 1 ? targetScale_ : startScale_ + (targetScale_ - startScale_) * t;
            Size v = view->getViewSize();
            view->applyZoom(s, Vec2(v.width / 2, v.height / 2));
        }
    }
    // The start values are not copied, since startWithTarget() reads them afresh.
    ScrollAnimation* clone() const override { return create(kind_, duration_, targetOffset_, targetScale_); }

  private:
    Kind kind_ = Kind::Offset;
    Vec2 targetOffset_, startOffset_;
    float targetScale_ = 1, startScale_ = 1;
};

ScrollView* ScrollView::create(Size viewSize, Node* container) {
    return createWith<ScrollView>(viewSize, container);
}

ScrollView::ScrollView() = default;

// The listener's callbacks capture a bare pointer to this view, so it must leave the dispatcher
// before the view is gone. The two releases balance the retains in init() and setContainer().
ScrollView::~ScrollView() {
    if (listener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
        listener_->release();
    }
    if (container_) container_->release();
}

bool ScrollView::init(Size viewSize, Node* container) {
    viewSize_ = viewSize;
    // Written directly because setContentSize() is overridden to size the container instead of the
    // view.
    contentSize_ = viewSize;
    if (!container) {
        container = Layer::create();
        container->setContentSize(Size::ZERO);
    }
    setContainer(container);
    // A repeated init() keeps the existing listener, so there is one retain for the destructor to
    // balance.
    if (!listener_) {
        listener_ = EventListenerTouchOneByOne::create();
        listener_->retain();
        listener_->setSwallowTouches(swallow_);
        listener_->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
        listener_->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
        listener_->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t, false); };
        listener_->onTouchCancelled = [this](Touch* t, Event*) { onTouchEnded(t, true); };
    }
    return true;
}

// The limits of the offset depend on the view size, so the current offset is clamped again.
void ScrollView::setViewSize(Size size) {
    viewSize_ = size;
    contentSize_ = size;
    applyOffset(getContentOffset());
}

Rect ScrollView::getViewRect() const {
    return getNodeToWorldTransform().applyRect(Rect(0, 0, viewSize_.width, viewSize_.height));
}

bool ScrollView::isPointInView(const Vec2& world) const {
    // Through the view's own space, so a rotated or scaled view tests its real outline.
    return Rect(0, 0, viewSize_.width, viewSize_.height).containsPoint(convertToNodeSpace(world));
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == container_) return;
    // Retained before anything is removed: leaving its former parent below drops that parent's
    // reference, which could be the last one.
    container->retain();
    if (container_) {
        Layer::removeChild(container_, true);
        container_->release();
    }
    container_ = container;
    // The offset is the container's corner.
    container_->setIgnoreAnchorPointForPosition(false);
    container_->setAnchorPoint(Vec2::ZERO);
    if (container_->getParent()) container_->removeFromParentAndCleanup(false);
    // Calls the base class by name, because this class's own addChild() would pass nodes on to the
    // container.
    Layer::addChild(container_, 0);
    applyOffset(Vec2::ZERO);
}

// The size goes to the container, and a smaller one may leave the old offset out of range, so it
// is clamped again. Without a container the call does nothing.
void ScrollView::setContentSize(const Size& size) {
    if (!container_) return;
    container_->setContentSize(size);
    applyOffset(getContentOffset());
}

const Size& ScrollView::getContentSize() const {
    return container_ ? container_->getContentSize() : Size::ZERO;
}

void ScrollView::setDragEnabled(bool enabled) {
    if (dragEnabled_ == enabled) return;
    dragEnabled_ = enabled;
    // A drag in progress stops where it is and the touches stay with the view; turned back on,
    // the fingers go on from where they are then.
    if (enabled && tracked_.size() == 2) startPinch();
}

// Fingers already down are forgotten, so their later moves and ends find no entry and are ignored.
void ScrollView::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    if (listener_) listener_->setEnabled(enabled);
    if (!enabled) dropTouches();
}

void ScrollView::setSwallowTouches(bool swallow) {
    swallow_ = swallow;
    if (listener_) listener_->setSwallowTouches(swallow);
}

Vec2 ScrollView::getContentOffset() const {
    return container_ ? container_->getPosition() : Vec2::ZERO;
}

// The lowest offset shows the content's right and top edges. A 300 by 200 view over 500 by 600
// content at zoom 1 gives (-200, -400), and at zoom 2 gives (-700, -1000).
Vec2 ScrollView::minContainerOffset() const {
    Size content = getContentSize();
    float zoom = getZoomScale();
    float x = viewSize_.width - content.width * zoom;
    float y = viewSize_.height - content.height * zoom;
    // Narrower content keeps to the left edge; shorter content keeps to the top edge.
    return Vec2(std::min(x, 0.0f), y);
}

// Content 150 tall in a view 200 tall gives y = 50 here and in minContainerOffset(), which pins it
// to the top. Taller content gives 0, its bottom edge.
Vec2 ScrollView::maxContainerOffset() const {
    Size content = getContentSize();
    float y = viewSize_.height - content.height * getZoomScale();
    return Vec2(0, std::max(y, 0.0f));
}

// std::clamp needs lo <= hi. That holds on both axes: x runs from at most 0 up to 0, and the upper
// y is never below the lower one.
Vec2 ScrollView::clampOffset(Vec2 offset) const {
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    return Vec2(std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y));
}

// Each offset change in this class passes through here, so the container stays within its limits.
// The delegate is told even when clamping leaves the position as it was.
void ScrollView::applyOffset(Vec2 offset) {
    if (!container_) return;
    container_->setPosition(clampOffset(offset));
    onScrolled();
}

void ScrollView::onScrolled() {
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

void ScrollView::stopAnimations() {
    stopAllActionsByTag(kOffsetAnimationTag);
    stopAllActionsByTag(kZoomAnimationTag);
}

bool ScrollView::isAnimating() const {
    return getActionByTag(kOffsetAnimationTag) || getActionByTag(kZoomAnimationTag);
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kAnimationDuration);
        return;
    }
    // A glide left running would overwrite the new offset on its next step.
    stopAllActionsByTag(kOffsetAnimationTag);
    applyOffset(offset);
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float duration) {
    stopAllActionsByTag(kOffsetAnimationTag);
    if (duration <= 0) {
        applyOffset(offset);
        return;
    }
    // The target is clamped now, so the glide ends where the content can actually rest.
    runAction(ScrollAnimation::create(ScrollAnimation::Kind::Offset, duration, clampOffset(offset), 1));
}

float ScrollView::getZoomScale() const {
    return container_ ? container_->getScale() : 1;
}

// Keeps the content under viewPoint in place while scaling. With the offset at (-50, 0), a zoom
// from 1 to 2 about (100, 100) finds content point (150, 100) and moves the offset to (-200,
// -100). Near an edge the clamp in applyOffset() wins and the point may shift.
void ScrollView::applyZoom(float scale, Vec2 viewPoint) {
    if (!container_) return;
    scale = std::clamp(scale, minScale_, maxScale_);
    float old = getZoomScale();
    // Avoids dividing by zero, or mirroring the point, when the container's scale is not positive.
    if (old <= 0) old = 1;
    Vec2 underPoint = (viewPoint - getContentOffset()) / old;
    // The scale must be set before applyOffset(), whose limits are worked out from the current
    // zoom.
    container_->setScale(scale);
    applyOffset(viewPoint - underPoint * scale);
    if (delegate_) delegate_->scrollViewDidZoom(this);
}

void ScrollView::setZoomScale(float scale, bool animated) {
    if (animated) {
        setZoomScaleInDuration(scale, kAnimationDuration);
        return;
    }
    stopAllActionsByTag(kZoomAnimationTag);
    applyZoom(scale, Vec2(viewSize_.width / 2, viewSize_.height / 2));
}

void ScrollView::setZoomScaleInDuration(float scale, float duration) {
    stopAllActionsByTag(kZoomAnimationTag);
    // Clamped before the glide starts; an out-of-range target would reach the limit early and
    // stand still for the rest of the duration.
    scale = std::clamp(scale, minScale_, maxScale_);
    if (duration <= 0) {
        applyZoom(scale, Vec2(viewSize_.width / 2, viewSize_.height / 2));
        return;
    }
    runAction(ScrollAnimation::create(ScrollAnimation::Kind::Zoom, duration, Vec2::ZERO, scale));
}

// Children go into the container so that they scroll and zoom with it.
void ScrollView::addChild(Node* child, int localZOrder) {
    if (container_ && child != container_)
        container_->addChild(child, localZOrder);
    else
        Layer::addChild(child, localZOrder);
}

void ScrollView::onEnter() {
    // Registered on entering, so a view removed with cleanup and added again still scrolls.
    if (listener_ && !listener_->isRegistered())
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_,
                                                                                              this);
    Layer::onEnter();
}

void ScrollView::onExit() {
    dropTouches();
    Layer::onExit();
}

void ScrollView::pause() {
    // A paused view hears no more of its touches, so it must not wait for their end.
    dropTouches();
    Layer::pause();
}

void ScrollView::dropTouches() {
    bool had = !tracked_.empty();
    // Cleared before the hook runs, so onTouchesDropped() sees no fingers down. It is not called
    // when none were tracked.
    tracked_.clear();
    if (had) onTouchesDropped();
}

ScrollView::Tracked* ScrollView::findTracked(int id) {
    for (auto& t : tracked_)
        if (t.id == id) return &t;
    return nullptr;
}

// Needs two tracked fingers. Each pinch step is measured against this starting distance and zoom,
// so rounding does not build up from step to step. Taking them again when dragging is turned back
// on prevents a jump.
void ScrollView::startPinch() {
    pinchStartDistance_ = tracked_[0].last.distance(tracked_[1].last);
    pinchStartZoom_ = getZoomScale();
}

bool ScrollView::onTouchBegan(Touch* touch) {
    if (!touchEnabled_ || !container_) return false;
    // A touch id can only be down once; a stale entry (its end never reached us) goes.
    tracked_.erase(std::remove_if(tracked_.begin(), tracked_.end(),
                                  [&](const Tracked& t) { return t.id == touch->getId(); }),
                   tracked_.end());
    // A third finger is refused while two are tracked.
    if (tracked_.size() >= 2) return false;
    Vec2 p = touch->getLocation();
    if (!isPointInView(p)) return false;
    // The flag covers the whole gesture, so it is reset only when the first finger lands.
    if (tracked_.empty()) touchMoved_ = false;
    tracked_.push_back({touch->getId(), p, p, false});
    if (tracked_.size() == 2) {
        // Both fingers now belong to the pinch, measured from where they are now.
        for (auto& t : tracked_)
            t.moved = true;
        touchMoved_ = true;
        startPinch();
    }
    onTouchStarted(p);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    Tracked* t = findTracked(touch->getId());
    if (!t) return;
    Vec2 p = touch->getLocation();
    if (!dragEnabled_) {
        // Followed even while dragging is off, so turning it on again does not scroll by the
        // distance covered meanwhile.
        t->last = p;
        return;
    }
    if (!t->moved) {
        // The last position is left alone below the tolerance, so the first step past it also
        // scrolls by the distance held back.
        if (p.distance(t->start) <= kMoveTolerance) return;
        t->moved = true;
        touchMoved_ = true;
        // The finger takes over from any glide.
        stopAnimations();
        onTouchStartedMoving();
    }
    if (tracked_.size() == 2) {
        t->last = p;
        float d = tracked_[0].last.distance(tracked_[1].last);
        // Fingers 100 apart at the start and 150 apart now turn a zoom of 1 into 1.5. Fingers on
        // the same spot give no usable ratio and are skipped.
        if (pinchStartDistance_ > 0 && d > 0) {
            Vec2 mid = convertToNodeSpace((tracked_[0].last + tracked_[1].last) * 0.5f);
            applyZoom(pinchStartZoom_ * d / pinchStartDistance_, mid);
        }
        return;
    }
    // The drag is measured in the view's own space, so a rotated or scaled view scrolls the
    // way the finger goes.
    Vec2 delta = convertToNodeSpace(p) - convertToNodeSpace(t->last);
    t->last = p;
    // Direction::None matches both tests, so a drag then moves nothing.
    if (direction_ == Direction::Horizontal || direction_ == Direction::None) delta.y = 0;
    if (direction_ == Direction::Vertical || direction_ == Direction::None) delta.x = 0;
    if (delta != Vec2::ZERO) applyOffset(getContentOffset() + delta);
}

void ScrollView::onTouchEnded(Touch* touch, bool cancelled) {
    auto it = std::find_if(tracked_.begin(), tracked_.end(),
                           [&](const Tracked& t) { return t.id == touch->getId(); });
    // No entry means the touch was already dropped, by a pause or an exit for example, and its end
    // has nothing left to finish.
    if (it == tracked_.end()) return;
    // Copied out first, since the iterator is invalid after the erase.
    bool moved = it->moved;
    tracked_.erase(it);
    // After a pinch the remaining finger still counts as moved, so it drags at once without
    // passing the tolerance again.
    if (tracked_.size() == 1) {
        // The remaining finger drags on from where it is.
        tracked_[0].start = tracked_[0].last;
    }
    if (cancelled)
        onTouchesDropped();
    else
        onTouchFinished(touch->getLocation(), moved);
}

std::string ScrollView::describe() const {
    char buf[160];
    Vec2 o = getContentOffset();
    Size c = getContentSize();
    std::snprintf(buf, sizeof buf, "view=(%g,%g) content=(%g,%g) offset=(%g,%g) zoom=%g",
                  static_cast<double>(viewSize_.width), static_cast<double>(viewSize_.height),
                  static_cast<double>(c.width), static_cast<double>(c.height), static_cast<double>(o.x),
                  static_cast<double>(o.y), static_cast<double>(getZoomScale()));
    std::string d = buf;
    // Flags appear only when clipping is on or touch or drag is off. Otherwise the text ends at
    // the zoom, as in view=(300,200) content=(500,600) offset=(0,-400) zoom=1.
    if (clipping_) d += " clip";
    if (!touchEnabled_) d += " touch=off";
    if (!dragEnabled_) d += " drag=off";
    return d;
}

}  // namespace engine
