#include "goals/DailyBonusNode.h"

#include "engine/log.h"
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
    engine::log("DailyBonusNode: the daily bonus panel is not built yet");
}
