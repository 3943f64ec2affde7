// Hand-off to the engine thread and the game's background threads.
#pragma once

#include <cstddef>
#include <functional>

namespace engine {

// Posts `fn` to run on the engine thread at the start of the next frame; callable from any
// thread; tasks run in posting order.
void runOnEngineThread(std::function<void()> fn);
bool isEngineThread();
// Marks the calling thread as the engine thread (the director does it; the harness at launch).
void setEngineThread();
// Runs the queued hand-offs now (the frame loop calls it first thing in every frame).
void drainEngineThreadQueue();
size_t pendingEngineThreadTasks();
// Drops what is queued without running it (the end of a run: its hand-offs die with it).
void clearEngineThreadQueue();

// Starts a detached worker thread that the frame loop knows about.
void startBackgroundThread(std::function<void()> fn);
// Blocks until every background thread has finished.
void waitForBackgroundThreads();
int runningBackgroundThreads();
// When on (the default in the harness and the host), a frame does not start while a background
// thread still runs, so virtual time never outruns real work.
void setWaitForBackgroundThreads(bool wait);
bool waitsForBackgroundThreads();

}  // namespace engine
