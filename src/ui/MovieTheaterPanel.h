// The movie theatre's offer: 5 gems for watching a rewarded video, in a small window on the HUD
// (which adds it at z 1000).
//
// Rules it keeps:
// - The watch button asks for a video every time it is pressed; whether one can be shown is the
//   ads' business, and the panel stays as it was when none comes.
// - Every video watched to its end pays again (5 gems, the fly-in from the button, 2 gems into
//   the piggy bank); the panel stays open.
// - Once closed or destroyed it no longer waits for a reward: a video that ends afterwards pays
//   nothing, and the log says so.
#pragma once

#include <string>

#include "bridges/ads/VideoAdsManager.h"
#include "ui/StorePanel.h"

class MovieTheaterPanel : public StorePanel, public VideoAdsDelegate {
  public:
    static MovieTheaterPanel* create();
    bool init() override;
    void removeFromParentAndCleanup(bool cleanup) override;

    void loadRewardInfo();
    void loadMovieTheaterButton();
    void theaterCallBack(engine::Ref* sender);
    // Paid by the video manager; the placement text is not read.
    void provideContentForViewAdd(std::string placement) override;

    std::string getTypeName() const override { return "MovieTheaterPanel"; }

    static constexpr const char* kPrize = "2,5";
    static constexpr const char* kPlacement = "MovieTheaterPanel";
};
