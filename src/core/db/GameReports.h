// What the row layer tells the rest of the game: the level-up's goal reload, panel, analytics
// event, piggy-bank credit and challenge rebuild, the score bar's refreshes, and the question to
// buy a currency the player is short of. The HUD, the goals, the piggy bank, the challenges and
// analytics install their answer here once they exist; until then the calls are recorded in order,
// so that what the economy reports can be read back.
#pragma once

#include <string>
#include <vector>

class GameReports {
  public:
    virtual ~GameReports() = default;

    // The running goal manager rebuilds its lists and restarts its tutorial pointer (nothing when
    // no goal manager runs).
    virtual void reloadGoals() = 0;
    // The HUD opens the level-up panel (nothing when there is no HUD).
    virtual void openLevelUpPanel() = 0;
    virtual void sendAnalyticsEvent(const std::string& name, const std::string& first,
                                    const std::string& second, int number) = 0;
    virtual void addGemsInPiggyBank(int gems, int rewardKind) = 0;
    // The challenges of the new level appear.
    virtual void restoreAllChallenge() = 0;

    // Score bar: the currency counters, the level and experience display, the builder display.
    virtual void updateResource() = 0;
    virtual void updateExperience() = 0;
    virtual void updateTopBuilder() = 0;
    // The HUD asks whether to buy more of the currency named by the first item of `cost`.
    virtual void inAppPurchaseCallBack(const std::string& cost) = 0;

    // The installed reports, or the recorder.
    static GameReports& shared();
    // Not owned; null goes back to the recorder.
    static void install(GameReports* reports);
};

// Records each call as one line ("reloadGoals", "openLevelUpPanel", "analytics LevelComplete_5 0 0 1",
// "piggyBank 2 3", "restoreAllChallenge", "updateResource", "updateExperience", "updateTopBuilder",
// "inAppPurchaseCallBack 2,5").
class GameReportsRecorder : public GameReports {
  public:
    void reloadGoals() override;
    void openLevelUpPanel() override;
    void sendAnalyticsEvent(const std::string& name, const std::string& first, const std::string& second,
                            int number) override;
    void addGemsInPiggyBank(int gems, int rewardKind) override;
    void restoreAllChallenge() override;
    void updateResource() override;
    void updateExperience() override;
    void updateTopBuilder() override;
    void inAppPurchaseCallBack(const std::string& cost) override;

    std::vector<std::string> calls;

    // The recorder that answers while nothing is installed.
    static GameReportsRecorder& standard();
};
