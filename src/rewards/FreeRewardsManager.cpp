#include "rewards/FreeRewardsManager.h"

FreeRewardsManager* FreeRewardsManager::create() {
    return engine::createWith<FreeRewardsManager>();
}

FreeRewardsManager* FreeRewardsManager::sharedManager() {
    static HudFeatureSlot<FreeRewardsManager> slot("FreeRewardsManager");
    return slot.get();
}

bool FreeRewardsManager::init() {
    if (!Node::init()) return false;
    setName("FreeRewardsManager");
    return true;
}

void FreeRewardsManager::showButton() {
    if (!isFlagOn("isShowFreeRewardsButton") && playerLevel() > 5) setFlagOn("isShowFreeRewardsButton");
    if (isFlagOn("isShowFreeRewardsButton")) buttonShown = true;
}

void FreeRewardsManager::hideButton() {
    buttonShown = false;
}
