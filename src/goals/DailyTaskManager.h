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
    // A player action that counts for the daily tasks (1 video, 2 campaign win, 3 dragon fed,
    // 4 free-reward chest, 5 lucky-gift spin, 6 crop harvested). Until the event is built the
    // report is logged and counted by type.
    static void updateDailyTaskComplete(int taskType, bool skip);
    static int reportCount(int taskType);
    std::string getTypeName() const override { return "DailyTaskManager"; }
};
