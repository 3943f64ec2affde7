/*
 * Animates a node's position, scale, rotation, opacity, colour, progress and visibility, and
 * combines such animations in series, in parallel, in loops or along an easing curve. Starting an
 * action records the target's current state; update(t) then computes the value for progress t from
 * that record and writes it to the target. The base class's step turns frame time into t, while a
 * container calls update on its members directly, so their own clocks stay idle; Speed instead
 * forwards step, and RepeatForever keeps its own time. Containers retain their members from init
 * to destructor, and must start a member before updating it and stop it afterwards. Stopping
 * clears the target, which is why updates check it for null.
 */
#include "engine/actions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/progress_timer.h"

namespace engine {
namespace {

// Same tolerance as the action manager's: member boundaries come from sums of float frame
// steps, and a hair under a boundary still counts as reached.
constexpr double kTimeEpsilon = 1e-5;
// Stands in for the elapsed time once t reaches 1. It compares greater than every finite boundary,
// so rounding between a float duration and the double sums cannot leave a last member or loop
// unfinished.
constexpr double kPastTheEnd = std::numeric_limits<double>::infinity();
constexpr float kPi = 3.14159265358979323846f;

// The end value itself at t == 1, so an action never ends a rounding error off its target.
// Ease curves may leave 0..1, so values outside are extrapolated.
float lerp(float a, float b, float t) {
    return t == 1 ? b : a + (b - a) * t;
}
Vec2 lerp(const Vec2& a, const Vec2& b, float t) {
    return t == 1 ? b : a + (b - a) * t;
}

// Rounds to the nearest whole number and limits it to a byte: 254.6 gives 255, -3 gives 0. Without
// the limit, a curve that overshoots or a large tint delta would wrap round, 260 becoming 4.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}
// The difference is signed, so falling values work too: from 255 to 0 at t = 0.5 gives 127.5,
// rounded to 128.
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    return t == 1 ? b : toByte(a + (float(b) - float(a)) * t);
}

Vec2 cubic(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float t) {
    float u = 1 - t;
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

// Lets a caller pass null for a step it doesn't need; the loops in Sequence and Spawn rely on this
// and never test their members. Order is kept, and no reference is taken here.
std::vector<FiniteTimeAction*> withoutNulls(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> out;
    out.reserve(actions.size());
    for (auto* a : actions)
        if (a) out.push_back(a);
    return out;
}

// Members hold the state of one run, so a copied container needs members of its own. The list
// takes no references; the init of the container built from it does.
std::vector<FiniteTimeAction*> cloneAll(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> out;
    for (auto* a : actions)
        out.push_back(a->clone());
    return out;
}

// Reverses of all members in the given order, or an empty list when one cannot be reversed.
std::vector<FiniteTimeAction*> reverseAll(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> out;
    for (auto* a : actions) {
        // Reversible is a separate interface, so whether a member supports it is found at run
        // time. Callers notice a failure by comparing the sizes of the two lists.
        auto* r = dynamic_cast<const Reversible*>(a);
        if (!r) {
            log("action: a member of the list cannot be reversed");
            return {};
        }
        out.push_back(r->reverse());
    }
    return out;
}

// Gives null both for a null node and for a node of another type, so the progress actions do
// nothing on a target that isn't a progress timer.
ProgressTimer* asProgressTimer(Node* n) {
    return dynamic_cast<ProgressTimer*>(n);
}

}  // namespace

// ---- MoveTo / MoveBy ----

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createWith<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    end_ = position;
    return initWithDuration(duration);
}

// The start is read when the action begins, not when it is created, so a move placed later in a
// sequence departs from wherever the earlier members left the node.
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

// Each update writes an absolute position between start_ and end_, so a change made to the
// position by other code during the move is overwritten at the next step.
void MoveTo::update(float t) {
    if (target_) target_->setPosition(lerp(start_, end_, t));
}

// Clones are made from the parameters, not from the progress: a copy of a half-finished move is a
// fresh move that has yet to be started.
MoveTo* MoveTo::clone() const {
    return create(duration_, end_);
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return createWith<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta) {
    delta_ = delta;
    // The zero end is only a placeholder; the real one depends on the node's position and is set
    // at the start.
    return MoveTo::init(duration, Vec2::ZERO);
}

// The base must run first, as it fills start_. Since the end is worked out again at every start,
// repeated runs add up: from x = 10 with a delta of 5, the first run ends at 15 and the second at
// 20.
void MoveBy::startWithTarget(Node* target) {
    MoveTo::startWithTarget(target);
    end_ = start_ + delta_;
}

MoveBy* MoveBy::clone() const {
    // Passes delta_ rather than end_, which belongs to the last target the action was started on.
    return create(duration_, delta_);
}
MoveBy* MoveBy::reverse() const {
    return create(duration_, -delta_);
}

// ---- JumpBy / JumpTo ----

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return createWith<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps) {
    delta_ = delta;
    height_ = height;
    // At least one hop: a count of zero would keep frac at 0 and never lift the node, and a
    // negative count would turn the lift upside down.
    jumps_ = std::max(jumps, 1);
    return initWithDuration(duration);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (!target_) return;
    if (t == 1) {
        target_->setPosition(start_ + delta_);
        return;
    }
    // frac is the progress within the current hop, and 4 * frac * (1 - frac) is a parabola that is
    // 0 at both ends and 1 in the middle. With 2 jumps of height 40, t = 0.25 gives frac 0.5 and
    // the full lift of 40; t = 0.5 gives frac 0, back on the straight path.
    float frac = std::fmod(t * jumps_, 1.0f);
    float lift = height_ * 4 * frac * (1 - frac);
    target_->setPosition(start_ + Vec2(delta_.x * t, delta_.y * t + lift));
}

JumpBy* JumpBy::clone() const {
    return create(duration_, delta_, height_, jumps_);
}
JumpBy* JumpBy::reverse() const {
    return create(duration_, -delta_, height_, jumps_);
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return createWith<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, const Vec2& position, float height, int jumps) {
    end_ = position;
    return JumpBy::init(duration, Vec2::ZERO, height, jumps);
}

// Turns the absolute goal into the offset that JumpBy works with, once start_ is known.
void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    delta_ = end_ - start_;
}

void JumpTo::update(float t) {
    // Writes the goal itself; start_ + (end_ - start_) could miss it by a rounding error.
    if (t == 1) {
        if (target_) target_->setPosition(end_);
        return;
    }
    JumpBy::update(t);
}

JumpTo* JumpTo::clone() const {
    return create(duration_, end_, height_, jumps_);
}

// ---- BezierBy / BezierTo ----

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    return createWith<BezierBy>(duration, config);
}

bool BezierBy::init(float duration, const BezierConfig& config) {
    config_ = config;
    return initWithDuration(duration);
}

// The control points and the end are offsets from this position, so the same curve can be run from
// any place.
void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void BezierBy::update(float t) {
    if (!target_) return;
    if (t == 1) {
        target_->setPosition(start_ + config_.endPosition);
        return;
    }
    target_->setPosition(
        start_ + cubic(Vec2::ZERO, config_.controlPoint_1, config_.controlPoint_2, config_.endPosition, t));
}

BezierBy* BezierBy::clone() const {
    return create(duration_, config_);
}

BezierBy* BezierBy::reverse() const {
    // The same curve walked from its end: control points swap and are seen from the end point.
    BezierConfig r{config_.controlPoint_2 - config_.endPosition, config_.controlPoint_1 - config_.endPosition,
                   -config_.endPosition};
    // For example, control points (10, 20) and (30, 20) with end (40, 0) become (-10, 20) and
    // (-30, 20) with end (-40, 0).
    return create(duration_, r);
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    return createWith<BezierTo>(duration, config);
}

bool BezierTo::init(float duration, const BezierConfig& config) {
    // The absolute points are kept apart because each start overwrites config_ with offsets from
    // that start; a restart or a clone needs the originals.
    absolute_ = config;
    return BezierBy::init(duration, config);
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    config_ = {absolute_.controlPoint_1 - start_, absolute_.controlPoint_2 - start_,
               absolute_.endPosition - start_};
}

void BezierTo::update(float t) {
    if (t == 1) {
        if (target_) target_->setPosition(absolute_.endPosition);
        return;
    }
    BezierBy::update(t);
}

BezierTo* BezierTo::clone() const {
    return create(duration_, absolute_);
}

// ---- ScaleTo / ScaleBy ----

ScaleTo* ScaleTo::create(float duration, float scale) {
    return createWith<ScaleTo>(duration, scale);
}
ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createWith<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scale) {
    return init(duration, scale, scale);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    endX_ = scaleX;
    endY_ = scaleY;
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(lerp(startX_, endX_, t));
    target_->setScaleY(lerp(startY_, endY_, t));
}

ScaleTo* ScaleTo::clone() const {
    return create(duration_, endX_, endY_);
}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return createWith<ScaleBy>(duration, scale);
}
ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return createWith<ScaleBy>(duration, scaleX, scaleY);
}

bool ScaleBy::init(float duration, float scale) {
    return init(duration, scale, scale);
}

bool ScaleBy::init(float duration, float scaleX, float scaleY) {
    byX_ = scaleX;
    byY_ = scaleY;
    // The factors of 1 are placeholders until the start, when the end scale can be worked out from
    // the node's own.
    return ScaleTo::init(duration, 1, 1);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

ScaleBy* ScaleBy::clone() const {
    return create(duration_, byX_, byY_);
}

ScaleBy* ScaleBy::reverse() const {
    // A zero factor cannot be undone; keep it rather than divide by zero.
    return create(duration_, byX_ != 0 ? 1 / byX_ : 0, byY_ != 0 ? 1 / byY_ : 0);
}

// ---- RotateTo / RotateBy ----

RotateTo* RotateTo::create(float duration, float degrees) {
    return createWith<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
    end_ = degrees;
    return initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Whole turns are dropped from the start angle, so a node that has spun to 730 begins at 10,
    // which looks the same.
    start_ = std::fmod(target->getRotation(), 360.0f);
    diff_ = end_ - start_;
    // The target angle itself may lie outside one turn; bring the way there into one turn too.
    diff_ = std::fmod(diff_, 360.0f);
    // Picks the shorter way round. From 10 to 350 the difference of 340 becomes -20. A difference
    // of exactly 180 either way is left alone and keeps its direction.
    if (diff_ > 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
}

void RotateTo::update(float t) {
    // At the end the node holds the target angle as given (350 -> 10 turns through 360, then
    // reads 10, the same angle).
    if (target_) target_->setRotation(t == 1 ? end_ : start_ + diff_ * t);
}

RotateTo* RotateTo::clone() const {
    return create(duration_, end_);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return createWith<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees) {
    by_ = degrees;
    return initWithDuration(duration);
}

// No wrapping here, unlike RotateTo: a turn by 720 goes round twice, and the node ends with the
// full sum as its rotation.
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(lerp(start_, start_ + by_, t));
}

RotateBy* RotateBy::clone() const {
    return create(duration_, by_);
}
RotateBy* RotateBy::reverse() const {
    return create(duration_, -by_);
}

// ---- Fades ----

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return createWith<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
    end_ = opacity;
    return initWithDuration(duration);
}

// Fades begin at the node's current opacity. A FadeIn on a half-visible node therefore rises from
// there and does not first drop to 0.
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerpByte(start_, end_, t));
}

FadeTo* FadeTo::clone() const {
    return create(duration_, end_);
}

FadeIn* FadeIn::create(float duration) {
    return createWith<FadeIn>(duration);
}
bool FadeIn::init(float duration) {
    return FadeTo::init(duration, 255);
}
FadeIn* FadeIn::clone() const {
    return create(duration_);
}
// The opposite of a fade in is an action of another class, hence the wider return type.
FiniteTimeAction* FadeIn::reverse() const {
    return FadeOut::create(duration_);
}

FadeOut* FadeOut::create(float duration) {
    return createWith<FadeOut>(duration);
}
bool FadeOut::init(float duration) {
    return FadeTo::init(duration, 0);
}
FadeOut* FadeOut::clone() const {
    return create(duration_);
}
FiniteTimeAction* FadeOut::reverse() const {
    return FadeIn::create(duration_);
}

// ---- Tints ----

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return createWith<TintTo>(duration, Color3B(r, g, b));
}
TintTo* TintTo::create(float duration, const Color3B& color) {
    return createWith<TintTo>(duration, color);
}

bool TintTo::init(float duration, const Color3B& color) {
    end_ = color;
    return initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    target_->setColor(
        Color3B(lerpByte(start_.r, end_.r, t), lerpByte(start_.g, end_.g, t), lerpByte(start_.b, end_.b, t)));
}

TintTo* TintTo::clone() const {
    return create(duration_, end_);
}

TintBy* TintBy::create(float duration, int16_t dr, int16_t dg, int16_t db) {
    return createWith<TintBy>(duration, dr, dg, db);
}

bool TintBy::init(float duration, int16_t dr, int16_t dg, int16_t db) {
    dr_ = dr;
    dg_ = dg;
    db_ = db;
    return initWithDuration(duration);
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

// Each channel is computed from the colour at the start and limited only when written, so limiting
// doesn't build up between frames. Red 200 with a delta of 100 is 250 at t = 0.5 and stops at 255
// at the end.
void TintBy::update(float t) {
    if (!target_) return;
    target_->setColor(
        Color3B(toByte(start_.r + dr_ * t), toByte(start_.g + dg_ * t), toByte(start_.b + db_ * t)));
}

TintBy* TintBy::clone() const {
    return create(duration_, dr_, dg_, db_);
}

TintBy* TintBy::reverse() const {
    return create(duration_, static_cast<int16_t>(-dr_), static_cast<int16_t>(-dg_),
                  static_cast<int16_t>(-db_));
}

// ---- Progress ----

ProgressTo* ProgressTo::create(float duration, float percent) {
    return createWith<ProgressTo>(duration, percent);
}

bool ProgressTo::init(float duration, float percent) {
    end_ = percent;
    return initWithDuration(duration);
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ProgressTimer* bar = asProgressTimer(target);
    // A target that isn't a progress timer has no percentage to read; the 0 is never shown, since
    // update skips such a target too.
    start_ = bar ? bar->getPercentage() : 0;
}

void ProgressTo::update(float t) {
    if (ProgressTimer* bar = asProgressTimer(target_)) bar->setPercentage(lerp(start_, end_, t));
}

ProgressTo* ProgressTo::clone() const {
    return create(duration_, end_);
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercent, float toPercent) {
    return createWith<ProgressFromTo>(duration, fromPercent, toPercent);
}

bool ProgressFromTo::init(float duration, float fromPercent, float toPercent) {
    from_ = fromPercent;
    to_ = toPercent;
    return initWithDuration(duration);
}

// The start comes from the parameters, so nothing is read from the bar when the action begins. The
// bar keeps its old value until the first update.
void ProgressFromTo::update(float t) {
    if (ProgressTimer* bar = asProgressTimer(target_)) bar->setPercentage(lerp(from_, to_, t));
}

ProgressFromTo* ProgressFromTo::clone() const {
    return create(duration_, from_, to_);
}
ProgressFromTo* ProgressFromTo::reverse() const {
    return create(duration_, to_, from_);
}

// ---- DelayTime ----

DelayTime* DelayTime::create(float duration) {
    return createWith<DelayTime>(duration);
}
// No update is overridden, so time passes without touching the target. Sequence recognises this
// exact class to report quiet stretches to RepeatForever.
bool DelayTime::init(float duration) {
    return initWithDuration(duration);
}
DelayTime* DelayTime::clone() const {
    return create(duration_);
}
DelayTime* DelayTime::reverse() const {
    return create(duration_);
}

// ---- Instants ----

CallFunc* CallFunc::create(std::function<void()> fn) {
    return createWith<CallFunc>(std::move(fn));
}

bool CallFunc::init(std::function<void()> fn) {
    fn_ = std::move(fn);
    return true;
}

// Runs once each time the instant is reached, whether by the manager's step or by a container
// calling update(1) directly. An empty function is skipped.
void CallFunc::update(float) {
    if (fn_) fn_();
}

CallFunc* CallFunc::clone() const {
    // Copies the function with whatever it captured: values are duplicated, while captured
    // pointers still lead to the same objects.
    return create(fn_);
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    return createWith<CallFuncN>(std::move(fn));
}

bool CallFuncN::init(std::function<void(Node*)> fn) {
    fn_ = std::move(fn);
    return true;
}

void CallFuncN::update(float) {
    if (fn_ && target_) fn_(target_);
}

CallFuncN* CallFuncN::clone() const {
    return create(fn_);
}

Show* Show::create() {
    return createWith<Show>();
}
void Show::update(float) {
    if (target_) target_->setVisible(true);
}
Show* Show::clone() const {
    return create();
}

Hide* Hide::create() {
    return createWith<Hide>();
}
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}
Hide* Hide::clone() const {
    return create();
}

ToggleVisibility* ToggleVisibility::create() {
    return createWith<ToggleVisibility>();
}
void ToggleVisibility::update(float) {
    if (target_) target_->setVisible(!target_->isVisible());
}
ToggleVisibility* ToggleVisibility::clone() const {
    return create();
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return createWith<RemoveSelf>(cleanup);
}

bool RemoveSelf::init(bool cleanup) {
    cleanup_ = cleanup;
    return true;
}

void RemoveSelf::update(float) {
    // The removal stops this action (target_ goes null); the node itself stays alive until the
    // frame ends, because the tree autoreleases what it removes.
    if (Node* node = target_) node->removeFromParentAndCleanup(cleanup_);
}

RemoveSelf* RemoveSelf::clone() const {
    return create(cleanup_);
}

Place* Place::create(const Vec2& position) {
    return createWith<Place>(position);
}

bool Place::init(const Vec2& position) {
    position_ = position;
    return true;
}

void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

Place* Place::clone() const {
    return create(position_);
}

// ---- Sequence ----

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createWith<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    actions_ = withoutNulls(actions);
    double total = 0;
    starts_.reserve(actions_.size());
    for (auto* a : actions_) {
        a->retain();
        // starts_ holds the moment each member begins, counted from the start of the sequence.
        // Durations 1, 0.5 and 2 give starts 0, 1 and 1.5 and a total of 3.5; a negative duration
        // counts as 0.
        starts_.push_back(total);
        // The comparison is for the exact class, because a subclass of DelayTime could do work in
        // its update and must not be skipped.
        waits_.push_back(typeid(*a) == typeid(DelayTime));
        total += std::max(0.0f, a->getDuration());
    }
    return initWithDuration(static_cast<float>(total));
}

// Tells how far into the sequence nothing will happen because the current member is a plain wait,
// or -1 if it isn't one or hasn't been started. With a 1 second move and then a 2 second delay,
// the answer during the delay is 2.99999.
double Sequence::quietBefore() const {
    if (!nextStarted_ || next_ >= actions_.size() || !waits_[next_]) return -1;
    // update() ends the member once time + kTimeEpsilon reaches its end.
    return starts_[next_] + std::max(0.0f, actions_[next_]->getDuration()) - kTimeEpsilon;
}

Sequence::~Sequence() {
    for (auto* a : actions_)
        a->release();
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No member is started here. Each is started by update when its turn comes, so that it records
    // the node as the members before it left it.
    next_ = 0;
    nextStarted_ = false;
}

void Sequence::stop() {
    // Only the member under way needs stopping: the earlier ones were stopped as they ended and
    // the later ones were never started.
    if (nextStarted_ && next_ < actions_.size()) actions_[next_]->stop();
    ActionInterval::stop();
}

void Sequence::update(float t) {
    // Members start on the original target: a member may have stopped this sequence (target_ is
    // then null) and the members this step reaches still run.
    double time = t >= 1 ? kPastTheEnd : std::max(0.0, double(t) * duration_);
    // One step can finish several members, and each still gets its final update(1) in order. With
    // a 1 second move, a callback and a 2 second move, a step landing at 1.2 ends the first move,
    // fires the callback and starts the second move at (1.2 - 1) / 2 = 0.1. Finished members are
    // not revisited, even if an easing curve runs backwards.
    while (next_ < actions_.size()) {
        FiniteTimeAction* a = actions_[next_];
        double start = starts_[next_];
        double d = std::max(0.0f, a->getDuration());
        // An easing curve may take time back below the start of a member already under way; that
        // member then keeps its last value.
        if (time + kTimeEpsilon < start) break;
        if (!nextStarted_) {
            nextStarted_ = true;
            a->startWithTarget(originalTarget_);
        }
        if (time + kTimeEpsilon >= start + d) {
            a->update(1);
            a->stop();
            ++next_;
            nextStarted_ = false;
            continue;
        }
        // The division cannot be by zero: a member without duration always takes the branch above.
        a->update(static_cast<float>(std::clamp((time - start) / d, 0.0, 1.0)));
        break;
    }
}

Sequence* Sequence::clone() const {
    return create(cloneAll(actions_));
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> backwards(actions_.rbegin(), actions_.rend());
    auto reversed = reverseAll(backwards);
    // Null means that some member has no reverse, so the caller must check. An empty sequence
    // passes this test and gives another empty one.
    if (reversed.size() != actions_.size()) return nullptr;
    return create(reversed);
}

// ---- Spawn ----

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createWith<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    actions_ = withoutNulls(actions);
    float longest = 0;
    for (auto* a : actions_) {
        a->retain();
        longest = std::max(longest, a->getDuration());
    }
    finished_.assign(actions_.size(), false);
    return initWithDuration(longest);
}

Spawn::~Spawn() {
    for (auto* a : actions_)
        a->release();
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Cleared at every start, so that a spawn inside a repeat runs all its members again.
    finished_.assign(actions_.size(), false);
    for (auto* a : actions_)
        a->startWithTarget(target);
}

void Spawn::stop() {
    // Finished members were already stopped by update and are left out.
    for (size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i]) actions_[i]->stop();
    ActionInterval::stop();
}

void Spawn::update(float t) {
    // Members share one clock but end at their own durations. With members of 1 and 4 seconds, t =
    // 0.5 means 2 seconds: the first gets update(1) and is stopped, the second gets 0.5.
    double time = double(t) * duration_;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* a = actions_[i];
        double d = a->getDuration();
        // Testing for a duration of 0 or less here also keeps the division below from being by
        // zero, and t >= 1 ends the longest member despite rounding.
        bool ends = t >= 1 || d <= 0 || time + kTimeEpsilon >= d;
        a->update(ends ? 1.0f : static_cast<float>(time / d));
        if (ends) {
            finished_[i] = true;
            a->stop();
        }
    }
}

Spawn* Spawn::clone() const {
    return create(cloneAll(actions_));
}

Spawn* Spawn::reverse() const {
    auto reversed = reverseAll(actions_);
    if (reversed.size() != actions_.size()) return nullptr;
    return create(reversed);
}

// ---- Repeat ----

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return createWith<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    // The destructor accepts a null inner_, which is what this early return leaves behind.
    if (!action) return false;
    inner_ = action;
    inner_->retain();
    times_ = times;
    return initWithDuration(std::max(0.0f, action->getDuration()) * static_cast<float>(times));
}

Repeat::~Repeat() {
    if (inner_) inner_->release();
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_ = 0;
    // With zero repeats the body is never started; stop and update make the same comparison, so it
    // isn't stopped or updated either.
    if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (done_ < times_) inner_->stop();
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (done_ >= times_) return;
    double d = std::max(0.0f, inner_->getDuration());
    double time = t >= 1 ? kPastTheEnd : std::max(0.0, double(t) * duration_);
    // Every loop that ended in this step runs to its end first, so a callback inside the body
    // fires once per loop even when one big frame spans several loops.
    while (done_ < times_ && time + kTimeEpsilon >= (done_ + 1) * d) {
        // With a body of 1 second repeated 3 times, a step that lands at 2.5 finishes loops one
        // and two here and leaves the third at 0.5. A body without duration runs all its loops in
        // a single step.
        inner_->update(1);
        inner_->stop();
        ++done_;
        // A null target_ means that the body stopped this action from within, for instance by
        // removing the node. Starting it again would bring the stopped body back to life.
        if (done_ >= times_ || !target_) return;
        // The body records its start again on each loop, so a relative move continues from where
        // the last loop ended.
        inner_->startWithTarget(originalTarget_);
    }
    inner_->update(static_cast<float>(std::clamp((time - done_ * d) / d, 0.0, 1.0)));
}

Repeat* Repeat::clone() const {
    return create(inner_->clone(), times_);
}

// ---- RepeatForever ----

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    return createWith<RepeatForever>(action);
}

bool RepeatForever::init(FiniteTimeAction* action) {
    if (!action) return false;
    inner_ = action;
    inner_->retain();
    // The same object as inner_, seen as a sequence, or null for another kind of body. It needs no
    // reference of its own because inner_ holds one.
    sequence_ = dynamic_cast<Sequence*>(action);
    return initWithDuration(action->getDuration());
}

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    total_ = 0;
    loops_ = 0;
    quietUntil_ = 0;
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    firstTick_ = false;
    total_ += dt;
    // While the body is in a plain wait an update would change nothing, so the step only adds up
    // the time. total_ must grow before this test, or the wait would never end.
    if (total_ < quietUntil_) return;
    quietUntil_ = 0;
    double d = inner_->getDuration();
    if (d <= 0) {
        // Nothing to spread over time: one loop per frame, never an endless loop inside one.
        inner_->update(1);
        inner_->stop();
        if (target_) inner_->startWithTarget(originalTarget_);
        return;
    }
    // Boundaries are multiples of the loop length on the total time, so leftover time carries
    // into the next loop without piling up rounding over a long run.
    while (total_ + kTimeEpsilon >= static_cast<double>(loops_ + 1) * d) {
        inner_->update(1);
        inner_->stop();
        ++loops_;
        if (!target_) return;
        inner_->startWithTarget(originalTarget_);
    }
    inner_->update(static_cast<float>(std::clamp((total_ - static_cast<double>(loops_) * d) / d, 0.0, 1.0)));
    if (!sequence_) return;
    const double quiet = sequence_->quietBefore();
    if (quiet <= 0) return;
    // The body's time is the loop's share of the total through a float, a hair off the total's;
    // the margin keeps every skipped step well inside the wait and short of the loop's end.
    const double margin = 1e-4 + 1e-5 * d;
    // Converts the end of the wait from the loop's time to the total. For a 3 second loop ending
    // in a delay, with 4 loops done, the margin is 0.00013 and steps are skipped until 12 +
    // 2.99999 - 0.00013 = 14.99986.
    quietUntil_ = static_cast<double>(loops_) * d + std::min(quiet, d - kTimeEpsilon) - margin;
}

RepeatForever* RepeatForever::clone() const {
    return create(inner_->clone());
}

// ---- Speed ----

Speed* Speed::create(ActionInterval* action, float speed) {
    return createWith<Speed>(action, speed);
}

bool Speed::init(ActionInterval* action, float speed) {
    if (!action) return false;
    inner_ = action;
    inner_->retain();
    speed_ = speed;
    return true;
}

Speed::~Speed() {
    if (inner_) inner_->release();
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Speed::stop() {
    inner_->stop();
    Action::stop();
}

// Scales the time given to the inner action, which keeps its own clock: a speed of 2 finishes it
// in half the time, and a speed of 0 holds it where it is.
void Speed::step(float dt) {
    inner_->step(dt * speed_);
}
bool Speed::isDone() const {
    return inner_->isDone();
}
Speed* Speed::clone() const {
    return create(inner_->clone(), speed_);
}

// ---- Easing ----

bool ActionEase::init(ActionInterval* action) {
    if (!action) return false;
    inner_ = action;
    inner_->retain();
    // The ease takes over the inner action's duration and clock. The inner action receives only
    // start, update and stop from here, never a step.
    return initWithDuration(action->getDuration());
}

ActionEase::~ActionEase() {
    if (inner_) inner_->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The ends pass through untouched, so the inner action starts and ends exactly.
    inner_->update(t <= 0 || t >= 1 ? t : ease(t));
}

bool EaseRateAction::init(ActionInterval* action, float rate) {
    rate_ = rate;
    return ActionEase::init(action);
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return createWith<EaseIn>(action, rate);
}
// A rate above 1 starts slowly: rate 2 turns 0.5 into 0.25.
float EaseIn::ease(float t) const {
    return std::pow(t, rate_);
}
EaseIn* EaseIn::clone() const {
    return create(inner_->clone(), rate_);
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return createWith<EaseOut>(action, rate);
}
// The inverse of EaseIn's curve, so rate 2 turns 0.25 into 0.5. A rate of 0 has no inverse and
// leaves progress linear.
float EaseOut::ease(float t) const {
    return rate_ != 0 ? std::pow(t, 1 / rate_) : t;
}
EaseOut* EaseOut::clone() const {
    return create(inner_->clone(), rate_);
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return createWith<EaseInOut>(action, rate);
}
// Two half-size curves, the second mirrored, that meet at 0.5. Rate 2 gives 0.125 at t = 0.25 and
// 0.875 at t = 0.75.
float EaseInOut::ease(float t) const {
    float u = t * 2;
    return u < 1 ? 0.5f * std::pow(u, rate_) : 1 - 0.5f * std::pow(2 - u, rate_);
}
EaseInOut* EaseInOut::clone() const {
    return create(inner_->clone(), rate_);
}

namespace {
// How far the back curves overshoot (about a tenth of the way).
constexpr float kBackOvershoot = 1.70158f;
}  // namespace

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    return createWith<EaseBackIn>(action);
}
// Negative until t is about 0.63, so the target first moves away from its goal: t = 0.5 gives
// about -0.088.
float EaseBackIn::ease(float t) const {
    return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
}
EaseBackIn* EaseBackIn::clone() const {
    return create(inner_->clone());
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    return createWith<EaseBackOut>(action);
}
// EaseBackIn mirrored in time and value: it passes the goal and comes back, with about 1.088 at t
// = 0.5.
float EaseBackOut::ease(float t) const {
    float u = t - 1;
    return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
}
EaseBackOut* EaseBackOut::clone() const {
    return create(inner_->clone());
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    return createWith<EaseElasticOut>(action, period);
}
bool EaseElasticOut::init(ActionInterval* action, float period) {
    // ease divides by the period, so zero and negative values are replaced by a usable one.
    period_ = period > 0 ? period : 0.3f;
    return ActionEase::init(action);
}
float EaseElasticOut::ease(float t) const {
    // A sine that dies away exponentially around the end value.
    float shift = period_ / 4;
    // The shift of a quarter period makes the sine -1 at t = 0, so the curve begins at exactly 0
    // before it swings around 1.
    return std::pow(2.0f, -10 * t) * std::sin((t - shift) * 2 * kPi / period_) + 1;
}
EaseElasticOut* EaseElasticOut::clone() const {
    return create(inner_->clone(), period_);
}

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) {
    return createWith<EaseBounceOut>(action);
}
float EaseBounceOut::ease(float t) const {
    // Four parabolas of 7.5625 u^2, each bounce a quarter of the last in height.
    constexpr float k = 7.5625f;
    constexpr float w = 2.75f;
    // The first arc reaches 1 at t = 1 / 2.75, since 7.5625 is 2.75 squared. Each later branch
    // moves t to the middle of its own arc, where the value dips to 0.75, 0.9375 and 0.984375, and
    // is back at 1 where the next arc takes over.
    if (t < 1 / w) return k * t * t;
    if (t < 2 / w) {
        t -= 1.5f / w;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / w) {
        t -= 2.25f / w;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / w;
    return k * t * t + 0.984375f;
}
EaseBounceOut* EaseBounceOut::clone() const {
    return create(inner_->clone());
}

}  // namespace engine
