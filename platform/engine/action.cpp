#include "engine/action.h"

#include <algorithm>

#include "engine/node.h"

namespace engine {
namespace {
// Frame times are sums of float steps; a hair under the duration still counts as done, so an
// action never needs an extra frame to reach its end value.
constexpr double kTimeEpsilon = 1e-5;
// Entries kept for reuse: enough for the moves that start and end every frame on a big island,
// few enough that a scene of many actions, once gone, leaves little behind.
constexpr size_t kSpareEntries = 256;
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
        std::unique_ptr<Entry> made;
        if (spare_.empty()) {
            made = std::make_unique<Entry>();
        } else {
            made = std::move(spare_.back());
            spare_.pop_back();
        }
        e = made.get();
        e->node = target;
        e->paused = paused;
        e->readyFrame = 0;
        e->ready = 0;
        e->serial = ++serials_;
        e->slot = entries_.size();
        entries_.push_back(std::move(made));
        target->actionOwner_ = this;
        target->actionEntry_ = e;
        e->prev = tail_;
        (tail_ ? tail_->next : head_) = e;
        tail_ = e;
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

void ActionManager::stopAndRelease(Entry* e, Action*& slot) {
    Action* x = slot;
    slot = nullptr;
    if (!e->holed) {
        e->holed = true;
        holed_.push_back(e);
    }
    x->stop();
    x->release();
}

void ActionManager::unlink(Entry* e) {
    (e->prev ? e->prev->next : head_) = e->next;
    (e->next ? e->next->prev : tail_) = e->prev;
    if (lastReady_ == e) lastReady_ = e->prev;
    e->prev = e->next = nullptr;
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    if (Entry* e = find(action->getOriginalTarget())) {
        auto it = std::find(e->actions.begin(), e->actions.end(), action);
        if (it != e->actions.end()) return stopAndRelease(e, *it);
    }
    for (Entry* e = head_; e; e = e->next) {
        auto it = std::find(e->actions.begin(), e->actions.end(), action);
        if (it != e->actions.end()) return stopAndRelease(e, *it);
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (auto*& a : e->actions)
        if (a) stopAndRelease(e, a);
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
            stopAndRelease(e, a);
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
    for (const Entry* e = head_; e; e = e->next)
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
    for (Entry* e = head_; e; e = e->next)
        for (auto*& a : e->actions)
            if (a) stopAndRelease(e, a);
    if (!updating_) {
        auto entries = std::move(entries_);
        entries_.clear();
        head_ = tail_ = lastReady_ = nullptr;
        holed_.clear();
        for (auto& e : entries) {
            e->node->actionOwner_ = nullptr;
            e->node->actionEntry_ = nullptr;
            e->node->release();
        }
    }
}

void ActionManager::beginFrame() {
    ++frame_;
    lastReady_ = tail_;
    frameOpen_ = true;
}

void ActionManager::update(float dt) {
    if (!frameOpen_) beginFrame();
    updating_ = true;
    // Actions and targets added during this frame start next frame; entries are only unlinked
    // below, so the walk's next entry stays valid whatever an action does.
    for (Entry* e = lastReady_ ? head_ : nullptr; e; e = e == lastReady_ ? nullptr : e->next) {
        for (size_t i = 0; !e->paused && i < (e->readyFrame == frame_ ? e->ready : e->actions.size()); ++i) {
            Action* a = e->actions[i];
            if (!a) continue;
            a->retain();
            a->step(dt);
            if (e->actions[i] == a && a->isDone()) stopAndRelease(e, e->actions[i]);
            a->release();
        }
    }
    frameOpen_ = false;
    updating_ = false;
    // Drop finished actions and targets without actions; a frame where nothing ended leaves
    // the lists as they are.
    if (holed_.empty()) return;
    std::vector<Entry*> holed = std::move(holed_);
    holed_.clear();
    std::vector<std::unique_ptr<Entry>> dropped;
    for (Entry* e : holed) {
        e->holed = false;
        auto& v = e->actions;
        v.erase(std::remove(v.begin(), v.end(), nullptr), v.end());
        if (!v.empty()) continue;
        unlink(e);
        e->node->actionOwner_ = nullptr;
        e->node->actionEntry_ = nullptr;
        std::unique_ptr<Entry>& last = entries_.back();
        last->slot = e->slot;
        std::swap(entries_[e->slot], last);
        dropped.push_back(std::move(entries_.back()));
        entries_.pop_back();
    }
    // Released in the order the targets got their first action, as a walk of the list would.
    std::sort(dropped.begin(), dropped.end(),
              [](const auto& a, const auto& b) { return a->serial < b->serial; });
    for (auto& e : dropped) {
        Node* node = e->node;
        e->node = nullptr;
        e->paused = false;
        if (spare_.size() < kSpareEntries) spare_.push_back(std::move(e));
        node->release();
    }
}

}  // namespace engine
