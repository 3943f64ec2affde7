/*
 * Checks the timing and the end values of the engine's actions by running them on nodes in a live
 * scene and stepping the Director frame by frame. The tests turn on a few rules: an action begins
 * with the first frame after runAction, ends in the first frame that reaches its length, lands
 * exactly on its target, and hands leftover time to whatever follows it. Expected frames come from
 * lastFrameOf, and whole-node comparisons go through Look. The Director is shared, so the fixture
 * starts a new scene for each test and resets the Director afterwards.
 */
#include "engine/actions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/node.h"
#include "engine/progress_timer.h"
#include "engine/scene.h"
#include "engine/sprite.h"

namespace engine {

// Readable failure messages for the values the tests compare.
void PrintTo(const Vec2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
// GoogleTest finds PrintTo by the argument's namespace, so it has to stay in engine and outside
// the unnamed namespace. The casts to int keep the byte channels from printing as characters.
void PrintTo(const Color3B& c, std::ostream* os) {
    *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

namespace {

// The length in seconds of a frame run without a length of its own.
constexpr double kFrame = 1.0 / 60;

// The frame in which an action of `seconds` ends: the first frame at or after its start plus its
// length (each frame adds 1/60 s, the first one included).
int lastFrameOf(double seconds) {
    // The small allowance absorbs float rounding: 0.2f is slightly more than 0.2, so times 60 it
    // is just over 12 and would round up to 13. 0.37 s gives 22.2, so frame 23. A zero length
    // still needs one frame, hence the lower bound of 1.
    return std::max(1, static_cast<int>(std::ceil(seconds * 60 - 1e-3)));
}

// A snapshot of what actions can change on a plain node, taken by value so that it outlasts later
// frames.
struct Look {
    Vec2 position;
    float scaleX, scaleY, rotation;
    uint8_t opacity;
    Color3B color;
    bool visible;
    // The values are listed in the order of the fields above; a new field has to be added here and
    // in operator== as well.
    static Look of(const Node* n) {
        return {n->getPosition(), n->getScaleX(), n->getScaleY(), n->getRotation(),
                n->getOpacity(),  n->getColor(),  n->isVisible()};
    }
    // Floats are compared exactly on purpose of the tests below: a node that is off by the last
    // bit counts as different.
    bool operator==(const Look& o) const {
        return position == o.position && scaleX == o.scaleX && scaleY == o.scaleY && rotation == o.rotation &&
               opacity == o.opacity && color == o.color && visible == o.visible;
    }
};

// scene_ and node_ are plain pointers into the running scene and are not to be used after the
// reset in TearDown.
class ActionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
        node_ = add();
    }
    void TearDown() override { Director::getInstance()->reset(); }

    // Every node starts with the same values, so two nodes from here can be compared with each
    // other directly.
    Node* add() {
        Node* n = Node::create();
        // Starting values that floats cannot reach exactly by interpolation.
        n->setPosition(13.7f, 3.3f);
        n->setScale(0.7f);
        n->setRotation(10.3f);
        n->setOpacity(13);
        n->setColor(Color3B(7, 11, 13));
        scene_->addChild(n);
        return n;
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i)
            Director::getInstance()->runFrame();
    }

    Scene* scene_ = nullptr;
    Node* node_ = nullptr;
};

// make builds a new action on each call, and duration must agree with the length used inside it,
// since the expected last frame is worked out from it.
struct EndCase {
    std::string name;
    float duration;
    std::function<FiniteTimeAction*()> make;
    std::function<void(const Node*)> expectEnd;
};

TEST_F(ActionsTest, IntervalActionsStartAtProgressZeroAndEndExactlyOnTime) {
    const Vec2 start(13.7f, 3.3f);
    // Returns a check that holds its own copy of the point, because it runs long after this call
    // has ended.
    auto at = [](Vec2 p) { return [p](const Node* n) { EXPECT_EQ(n->getPosition(), p); }; };
    // Targets are compared exactly, so an action has to set its end value and not just interpolate
    // up to it. TintBy starts from 7, 11, 13: 7 + 93 is 100, 11 - 11 is 0, and 13 + 300 is held at
    // 255. RotateTo must end on the 350 it was given, not on the equivalent -10.
    std::vector<EndCase> cases = {
        {"MoveTo", 0.37f, [] { return MoveTo::create(0.37f, Vec2(100, 50)); }, at(Vec2(100, 50))},
        {"MoveTo a value interpolation misses", 0.37f, [] { return MoveTo::create(0.37f, Vec2(0.3f, 0.3f)); },
         at(Vec2(0.3f, 0.3f))},
        {"MoveBy", 0.37f, [] { return MoveBy::create(0.37f, Vec2(99.9f, -0.3f)); },
         at(start + Vec2(99.9f, -0.3f))},
        {"JumpTo", 0.4f, [] { return JumpTo::create(0.4f, Vec2(33.3f, 7.7f), 40, 3); },
         at(Vec2(33.3f, 7.7f))},
        {"BezierTo", 0.75f,
         [] {
             // The first two points only bend the curve; the third is where the node ends.
             return BezierTo::create(0.75f, {Vec2(-100, 0), Vec2(-150, -75), Vec2(12.34f, 56.78f)});
         },
         at(Vec2(12.34f, 56.78f))},
        {"Place", 0, [] { return Place::create(Vec2(3, 4)); }, at(Vec2(3, 4))},
        {"ScaleTo", 0.2f, [] { return ScaleTo::create(0.2f, 1.25f); },
         [](const Node* n) {
             EXPECT_EQ(n->getScaleX(), 1.25f);
             EXPECT_EQ(n->getScaleY(), 1.25f);
         }},
        {"ScaleTo x/y", 0.2f, [] { return ScaleTo::create(0.2f, 1.875f, 0.7f * 1.5f); },
         [](const Node* n) {
             EXPECT_EQ(n->getScaleX(), 1.875f);
             // The same float product as in make, so exact equality is a fair demand.
             EXPECT_EQ(n->getScaleY(), 0.7f * 1.5f);
         }},
        {"ScaleBy", 0.25f, [] { return ScaleBy::create(0.25f, 3); },
         [](const Node* n) { EXPECT_EQ(n->getScaleX(), 0.7f * 3); }},
        {"RotateTo", 0.35f, [] { return RotateTo::create(0.35f, 180); },
         [](const Node* n) { EXPECT_EQ(n->getRotation(), 180); }},
        {"RotateTo back across 0", 0.35f, [] { return RotateTo::create(0.35f, 350); },
         [](const Node* n) { EXPECT_EQ(n->getRotation(), 350); }},
        {"RotateBy", 0.5f, [] { return RotateBy::create(0.5f, -90.1f); },
         [](const Node* n) { EXPECT_EQ(n->getRotation(), 10.3f + -90.1f); }},
        {"FadeIn", 0.2f, [] { return FadeIn::create(0.2f); },
         [](const Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"FadeOut", 0.75f, [] { return FadeOut::create(0.75f); },
         [](const Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"FadeOut(0)", 0, [] { return FadeOut::create(0); },
         [](const Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"FadeTo", 0.3f, [] { return FadeTo::create(0.3f, 127); },
         [](const Node* n) { EXPECT_EQ(n->getOpacity(), 127); }},
        {"TintTo", 0.15f, [] { return TintTo::create(0.15f, 255, 155, 0); },
         [](const Node* n) { EXPECT_EQ(n->getColor(), Color3B(255, 155, 0)); }},
        {"TintBy", 0.7f, [] { return TintBy::create(0.7f, 93, -11, 300); },
         [](const Node* n) { EXPECT_EQ(n->getColor(), Color3B(100, 0, 255)); }},
        {"Hide", 0, [] { return Hide::create(); }, [](const Node* n) { EXPECT_FALSE(n->isVisible()); }},
        {"EaseIn", 0.5f, [] { return EaseIn::create(MoveTo::create(0.5f, Vec2(100, 50)), 2); },
         at(Vec2(100, 50))},
        {"EaseOut", 1, [] { return EaseOut::create(MoveTo::create(1, Vec2(100, 50)), 1.5f); },
         at(Vec2(100, 50))},
        {"EaseInOut", 0.5f, [] { return EaseInOut::create(MoveTo::create(0.5f, Vec2(100, 50)), 3); },
         at(Vec2(100, 50))},
        {"EaseBackIn", 0.9f, [] { return EaseBackIn::create(MoveTo::create(0.9f, Vec2(100, 50))); },
         at(Vec2(100, 50))},
        {"EaseBackOut", 0.5f, [] { return EaseBackOut::create(MoveTo::create(0.5f, Vec2(100, 50))); },
         at(Vec2(100, 50))},
        {"EaseElasticOut", 0.5f, [] { return EaseElasticOut::create(MoveTo::create(0.5f, Vec2(100, 50))); },
         at(Vec2(100, 50))},
        {"EaseBounceOut", 0.5f, [] { return EaseBounceOut::create(MoveTo::create(0.5f, Vec2(100, 50))); },
         at(Vec2(100, 50))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = add();
        Node* copy = add();
        FiniteTimeAction* action = c.make();
        n->runAction(action);
        // The clone is taken after the original has been run on n, and must still start from its
        // own node and reach the same end.
        copy->runAction(action->clone());
        Look before = Look::of(n);
        int last = lastFrameOf(c.duration);
        // Zero-length actions finish in their first frame, so they have no earlier frame to look
        // at.
        if (last > 1) {
            EXPECT_TRUE(Look::of(n) == before) << "nothing moves before the first frame";
            frames(last - 1);
            EXPECT_EQ(n->getNumberOfRunningActions(), 1u) << "not done a frame early";
        }
        frames(1);
        // The action has to be gone in the very frame that reaches its end, not one frame later.
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        c.expectEnd(n);
        c.expectEnd(copy);
        // A few more frames, to see that nothing moves the node once the action is over.
        frames(3);
        c.expectEnd(n);
    }
}

TEST_F(ActionsTest, CallbackAfterMoveRunsOnlyOnceTheMoveHasEnded) {
    int firedAt = -1;
    Vec2 positionThen;
    node_->runAction(Sequence::create(MoveTo::create(0.5f, Vec2(100, 50)), CallFunc::create([&] {
                                          firedAt =
                                              static_cast<int>(Director::getInstance()->getTotalFrames());
                                          positionThen = node_->getPosition();
                                      })));
    // Read after runAction, but no frame has run in between, so it is the frame the sequence was
    // started in.
    int startFrame = static_cast<int>(Director::getInstance()->getTotalFrames());
    // 0.5 s of action time ends 30 frames after the start.
    frames(lastFrameOf(0.5) - 1);
    EXPECT_EQ(firedAt, -1);
    frames(1);
    // 0.5 s is 30 frames: nothing after 29, and the callback in the 30th.
    EXPECT_EQ(firedAt, startFrame + lastFrameOf(0.5));
    // Recorded inside the callback, so the move had already put the node on its target when the
    // callback ran.
    EXPECT_EQ(positionThen, Vec2(100, 50));
}

TEST_F(ActionsTest, CompositesHandLeftoverTimeOn) {
    // Each body moves at 100 points a second over lengths that do not fit whole frames, so any
    // time lost at a boundary shows as a lag behind 100 * elapsed.
    auto piece = [](float seconds) { return MoveBy::create(seconds, Vec2(100 * seconds, 0)); };
    // The factories return plain Action pointers because RepeatForever has no finite length,
    // unlike the other composites here.
    struct Case {
        const char* name;
        std::function<Action*()> make;
    };
    std::vector<Case> cases = {
        {"Sequence", [&] { return Sequence::create(piece(0.105f), piece(0.033f), piece(1)); }},
        {"nested Sequence",
         [&] { return Sequence::create(Sequence::create(piece(0.105f), piece(0.2f)), piece(1)); }},
        {"Sequence with zero-length members",
         [&] {
             // The two zero-length members sit between moving pieces and must not use up any of
             // the frame's time.
             return Sequence::create(piece(0.105f), DelayTime::create(0), CallFunc::create([] {}), piece(1));
         }},
        {"Repeat", [&] { return Repeat::create(piece(0.105f), 20); }},
        {"RepeatForever", [&] { return RepeatForever::create(piece(0.105f)); }},
        {"Spawn in a Sequence",
         [&] { return Sequence::create(Spawn::create(piece(0.105f), DelayTime::create(0.05f)), piece(1)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = add();
        n->runAction(c.make());
        for (int frame = 1; frame <= 60; ++frame) {
            frames(1);
            double elapsed = frame * kFrame;
            // The first 0.105 s piece ends between frame 6 (0.1 s) and frame 7 (0.1167 s). The
            // 0.0117 s left over belongs to the next piece; dropping it would leave the node about
            // 1.17 points behind, far outside the tolerance. The cases all last at least the 60
            // frames checked.
            ASSERT_NEAR(n->getPositionX(), 13.7 + 100 * elapsed, 1e-3) << "frame " << frame;
        }
    }
}

TEST_F(ActionsTest, ZeroLengthMembersCompleteInTheStepThatReachesThem) {
    std::vector<std::string> seen;
    // Everything up to the 0.1 s delay takes no time, so it must all happen in the first frame.
    // The second callback group, with its zero delay, belongs to the frame in which the delay
    // ends.
    node_->runAction(Sequence::create(CallFunc::create([&] { seen.push_back("a"); }), DelayTime::create(0),
                                      FadeOut::create(0), Place::create(Vec2(5, 6)),
                                      CallFunc::create([&] { seen.push_back("b"); }), DelayTime::create(0.1f),
                                      CallFunc::create([&] { seen.push_back("c"); }), DelayTime::create(0),
                                      CallFunc::create([&] { seen.push_back("d"); })));
    frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(node_->getOpacity(), 0);
    EXPECT_EQ(node_->getPosition(), Vec2(5, 6));
    // 0.1 s is 6 frames. One has run and four more make 5, so the delay is still going; the next
    // frame ends it.
    frames(lastFrameOf(0.1) - 2);
    EXPECT_EQ(seen.size(), 2u);
    frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);

    // A list of instants only is done in the frame after runAction.
    int calls = 0;
    // The list may also be closed with a nullptr, which is not taken as a member.
    node_->runAction(Sequence::create(CallFunc::create([&] { ++calls; }), Show::create(),
                                      CallFunc::create([&] { ++calls; }), nullptr));
    // runAction itself calls nothing, even when the whole list is instant.
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RepeatRunsEveryLoopOfABigFrame) {
    int calls = 0;
    node_->runAction(
        Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })), 3));
    Director::getInstance()->runFrame();
    // A single frame of 1 s is long enough for ten loops of 0.1 s. The three asked for must each
    // make their callback within it, and no more than three.
    Director::getInstance()->runFrame(1.0);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, TwoEndlessSequencesRunTogetherOnOneNode) {
    // The tutorial arrow: a bob up and down and a colour blink, independent of each other.
    node_->setPosition(0, 0);
    node_->setColor(Color3B::WHITE);
    node_->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.35f, Vec2(0, 70)), MoveBy::create(0.25f, Vec2(0, -70)))));
    node_->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.55f), TintTo::create(0.15f, 255, 155, 0),
                         TintTo::create(0.15f, 255, 255, 255), DelayTime::create(0.05f))));
    // After 21 frames the upward move has just ended, while the blink is still inside its 0.55 s
    // wait.
    frames(lastFrameOf(0.35));
    EXPECT_EQ(node_->getPosition(), Vec2(0, 70));
    EXPECT_EQ(node_->getColor(), Color3B::WHITE);
    // 0.55 s of waiting and 0.15 s of tinting end at 0.7 s, which is frame 42, or 21 more.
    frames(lastFrameOf(0.7) - lastFrameOf(0.35));
    EXPECT_EQ(node_->getColor(), Color3B(255, 155, 0));
    // The bob is 0.1 s into its second loop.
    EXPECT_NEAR(node_->getPositionY(), 70 * 0.1 / 0.35, 1e-3);
    // Thirty more seconds: neither loop may run out or push the other off the node.
    Director::getInstance()->advance(30);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 2u);
}

TEST_F(ActionsTest, EndlessSpinKeepsItsPhaseOverALongRun) {
    node_->setRotation(0);
    node_->runAction(
        RepeatForever::create(Sequence::create(RotateTo::create(0.35f, 180), RotateTo::create(0.35f, 360))));
    Director::getInstance()->advance(100);
    // advance takes seconds, so this is 100 s, or 6000 frames.
    double elapsed = 100 * 60 * kFrame;
    // A full turn takes 0.7 s. 142 turns take 99.4 s, which leaves 0.6 s and an angle of about
    // 308.6 degrees.
    double expected = std::fmod(elapsed, 0.7) / 0.7 * 360;
    // Folds the difference into -180 to 180, so angles on either side of a full turn count as
    // close: a difference of -359.98 becomes 0.02.
    double off = std::fmod(node_->getRotation() - expected + 540.0, 360.0) - 180;
    // A frame turns the node by more than 8 degrees; a drift of a frame would show.
    EXPECT_NEAR(off, 0, 0.05);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
}

// An endless loop whose body waits: the steps inside a wait may skip the body, and must leave
// the node, the callbacks and the phase exactly where stepping the body every frame leaves them.
// The twin waits with a move by nothing, which is stepped every frame.
TEST_F(ActionsTest, EndlessLoopsThatWaitMatchTheSameLoopsSteppedEveryFrame) {
    using Wait = std::function<FiniteTimeAction*(float)>;
    // The two kinds of wait have the same length and the same effect on the node, none; they
    // differ only in whether the loop may skip over them.
    const Wait plain = [](float s) { return DelayTime::create(s); };
    const Wait stepped = [](float s) { return MoveBy::create(s, Vec2(0, 0)); };
    struct Case {
        std::string name;
        // The body is built twice from one recipe, once with each kind of wait, so the two loops
        // cannot differ in anything else.
        std::function<FiniteTimeAction*(const Wait&, std::vector<std::string>&, const std::string&)> body;
    };
    // The callback keeps its own copies of who and what but only a reference to the log, so the
    // log must outlive the action.
    const auto mark = [](std::vector<std::string>& log, const std::string& who, const std::string& what) {
        return CallFunc::create([&log, who, what] {
            // The frame number is part of the entry, so a callback made one frame late shows up
            // when the logs are compared.
            log.push_back(who + what + "@" + std::to_string(Director::getInstance()->getTotalFrames()));
        });
    };
    const std::vector<Case> cases = {
        {"wobble then a long rest",
         [&](const Wait& w, auto& log, const std::string& who) {
             // The 0.75 s wobble is followed by a rest of 7.5 s, with a callback at each end of
             // the rest.
             return Sequence::create(RotateTo::create(0.25f, 15), RotateTo::create(0.25f, -15),
                                     RotateTo::create(0.25f, 0), mark(log, who, "rest"), w(4.5f + 3),
                                     mark(log, who, "woke"));
         }},
        {"rests shorter than a frame, of none, and at the loop's end",
         [&](const Wait& w, auto& log, const std::string& who) {
             return Sequence::create(w(0.01f), MoveBy::create(0.2f, Vec2(0, 7.3f)), w(0), mark(log, who, "a"),
                                     w(0.337f), TintTo::create(0.15f, 255, 155, 0), w(1.01f));
         }},
        {"a rest first, callbacks on both sides",
         [&](const Wait& w, auto& log, const std::string& who) {
             // The loop opens and closes with a wait, so one rest runs straight into the next
             // where the loop starts again.
             return Sequence::create(w(0.7f), mark(log, who, "b"), ScaleTo::create(0.2f, 1.25f, 0.7f),
                                     ScaleTo::create(0.2f, 1, 1), mark(log, who, "c"), w(2.05f));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop, so both nodes, whose callbacks refer to these logs, are
        // removed at the end of each pass before the logs go.
        std::vector<std::string> skippedLog, steppedLog;
        Node* skipping = add();
        Node* twin = add();
        // Both loops get the same empty name, since their log entries are compared word for word.
        skipping->runAction(RepeatForever::create(c.body(plain, skippedLog, "")));
        twin->runAction(RepeatForever::create(c.body(stepped, steppedLog, "")));
        // Frames of the usual length, then some long and odd ones, then the usual again.
        for (int f = 0; f < 1500; ++f) {
            // Frames 250, 750 and 1250 last 0.5 s, and frames 13, 110, 207 and so on last 0.023 s.
            // Zero stands for a frame of the usual length.
            const double len = f % 500 == 250 ? 0.5 : f % 97 == 13 ? 0.023 : 0;
            if (len > 0)
                Director::getInstance()->runFrame(len);
            else
                Director::getInstance()->runFrame();
            // Checked in each frame, not just at the end, because a skipped wait could go wrong
            // for a moment and then catch up.
            ASSERT_TRUE(Look::of(skipping) == Look::of(twin)) << "frame " << f;
        }
        EXPECT_EQ(skippedLog, steppedLog);
        // Two empty logs would be equal too; this makes sure the callbacks did run, over more than
        // one loop.
        EXPECT_GE(skippedLog.size(), 4u);
        skipping->removeFromParentAndCleanup(true);
        twin->removeFromParentAndCleanup(true);
    }
}

TEST_F(ActionsTest, StoppingFromInsideACallbackIsSafeAndFinal) {
    int after = 0;
    node_->runAction(RepeatForever::create(RotateBy::create(1, 360)));
    node_->runAction(Sequence::create(DelayTime::create(0.1f),
                                      CallFunc::create([&] { node_->stopAllActions(); }),
                                      MoveBy::create(1, Vec2(100, 0)), CallFunc::create([&] { ++after; })));
    // The callback comes at 0.1 s and stops the endless spin as well as the very sequence it is
    // called from.
    frames(lastFrameOf(0.1));
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
    Look stopped = Look::of(node_);
    frames(120);
    // Two seconds later nothing has moved: the sequence did not go on to its move or its last
    // callback.
    EXPECT_TRUE(Look::of(node_) == stopped);
    EXPECT_EQ(after, 0);

    // From inside an endless loop's body, and running something new right away.
    int loops = 0;
    node_->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] {
                                                                // Counted before the stop; a loop that came round
                                                                // again after being stopped would bring this to 2.
                                                                ++loops;
                                                                node_->stopAllActions();
                                                                // Started after the stop, so it must survive it and
                                                                // reach its target although the loop that started it
                                                                // is gone.
                                                                node_->runAction(
                                                                    MoveTo::create(0.1f, Vec2(9, 9)));
                                                            }))));
    frames(60);
    EXPECT_EQ(loops, 1);
    EXPECT_EQ(node_->getPosition(), Vec2(9, 9));
}

// Notes how it was removed and reports its own destruction to a bool outside itself, which can
// still be read once the node is freed.
class WatchedNode : public Node {
  public:
    // destroyed must not be null and must outlive the node, because the destructor writes through
    // it without a check.
    static WatchedNode* create(bool* destroyed) {
        auto* n = createWith<WatchedNode>();
        n->destroyed_ = destroyed;
        return n;
    }
    ~WatchedNode() override { *destroyed_ = true; }
    void removeFromParentAndCleanup(bool cleanup) override {
        // Noted before the base call, while the node is certain to exist.
        removals.push_back(cleanup);
        Node::removeFromParentAndCleanup(cleanup);
    }
    std::vector<bool> removals;

  private:
    bool* destroyed_ = nullptr;
};

TEST_F(ActionsTest, RemoveSelfInASequenceLetsTheRestOfTheStepRun) {
    bool destroyed = false;
    auto* n = WatchedNode::create(&destroyed);
    scene_->addChild(n);
    int timerCalls = 0, laterActions = 0;
    // A timer and an endless action run beside the sequence, to show that the removal stops these
    // as well.
    n->schedule([&](float) { ++timerCalls; }, "tick");
    n->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++laterActions; }))));
    bool ranAfterRemoval = false;
    n->runAction(Sequence::create(
        MoveTo::create(0.5f, Vec2(100, 50)), RemoveSelf::create(), CallFuncN::create([&](Node* self) {
            ranAfterRemoval = true;
            // Members after RemoveSelf still run in the same step, so the node has to stay alive
            // through them even though its parent has let go of it.
            EXPECT_FALSE(destroyed);
            // Removed exactly once, and with cleanup.
            EXPECT_EQ(static_cast<WatchedNode*>(self)->removals, std::vector<bool>{true});
            EXPECT_EQ(self, n);
            EXPECT_EQ(self->getParent(), nullptr);
            EXPECT_EQ(self->getPosition(), Vec2(100, 50));
        })));
    frames(lastFrameOf(0.5));
    EXPECT_TRUE(ranAfterRemoval);
    EXPECT_TRUE(destroyed) << "released when the frame ended";
    // The node is freed by now, so from here on only the counters are read, not n.
    int timerThen = timerCalls, actionsThen = laterActions;
    frames(120);
    EXPECT_EQ(timerCalls, timerThen);
    EXPECT_EQ(laterActions, actionsThen);
}

TEST_F(ActionsTest, ActionsByTag) {
    Action* move = MoveBy::create(1, Vec2(60, 0));
    move->setTag(7);
    node_->runAction(move);
    node_->runAction(RotateBy::create(1, 60));
    EXPECT_EQ(node_->getActionByTag(7), move);
    EXPECT_EQ(node_->getActionByTag(8), nullptr);
    // Eleven frames in, the move is under way but far from its 60 points.
    frames(11);
    node_->stopActionByTag(7);
    EXPECT_EQ(node_->getActionByTag(7), nullptr);
    float x = node_->getPositionX();
    frames(10);
    // Stopping leaves the node where it was and does not jump to the end of the move.
    EXPECT_EQ(node_->getPositionX(), x);
    // 60 degrees a second is one degree a frame, and 11 + 10 frames have run.
    EXPECT_NEAR(node_->getRotation(), 10.3f + 21, 1e-3) << "the untagged action goes on";
}

TEST_F(ActionsTest, SpeedScalesTime) {
    auto* fast = Speed::create(MoveTo::create(1, Vec2(60, 0)), 2);
    node_->runAction(fast);
    // At double speed the 1 s move takes 0.5 s, so it must still be running after 29 frames and be
    // done after 30.
    frames(lastFrameOf(0.5) - 1);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    frames(1);
    EXPECT_EQ(node_->getPosition(), Vec2(60, 0));
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);

    auto* slow = Speed::create(MoveBy::create(1, Vec2(60, 0)), 1);
    node_->runAction(slow);
    frames(1);
    // The speed can be changed while the action runs, and applies from the next frame.
    slow->setSpeed(0.5f);
    frames(60);
    // The second move starts at 60, covers 1 point in one frame at full speed, and 30 points in 60
    // frames at half speed.
    EXPECT_NEAR(node_->getPositionX(), 60 + 1 + 30, 1e-3);
}

TEST_F(ActionsTest, ReversedSequenceReturnsToTheStart) {
    Look start = Look::of(node_);
    // Only members that can be turned round: relative changes and a plain delay.
    auto* there = Sequence::create(MoveBy::create(0.2f, Vec2(10, -4)), DelayTime::create(0.1f),
                                   RotateBy::create(0.2f, 30), ScaleBy::create(0.2f, 2),
                                   JumpBy::create(0.1f, Vec2(8, 0), 5, 2),
                                   BezierBy::create(0.3f, {Vec2(5, 5), Vec2(10, 5), Vec2(15, 0)}));
    Sequence* back = there->reverse();
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->getDuration(), there->getDuration());
    // Each way takes 1.1 s, so the 3 s below cover both.
    node_->runAction(Sequence::create(there, back));
    Director::getInstance()->advance(3);
    Look end = Look::of(node_);
    // Position is given a small tolerance because the moves there and back add up rounded floats.
    EXPECT_NEAR(end.position.x, start.position.x, 1e-4);
    EXPECT_NEAR(end.position.y, start.position.y, 1e-4);
    EXPECT_FLOAT_EQ(end.rotation, start.rotation);
    EXPECT_FLOAT_EQ(end.scaleX, start.scaleX);

    // A callback has no reverse, so the whole sequence has none, and a caller must expect null.
    EXPECT_EQ(Sequence::create(MoveBy::create(1, Vec2(1, 1)), CallFunc::create([] {}))->reverse(), nullptr);
}

TEST_F(ActionsTest, ProgressActionsEndExactlyOnTheirTarget) {
    auto* bar = ProgressTimer::create(Sprite::create());
    scene_->addChild(bar);
    bar->setPercentage(3.3f);
    bar->runAction(ProgressTo::create(1.5f, 15));
    frames(1);
    // 1.5 s is 90 frames, so the first one adds a ninetieth of the way from 3.3 to 15, which is
    // 11.7 / 90.
    EXPECT_FLOAT_EQ(bar->getPercentage(), 3.3f + 11.7f / 90) << "from the bar's own value";
    frames(lastFrameOf(1.5) - 1);
    EXPECT_EQ(bar->getPercentage(), 15);

    bar->runAction(ProgressFromTo::create(0.25f, 20, 100));
    frames(1);
    // Starts from 20 although the bar stood at 15; 0.25 s is 15 frames, so the first one adds 80 /
    // 15.
    EXPECT_FLOAT_EQ(bar->getPercentage(), 20 + 80.0f / 15);
    frames(lastFrameOf(0.25) - 1);
    EXPECT_EQ(bar->getPercentage(), 100);

    // On a node that is not a bar they do nothing.
    node_->runAction(ProgressTo::create(0.1f, 50));
    frames(lastFrameOf(0.1));
    // The action still runs its time and ends on schedule, so a sequence holding one would not get
    // stuck.
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace engine
