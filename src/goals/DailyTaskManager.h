// The daily-task event's node on the score bar.
#pragma once

#include "ui/HudFeatureNode.h"

class DailyTaskManager : public HudFeatureNode {
  public:
    static DailyTaskManager* create();
    static DailyTaskManager* sharedManager();
    bool init() override;
    // Nothing below level 6 until "isShowDailyTaskButton" is on.
    void showButton();
    void hideButton();
    std::string getTypeName() const override { return "DailyTaskManager"; }
};
