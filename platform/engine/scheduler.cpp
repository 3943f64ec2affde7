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
        kill(it->second);
        entry.timers.erase(it);
    }
    auto t = std::make_shared<Timer>();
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
    if (paused) entry.paused = true;
    entry.timers[key] = std::move(t);
}

void Scheduler::kill(const std::shared_ptr<Timer>& t) {
    t->alive = false;
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    auto tit = targets_.find(target);
    if (tit == targets_.end()) return;
    auto it = tit->second.timers.find(key);
    if (it == tit->second.timers.end()) return;
    kill(it->second);
    tit->second.timers.erase(it);
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    auto tit = targets_.find(target);
    if (tit == targets_.end()) return;
    for (auto& [k, t] : tit->second.timers)
        kill(t);
    targets_.erase(tit);
}

void Scheduler::unscheduleAll() {
    for (auto& [target, e] : targets_)
        for (auto& [k, t] : e.timers)
            kill(t);
    targets_.clear();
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

void Scheduler::beginFrame(int64_t now) {
    ++frameIndex_;
    now_ = now;
    frameOpen_ = true;
}

void Scheduler::update(int64_t now, int64_t frameTicks) {
    if (!frameOpen_ || now_ != now) beginFrame(now);
    frameOpen_ = false;
    // A paused target's timers do not advance: shift them by the frame so they resume where
    // they stopped.
    std::vector<std::shared_ptr<Timer>> due;
    for (auto& [target, e] : targets_) {
        for (auto& [k, t] : e.timers) {
            if (e.paused) {
                t->nextDue += frameTicks;
                t->lastFired += frameTicks;
                continue;
            }
            // Timers scheduled during this frame wait for the next one.
            if (t->addedAtFrame >= frameIndex_) continue;
            due.push_back(t);
        }
    }
    // Fire in time order, then in order of scheduling; a timer due several times in this frame
    // fires once per interval.
    struct Firing {
        int64_t at;
        uint64_t seq;
        std::shared_ptr<Timer> t;
    };
    auto later = [](const Firing& a, const Firing& b) { return a.at != b.at ? a.at > b.at : a.seq > b.seq; };
    std::vector<Firing> heap;
    for (auto& t : due)
        if (t->nextDue <= now) heap.push_back({std::min(t->nextDue, now), t->seq, t});
    std::make_heap(heap.begin(), heap.end(), later);
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), later);
        Firing f = heap.back();
        heap.pop_back();
        auto t = f.t;
        if (!t->alive) continue;
        if (isTargetPaused(t->target)) continue;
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
                if (it != tit->second.timers.end() && it->second == t) tit->second.timers.erase(it);
                if (tit->second.timers.empty() && !tit->second.paused) targets_.erase(tit);
            }
            t->alive = false;
        }
        auto cb = t->cb;  // the callback may destroy the timer by unscheduling itself
        cb(dt);
        if (t->alive && !everyFrame && t->nextDue <= now) {
            heap.push_back({t->nextDue, t->seq, t});
            std::push_heap(heap.begin(), heap.end(), later);
        }
    }
}

}  // namespace engine
