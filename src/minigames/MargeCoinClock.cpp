#include "minigames/MargeCoinClock.h"

#include <algorithm>

#include "engine/clock.h"
#include "engine/node.h"
#include "minigames/MargeProduct.h"

namespace {

// A flight whose time is up within this much ends in that frame, as the engine's actions do, so a
// sum of float frame times never needs an extra frame to reach the end.
constexpr double kTimeEpsilon = 1e-5;

}  // namespace

MargeCoinClock::MargeCoinClock(engine::Node* board, float interval)
    : interval_(std::max<int64_t>(1, engine::secondsToTicks(interval))) {
    // Every frame the board runs, so the clock counts the board's own time and stands still with
    // it: the board's timers pause when it leaves the tree, as its dragons' would.
    board->schedule([this](float dt) { tick(dt); }, "margeCoinClock");
}

void MargeCoinClock::start(MargeProduct* item) {
    if (!item) return;
    stop(item);
    dragons_.push_back({item, now_ + interval_, ++seq_});
    nextDue_ = std::min(nextDue_, now_ + interval_);
}

void MargeCoinClock::stop(MargeProduct* item) {
    if (!item) return;
    for (auto it = dragons_.begin(); it != dragons_.end(); ++it) {
        if (it->item != item) continue;
        // During the payments the slots stay where they are; the round drops the hole.
        if (paying_)
            it->item = nullptr;
        else
            dragons_.erase(it);
        return;
    }
}

void MargeCoinClock::fly(MargeCoinFlight& flight) {
    if (!flight.coin) return;
    flight.coin->setPosition(flight.from);
    flight.elapsed = 0;
    if (flight.flying) return;
    flight.flying = true;
    flights_.push_back(&flight);
}

void MargeCoinClock::land(MargeCoinFlight& flight) {
    if (!flight.flying) return;
    flight.flying = false;
    auto at = std::find(flights_.begin(), flights_.end(), &flight);
    if (at != flights_.end()) flights_.erase(at);
}

void MargeCoinClock::tick(float dt) {
    now_ += engine::secondsToTicks(dt);
    // Flights shown before this frame move first; those the payments below show start next frame.
    if (!flights_.empty()) stepFlights(dt);
    if (now_ >= nextDue_) payTurns();
}

void MargeCoinClock::stepFlights(float dt) {
    size_t kept = 0;
    for (MargeCoinFlight* flight : flights_) {
        flight->elapsed += dt;
        if (flight->duration <= 0 || flight->elapsed + kTimeEpsilon >= flight->duration) {
            flight->coin->setPosition(flight->to);
            flight->coin->setVisible(false);
            flight->flying = false;
            continue;
        }
        const auto t = static_cast<float>(std::clamp(flight->elapsed / flight->duration, 0.0, 1.0));
        flight->coin->setPosition(flight->from + (flight->to - flight->from) * t);
        flights_[kept++] = flight;
    }
    flights_.resize(kept);
}

void MargeCoinClock::payTurns() {
    // Every turn due by now, a dragon due several times in a long frame once per turn; the dues
    // move past now before anything is paid, so a payment cannot change which turns are paid.
    turns_.clear();
    for (size_t slot = 0; slot < dragons_.size(); ++slot) {
        Dragon& dragon = dragons_[slot];
        for (; dragon.due <= now_; dragon.due += interval_)
            turns_.push_back({dragon.due, dragon.seq, slot});
    }
    // The dragons are held in the order they started, so a round of dragons started together is
    // in order already.
    const auto earlier = [](const Turn& a, const Turn& b) {
        return a.at != b.at ? a.at < b.at : a.seq < b.seq;
    };
    if (!std::is_sorted(turns_.begin(), turns_.end(), earlier))
        std::sort(turns_.begin(), turns_.end(), earlier);
    const auto dt = static_cast<float>(engine::ticksToSeconds(interval_));
    paying_ = true;
    for (const Turn& turn : turns_) {
        const Dragon& dragon = dragons_[turn.slot];
        if (dragon.item && dragon.seq == turn.seq) dragon.item->loadCoins(dt);
    }
    paying_ = false;
    dragons_.erase(
        std::remove_if(dragons_.begin(), dragons_.end(), [](const Dragon& dragon) { return !dragon.item; }),
        dragons_.end());
    nextDue_ = INT64_MAX;
    for (const Dragon& dragon : dragons_)
        nextDue_ = std::min(nextDue_, dragon.due);
}
