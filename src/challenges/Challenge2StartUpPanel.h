// The start-up popup of a running type-2 challenge: a picture and one button into the challenge's
// panel. However it closes, the start-up queue shows its next popup (after the button there is
// none, the button empties the queue first).
#pragma once

#include "ui/StorePanel.h"

class Challenge;

class Challenge2StartUpPanel : public StorePanel {
  public:
    ~Challenge2StartUpPanel() override;
    static Challenge2StartUpPanel* create(Challenge* challenge);
    using StorePanel::init;
    bool init(Challenge* challenge);
    void removeFromParentAndCleanup(bool cleanup) override;
    void challengeCallBack(engine::Ref* sender);

    std::string getTypeName() const override { return "Challenge2StartUpPanel"; }

    Challenge* challenge = nullptr;
};
