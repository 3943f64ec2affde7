// The concrete actions: moves, scales, rotations, fades, tints, jumps, curves, progress bars,
// instants, the composites (sequence, spawn, repeat) and the ease and speed wrappers.
//
// Timing rules (on top of those in action.h):
// - a composite hands leftover time on: when a member ends inside a frame, the next member starts
//   in the same frame with the rest of that frame's time, and a repeat carries it into the next
//   loop; zero-length members (DelayTime(0), instants) complete in the step that reaches them;
// - every member's last update is update(1), so the node holds exactly the member's end value;
// - an action stopped from inside its own step (stopAllActions in a callback, a RemoveSelf that
//   cleans the node up) still finishes that step: the members of a sequence that the step
//   reaches still run on the node, which stays alive until the frame ends. A repeat starts no
//   further loop once stopped, and nothing of the action runs in later frames.
#pragma once

#include <concepts>
#include <functional>
#include <vector>

#include "engine/action.h"
#include "engine/types.h"

namespace engine {

// Actions that can play backwards. The base classes have no reverse, so a sequence asks its
// members through this interface.
class Reversible {
  public:
    virtual ~Reversible() = default;
    // A new autoreleased action that plays this one backwards.
    virtual FiniteTimeAction* reverse() const = 0;
};

template <class... Ts>
concept FiniteActionList = (std::convertible_to<Ts, FiniteTimeAction*> && ...);

// ---- Position ----

class MoveTo : public ActionInterval {
  public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override;

  protected:
    Vec2 end_;
    Vec2 start_;
};

// A move to where the delta leads from the node's position when the action starts.
class MoveBy : public MoveTo, public Reversible {
  public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

  private:
    Vec2 delta_;
};

// Hops along the way: `jumps` arcs of `height` above the straight line.
class JumpBy : public ActionInterval, public Reversible {
  public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    bool init(float duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpBy* clone() const override;
    JumpBy* reverse() const override;

  protected:
    Vec2 delta_;
    Vec2 start_;
    float height_ = 0;
    int jumps_ = 1;
};

class JumpTo : public JumpBy {
  public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    bool init(float duration, const Vec2& position, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpTo* clone() const override;

  private:
    Vec2 end_;
};

// A cubic curve from the node's position through two control points to an end point.
struct BezierConfig {
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
    Vec2 endPosition;
};

// The points are relative to the node's position when the action starts.
class BezierBy : public ActionInterval, public Reversible {
  public:
    static BezierBy* create(float duration, const BezierConfig& config);
    bool init(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    BezierBy* clone() const override;
    BezierBy* reverse() const override;

  protected:
    BezierConfig config_;
    Vec2 start_;
};

// The points are in the parent's space.
class BezierTo : public BezierBy {
  public:
    static BezierTo* create(float duration, const BezierConfig& config);
    bool init(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    BezierTo* clone() const override;

  private:
    BezierConfig absolute_;
};

// ---- Scale and rotation ----

class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scale);
    bool init(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;

  protected:
    float endX_ = 1, endY_ = 1;
    float startX_ = 1, startY_ = 1;
};

// Multiplies the node's scale by the factors.
class ScaleBy : public ScaleTo, public Reversible {
  public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scale);
    bool init(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;

  private:
    float byX_ = 1, byY_ = 1;
};

// Turns the short way round: from the node's rotation taken modulo 360 by at most 180 degrees
// either way, so that a loop of RotateTo 180 then RotateTo 360 spins on in one direction. It
// ends on the target angle exactly as given.
class RotateTo : public ActionInterval {
  public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;

  private:
    float end_ = 0;
    float start_ = 0;
    float diff_ = 0;
};

class RotateBy : public ActionInterval, public Reversible {
  public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

  private:
    float by_ = 0;
    float start_ = 0;
};

// ---- Opacity and colour ----

class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;

  protected:
    uint8_t end_ = 255;
    uint8_t start_ = 255;
};

// From the node's current opacity to 255.
class FadeIn : public FadeTo, public Reversible {
  public:
    static FadeIn* create(float duration);
    bool init(float duration);
    FadeIn* clone() const override;
    FiniteTimeAction* reverse() const override;
};

// From the node's current opacity to 0.
class FadeOut : public FadeTo, public Reversible {
  public:
    static FadeOut* create(float duration);
    bool init(float duration);
    FadeOut* clone() const override;
    FiniteTimeAction* reverse() const override;
};

class TintTo : public ActionInterval {
  public:
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    static TintTo* create(float duration, const Color3B& color);
    bool init(float duration, const Color3B& color);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override;

  private:
    Color3B end_;
    Color3B start_;
};

// Adds signed amounts to each channel (clamped to 0..255 on the node).
class TintBy : public ActionInterval, public Reversible {
  public:
    static TintBy* create(float duration, int16_t dr, int16_t dg, int16_t db);
    bool init(float duration, int16_t dr, int16_t dg, int16_t db);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintBy* clone() const override;
    TintBy* reverse() const override;

  private:
    int16_t dr_ = 0, dg_ = 0, db_ = 0;
    Color3B start_;
};

// ---- Progress bars (on a ProgressTimer; on any other node they do nothing) ----

// From the bar's percentage when the action starts to `percent`.
class ProgressTo : public ActionInterval {
  public:
    static ProgressTo* create(float duration, float percent);
    bool init(float duration, float percent);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ProgressTo* clone() const override;

  private:
    float end_ = 0;
    float start_ = 0;
};

class ProgressFromTo : public ActionInterval, public Reversible {
  public:
    static ProgressFromTo* create(float duration, float fromPercent, float toPercent);
    bool init(float duration, float fromPercent, float toPercent);
    void update(float t) override;
    ProgressFromTo* clone() const override;
    ProgressFromTo* reverse() const override;

  private:
    float from_ = 0;
    float to_ = 0;
};

// ---- Waiting ----

class DelayTime : public ActionInterval, public Reversible {
  public:
    static DelayTime* create(float duration);
    bool init(float duration);
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
};

// ---- Instants ----

class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(std::function<void()> fn);
    bool init(std::function<void()> fn);
    void update(float t) override;
    CallFunc* clone() const override;

  private:
    std::function<void()> fn_;
};

// The callback gets the node the action runs on.
class CallFuncN : public ActionInstant {
  public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    bool init(std::function<void(Node*)> fn);
    void update(float t) override;
    CallFuncN* clone() const override;

  private:
    std::function<void(Node*)> fn_;
};

class Show : public ActionInstant {
  public:
    static Show* create();
    bool init() { return true; }
    void update(float t) override;
    Show* clone() const override;
};

class Hide : public ActionInstant {
  public:
    static Hide* create();
    bool init() { return true; }
    void update(float t) override;
    Hide* clone() const override;
};

class ToggleVisibility : public ActionInstant {
  public:
    static ToggleVisibility* create();
    bool init() { return true; }
    void update(float t) override;
    ToggleVisibility* clone() const override;
};

// Removes the node from its parent through removeFromParentAndCleanup, so a node class that
// overrides it sees the removal.
class RemoveSelf : public ActionInstant {
  public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);
    void update(float t) override;
    RemoveSelf* clone() const override;

  private:
    bool cleanup_ = true;
};

class Place : public ActionInstant {
  public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position);
    void update(float t) override;
    Place* clone() const override;

  private:
    Vec2 position_;
};

// ---- Composites ----

// Members one after the other. Null members are skipped, so a list may end in nullptr.
class Sequence : public ActionInterval, public Reversible {
  public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... Ts>
    requires FiniteActionList<Ts...>
    static Sequence* create(Ts... actions) {
        return create(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Sequence* clone() const override;
    // Null when a member cannot be reversed.
    Sequence* reverse() const override;
    const std::vector<FiniteTimeAction*>& getActions() const { return actions_; }
    // The time into the sequence below which update() changes nothing (the member running is a
    // started plain wait); below zero when no such stretch lies ahead.
    double quietBefore() const;

  private:
    std::vector<FiniteTimeAction*> actions_;  // retained
    std::vector<double> starts_;              // start time of each member
    std::vector<bool> waits_;                 // the member is a plain DelayTime
    size_t next_ = 0;                         // first member not yet finished
    bool nextStarted_ = false;
};

// Members at the same time; it lasts as long as the longest.
class Spawn : public ActionInterval, public Reversible {
  public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... Ts>
    requires FiniteActionList<Ts...>
    static Spawn* create(Ts... actions) {
        return create(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Spawn* clone() const override;
    // Null when a member cannot be reversed.
    Spawn* reverse() const override;

  private:
    std::vector<FiniteTimeAction*> actions_;  // retained
    std::vector<bool> finished_;
};

class Repeat : public ActionInterval {
  public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Repeat* clone() const override;
    FiniteTimeAction* getInnerAction() const { return inner_; }

  private:
    FiniteTimeAction* inner_ = nullptr;  // retained
    unsigned times_ = 0;
    unsigned done_ = 0;
};

// Loops until stopped. Loop boundaries are kept on the total time since the start, so a long
// run does not drift; an instant body runs once per frame. It runs on a node by itself (or under
// Speed), never as a member of a sequence or spawn, which it would keep from ending.
class RepeatForever : public ActionInterval {
  public:
    static RepeatForever* create(FiniteTimeAction* action);
    bool init(FiniteTimeAction* action);
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    RepeatForever* clone() const override;
    FiniteTimeAction* getInnerAction() const { return inner_; }

  private:
    FiniteTimeAction* inner_ = nullptr;  // retained
    Sequence* sequence_ = nullptr;       // inner_, when it is a sequence
    double total_ = 0;
    uint64_t loops_ = 0;
    // Below this total the body is inside a wait: a step only adds its time, as the whole step
    // would, since the body's update would change nothing.
    double quietUntil_ = 0;
};

// ---- Speed and easing ----

// Runs an action faster (speed > 1) or slower.
class Speed : public Action {
  public:
    static Speed* create(ActionInterval* action, float speed);
    bool init(ActionInterval* action, float speed);
    ~Speed() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;
    Speed* clone() const override;
    float getSpeed() const { return speed_; }
    void setSpeed(float s) { speed_ = s; }
    ActionInterval* getInnerAction() const { return inner_; }

  private:
    ActionInterval* inner_ = nullptr;  // retained
    float speed_ = 1;
};

// Reshapes an action's progress with a curve that keeps 0 at 0 and 1 at 1.
class ActionEase : public ActionInterval {
  public:
    bool init(ActionInterval* action);
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_; }

  protected:
    virtual float ease(float t) const = 0;

    ActionInterval* inner_ = nullptr;  // retained
};

// The power curves, whose steepness is their rate.
class EaseRateAction : public ActionEase {
  public:
    bool init(ActionInterval* action, float rate);
    float getRate() const { return rate_; }

  protected:
    float rate_ = 2;
};

// t^rate.
class EaseIn : public EaseRateAction {
  public:
    static EaseIn* create(ActionInterval* action, float rate);
    EaseIn* clone() const override;

  protected:
    float ease(float t) const override;
};

// t^(1/rate).
class EaseOut : public EaseRateAction {
  public:
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut* clone() const override;

  protected:
    float ease(float t) const override;
};

// t^rate up to the middle, mirrored after it.
class EaseInOut : public EaseRateAction {
  public:
    static EaseInOut* create(ActionInterval* action, float rate);
    EaseInOut* clone() const override;

  protected:
    float ease(float t) const override;
};

// Pulls back a little before it goes.
class EaseBackIn : public ActionEase {
  public:
    static EaseBackIn* create(ActionInterval* action);
    EaseBackIn* clone() const override;

  protected:
    float ease(float t) const override;
};

// Overshoots a little and settles.
class EaseBackOut : public ActionEase {
  public:
    static EaseBackOut* create(ActionInterval* action);
    EaseBackOut* clone() const override;

  protected:
    float ease(float t) const override;
};

// Overshoots and wobbles into place; `period` is the wobble's length in progress units.
class EaseElasticOut : public ActionEase {
  public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    bool init(ActionInterval* action, float period);
    EaseElasticOut* clone() const override;

  protected:
    float ease(float t) const override;

  private:
    float period_ = 0.3f;
};

// Lands and bounces a few times, each bounce lower.
class EaseBounceOut : public ActionEase {
  public:
    static EaseBounceOut* create(ActionInterval* action);
    EaseBounceOut* clone() const override;

  protected:
    float ease(float t) const override;
};

}  // namespace engine
