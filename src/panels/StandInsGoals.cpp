#include "panels/StandInsGoals.h"

#include "island/StartUpPanel.h"

bool DailyBonusPanel::init() {
    if (!StandInPanelOf::init()) return false;
    crossButton->setCallback([this](engine::Ref* sender) { crossCallBack(sender); });
    return true;
}

void DailyBonusPanel::crossCallBack(engine::Ref*) {
    removeFromParentAndCleanup(true);
    StartUpPanel::sharedManager()->startUpCallBack();
}
