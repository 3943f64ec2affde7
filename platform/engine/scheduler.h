// Timers on virtual time. Time is counted in ticks of 1/60000 s so that 1/60 s frames and
// delays such as 1.55 s or 0.01 s compare exactly.
//
// Rules (each is relied on by the game):
// - a repeating timer first fires one interval after it is scheduled (or after its delay);
// - an interval of 0 fires once every frame; a once-timer with delay 0 fires at the next frame;
// - a frame that spans several intervals fires the timer once per interval, in time order, each
//   firing with dt = the interval;
// - timers due in the same frame fire in time order, then in the order they were scheduled;
// - scheduling an already scheduled key on the same target replaces it; the new interval counts
//   from the moment of rescheduling;
// - a timer may unschedule itself or others from inside its callback; removal takes effect at
//   once (a removed timer never fires again) and the memory is released after the callback.
//
// A frame costs the timers that are due and nothing more: the running timers wait in one queue by
// their next due time (then their order of scheduling), a paused target's timers leave it until
// the resume, and a timer removed during a step is parked until the step ends, so its callback
// is called in place.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

constexpr unsigned kRepeatForever = UINT_MAX - 1;

class Scheduler {
  public:
    using Callback = std::function<void(float)>;

    void schedule(Callback cb, const void* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, const void* target);
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const void* target) const;
    size_t timerCount(const void* target) const;
    size_t timerCount() const;
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;
    // Runs `fn` once the running frame step has fired all its timers (at once outside a step), so
    // the work of many timers due in one frame can be done together.
    void runAtStepEnd(std::function<void()> fn);

    // Opens a frame ending at virtual time `now` (in ticks): from here on everything scheduled
    // counts from `now` and waits for the next frame. The director calls it before anything of
    // the frame runs (scene switch, posted tasks), so one frame has one clock.
    void beginFrame(int64_t now);
    // Fires the timers of the frame of `frameTicks` opened by beginFrame(now) (opened here when
    // it was not).
    void update(int64_t now, int64_t frameTicks);
    // Virtual time of the scheduler, in ticks.
    int64_t now() const { return now_; }
    void setNow(int64_t now) { now_ = now; }

  private:
    static constexpr size_t kNotQueued = SIZE_MAX;
    struct TargetEntry;
    struct Timer {
        Callback cb;
        const void* target;
        TargetEntry* entry;  // while alive
        std::string key;
        int64_t interval;  // ticks; 0 = every frame
        int64_t nextDue;
        int64_t lastFired;
        unsigned remaining;  // firings left after the next; kRepeatForever = forever
        uint64_t seq;
        int64_t addedAtFrame;
        // While its target is paused: the paused time already counted when the pause began.
        int64_t pausedBase = 0;
        // The step its resumed target was paused at the start of: it waits for the next one.
        uint64_t heldInStep = 0;
        size_t queuedAt = kNotQueued;
        bool alive = true;
    };
    struct TargetEntry {
        std::map<std::string, std::unique_ptr<Timer>> timers;
        bool paused = false;
        uint64_t pausedInStep = 0;  // steps_ when the pause began
    };
    // Marks the timer dead and frees it, or parks it until the running step ends.
    void kill(std::unique_ptr<Timer> t);
    void pause(TargetEntry& entry);

    // The queue of running timers: a binary heap by (nextDue, seq), each timer knowing its place.
    static bool before(const Timer* a, const Timer* b) {
        return a->nextDue != b->nextDue ? a->nextDue < b->nextDue : a->seq < b->seq;
    }
    void enqueue(Timer* t);
    void dequeue(Timer* t);
    void siftUp(size_t i);
    void siftDown(size_t i);
    void place(size_t i, Timer* t) {
        queue_[i] = t;
        t->queuedAt = i;
    }

    std::map<const void*, TargetEntry> targets_;
    std::vector<Timer*> queue_;
    std::vector<std::unique_ptr<Timer>> parked_;
    std::vector<std::function<void()>> atStepEnd_;
    std::vector<Timer*> spareWaiting_;  // kept between frames for its capacity
    int stepping_ = 0;
    int64_t now_ = 0;
    int64_t frameIndex_ = 0;
    bool frameOpen_ = false;
    uint64_t seq_ = 0;
    uint64_t steps_ = 0;  // frame steps begun
    // The frame time every paused timer has stood still for so far: a paused timer resumes
    // shifted by what this grew while it was paused, as if it had been moved on each frame.
    int64_t pausedTicks_ = 0;
    // The turn of the timer firing now: due time and order of scheduling.
    int64_t firingDue_ = 0;
    uint64_t firingSeq_ = 0;
};

}  // namespace engine
