#include "engine/action.h"

#include <algorithm>

#include "engine/node.h"

namespace engine {
namespace {
// Frame times are sums of float steps; a hair under the duration still counts as done, so an
// action never needs an extra frame to reach its end value.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

void Action::startWithTarget(Node* target) {
    originalTarget_ = target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

bool ActionInterval::initWithDuration(float d) {
    duration_ = d;
    elapsed_ = 0;
    firstTick_ = true;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
}

void ActionInterval::step(float dt) {
    // The first step comes one frame after the start, with that frame's time already passed.
    if (firstTick_) elapsed_ = 0;
    firstTick_ = false;
    elapsed_ += dt;
    double t = duration_ <= 0 ? 1.0 : elapsed_ / duration_;
    if (duration_ > 0 && elapsed_ + kTimeEpsilon >= duration_) t = 1.0;
    update(static_cast<float>(std::clamp(t, 0.0, 1.0)));
}

bool ActionInterval::isDone() const {
    return !firstTick_ && (duration_ <= 0 || elapsed_ + kTimeEpsilon >= duration_);
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1);
}

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::Entry* ActionManager::find(const Node* target) const {
    if (!target || target->actionOwner_ != this) return nullptr;
    return static_cast<Entry*>(target->actionEntry_);
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Entry* e = find(target);
    if (!e) {
        auto made = std::make_unique<Entry>();
        e = made.get();
        e->node = target;
        e->paused = paused;
        targets_.emplace(target, std::move(made));
        target->actionOwner_ = this;
        target->actionEntry_ = e;
        order_.push_back(e);
        target->retain();  // a node with running actions stays alive until they end
    }
    // Added while a frame runs: the frame steps only what its target had when it began.
    if (frameOpen_ && e->readyFrame != frame_) {
        e->readyFrame = frame_;
        e->ready = e->actions.size();
    }
    action->retain();
    e->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::stopAndRelease(Action*& slot) {
    Action* x = slot;
    slot = nullptr;
    ++holes_;
    x->stop();
    x->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    if (Entry* e = find(action->getOriginalTarget())) {
        auto it = std::find(e->actions.begin(), e->actions.end(), action);
        if (it != e->actions.end()) return stopAndRelease(*it);
    }
    for (Entry* e : order_) {
        auto it = std::find(e->actions.begin(), e->actions.end(), action);
        if (it != e->actions.end()) return stopAndRelease(*it);
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (auto*& a : e->actions)
        if (a) stopAndRelease(a);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    removeByTag(tag, target, false);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    removeByTag(tag, target, true);
}

void ActionManager::removeByTag(int tag, Node* target, bool all) {
    Entry* e = find(target);
    if (!e) return;
    for (auto*& a : e->actions) {
        if (a && a->getTag() == tag) {
            stopAndRelease(a);
            if (!all) return;
        }
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Entry* e = find(target);
    if (!e) return nullptr;
    for (auto* a : e->actions)
        if (a && a->getTag() == tag) return a;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Entry* e = find(target);
    if (!e) return 0;
    return std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a; });
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (Entry* e : order_)
        n += std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a; });
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = false;
}

void ActionManager::removeAllActions() {
    for (Entry* e : order_)
        for (auto*& a : e->actions)
            if (a) stopAndRelease(a);
    if (!updating_) {
        auto targets = std::move(targets_);
        targets_.clear();
        order_.clear();
        holes_ = 0;
        for (auto& [node, e] : targets) {
            e->node->actionOwner_ = nullptr;
            e->node->actionEntry_ = nullptr;
            e->node->release();
        }
    }
}

void ActionManager::beginFrame() {
    ++frame_;
    readyTargets_ = order_.size();
    frameOpen_ = true;
}

void ActionManager::update(float dt) {
    if (!frameOpen_) beginFrame();
    updating_ = true;
    // Actions and targets added during this frame start next frame.
    for (size_t k = 0; k < readyTargets_; ++k) {
        Entry* e = order_[k];
        for (size_t i = 0; !e->paused && i < (e->readyFrame == frame_ ? e->ready : e->actions.size()); ++i) {
            Action* a = e->actions[i];
            if (!a) continue;
            a->retain();
            a->step(dt);
            if (e->actions[i] == a && a->isDone()) stopAndRelease(e->actions[i]);
            a->release();
        }
    }
    frameOpen_ = false;
    updating_ = false;
    // Drop finished actions and targets without actions; a frame where nothing ended leaves
    // the lists as they are.
    if (holes_ == 0) return;
    holes_ = 0;
    std::vector<Node*> drop;
    size_t kept = 0;
    for (Entry* e : order_) {
        auto& v = e->actions;
        v.erase(std::remove(v.begin(), v.end(), nullptr), v.end());
        if (v.empty()) {
            drop.push_back(e->node);
            e->node->actionOwner_ = nullptr;
            e->node->actionEntry_ = nullptr;
            targets_.erase(e->node);
        } else {
            order_[kept++] = e;
        }
    }
    order_.resize(kept);
    for (Node* node : drop)
        node->release();
}

}  // namespace engine
