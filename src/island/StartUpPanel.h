// The queue of popups shown one after the other when the island opens (daily bonus, offers, the
// spin wheel ...). Each popup calls startUpCallBack when it closes, so that the next one shows.
#pragma once

#include <deque>

#include "engine/node.h"

class StartUpPanel : public engine::Node {
  public:
    static StartUpPanel* create();
    static StartUpPanel* sharedManager();
    bool init() override;

    // Opens the popup of the first queued tag and takes it off the queue; nothing when empty.
    void startUpCallBack();
    void clearStartUp();

    std::string getTypeName() const override { return "StartUpPanel"; }

    // 1 daily bonus, 2 today's offer, 3 spin wheel, 4 campaign offer, 5 the current challenge,
    // 6 the pack offer, 7 the small purchase offer, 8 the jigsaw.
    std::deque<int> queue;
};
