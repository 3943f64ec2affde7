// Asks the player for consent to tracking: at most once at each level of a remote list, in the
// way a remote value chooses, with every step sent to analytics.
//
// Rules it keeps:
// - It asks only when the platform says the permission is not determined yet. This platform
//   never says so (ApplicationWrapper::isNotDetermined), so the game asks nothing; tests reach
//   the rest through setAsIfNotDeterminedForTesting, which the game never calls.
// - A level is marked asked when the question is put, whatever the answer and whatever the
//   remote type (a type that shows nothing marks it too); a level asked once is never asked
//   again.
// - The level list is read once per run. An entry that is not a number is skipped, so "1,x,5"
//   acts as "1,5"; the first and last numbers bound the levels asked at.
#pragma once

#include <string>
#include <vector>

#include "ui/AlertView.h"

class GameApplication;

class AppTrackingManager : public AlertViewDelegate {
  public:
    AppTrackingManager() = default;
    ~AppTrackingManager() override = default;

    // The first call makes the manager; a restart drops it.
    static AppTrackingManager* sharedManager();
    // A further instance; the caller owns it. Nothing calls it.
    static AppTrackingManager* create();
    void alertViewCallBack(int alertTag, int buttonIndex) override;
    virtual bool init();

    // Called by the island HUD.
    void decideToShowPopUp();
    void setTrackingLevels();
    // The platform's alert; it may answer from another thread.
    void nativeAlertClicked(int button);
    void didTrackingAuthorized(bool granted);
    static bool getIsShownPopUp(const std::string& key);
    static void setIsShownPopUp(const std::string& key, bool value);

    // For tests only: the flow goes on as on a platform whose permission is not determined.
    // A restart switches it off.
    static void setAsIfNotDeterminedForTesting(bool on);

    static constexpr const char* kShownKeyPrefix = "isShownAppTrackingPopPup_";
    static constexpr int kAlertTag = 1;

    GameApplication* applicationRoot = nullptr;
    bool levelsLoaded = false;
    int firstLevel = 1;
    int lastLevel = 99;
    std::vector<int> popUpLevels;
};
