/*
 * Keeps one process-wide state, guarded by a single mutex: the queue of posted tasks, the engine
 * thread's id and the count of running workers. Other threads post work into the queue, and the
 * drain takes it out as a batch and runs it without holding the lock.
 */
#include "engine/threading.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace engine {
namespace {
struct ThreadState {
    std::mutex mutex;
    std::deque<std::function<void()>> queue;
    // Until setEngineThread is called, this is whichever thread first touched the state.
    std::thread::id engineThread = std::this_thread::get_id();
    std::condition_variable workersDone;
    int workers = 0;
    bool wait = true;
};
ThreadState& state() {
    static ThreadState s;
    return s;
}
}  // namespace

void runOnEngineThread(std::function<void()> fn) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.queue.push_back(std::move(fn));
}

bool isEngineThread() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return std::this_thread::get_id() == s.engineThread;
}

void setEngineThread() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.engineThread = std::this_thread::get_id();
}

void drainEngineThreadQueue() {
    auto& s = state();
    // Only what was posted before this frame runs now; tasks posted by these tasks wait a frame.
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        // Swapping lets the tasks run unlocked; a task that posts another would otherwise deadlock
        // on the mutex.
        batch.swap(s.queue);
    }
    for (auto& fn : batch)
        fn();
}

size_t pendingEngineThreadTasks() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.queue.size();
}

void clearEngineThreadQueue() {
    // Declared outside the locked block, so the dropped tasks and whatever they captured are
    // destroyed after the mutex is free.
    std::deque<std::function<void()>> dropped;
    auto& s = state();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        dropped.swap(s.queue);
    }
}

void startBackgroundThread(std::function<void()> fn) {
    auto& s = state();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        // Counted before the thread starts, so a wait begun right after this call cannot miss it.
        ++s.workers;
    }
    std::thread([fn = std::move(fn)] {
        fn();
        auto& st = state();
        std::lock_guard<std::mutex> lock(st.mutex);
        // Runs after fn returns, so anything the worker posted is already queued when a waiter
        // wakes.
        --st.workers;
        st.workersDone.notify_all();
    }).detach();
}

void waitForBackgroundThreads() {
    auto& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    // Waiting frees the mutex so workers can report; the condition is checked again at every
    // wake-up, and with no workers it returns at once.
    s.workersDone.wait(lock, [&] { return s.workers == 0; });
}

int runningBackgroundThreads() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.workers;
}

void setWaitForBackgroundThreads(bool wait) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.wait = wait;
}

bool waitsForBackgroundThreads() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.wait;
}

}  // namespace engine
