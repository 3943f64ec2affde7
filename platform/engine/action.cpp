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
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0;
    } else {
        elapsed_ += dt;
    }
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

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    auto it = targets_.find(target);
    if (it == targets_.end()) {
        it = targets_.emplace(target, Entry{}).first;
        it->second.paused = paused;
        order_.push_back(target);
        target->retain();  // a node with running actions stays alive until they end
    }
    action->retain();
    it->second.actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& [node, e] : targets_) {
        auto it = std::find(e.actions.begin(), e.actions.end(), action);
        if (it != e.actions.end()) {
            *it = nullptr;
            action->stop();
            action->release();
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    for (auto*& a : it->second.actions) {
        if (!a) continue;
        Action* x = a;
        a = nullptr;
        x->stop();
        x->release();
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    removeByTag(tag, target, false);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    removeByTag(tag, target, true);
}

void ActionManager::removeByTag(int tag, Node* target, bool all) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    for (auto*& a : it->second.actions) {
        if (a && a->getTag() == tag) {
            Action* x = a;
            a = nullptr;
            x->stop();
            x->release();
            if (!all) return;
        }
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto it = targets_.find(const_cast<Node*>(target));
    if (it == targets_.end()) return nullptr;
    for (auto* a : it->second.actions)
        if (a && a->getTag() == tag) return a;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto it = targets_.find(const_cast<Node*>(target));
    if (it == targets_.end()) return 0;
    return std::count_if(it->second.actions.begin(), it->second.actions.end(), [](Action* a) { return a; });
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (auto& [node, e] : targets_)
        n += std::count_if(e.actions.begin(), e.actions.end(), [](Action* a) { return a; });
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = false;
}

void ActionManager::removeAllActions() {
    for (auto& [node, e] : targets_) {
        for (auto*& a : e.actions) {
            if (!a) continue;
            Action* x = a;
            a = nullptr;
            x->stop();
            x->release();
        }
    }
    if (!updating_) {
        auto targets = std::move(targets_);
        targets_.clear();
        order_.clear();
        for (auto& [node, e] : targets)
            node->release();
    }
}

void ActionManager::update(float dt) {
    updating_ = true;
    // Targets that get their first action during this frame start stepping next frame.
    std::vector<Node*> order = order_;
    for (Node* node : order) {
        auto it = targets_.find(node);
        if (it == targets_.end() || it->second.paused) continue;
        // Actions added during this frame start next frame.
        size_t count = it->second.actions.size();
        for (size_t i = 0; i < count; ++i) {
            auto eit = targets_.find(node);
            if (eit == targets_.end() || eit->second.paused) break;
            Action* a = eit->second.actions[i];
            if (!a) continue;
            a->retain();
            a->step(dt);
            eit = targets_.find(node);
            if (eit != targets_.end() && i < eit->second.actions.size() && eit->second.actions[i] == a &&
                a->isDone()) {
                eit->second.actions[i] = nullptr;
                a->stop();
                a->release();
            }
            a->release();
        }
    }
    updating_ = false;
    // Drop finished actions and targets without actions.
    std::vector<Node*> keep;
    std::vector<Node*> drop;
    for (Node* node : order_) {
        auto it = targets_.find(node);
        if (it == targets_.end()) continue;
        auto& v = it->second.actions;
        v.erase(std::remove(v.begin(), v.end(), nullptr), v.end());
        if (v.empty()) {
            targets_.erase(it);
            drop.push_back(node);
        } else {
            keep.push_back(node);
        }
    }
    order_ = std::move(keep);
    for (Node* node : drop)
        node->release();
}

}  // namespace engine
