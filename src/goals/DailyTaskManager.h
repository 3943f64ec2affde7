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
    // A game action that counts toward the event's tasks of that type (6 a crop harvested). The
    // event's own tasks come with the daily-task event; until then the report is logged.
    void updateDailyTaskComplete(int type, bool skip);
    std::string getTypeName() const override { return "DailyTaskManager"; }
};
