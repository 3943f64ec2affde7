// A window onto a larger content node (the container) that the player drags and zooms.
//
// The view sits at its lower-left corner like a layer; the container is its child, anchored at
// its corner, and the content offset is simply the container's position in the view's space.
// The container's scale is the zoom. Nodes added to the scroll view go into the container.
//
// Choices of this stand-in:
// - No bounce and no inertia: every offset, set or dragged, is kept within the limits at once,
//   and the content stops where the finger lets go.
// - Content smaller than the view along an axis has one offset only (minimum = maximum): it sits
//   at the left edge horizontally and at the top edge vertically, the way a list fills.
// - A touch scrolls only once it has gone more than kMoveTolerance points from where it went
//   down, so a tap never shifts the content; isTouchMoved() tells whether the last touch did.
// - Two fingers pinch: the zoom follows the ratio of their distances around their midpoint
//   (within the limits); a pinch does not pan. Tests set the zoom directly with setZoomScale.
// - The view clips its content to its rectangle; the clip is only recorded, nothing is drawn.
#pragma once

#include <vector>

#include "engine/scene.h"

namespace engine {

class EventListenerTouchOneByOne;
class ScrollView;
class Touch;

class ScrollViewDelegate {
  public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) {}
    virtual void scrollViewDidZoom(ScrollView* view) {}
};

class ScrollView : public Layer {
  public:
    enum class Direction { None, Horizontal, Vertical, Both };

    // How far a finger may wander and still count as a tap, in window points.
    static constexpr float kMoveTolerance = 5;
    // The glide of setContentOffset(p, true) and setZoomScale(s, true).
    static constexpr float kAnimationDuration = 0.15f;

    // Without a container the view makes an empty one.
    static ScrollView* create(Size viewSize = Size(200, 200), Node* container = nullptr);
    ScrollView();
    ~ScrollView() override;
    bool init() override { return init(Size(200, 200), nullptr); }
    bool init(Size viewSize, Node* container);

    // The view: its size is the scroll view's own content size.
    void setViewSize(Size size);
    Size getViewSize() const { return viewSize_; }
    // The view's rectangle in window space, for hit tests.
    Rect getViewRect() const;
    bool isPointInView(const Vec2& world) const;

    // The container and its size. A new container replaces the old one (which is removed).
    void setContainer(Node* container);
    Node* getContainer() const { return container_; }
    // The content size is the container's, unscaled, through a ScrollView or a Node alike (the
    // view's own size is getViewSize()).
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const override;

    virtual void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }
    void setDelegate(ScrollViewDelegate* d) { delegate_ = d; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }

    // Touch off drops the touches being tracked: a drag in progress stops moving the content
    // (the game pauses scrolling this way while the player drags an object). While off the view
    // takes no touch at all, so it swallows nothing either. Drag off keeps the view taking (and,
    // when it swallows, swallowing) the touches on it, but they no longer move or zoom the
    // content: a view that cannot drag and still keeps touches from what lies below.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setDragEnabled(bool enabled);
    bool isDragEnabled() const { return dragEnabled_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallow_; }
    // Stored only: the stand-in never bounces (see above).
    void setBounceable(bool b) { bounceable_ = b; }
    bool isBounceable() const { return bounceable_; }
    void setClippingToBounds(bool clip) { clipping_ = clip; }
    bool isClippingToBounds() const { return clipping_; }
    // Whether the current or last touch moved beyond the tolerance; cleared when a new touch
    // begins, so game code can still ask after the touch has ended.
    bool isTouchMoved() const { return touchMoved_; }
    bool isDragging() const { return !tracked_.empty(); }
    size_t getTrackedTouchCount() const { return tracked_.size(); }

    // Offsets. An explicit offset or zoom replaces any animation still running.
    void setContentOffset(Vec2 offset, bool animated = false);
    // A duration of 0 or less jumps.
    void setContentOffsetInDuration(Vec2 offset, float duration);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    // The offset clamped to the limits.
    Vec2 clampOffset(Vec2 offset) const;
    bool isAnimating() const;

    // Zoom: the container's scale, kept within the limits, around the view's centre.
    void setMinScale(float s) { minScale_ = s; }
    void setMaxScale(float s) { maxScale_ = s; }
    float getMinScale() const { return minScale_; }
    float getMaxScale() const { return maxScale_; }
    void setZoomScale(float scale, bool animated = false);
    void setZoomScaleInDuration(float scale, float duration);
    float getZoomScale() const;

    // Children go into the container.
    using Layer::addChild;
    void addChild(Node* child, int localZOrder) override;

    void onEnter() override;
    void onExit() override;
    void pause() override;

    std::string getTypeName() const override { return "ScrollView"; }
    std::string describe() const override;

  protected:
    // Every change of the offset lands here; the table view lays out its cells in it.
    virtual void onScrolled();
    // Touch hooks for the table view, called after the scroll view's own handling.
    virtual void onTouchStarted(const Vec2& world) {}
    // A touch went beyond the tolerance: from now on it scrolls and is no tap.
    virtual void onTouchStartedMoving() {}
    virtual void onTouchFinished(const Vec2& world, bool moved) {}
    // The tracked touches were dropped (touch off, pause, exit, cancel).
    virtual void onTouchesDropped() {}

    // Moves the container without touching the animations.
    void applyOffset(Vec2 offset);
    // Zooms keeping the container point under `viewPoint` (in the view's space) in place.
    void applyZoom(float scale, Vec2 viewPoint);
    void stopAnimations();
    void dropTouches();

  private:
    friend class ScrollAnimation;
    struct Tracked {
        int id;
        Vec2 start;  // window space
        Vec2 last;   // window space; stays at the start until the touch has moved
        bool moved;
    };
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch, bool cancelled);
    Tracked* findTracked(int id);
    void startPinch();

    Size viewSize_;
    Node* container_ = nullptr;  // a child; also retained here
    Direction direction_ = Direction::Both;
    ScrollViewDelegate* delegate_ = nullptr;
    bool touchEnabled_ = true;
    bool dragEnabled_ = true;
    bool swallow_ = true;
    bool bounceable_ = false;
    bool clipping_ = true;
    bool touchMoved_ = false;
    float minScale_ = 1, maxScale_ = 1;
    EventListenerTouchOneByOne* listener_ = nullptr;  // retained
    std::vector<Tracked> tracked_;
    float pinchStartDistance_ = 0;
    float pinchStartZoom_ = 1;
};

}  // namespace engine
