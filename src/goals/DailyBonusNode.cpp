#include "goals/DailyBonusNode.h"

#include "core/GameApplication.h"
#include "island/GameHud.h"
#include "ui/HudFeatureNode.h"

DailyBonusNode* DailyBonusNode::create() {
    return engine::createWith<DailyBonusNode>();
}

bool DailyBonusNode::init() {
    if (!Node::init()) return false;
    setName("DailyBonusNode");
    return true;
}

DailyBonusNode* DailyBonusNode::sharedManager() {
    static HudFeatureSlot<DailyBonusNode> slot("DailyBonusNode");
    return slot.get();
}

void DailyBonusNode::loadDailyBonusPanel() {
    if (HudFeatureNode::firstTutorialGoal()) return;
    GameApplication* app = GameApplication::sharedApplication();
    if (app && app->currentHud) app->currentHud->loadStorePanel(112);
}
