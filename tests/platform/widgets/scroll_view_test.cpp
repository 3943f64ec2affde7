// The scroll view: offsets kept within the limits, glides that land on their target, zoom within
// its limits around the view's centre, and the drag that moves the content.
#include <vector>

#include "engine/event.h"
#include "engine/scroll_view.h"
#include "widgets_env.h"

namespace widgets_test {
namespace {

using engine::Node;
using engine::ScrollView;
using engine::Size;
using engine::Vec2;

class Recorder : public engine::ScrollViewDelegate {
  public:
    void scrollViewDidScroll(ScrollView* v) override { offsets.push_back(v->getContentOffset()); }
    void scrollViewDidZoom(ScrollView*) override { ++zooms; }
    std::vector<Vec2> offsets;
    int zooms = 0;
};

class ScrollViewTest : public WidgetTest {
  protected:
    // A 300 x 200 view at (100, 100) over content of `content`.
    ScrollView* makeView(Size content) {
        auto* v = ScrollView::create(Size(300, 200));
        v->setPosition(Vec2(100, 100));
        v->setContentSize(content);
        v->setDelegate(&recorder);
        scene_->addChild(v);
        return v;
    }
    Recorder recorder;
};

TEST_F(ScrollViewTest, OffsetsStayWithinTheLimits) {
    struct Case {
        Size content;
        Vec2 asked, expected;
    };
    const Case cases[] = {
        {{1000, 800}, {-50, -60}, {-50, -60}},
        {{1000, 800}, {100, 100}, {0, 0}},
        {{1000, 800}, {-800, -700}, {-700, -600}},
        // Smaller content has one place only: the left edge and the top edge.
        {{100, 50}, {-30, -40}, {0, 150}},
        {{100, 50}, {80, 300}, {0, 150}},
    };
    for (const auto& c : cases) {
        ScrollView* v = makeView(c.content);
        v->setContentOffset(c.asked);
        EXPECT_EQ(v->getContentOffset(), c.expected) << c.asked.x << "," << c.asked.y;
        EXPECT_EQ(v->clampOffset(c.asked), c.expected);
        v->removeFromParent();
    }
    ScrollView* v = makeView(Size(1000, 800));
    EXPECT_EQ(v->minContainerOffset(), Vec2(-700, -600));
    EXPECT_EQ(v->maxContainerOffset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, OffsetInDurationGlidesAndEndsExactlyOnItsTarget) {
    ScrollView* v = makeView(Size(1000, 800));
    const Vec2 target(-333.3f, -123.7f);
    v->setContentOffsetInDuration(target, 0.4f);
    EXPECT_EQ(v->getContentOffset(), Vec2(0, 0));  // it starts moving at the next frame
    d_->advance(0.2);
    Vec2 mid = v->getContentOffset();
    EXPECT_LT(mid.x, 0);
    EXPECT_GT(mid.x, target.x);
    EXPECT_TRUE(v->isAnimating());
    d_->advance(0.25);
    EXPECT_EQ(v->getContentOffset(), target);
    EXPECT_FALSE(v->isAnimating());
    EXPECT_EQ(recorder.offsets.back(), target);
    EXPECT_GT(recorder.offsets.size(), 10u);  // the delegate hears every step

    // Out of range the glide ends on the limit; a duration of 0 jumps.
    v->setContentOffsetInDuration(Vec2(-5000, 50), 0.3f);
    d_->advance(0.5);
    EXPECT_EQ(v->getContentOffset(), Vec2(-700, 0));
    v->setContentOffsetInDuration(Vec2(-10, -20), 0);
    EXPECT_EQ(v->getContentOffset(), Vec2(-10, -20));
}

TEST_F(ScrollViewTest, ExplicitOffsetReplacesARunningGlide) {
    ScrollView* v = makeView(Size(1000, 800));
    v->setContentOffsetInDuration(Vec2(-600, -500), 1);
    d_->advance(0.3);
    v->setContentOffset(Vec2(-20, -30));
    d_->advance(1);
    EXPECT_EQ(v->getContentOffset(), Vec2(-20, -30));
}

TEST_F(ScrollViewTest, ZoomStaysWithinItsLimitsAroundTheViewCentre) {
    ScrollView* v = makeView(Size(1000, 800));
    v->setMinScale(0.5f);
    v->setMaxScale(1.5f);
    v->setContentOffset(Vec2(-200, -100));
    const Vec2 centre(150, 100);
    Node* c = v->getContainer();
    Vec2 underCentre = (centre - v->getContentOffset()) / c->getScale();

    struct Case {
        float asked, expected;
    };
    for (Case k : {Case{1.2f, 1.2f}, Case{3, 1.5f}, Case{0.1f, 0.5f}}) {
        v->setZoomScale(k.asked);
        EXPECT_FLOAT_EQ(v->getZoomScale(), k.expected);
        EXPECT_FLOAT_EQ(c->getScale(), k.expected);
    }
    v->setZoomScale(1.25f);
    Vec2 now = v->getContentOffset() + underCentre * 1.25f;
    EXPECT_NEAR(now.x, centre.x, 1e-3);
    EXPECT_NEAR(now.y, centre.y, 1e-3);
    // The limits of the offset follow the zoom.
    EXPECT_EQ(v->minContainerOffset(), Vec2(300 - 1250, 200 - 1000));
    EXPECT_GT(recorder.zooms, 0);

    v->setZoomScaleInDuration(0.8f, 0.3f);
    d_->advance(0.1);
    EXPECT_GT(v->getZoomScale(), 0.8f);
    d_->advance(0.3);
    EXPECT_FLOAT_EQ(v->getZoomScale(), 0.8f);
}

TEST_F(ScrollViewTest, DragMovesTheContentOnlyBeyondTheToleranceAndAlongItsDirection) {
    ScrollView* v = makeView(Size(1000, 800));
    v->setContentOffset(Vec2(-100, -100));
    v->setDirection(ScrollView::Direction::Vertical);
    EXPECT_TRUE(press(Vec2(200, 200)));
    move(Vec2(203, 203));  // within the tolerance: a tap so far
    EXPECT_EQ(v->getContentOffset(), Vec2(-100, -100));
    EXPECT_FALSE(v->isTouchMoved());
    move(Vec2(230, 220));  // the whole way from the start, vertically only
    EXPECT_EQ(v->getContentOffset(), Vec2(-100, -80));
    EXPECT_TRUE(v->isTouchMoved());
    move(Vec2(230, 400));  // clamped at the top limit
    EXPECT_EQ(v->getContentOffset(), Vec2(-100, 0));
    release(Vec2(230, 400));
    EXPECT_TRUE(v->isTouchMoved());  // still readable after the end
    EXPECT_FALSE(v->isDragging());

    // Outside the view nothing is claimed.
    EXPECT_FALSE(press(Vec2(50, 50), 1));
    release(Vec2(50, 50), 1);
}

TEST_F(ScrollViewTest, TouchOffDropsTheDragInProgress) {
    ScrollView* v = makeView(Size(1000, 800));
    v->setContentOffset(Vec2(-100, -100));
    press(Vec2(200, 200));
    move(Vec2(180, 200));
    EXPECT_EQ(v->getContentOffset(), Vec2(-120, -100));
    v->setTouchEnabled(false);  // the game picks up an object: the island must stay
    move(Vec2(150, 200));
    v->setTouchEnabled(true);
    move(Vec2(120, 200));
    release(Vec2(120, 200));
    EXPECT_EQ(v->getContentOffset(), Vec2(-120, -100));
    // The next touch drags again.
    press(Vec2(200, 200));
    move(Vec2(190, 200));
    EXPECT_EQ(v->getContentOffset(), Vec2(-130, -100));
    release(Vec2(190, 200));
}

TEST_F(ScrollViewTest, SwallowingKeepsTheTouchFromNodesBelow) {
    auto* below = Node::create();
    scene_->addChild(below, -1);
    int heard = 0;
    auto* l = engine::EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        ++heard;
        return true;
    };
    d_->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, below);
    ScrollView* v = makeView(Size(1000, 800));
    press(Vec2(200, 200));
    release(Vec2(200, 200));
    EXPECT_EQ(heard, 0);
    v->setSwallowTouches(false);
    press(Vec2(200, 200));
    release(Vec2(200, 200));
    EXPECT_EQ(heard, 1);
    // Touch off: the view takes nothing, so it swallows nothing either.
    v->setSwallowTouches(true);
    v->setTouchEnabled(false);
    press(Vec2(200, 200));
    release(Vec2(200, 200));
    EXPECT_EQ(heard, 2);
}

TEST_F(ScrollViewTest, DragOffStillSwallowsButMovesNothing) {
    auto* below = Node::create();
    scene_->addChild(below, -1);
    int heard = 0;
    auto* l = engine::EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        ++heard;
        return true;
    };
    d_->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, below);
    ScrollView* v = makeView(Size(1000, 800));
    v->setContentOffset(Vec2(-100, -100));
    v->setDragEnabled(false);
    press(Vec2(200, 200));
    move(Vec2(150, 200));
    EXPECT_EQ(v->getContentOffset(), Vec2(-100, -100));
    // Turned back on mid-drag, the finger goes on from where it is.
    v->setDragEnabled(true);
    move(Vec2(140, 200));
    EXPECT_EQ(v->getContentOffset(), Vec2(-110, -100));
    release(Vec2(140, 200));
    EXPECT_EQ(heard, 0);
    v->setDragEnabled(false);
    press(Vec2(200, 200), 1);
    press(Vec2(300, 200), 2);
    move(Vec2(400, 200), 2);
    EXPECT_EQ(v->getZoomScale(), 1) << "no pinch either";
    release(Vec2(400, 200), 2);
    release(Vec2(200, 200), 1);
    EXPECT_EQ(heard, 0);
    EXPECT_NE(v->describe().find("drag=off"), std::string::npos);
}

TEST_F(ScrollViewTest, ContentSizeIsTheContainersWhicheverTypeTheCallerHolds) {
    ScrollView* v = makeView(Size(1000, 800));
    const Node* asNode = v;
    EXPECT_EQ(v->getContentSize(), Size(1000, 800));
    EXPECT_EQ(asNode->getContentSize(), Size(1000, 800));
    EXPECT_EQ(v->getViewSize(), Size(300, 200));
    // The view's rectangle in its parent stays the view's.
    EXPECT_EQ(v->getBoundingBox(), engine::Rect(100, 100, 300, 200));
}

TEST_F(ScrollViewTest, TwoFingersPinchTheZoomWithinItsLimits) {
    ScrollView* v = makeView(Size(1000, 800));
    v->setMinScale(0.5f);
    v->setMaxScale(1.5f);
    press(Vec2(200, 200), 1);
    press(Vec2(300, 200), 2);
    move(Vec2(180, 200), 1);
    move(Vec2(320, 200), 2);  // 100 apart -> 140 apart
    EXPECT_FLOAT_EQ(v->getZoomScale(), 1.4f);
    move(Vec2(400, 200), 2);  // 220 apart: beyond the largest zoom
    EXPECT_FLOAT_EQ(v->getZoomScale(), 1.5f);
    release(Vec2(400, 200), 2);
    release(Vec2(180, 200), 1);
    EXPECT_TRUE(v->isTouchMoved());
}

TEST_F(ScrollViewTest, ChildrenGoIntoTheContainer) {
    ScrollView* v = makeView(Size(1000, 800));
    auto* n = Node::create();
    v->addChild(n, 3, "house");
    EXPECT_EQ(n->getParent(), v->getContainer());
    EXPECT_EQ(v->getContainer()->getChildByName("house"), n);
    v->setContentOffset(Vec2(-10, -20));
    EXPECT_EQ(v->describe(), "view=(300,200) content=(1000,800) offset=(-10,-20) zoom=1 clip");
    EXPECT_EQ(v->getViewRect(), engine::Rect(100, 100, 300, 200));
}

}  // namespace
}  // namespace widgets_test
