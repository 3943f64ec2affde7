// The prompt that asks the player to review the game in the store. It remembers nothing: it
// returns at the next occasion whatever the player chose. Rate-it opens the store page of this
// build's application id and closes; maybe-later and a touch outside the background close it.
#pragma once

#include <string>

#include "ui/AlertView.h"
#include "ui/StorePanel.h"

class RateUsPanel : public StorePanel, public AlertViewDelegate {
  public:
    static constexpr int kRateTag = 1;
    static constexpr int kLaterTag = 2;
    static const char* const kMessage;

    static RateUsPanel* create();
    // A prompt kept aside, made on first use and never shown.
    static RateUsPanel* sharedManager();
    bool init() override;
    void alertViewCallBack(int, int) override {}

    void rateUsCallBack(engine::Ref* sender);
    // Opens the store page of this application.
    void loadLeaderBoard();
    void loadAlert() { loadLeaderBoard(); }
    // "market://details?id=" and this build's application id.
    static std::string storePageAddress();

    std::string getTypeName() const override { return "RateUsPanel"; }
};
