// The rules of the engine stand-in's core that the game relies on: timers, hand-offs, the frame
// loop, the node tree and touch dispatch.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "engine/actions.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/scheduler.h"
#include "engine/threading.h"

using namespace engine;

namespace {

// Gives each test an empty running scene and a freshly reset Director. With 60 frames a second,
// advance(0.5) is 30 small frames, whereas runFrame(3.2) is a single frame that long; the tests
// choose between them to show what depends on frame size.
class EngineCore : public ::testing::Test {
  protected:
    void SetUp() override {
        setEngineThread();
        d = Director::getInstance();
        d->reset();
        d->setFrameSize(Size(1024, 768));
        d->setAnimationInterval(1.0 / 60);
        scene = Scene::create();
        d->runWithScene(scene);
    }
    // The reset comes after the test body's locals are gone, so callbacks that captured them must
    // not fire during it.
    void TearDown() override { d->reset(); }
    // Adds to the scene unless a parent is given. The tree holds the node, so the returned pointer
    // is good only while the node stays in the tree or until the frame of its removal ends.
    Node* addNode(Node* parent = nullptr) {
        auto* n = Node::create();
        (parent ? parent : scene)->addChild(n);
        return n;
    }
    Director* d = nullptr;
    Scene* scene = nullptr;
};

// Turns fall at 1.55, 3.10, 4.65 and 6.20 s. The fourth is due exactly as the run ends, so
// rounding that built up from frame to frame would lose it.
TEST_F(EngineCore, RepeatingTimerFiresOncePerIntervalAfterTheFirstInterval) {
    auto* n = addNode();
    int fired = 0;
    n->schedule([&](float) { ++fired; }, 1.55f, "tip");
    d->advance(1.5);
    EXPECT_EQ(fired, 0);
    d->advance(4.7);  // 6.2 s in all
    EXPECT_EQ(fired, 4);
}

TEST_F(EngineCore, BigFrameFiresATimerOncePerIntervalInTimeOrder) {
    auto* n = addNode();
    std::vector<std::string> order;
    std::vector<float> dts;
    n->schedule(
        [&](float dt) {
            order.push_back("a");
            dts.push_back(dt);
        },
        1.0f, "a");
    n->schedule([&](float) { order.push_back("b"); }, 1.5f, "b");
    // Turns are merged by due time: a at 1.0, b at 1.5, a at 2.0, then both at 3.0. Each call of a
    // gets its interval of 1 as dt, not the frame's 3.2.
    d->runFrame(3.2);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "a", "a", "b"}));  // at 3.0 both: a was first
    EXPECT_EQ(dts, (std::vector<float>{1, 1, 1}));
}

// Scheduling never calls back on the spot, even with zero delay, and the key is free again once
// the timer has fired.
TEST_F(EngineCore, OnceTimerWithNoDelayFiresAtTheNextFrameOnly) {
    auto* n = addNode();
    int fired = 0;
    n->scheduleOnce([&](float) { ++fired; }, 0, "once");
    EXPECT_EQ(fired, 0);
    d->runFrame();
    EXPECT_EQ(fired, 1);
    d->advance(2);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(n->isScheduled("once"));
}

TEST_F(EngineCore, TimersDueInOneFrameFireInSchedulingOrder) {
    std::vector<int> order;
    auto* a = addNode();
    auto* b = addNode();
    // b is scheduled before a although a joined the tree first, so the order expected below can
    // only come from the schedule calls. Both nodes use the key "x", which is separate for each
    // node.
    b->schedule([&](float) { order.push_back(1); }, 0.5f, "x");
    a->schedule([&](float) { order.push_back(2); }, 0.5f, "x");
    a->schedule([&](float) { order.push_back(3); }, 0.5f, "y");
    d->advance(0.5);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// All three are due in the same frame. Whether a target is paused is checked at its turn, not when
// the frame begins.
TEST_F(EngineCore, ANodePausedByAnEarlierTimerOfTheFrameMissesItsOwn) {
    std::vector<std::string> order;
    auto* first = addNode();
    auto* paused = addNode();
    auto* third = addNode();
    first->schedule(
        [&](float) {
            order.push_back("first");
            paused->pause();
        },
        0.5f, "x");
    paused->schedule([&](float) { order.push_back("paused"); }, 0.5f, "x");
    third->schedule([&](float) { order.push_back("third"); }, 0.5f, "x");
    d->advance(0.5);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "third"}));
    // Held, not lost: it fires once the node runs again.
    paused->resume();
    order.clear();
    d->advance(0.1);
    EXPECT_EQ(order, (std::vector<std::string>{"paused"}));
}

TEST_F(EngineCore, WorkHandedToTheStepEndRunsOnceAfterEveryTimerOfTheFrame) {
    std::vector<std::string> order;
    auto* n = addNode();
    Scheduler* s = d->getScheduler();
    n->schedule(
        [&](float) {
            order.push_back("a");
            s->runAtStepEnd([&] {
                // The 2 s frame holds two turns of "a", so this runs twice, both times after the
                // last timer. The second run replaces the "next" timer of the first because the
                // key is the same, so "next" appears only once.
                order.push_back("end");
                // Scheduled at the step end: waits for the next frame like any timer of the frame.
                n->scheduleOnce([&](float) { order.push_back("next"); }, 0, "next");
            });
        },
        1.0f, "a");
    n->schedule([&](float) { order.push_back("b"); }, 1.0f, "b");
    d->runFrame(2.0);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "a", "b", "end", "end"}));
    order.clear();
    d->runFrame(0.1);
    EXPECT_EQ(order, (std::vector<std::string>{"next"}));
    bool now = false;
    s->runAtStepEnd([&] { now = true; });  // outside a step: at once
    EXPECT_TRUE(now);
}

TEST_F(EngineCore, ReschedulingReplacesTheTimerAndCountsFromNow) {
    auto* n = addNode();
    int fired = 0;
    n->schedule([&](float) { ++fired; }, 1.0f, "t");
    d->advance(0.75);
    // The new timer is due at 0.75 + 1.0 = 1.75 s, which the two advances of 0.5 s reach exactly.
    n->schedule([&](float) { ++fired; }, 1.0f, "t");
    EXPECT_EQ(d->getScheduler()->timerCount(n), 1u);
    d->advance(0.5);  // 1.25 s after the first schedule: the old timer would have fired
    EXPECT_EQ(fired, 0);
    d->advance(0.5);
    EXPECT_EQ(fired, 1);
}

TEST_F(EngineCore, ATimerReplacingItselfAndRemovingAnotherInOneFrameRunsOnSafely) {
    auto* n = addNode();
    std::vector<std::string> order;
    // The callback keeps its own copy of this pointer, so the use count tells whether the callback
    // still exists: back at 1, only the test holds it.
    auto token = std::make_shared<std::string>("first");
    n->schedule([&](float) { order.push_back("b"); }, 1.5f, "b");
    n->schedule(
        [&, n, token](float) {
            n->unschedule("b");
            n->schedule([&](float) { order.push_back("second"); }, 1.0f, "a");
            // This callback has just been replaced; what it holds lives until it returns.
            order.push_back(*token);
        },
        1.0f, "a");
    d->runFrame(3.2);  // "b" was due at 1.5 and 3.0, the old "a" at 2.0 and 3.0
    EXPECT_EQ(order, (std::vector<std::string>{"first"}));
    EXPECT_EQ(token.use_count(), 1);  // the replaced callback is freed with the frame
    // The replacement counts from the end of the long frame, 3.2 s, not from the old turn at 1.0
    // s. It is therefore due at 4.2 s, which this frame reaches.
    d->runFrame(1.0);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

// Inside the 3 s frame the turns come at 0.4 (b), 0.7 (other), 0.8 (b) and 1.0 (a). The callback
// of a then cancels the later turns of the first two and replaces itself.
TEST_F(EngineCore, TimersRemovedOrGivenAnotherIntervalInsideABigFrameFireAtTheirNewTimesOnly) {
    auto* n = addNode();
    auto* other = addNode();
    std::vector<std::string> order;
    // What fired, at the frame's time in hundredths of a second since the start.
    const int64_t start = d->getTicks();
    // There are 60000 ticks in a second, so dividing by 600 gives hundredths: 180000 ticks read as
    // 300. Callbacks inside one long frame all see the time of its end, hence the "@300" on each.
    auto note = [&](const std::string& what) {
        order.push_back(what + "@" + std::to_string((d->getTicks() - start) / 600));
    };
    n->schedule([&](float) { note("b"); }, 0.4f, "b");
    other->schedule([&](float) { note("other"); }, 0.7f, "o");
    n->schedule(
        [&, n](float) {
            note("a");
            n->unschedule("b");
            other->unscheduleAllCallbacks();
            // Its own key again, at a shorter interval: counts from this frame's time.
            n->schedule([&](float) { note("fast"); }, 0.25f, "a");
        },
        1.0f, "a");
    d->runFrame(3.0);
    EXPECT_EQ(order, (std::vector<std::string>{"b@300", "other@300", "b@300", "a@300"}));
    order.clear();
    // The 0.25 s timer was set at 3.0 s, so these two frames bring it to its turns at 3.25 and
    // 3.50 s.
    d->runFrame(0.25);
    d->runFrame(0.25);
    // From outside a frame, to a longer interval: the earlier turn is gone.
    n->schedule([&](float) { note("slow"); }, 1.0f, "a");
    // Reaches 4.25 s. The quarter-second timer would have fired at 3.75 s had it survived; its
    // replacement is due at 3.50 + 1.0 = 4.50 s.
    d->advance(0.75);
    EXPECT_EQ(order, (std::vector<std::string>{"fast@325", "fast@350"}));
    d->advance(0.25);
    EXPECT_EQ(order, (std::vector<std::string>{"fast@325", "fast@350", "slow@450"}));
    EXPECT_EQ(d->getScheduler()->timerCount(other), 0u);
}

TEST_F(EngineCore, APausedTargetResumesWithTheTimeItHadLeftAndKeepsItsTurnAmongEqualDueTimes) {
    std::vector<std::string> order;
    auto* a = addNode();
    auto* b = addNode();
    auto* c = addNode();
    // Each callback takes its own copy of the name, because the loop's variable is gone by the
    // time a timer fires.
    for (auto [node, name] : {std::pair{a, "a"}, std::pair{b, "b"}, std::pair{c, "c"}})
        node->schedule([&order, name = std::string(name)](float) { order.push_back(name); }, 1.0f, "t");
    d->advance(0.5);
    b->pause();
    d->advance(1.0);  // b stands still for this second
    EXPECT_EQ(order, (std::vector<std::string>{"a", "c"}));
    b->resume();
    order.clear();
    // a and c are due at 2 s; b, with its half second left, at 2 s too: scheduling order holds.
    d->advance(0.5);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    // Pausing twice does not move it on twice, nor does resuming a running target.
    b->pause();
    b->pause();
    // b last fired at 2.0 s and was paused right there, so its next turn moves from 3.0 to 3.5 s
    // with this half second. Counting the pause twice would make it 4.0 s.
    d->advance(0.5);
    b->resume();
    b->resume();
    order.clear();
    // Reaches 3.25 s: a and c had their turn at 3.0 s, b has not had its own yet.
    d->advance(0.75);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "c"}));
    d->advance(0.25);  // its half second left, counted from the resume
    EXPECT_EQ(order, (std::vector<std::string>{"a", "c", "b"}));
}

TEST_F(EngineCore, ATargetResumedInsideAFrameFiresInItOnlyWhenItWasRunningAsTheFrameBegan) {
    std::vector<std::string> order;
    auto* before = addNode();
    auto* during = addNode();
    auto* timers = addNode();
    // All due at 0.5 s, in this order of scheduling.
    timers->schedule(
        [&](float) {
            order.push_back("pause during, resume before");
            during->pause();
            before->resume();
        },
        0.5f, 0, 0, "first");
    before->schedule([&](float) { order.push_back("before"); }, 0.5f, "t");
    during->schedule([&](float) { order.push_back("during 1"); }, 0.5f, "t1");
    timers->schedule(
        [&](float) {
            order.push_back("resume during");
            during->resume();
        },
        0.5f, 0, 0, "second");
    during->schedule([&](float) { order.push_back("during 2"); }, 0.5f, "t2");
    // Stops one frame short of the due time, so that "before" can be paused ahead of the frame in
    // which all the timers are due.
    d->advance(29.0 / 60);
    before->pause();
    d->runFrame();
    // "during 1" had its turn while its target was paused, and "before" was paused as the frame
    // began: both wait for the next frame, "before" with the frame it stood still for added.
    EXPECT_EQ(order, (std::vector<std::string>{"pause during, resume before", "resume during", "during 2"}));
    order.clear();
    // "during 1" is still due at 30/60 s, while "before" moved to 31/60 s. The earlier due time
    // goes first, although "before" was scheduled first.
    d->runFrame();
    EXPECT_EQ(order, (std::vector<std::string>{"during 1", "before"}));
}

TEST_F(EngineCore, UnscheduleAndCleanupStopTimers) {
    auto* n = addNode();
    int fired = 0;
    n->schedule([&](float) { ++fired; }, 0.1f, "t");
    d->advance(0.2);
    EXPECT_EQ(fired, 2);
    n->unschedule("t");
    d->advance(1);
    EXPECT_EQ(fired, 2);
    n->schedule([&](float) { ++fired; }, 0.1f, "t");
    // Cleanup drops the node's timers along with its place in the tree. The node may be freed when
    // the frame ends, so the test doesn't touch it again.
    n->removeFromParentAndCleanup(true);
    d->advance(1);
    EXPECT_EQ(fired, 2);
}

// The callback still reads the node after taking it out of the tree and dropping the very timer
// that is running, so both must last until it returns.
TEST_F(EngineCore, NodeRemovingItselfInItsTimerStaysUsableUntilTheCallbackReturns) {
    auto* n = addNode();
    n->setName("self");
    bool afterRemoval = false;
    n->schedule(
        [&, n](float) {
            n->unscheduleAllCallbacks();
            n->removeFromParentAndCleanup(true);
            afterRemoval = n->getName() == "self" && n->getParent() == nullptr;
        },
        0.5f, "t");
    d->advance(1);
    EXPECT_TRUE(afterRemoval);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// A frame has one clock: whatever runs in it (a posted task, the onEnter of a scene a tap
// switched to, a timer) schedules from the frame's time.
class TimedScene : public Scene {
  public:
    // The scene only borrows the pointer, so the counter must outlive the timer that writes to it.
    static TimedScene* create(uint64_t* firedAt) {
        auto* s = createWith<TimedScene>();
        s->firedAt_ = firedAt;
        return s;
    }
    // The base class enters first; the timer set after it then counts from the frame in which the
    // scene enters.
    void onEnter() override {
        Scene::onEnter();
        scheduleOnce([this](float) { *firedAt_ = Director::getInstance()->getTotalFrames(); }, 1.55f, "tip");
    }

  private:
    uint64_t* firedAt_ = nullptr;
};

TEST_F(EngineCore, TimersFromAPostedTaskOrASwitchedSceneCountFromTheirFrame) {
    auto* n = addNode();
    uint64_t fromTask = 0, nextFrame = 0, fromScene = 0;
    d->advance(1);
    const uint64_t start = d->getTotalFrames();
    // Posting waits for the next frame even when done from the engine thread. The task runs in
    // frame start + 1, its zero-delay timer in start + 2, and the other timer 1.55 * 60 = 93
    // frames after the task.
    runOnEngineThread([&] {
        n->scheduleOnce([&](float) { fromTask = d->getTotalFrames(); }, 1.55f, "task");
        n->scheduleOnce([&](float) { nextFrame = d->getTotalFrames(); }, 0, "next");
    });
    d->advance(3);
    EXPECT_EQ(nextFrame, start + 2) << "a next-frame timer from a task waits for the next frame";
    EXPECT_EQ(fromTask, start + 1 + 93) << "1.55 s after the frame that ran the task";

    // A tap between frames switches the scene; it enters at the next frame.
    const uint64_t tapped = d->getTotalFrames();
    d->replaceScene(TimedScene::create(&fromScene));
    d->advance(3);
    EXPECT_EQ(fromScene, tapped + 1 + 93) << "1.55 s after the frame the scene entered in";
}

// The game can start an animation and a timer of equal length together and rely on both ending in
// one frame. 2 s is 120 frames, counted from the last finished frame for a touch between frames,
// or from the current one inside a frame.
TEST_F(EngineCore, AnActionAndATimerOfOneLengthStartedFromATouchEndTogether) {
    auto* n = addNode();
    uint64_t actionAt = 0, timerAt = 0;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        n->runAction(Sequence::create(DelayTime::create(2),
                                      CallFunc::create([&] { actionAt = d->getTotalFrames(); })));
        n->scheduleOnce([&](float) { timerAt = d->getTotalFrames(); }, 2, "timer");
        return true;
    };
    d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    d->advance(0.5);
    const uint64_t start = d->getTotalFrames();
    d->getEventDispatcher()->touchBegan(0, Vec2(1, 1));
    d->advance(3);
    EXPECT_EQ(timerAt, start + 120);
    EXPECT_EQ(actionAt, timerAt);

    // Started inside a frame (from a timer), the same holds.
    actionAt = timerAt = 0;
    uint64_t from = 0;
    n->scheduleOnce(
        [&](float) {
            from = d->getTotalFrames();
            n->runAction(Sequence::create(DelayTime::create(2),
                                          CallFunc::create([&] { actionAt = d->getTotalFrames(); })));
            n->scheduleOnce([&](float) { timerAt = d->getTotalFrames(); }, 2, "timer");
        },
        0.1f, "start");
    // Long enough for the 0.1 s start and the 2 s that follow it.
    d->advance(3);
    EXPECT_EQ(timerAt, from + 120);
    EXPECT_EQ(actionAt, timerAt);
}

TEST_F(EngineCore, BackgroundStopsFramesWhileTheDeviceClockGoesOn) {
    auto* n = addNode();
    int fired = 0;
    n->schedule([&](float) { ++fired; }, 1.0f, "t");
    int64_t before = DeviceClock::now();
    d->stopAnimation();
    // Moves the device clock by 60 s but runs no frames. The timer gets none of that time: it
    // neither fires now nor catches up later, and needs its full second after the restart.
    d->advance(60);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(DeviceClock::now() - before, 60);
    d->startAnimation();
    d->advance(1);
    EXPECT_EQ(fired, 1);
}

TEST_F(EngineCore, DeviceClockMovesWithFramesAndAlone) {
    int64_t t0 = DeviceClock::now();
    d->advance(2);
    EXPECT_EQ(DeviceClock::now(), t0 + 2);
    // Moves the clock without running a frame, so the total is 2 + 3600 seconds.
    DeviceClock::move(3600);
    EXPECT_EQ(DeviceClock::now(), t0 + 3602);
}

TEST_F(EngineCore, HandOffsFromTwoThreadsRunAtTheNextFrameInPostingOrder) {
    std::vector<int> ran;
    std::thread a([&] {
        for (int i = 0; i < 3; ++i)
            runOnEngineThread([&, i] { ran.push_back(i); });
    });
    // Joining a before b starts makes the posting order certain: 0 to 2, then 3 to 5. The threads
    // only post; the vector is written by the frame, on the engine thread, so it needs no lock.
    a.join();
    std::thread b([&] {
        for (int i = 3; i < 6; ++i)
            runOnEngineThread([&, i] { ran.push_back(i); });
    });
    b.join();
    EXPECT_TRUE(ran.empty());
    d->runFrame();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(EngineCore, FrameWaitsForABackgroundThreadSoItsHandOffArrivesNextFrame) {
    setWaitForBackgroundThreads(true);
    bool done = false;
    startBackgroundThread([&] {
        // The delay makes sure that the worker is still busy when the frame starts, so the test
        // fails if the frame doesn't wait. Waiting also keeps the captured flag alive for as long
        // as the worker needs it.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        runOnEngineThread([&] { done = true; });
    });
    d->runFrame();  // waits for the worker, then runs the hand-off it posted
    EXPECT_TRUE(done);
}

TEST_F(EngineCore, ChildrenDrawInZOrderThenInOrderOfAddition) {
    auto* a = Node::create();
    auto* b = Node::create();
    auto* c = Node::create();
    a->setName("a");
    b->setName("b");
    c->setName("c");
    scene->addChild(a, 1);
    scene->addChild(b, 0);
    scene->addChild(c, 1);
    std::string order;
    scene->visitInDrawOrder([&](Node* n) { order += n->getName(); });
    EXPECT_EQ(order, "bac");
    scene->reorderChild(a, 1);  // reordering counts as a new arrival among equals
    order.clear();
    scene->visitInDrawOrder([&](Node* n) { order += n->getName(); });
    EXPECT_EQ(order, "bca");
}

TEST_F(EngineCore, ConversionsFollowTheParentChain) {
    auto* parent = addNode();
    parent->setPosition(100, 50);
    parent->setScale(2);
    auto* child = addNode(parent);
    child->setPosition(10, 10);
    child->setContentSize(Size(20, 20));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The child's centre is its anchor, so it lies at the child's position, (10, 10) in the
    // parent. Scaled by 2 and moved by the parent's position, that gives (100 + 20, 50 + 20).
    Vec2 w = child->convertToWorldSpace(Vec2(10, 10));  // the child's centre
    EXPECT_FLOAT_EQ(w.x, 120);
    EXPECT_FLOAT_EQ(w.y, 70);
    Vec2 back = child->convertToNodeSpace(w);
    EXPECT_NEAR(back.x, 10, 1e-4);
    EXPECT_NEAR(back.y, 10, 1e-4);
    // The box is in the parent's space: position 10 less half the size of 20 gives an origin of 0,
    // and the parent's scale plays no part.
    Rect box = child->getBoundingBox();
    EXPECT_EQ(box, Rect(0, 0, 20, 20));

    Touch touch;
    touch.setTouchInfo(0, w);
    Vec2 t = child->convertTouchToNodeSpace(&touch);
    EXPECT_NEAR(t.x, 10, 1e-4);
    EXPECT_NEAR(t.y, 10, 1e-4);
    Vec2 ar = child->convertTouchToNodeSpaceAR(&touch);  // from the anchor: the centre
    EXPECT_NEAR(ar.x, 0, 1e-4);
    EXPECT_NEAR(ar.y, 0, 1e-4);
}

TEST_F(EngineCore, FindByNameAndPath) {
    auto* hud = addNode();
    hud->setName("hud");
    auto* panel = addNode(hud);
    panel->setName("panel");
    auto* btn = addNode(panel);
    btn->setName("btnClose");
    // A plain path goes down one level per name from the node it is called on, so leaving out
    // "panel" finds nothing. A leading "//" looks at any depth.
    EXPECT_EQ(scene->findByPath("hud/panel/btnClose"), btn);
    EXPECT_EQ(scene->findByPath("//btnClose"), btn);
    EXPECT_EQ(scene->findByPath("hud/btnClose"), nullptr);
    EXPECT_EQ(hud->getChildByName("panel"), panel);
}

// Logs what each listener receives as "name:phase", in order of arrival. The handlers hold a
// pointer to the recorder, so it must outlive every touch sent to them, and they don't test the
// touch point, so position never decides who reacts.
struct TouchRecorder {
    std::vector<std::string> log;
    // claim is what the began handler returns: true asks for the rest of the touch. The listener
    // is returned so that a test can replace a handler.
    EventListenerTouchOneByOne* listen(Node* n, const std::string& name, bool claim, bool swallow) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, n);
        return l;
    }
};

TEST_F(EngineCore, TouchesGoToTheNodeDrawnOnTopFirstAndStopAtASwallower) {
    TouchRecorder r;
    auto* below = addNode();
    auto* above = addNode();
    // Both would claim the touch. The lower one is listed first and logs nothing, not even the
    // end, because the upper one claims and swallows.
    r.listen(below, "below", true, true);
    r.listen(above, "above", true, true);
    auto* disp = d->getEventDispatcher();
    disp->touchBegan(0, Vec2(10, 10));
    disp->touchEnded(0, Vec2(10, 10));
    EXPECT_EQ(r.log, (std::vector<std::string>{"above:began", "above:ended"}));
}

TEST_F(EngineCore, ANonSwallowingClaimStillLetsTheListenerBelowSeeMoves) {
    TouchRecorder r;
    auto* table = addNode();
    auto* button = addNode(table);
    r.listen(table, "table", true, true);
    // The button is drawn over its parent, so it is asked first. It claims without swallowing, so
    // the table can claim the same touch, and both then get its moves and its end.
    r.listen(button, "button", true, false);
    auto* disp = d->getEventDispatcher();
    disp->touchBegan(0, Vec2(10, 10));
    disp->touchMoved(0, Vec2(10, 40));
    disp->touchEnded(0, Vec2(10, 40));
    EXPECT_EQ(r.log, (std::vector<std::string>{"button:began", "table:began", "button:moved", "table:moved",
                                               "button:ended", "table:ended"}));
}

TEST_F(EngineCore, HiddenRefusingAndRemovedListenersGetNothing) {
    TouchRecorder r;
    auto* hidden = addNode();
    auto* refusing = addNode();
    auto* removed = addNode();
    r.listen(hidden, "hidden", true, true);
    // Visible and in the tree, so it is asked; having refused the touch, it gets neither the move
    // nor the end.
    r.listen(refusing, "refusing", false, true);
    r.listen(removed, "removed", true, true);
    hidden->setVisible(false);
    removed->removeFromParentAndCleanup(true);
    auto* disp = d->getEventDispatcher();
    disp->touchBegan(0, Vec2(1, 1));
    disp->touchMoved(0, Vec2(5, 1));
    disp->touchEnded(0, Vec2(5, 1));
    EXPECT_EQ(r.log, (std::vector<std::string>{"refusing:began"}));
}

TEST_F(EngineCore, AListenerThatRemovesNodesInItsHandlerSilencesThemAtOnce) {
    TouchRecorder r;
    auto* kept = addNode();
    r.listen(kept, "kept", false, false);
    std::vector<Node*> doomed;
    for (int i = 0; i < 40; ++i) {
        doomed.push_back(addNode());
        r.listen(doomed.back(), "doomed" + std::to_string(i), false, false);
    }
    // The node drawn on top clears them all, itself included, while the touch is under way.
    auto* top = addNode();
    auto* sweeper = r.listen(top, "top", false, false);
    // Replaces the recorder's handler. It removes 40 nodes whose listeners come next in the same
    // dispatch, and its own node too, so the dispatcher must not call or use what was removed
    // while it goes on down to "kept".
    sweeper->onTouchBegan = [&](Touch*, Event*) {
        r.log.push_back("top:began");
        for (auto* n : doomed)
            n->removeFromParentAndCleanup(true);
        top->removeFromParentAndCleanup(true);
        return false;
    };
    auto* disp = d->getEventDispatcher();
    disp->touchBegan(0, Vec2(1, 1));
    disp->touchEnded(0, Vec2(1, 1));
    EXPECT_EQ(r.log, (std::vector<std::string>{"top:began", "kept:began"}));
    EXPECT_EQ(disp->listenerCount(), 1u);

    // A later listener finds its place among what is left.
    auto* late = addNode();
    r.listen(late, "late", false, false);
    r.log.clear();
    disp->touchBegan(1, Vec2(1, 1));
    EXPECT_EQ(r.log, (std::vector<std::string>{"late:began", "kept:began"}));
    EXPECT_EQ(disp->listenersForNode(late).size(), 1u);
}

TEST_F(EngineCore, TapsOnAnUnchangedTreeNumberItOnceAndAChangedOrderIsHonouredAtOnce) {
    TouchRecorder r;
    auto* first = addNode();
    auto* second = addNode();
    r.listen(first, "first", false, false);
    r.listen(second, "second", false, false);
    auto* disp = d->getEventDispatcher();
    auto tap = [&] {
        r.log.clear();
        disp->touchBegan(0, Vec2(1, 1));
        disp->touchEnded(0, Vec2(1, 1));
        return r.log;
    };
    const std::vector<std::string> secondOnTop{"second:began", "first:began"};
    EXPECT_EQ(tap(), secondOnTop);
    // The draw order is numbered when a touch needs it and kept until the tree changes, so the
    // three taps below must leave this count alone.
    const uint64_t numbered = disp->treeNumberings();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(tap(), secondOnTop);
    EXPECT_EQ(disp->treeNumberings(), numbered);

    // A raised z order, a new node on top and a removed one each take effect on the next tap.
    first->setLocalZOrder(5);
    EXPECT_EQ(tap(), (std::vector<std::string>{"first:began", "second:began"}));
    // Adding the node and raising it are two changes, but the tap after them numbers the tree only
    // once. Four rounds of changes, each followed by a tap, make the + 4 at the end.
    auto* top = addNode();
    top->setLocalZOrder(9);
    r.listen(top, "top", false, false);
    EXPECT_EQ(tap(), (std::vector<std::string>{"top:began", "first:began", "second:began"}));
    // Without cleanup the node keeps its listener, which is silent while the node is out of the
    // tree and works again once it is back. No frame may run in between, as the end of a frame
    // could free the node.
    first->removeFromParentAndCleanup(false);
    EXPECT_EQ(tap(), (std::vector<std::string>{"top:began", "second:began"}));
    scene->addChild(first, -1);
    EXPECT_EQ(tap(), (std::vector<std::string>{"top:began", "second:began", "first:began"}));
    EXPECT_EQ(disp->treeNumberings(), numbered + 4);
}

TEST_F(EngineCore, APausedNodeHoldsItsTimersActionsAndListenersUntilResumed) {
    TouchRecorder r;
    auto* n = addNode();
    int ticks = 0, steps = 0;
    n->schedule([&](float) { ++ticks; }, 1.0f, "tick");
    n->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++steps; }))));
    r.listen(n, "before", true, false);
    d->advance(0.5);
    n->pause();
    // What the node gets while paused waits for the resume as well.
    n->scheduleOnce([&](float) { ++ticks; }, 0, "late");
    r.listen(n, "late", true, false);
    d->advance(3);
    d->getEventDispatcher()->touchBegan(0, Vec2(1, 1));
    d->getEventDispatcher()->touchEnded(0, Vec2(1, 1));
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(steps, 1);  // the first loop ended with the half second before the pause
    EXPECT_TRUE(r.log.empty());

    n->resume();
    d->advance(0.5);      // the timer had half its interval left, the loop all of its second
    EXPECT_EQ(ticks, 2);  // the once-timer, then "tick"
    EXPECT_EQ(steps, 2);
    // Both listeners sit on one node, and the one added later is asked first. Neither swallows, so
    // both hear the touch.
    d->getEventDispatcher()->touchBegan(0, Vec2(1, 1));
    EXPECT_EQ(r.log, (std::vector<std::string>{"late:began", "before:began"}));
}

TEST(Geometry, RectanglesCountTheirEdgesAsInside) {
    Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.containsPoint(Vec2(10, 10)));
    EXPECT_FALSE(r.containsPoint(Vec2(10.01f, 5)));
    struct Case {
        Rect other;
        bool overlaps;
    } cases[] = {
        {Rect(10, 0, 5, 5), true},   // touching at an edge
        {Rect(10, 10, 5, 5), true},  // touching at a corner
        {Rect(2, 2, 2, 2), true},    // inside
        {Rect(10.5f, 0, 5, 5), false}, {Rect(0, -6, 5, 5), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(r.intersectsRect(c.other), c.overlaps) << c.other.origin.x << "," << c.other.origin.y;
        // Overlap must not depend on which rectangle is asked.
        EXPECT_EQ(c.other.intersectsRect(r), c.overlaps);
    }
}

TEST(Geometry, ColoursTheGameNamesWithoutValues) {
    // Chosen here (see types.h): the game names these colours but no value.
    EXPECT_EQ(Color3B::ORANGE, Color3B(255, 127, 0));
    EXPECT_EQ(Color3B::BLUE, Color3B(0, 0, 255));
    EXPECT_EQ(Color3B::YELLOW, Color3B(255, 255, 0));
    EXPECT_EQ(Color3B::GRAY, Color3B(166, 166, 166));
}

TEST_F(EngineCore, RemovedNodeLivesUntilTheFrameEnds) {
    auto* n = addNode();
    n->retain();
    // Counts the test's own reference and the tree's. Removal must not lower the number at once;
    // only the end of the frame does, leaving the test's reference alone.
    unsigned before = n->getReferenceCount();
    n->removeFromParentAndCleanup(true);
    EXPECT_EQ(n->getReferenceCount(), before);  // the tree's reference moved to the pool
    d->runFrame();
    EXPECT_EQ(n->getReferenceCount(), 1u);
    n->release();
}

TEST(LocalTime, BrokenDownTimeAndBackIn64Bits) {
    // One hour ahead of UTC, so midnight UTC reads as hour 1 below. In struct tm, years count from
    // 1900 and months from 0, hence 126 and 2.
    DeviceClock::setTimeZoneOffset(3600);
    struct tm* lt = DeviceClock::localTime(1772841600);  // 2026-03-07 00:00:00 UTC
    EXPECT_EQ(lt->tm_year, 126);
    EXPECT_EQ(lt->tm_mon, 2);
    EXPECT_EQ(lt->tm_mday, 7);
    EXPECT_EQ(lt->tm_hour, 1);
    EXPECT_EQ(lt->tm_wday, 6);  // a Saturday
    // The offset is static, so it is put back for later tests.
    DeviceClock::setTimeZoneOffset(0);
    // The value is beyond 2147483647, the largest a signed 32-bit number holds, so the way there
    // and back fails if any step narrows it.
    struct tm after2038 = DeviceClock::utcTime(4102444800);  // 2100-01-01
    EXPECT_EQ(after2038.tm_year, 200);
    EXPECT_EQ(DeviceClock::fromUtc(after2038), 4102444800);
}

}  // namespace
