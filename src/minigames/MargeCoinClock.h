// The merge board's one coin clock: it pays every open dragon whose turn has come and moves the
// coins rising over them, from one timer of the board that ticks each frame. A board of hundreds
// of dragons then costs one timer firing and no action in the frame it pays, where a timer and an
// action per dragon cost a heap of firings and hundreds of action starts.
//
// Rules it keeps (those a timer and a flight action per dragon kept):
// - The clock runs with the board: while the board is out of the tree it stands still, and so do
//   every dragon's turns and every coin's flight; they go on where they stopped.
// - A dragon's turn comes every interval from its own start, counted on the clock; a frame that
//   spans several turns pays each of them; dragons due in one frame earn in time order, then in
//   the order they started. A dragon started during a frame's payments waits for a later frame.
// - A coin shown in a frame rises from the next frame on, each frame adding its time, reaches
//   its end exactly when its time is up and hides there; a coin shown again mid-flight starts
//   again from where it is put.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/types.h"

namespace engine {
class Node;
}  // namespace engine

class MargeProduct;

// A coin's flight from one point to another over a time, then hidden; its dragon keeps it, the
// clock steps it while it flies.
struct MargeCoinFlight {
    engine::Node* coin = nullptr;
    engine::Vec2 from;
    engine::Vec2 to;
    double duration = 0;
    double elapsed = 0;
    bool flying = false;
};

class MargeCoinClock {
  public:
    // Ticks on `board`'s timers, every `interval` seconds per dragon.
    MargeCoinClock(engine::Node* board, float interval);
    MargeCoinClock(const MargeCoinClock&) = delete;
    MargeCoinClock& operator=(const MargeCoinClock&) = delete;

    // The dragon's first turn comes one interval from now on the clock.
    void start(MargeProduct* item);
    // Its turns end; a dragon the clock does not pay is ignored.
    void stop(MargeProduct* item);
    // Puts the flight's coin at its start and moves it from the next frame on; a flight under way
    // starts again.
    void fly(MargeCoinFlight& flight);
    // The flight is no longer stepped (its coin goes).
    void land(MargeCoinFlight& flight);

  private:
    struct Dragon {
        MargeProduct* item;  // null once stopped during a round's payments
        int64_t due;         // clock ticks of its next turn
        uint64_t seq;        // order of start
    };
    struct Turn {
        int64_t at;
        uint64_t seq;
        size_t slot;
    };
    void tick(float dt);
    void stepFlights(float dt);
    void payTurns();

    int64_t interval_;
    int64_t now_ = 0;  // clock ticks: the frames the board has run since it opened
    int64_t nextDue_ = INT64_MAX;
    uint64_t seq_ = 0;
    bool paying_ = false;
    std::vector<Dragon> dragons_;
    std::vector<Turn> turns_;  // kept for its capacity
    std::vector<MargeCoinFlight*> flights_;
};
