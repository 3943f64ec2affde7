/*
 * Answers whether the daily bonus may open at start-up and, when asked, opens it through the
 * current HUD.
 */
#include "goals/DailyBonusNode.h"

#include "core/GameApplication.h"
#include "engine/settings.h"
#include "goals/DBDailyBonus.h"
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

bool DailyBonusNode::isStartUpEnable() const {
    return DBDailyBonus::isCollectPossible() &&
           engine::UserDefault::getInstance()->getStringForKey("InAppCollection", "").empty();
}

void DailyBonusNode::loadDailyBonusPanel() {
    // The tutorial is tested here and not in isStartUpEnable, so that check can say yes and the
    // panel still stay closed.
    if (HudFeatureNode::firstTutorialGoal()) return;
    GameApplication* app = GameApplication::sharedApplication();
    if (app && app->currentHud) app->currentHud->loadStorePanel(112);
}
