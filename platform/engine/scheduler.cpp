#include "engine/scheduler.h"

#include <algorithm>

#include "engine/clock.h"

namespace engine {

void Scheduler::schedule(Callback cb, const void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    auto& entry = targets_[target];
    auto it = entry.timers.find(key);
    if (it != entry.timers.end()) {
        // Rescheduling replaces the timer; the new interval counts from now.
        auto old = std::move(it->second);
        entry.timers.erase(it);
        kill(std::move(old));
    }
    auto t = std::make_unique<Timer>();
    t->cb = std::move(cb);
    t->target = target;
    t->key = key;
    t->interval = std::max<int64_t>(0, secondsToTicks(interval));
    int64_t d = std::max<int64_t>(0, secondsToTicks(delay));
    t->nextDue = now_ + (d > 0 ? d : t->interval);
    t->lastFired = now_;
    t->remaining = repeat;
    t->seq = ++seq_;
    t->addedAtFrame = frameIndex_;
    if (paused) {
        entry.paused = true;
        ++pauses_;
    }
    entry.timers[key] = std::move(t);
}

void Scheduler::kill(std::unique_ptr<Timer> t) {
    t->alive = false;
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

void Scheduler::pauseTarget(const void* target) {
    targets_[target].paused = true;
    ++pauses_;
}

void Scheduler::resumeTarget(const void* target) {
    auto tit = targets_.find(target);
    if (tit == targets_.end()) return;
    tit->second.paused = false;
    if (tit->second.timers.empty()) targets_.erase(tit);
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

void Scheduler::update(int64_t now, int64_t frameTicks) {
    if (!frameOpen_ || now_ != now) beginFrame(now);
    frameOpen_ = false;
    // Fire in time order, then in order of scheduling; a timer due several times in this frame
    // fires once per interval.
    auto later = [](const Firing& a, const Firing& b) { return a.at != b.at ? a.at > b.at : a.seq > b.seq; };
    std::vector<Firing> heap;
    heap.swap(spareHeap_);
    heap.clear();
    for (auto& [target, e] : targets_) {
        for (auto& [k, t] : e.timers) {
            // A paused target's timers do not advance: shift them by the frame so they resume
            // where they stopped.
            if (e.paused) {
                t->nextDue += frameTicks;
                t->lastFired += frameTicks;
                continue;
            }
            // Timers scheduled during this frame wait for the next one.
            if (t->addedAtFrame >= frameIndex_) continue;
            if (t->nextDue <= now) heap.push_back({std::min(t->nextDue, now), t->seq, t.get()});
        }
    }
    ++stepping_;
    // The heap holds timers of targets that were running when the step began; only a pause since
    // then sends a timer to look its target up again.
    const uint64_t pausesAtStart = pauses_;
    std::make_heap(heap.begin(), heap.end(), later);
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), later);
        Firing f = heap.back();
        heap.pop_back();
        // Parked until the step ends when removed, so the pointer holds for the whole step.
        Timer* t = f.t;
        if (!t->alive) continue;
        if (pauses_ != pausesAtStart && isTargetPaused(t->target)) continue;
        bool everyFrame = t->interval == 0;
        float dt = everyFrame ? static_cast<float>(ticksToSeconds(frameTicks))
                              : static_cast<float>(ticksToSeconds(f.at - t->lastFired));
        t->lastFired = f.at;
        bool last = t->remaining == 0;
        if (!last && t->remaining != kRepeatForever) --t->remaining;
        t->nextDue = everyFrame ? now + 1 : f.at + t->interval;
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
        if (t->alive && !everyFrame && t->nextDue <= now) {
            heap.push_back({t->nextDue, t->seq, t});
            std::push_heap(heap.begin(), heap.end(), later);
        }
    }
    --stepping_;
    spareHeap_.swap(heap);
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
