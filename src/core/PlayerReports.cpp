/*
 * Queues callbacks while the load owns the player's data and otherwise routes them to the engine
 * thread. Both entry points offer a callback to the queue first; the hand-over empties it. One
 * mutex guards the flags and queue.
 */
#include "core/PlayerReports.h"

#include <deque>
#include <mutex>
#include <utility>

#include "engine/log.h"
#include "engine/registry.h"
#include "engine/threading.h"

namespace PlayerReports {

namespace {

std::mutex gMutex;
bool gHeld = false;
bool gArmed = false;  // the reset at restart is registered
std::deque<std::function<void()>> gWaiting;

// Takes the report when the data is not the engine thread's yet.
bool keep(std::function<void()>& report) {
    std::lock_guard lock(gMutex);
    // False leaves the caller's function unmoved, so it can still be run or posted.
    if (!gHeld) return false;
    gWaiting.push_back(std::move(report));
    engine::log("reports: one waits for the start-up load (%zu waiting)", gWaiting.size());
    return true;
}

void runWaiting() {
    std::deque<std::function<void()>> reports;
    {
        std::lock_guard lock(gMutex);
        gHeld = false;
        // Swapped out so the reports run unlocked: one that calls deliver or post would otherwise
        // lock gMutex twice.
        reports.swap(gWaiting);
    }
    if (!reports.empty())
        engine::log("reports: %zu that waited for the start-up load run now", reports.size());
    for (auto& report : reports)
        report();
}

}  // namespace

void deliver(std::function<void()> report) {
    if (keep(report)) return;
    if (engine::isEngineThread())
        report();
    else
        engine::runOnEngineThread(std::move(report));
}

void post(std::function<void()> report) {
    if (keep(report)) return;
    engine::runOnEngineThread(std::move(report));
}

void hold() {
    std::lock_guard lock(gMutex);
    gHeld = true;
    // Repeated holds register one reset; once it fires, the next hold registers again.
    if (gArmed) return;
    gArmed = true;
    engine::Registry::add("PlayerReports", [] {
        std::lock_guard reset(gMutex);
        gArmed = false;
        gHeld = false;
        gWaiting.clear();
    });
}

void handOver() {
    // From another thread the hold lasts until runWaiting runs, so reports arriving meanwhile
    // queue behind earlier ones.
    if (engine::isEngineThread())
        runWaiting();
    else
        engine::runOnEngineThread(runWaiting);
}

size_t waiting() {
    std::lock_guard lock(gMutex);
    return gWaiting.size();
}

}  // namespace PlayerReports
