#include "engine/scheduler.h"

#include <algorithm>

#include "engine/clock.h"

namespace engine {

void Scheduler::schedule(Callback cb, const void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    // Rescheduling replaces the timer; the new interval counts from now.
    unschedule(key, target);
    // Looked up after the old timer is gone: its freed callback may have unscheduled the target.
    auto& entry = targets_[target];
    auto t = std::make_unique<Timer>();
    t->cb = std::move(cb);
    t->target = target;
    t->entry = &entry;
    t->key = key;
    t->interval = std::max<int64_t>(0, secondsToTicks(interval));
    int64_t d = std::max<int64_t>(0, secondsToTicks(delay));
    t->nextDue = now_ + (d > 0 ? d : t->interval);
    t->lastFired = now_;
    t->remaining = repeat;
    t->seq = ++seq_;
    t->addedAtFrame = frameIndex_;
    if (paused) pause(entry);
    Timer* raw = t.get();
    entry.timers[key] = std::move(t);
    if (entry.paused)
        raw->pausedBase = pausedTicks_;
    else
        enqueue(raw);
}

void Scheduler::kill(std::unique_ptr<Timer> t) {
    t->alive = false;
    dequeue(t.get());
    if (stepping_ > 0) parked_.push_back(std::move(t));
    // else freed here; its callback may unschedule more, which no longer touches this timer
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    auto tit = targets_.find(target);
    if (tit == targets_.end()) return;
    auto it = tit->second.timers.find(key);
    if (it == tit->second.timers.end()) return;
    auto t = std::move(it->second);
    tit->second.timers.erase(it);
    kill(std::move(t));
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    auto tit = targets_.find(target);
    if (tit == targets_.end()) return;
    // Out of the table before any callback is freed: a freed capture may unschedule again.
    auto timers = std::move(tit->second.timers);
    targets_.erase(tit);
    for (auto& [k, t] : timers)
        kill(std::move(t));
}

void Scheduler::unscheduleAll() {
    auto all = std::move(targets_);
    targets_.clear();
    for (Timer* t : queue_)
        t->queuedAt = kNotQueued;
    queue_.clear();
    for (auto& [target, e] : all)
        for (auto& [k, t] : e.timers)
            kill(std::move(t));
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    auto tit = targets_.find(target);
    return tit != targets_.end() && tit->second.timers.count(key) > 0;
}

size_t Scheduler::timerCount(const void* target) const {
    auto tit = targets_.find(target);
    return tit == targets_.end() ? 0 : tit->second.timers.size();
}

size_t Scheduler::timerCount() const {
    size_t n = 0;
    for (auto& [target, e] : targets_)
        n += e.timers.size();
    return n;
}

void Scheduler::pause(TargetEntry& entry) {
    if (entry.paused) return;
    entry.paused = true;
    entry.pausedInStep = steps_;
    for (auto& [k, t] : entry.timers) {
        dequeue(t.get());
        t->pausedBase = pausedTicks_;
    }
}

void Scheduler::pauseTarget(const void* target) {
    pause(targets_[target]);
}

void Scheduler::resumeTarget(const void* target) {
    auto tit = targets_.find(target);
    if (tit == targets_.end()) return;
    TargetEntry& e = tit->second;
    if (e.timers.empty()) {
        targets_.erase(tit);
        return;
    }
    if (!e.paused) return;
    e.paused = false;
    // Paused before the running step began, its timers were not among the step's: they wait
    // for the next frame. Paused during the step, those whose turn came while it was paused
    // have missed this frame.
    const bool pausedBeforeStep = e.pausedInStep < steps_;
    const bool pausedInThisStep = stepping_ > 0 && e.pausedInStep == steps_;
    for (auto& [k, t] : e.timers) {
        const int64_t stood = pausedTicks_ - t->pausedBase;
        t->nextDue += stood;
        t->lastFired += stood;
        const bool missed =
            pausedInThisStep && (t->nextDue != firingDue_ ? t->nextDue < firingDue_ : t->seq < firingSeq_);
        if (pausedBeforeStep || missed) t->heldInStep = steps_;
        enqueue(t.get());
    }
}

bool Scheduler::isTargetPaused(const void* target) const {
    auto tit = targets_.find(target);
    return tit != targets_.end() && tit->second.paused;
}

void Scheduler::runAtStepEnd(std::function<void()> fn) {
    if (!fn) return;
    if (stepping_ > 0)
        atStepEnd_.push_back(std::move(fn));
    else
        fn();
}

void Scheduler::beginFrame(int64_t now) {
    ++frameIndex_;
    now_ = now;
    frameOpen_ = true;
}

void Scheduler::enqueue(Timer* t) {
    if (t->queuedAt != kNotQueued) return;
    queue_.push_back(t);
    t->queuedAt = queue_.size() - 1;
    siftUp(t->queuedAt);
}

void Scheduler::dequeue(Timer* t) {
    const size_t i = t->queuedAt;
    if (i == kNotQueued) return;
    t->queuedAt = kNotQueued;
    Timer* last = queue_.back();
    queue_.pop_back();
    if (last == t) return;
    place(i, last);
    siftUp(i);
    siftDown(last->queuedAt);
}

void Scheduler::siftUp(size_t i) {
    Timer* t = queue_[i];
    while (i > 0) {
        const size_t up = (i - 1) / 2;
        if (!before(t, queue_[up])) break;
        place(i, queue_[up]);
        i = up;
    }
    place(i, t);
}

void Scheduler::siftDown(size_t i) {
    Timer* t = queue_[i];
    const size_t n = queue_.size();
    for (;;) {
        size_t child = 2 * i + 1;
        if (child >= n) break;
        if (child + 1 < n && before(queue_[child + 1], queue_[child])) ++child;
        if (!before(queue_[child], t)) break;
        place(i, queue_[child]);
        i = child;
    }
    place(i, t);
}

void Scheduler::update(int64_t now, int64_t frameTicks) {
    if (!frameOpen_ || now_ != now) beginFrame(now);
    frameOpen_ = false;
    ++steps_;
    // Paused targets' timers do not advance: they stand still for this frame.
    pausedTicks_ += frameTicks;
    ++stepping_;
    // Fire in time order, then in order of scheduling; a timer due several times in this frame
    // fires once per interval. Due timers that must wait for the next frame (scheduled during
    // this one, or resumed from a pause the step began in) step aside until the step ends.
    std::vector<Timer*> waiting;
    waiting.swap(spareWaiting_);
    waiting.clear();
    while (!queue_.empty() && queue_.front()->nextDue <= now) {
        // Parked until the step ends when removed, so the pointer holds for the whole step.
        Timer* t = queue_.front();
        dequeue(t);
        if (t->addedAtFrame >= frameIndex_ || t->heldInStep == steps_) {
            waiting.push_back(t);
            continue;
        }
        firingDue_ = t->nextDue;
        firingSeq_ = t->seq;
        bool everyFrame = t->interval == 0;
        float dt = everyFrame ? static_cast<float>(ticksToSeconds(frameTicks))
                              : static_cast<float>(ticksToSeconds(t->nextDue - t->lastFired));
        t->lastFired = t->nextDue;
        bool last = t->remaining == 0;
        if (!last && t->remaining != kRepeatForever) --t->remaining;
        t->nextDue = everyFrame ? now + 1 : t->nextDue + t->interval;
        if (last) {
            // Remove before the call, so the callback may schedule the same key again.
            auto tit = targets_.find(t->target);
            if (tit != targets_.end()) {
                auto it = tit->second.timers.find(t->key);
                if (it != tit->second.timers.end() && it->second.get() == t) {
                    auto done = std::move(it->second);
                    tit->second.timers.erase(it);
                    kill(std::move(done));
                }
                if (tit->second.timers.empty() && !tit->second.paused) targets_.erase(tit);
            }
            t->alive = false;
        }
        t->cb(dt);
        // Back in the queue unless it is gone or its target was paused meanwhile; due again in
        // this frame, it fires again in this step.
        if (t->alive && !t->entry->paused) enqueue(t);
    }
    for (Timer* t : waiting)
        if (t->alive && !t->entry->paused) enqueue(t);
    waiting.clear();
    --stepping_;
    spareWaiting_.swap(waiting);
    if (stepping_ == 0 && !parked_.empty()) {
        // Freed callbacks may unschedule more; those are freed at once now the step is over.
        auto dead = std::move(parked_);
        parked_.clear();
        dead.clear();
    }
    if (stepping_ == 0) {
        // Outside the step now: what these schedule waits for the next frame, and what they hand
        // on to the step end runs at once.
        auto due = std::move(atStepEnd_);
        atStepEnd_.clear();
        for (auto& fn : due)
            fn();
    }
}

}  // namespace engine
