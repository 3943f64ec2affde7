// Remote configuration values with the game's built-in defaults. An empty remote value (no such
// key, or the fetch has not finished) means the default; nothing is cached, every call asks again.
#pragma once

#include <string>
#include <vector>

class TagManager {
  public:
    // The remote value read as a decimal integer; defaultValue when it is empty or does not
    // begin with a number.
    static int getIntValeForKey(const std::string& key, int defaultValue);
    static std::string getStringValeForKey(const std::string& key, const std::string& defaultValue);

    static int getInterstitialPercentage();
    static int getAnalyticsService();
    static int getAppTrackingTransparencyPopUpType();
    static std::string getAppTrackingTransparencyPopUpLevels();
    static std::string getAppTrackingTransparencyPopUpText();
    static std::string getMoreAppsEnableList();

    static std::vector<int> getAdSearchOrder();
    static std::vector<int> getDefaultAdsSearchOrder();
    static std::vector<int> getInterstitialAdsSearchOrder();

    // Built in: the piggy bank stays switched off whatever the remote configuration holds.
    static int getPiggyBankEnableType() { return 0; }
    static int getPiggyBankShowFromLevel() { return 6; }
    static int getPiggyBankMinGemsValue() { return 300; }
    static int getPiggyBankMaxGemsValue() { return 400; }
};
