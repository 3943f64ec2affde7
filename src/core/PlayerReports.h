// Reports from the Java side that may reach a step (a purchase, a billing answer, a video's end, a
// reward) run on the engine thread, and only once the engine thread owns the player's data.
//
// From the game's launch until the start-up load has committed and filled the lists, the data is
// the load's thread's: a report that arrives then waits, in the order reports arrive, and runs on
// the engine thread as soon as the load hands over. A load that fails hands over nothing: the
// reports keep waiting (the store delivers an unconsumed purchase again at a later start). Without a
// launched game (a restart clears it) reports run at once, as they arrive.
#pragma once

#include <cstddef>
#include <functional>

namespace PlayerReports {

// A report that may run now: on the engine thread it runs at once, from another thread it is
// posted there; while the data is the load's it waits.
void deliver(std::function<void()> report);
// The same, but always posted to the engine thread's next frame when it does not wait.
void post(std::function<void()> report);

// The game launches: reports wait from now on.
void hold();
// The load has committed and filled the lists (any thread): what waits runs on the engine thread,
// in order, and later reports run as they arrive.
void handOver();
// How many reports wait.
size_t waiting();

}  // namespace PlayerReports
