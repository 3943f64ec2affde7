// The queue of popups that greet the player when the island opens: a running challenge's popup,
// the daily bonus, the timed pack offer, today's offer, the spin wheel and the jigsaw, in that
// order, one at a time. Each popup calls startUpCallBack when it closes, so that the next one
// shows.
//
// Rules it keeps:
// - One queue per run, filled once when it is first asked for; nothing refills it.
// - While a tutorial goal runs it stays empty, so the tutorial is never interrupted.
// - A purchase in one of the offers ends the series (clearStartUp).
// - An entry leaves the queue when its turn comes, whether its popup shows or not; a popup that
//   shows nothing never calls back, and the rest waits for some popup that does.
#pragma once

#include <deque>

#include "engine/node.h"

class StartUpPanel : public engine::Node {
  public:
    // Another filled queue; nothing uses it.
    static StartUpPanel* create();
    // The run's queue, filled (and its first popup opened) on the first call; null only when it
    // could not be made.
    static StartUpPanel* sharedManager();
    bool init() override;

    // Opens the popup at the front and drops that entry; nothing when empty.
    void startUpCallBack();
    void clearStartUp();
    // Drops the first spin-wheel entry, when there is one.
    void clearSpinTag();

    std::string getTypeName() const override { return "StartUpPanel"; }

    // StartUpTag: 1 daily bonus, 2 today's offer, 3 spin wheel, 4 campaign offer, 5 the
    // remembered challenge, 6 the pack offer or the watch-ads chest, 7 the small purchase offer,
    // 8 the jigsaw. 4 and 7 are never queued.
    std::deque<int> queue;
    // Index in the application root's challenge objects of the challenge queued as 5.
    int challengeIndex = -1;
};
