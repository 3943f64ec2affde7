#include "island/StartUpPanel.h"

#include "engine/log.h"
#include "rewards/SpinPanel.h"
#include "ui/HudFeatureNode.h"
#include "ui/VELKScoreBar.h"

StartUpPanel* StartUpPanel::create() {
    return engine::createWith<StartUpPanel>();
}

StartUpPanel* StartUpPanel::sharedManager() {
    static HudFeatureSlot<StartUpPanel> slot("StartUpPanel");
    return slot.get();
}

bool StartUpPanel::init() {
    if (!Node::init()) return false;
    setName("StartUpPanel");
    return true;
}

void StartUpPanel::startUpCallBack() {
    if (queue.empty()) return;
    const int tag = queue.front();
    queue.pop_front();
    VELKScoreBar* bar = VELKScoreBar::sharedManager();
    switch (tag) {
        case 3:
            SpinPanel::loadSpinPanel();
            break;
        case 6:
            if (bar) bar->inAppPackCallBack(nullptr);
            break;
        case 7:
            if (bar) bar->inAppSmallCallBack(nullptr);
            break;
        default:
            engine::log("StartUpPanel: popup %d is not built yet", tag);
            break;
    }
}

void StartUpPanel::clearStartUp() {
    queue.clear();
}
