#include "rewards/LuckyGiftManager.h"

LuckyGiftManager* LuckyGiftManager::create() {
    return engine::createWith<LuckyGiftManager>();
}

LuckyGiftManager* LuckyGiftManager::sharedManager() {
    static HudFeatureSlot<LuckyGiftManager> slot("LuckyGiftManager");
    return slot.get();
}

bool LuckyGiftManager::init() {
    if (!Node::init()) return false;
    setName("LuckyGiftManager");
    return true;
}

void LuckyGiftManager::showButton() {
    if (switchOnFromLevelSix("isShowLuckyGiftButton")) buttonShown = true;
}

void LuckyGiftManager::hideButton() {
    buttonShown = false;
}
