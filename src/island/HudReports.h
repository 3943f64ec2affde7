// What the row layer reports, answered by the island: the goals, the HUD and its score bar, the
// piggy bank, the challenges and analytics. Installed at launch; the calls that come before there
// is a HUD or a score bar (during the data load) find none and do nothing.
#pragma once

#include "core/db/GameReports.h"

class HudReports : public GameReports {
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
};
