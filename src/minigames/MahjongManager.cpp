#include "minigames/MahjongManager.h"

MahjongManager* MahjongManager::create() {
    return engine::createWith<MahjongManager>();
}

MahjongManager* MahjongManager::sharedManager() {
    static HudFeatureSlot<MahjongManager> slot("MahjongManager");
    return slot.get();
}

bool MahjongManager::init() {
    if (!Node::init()) return false;
    setName("MahjongManager");
    return true;
}

void MahjongManager::showButton() {
    if (switchOnFromLevelSix("isShowMahjongButton")) buttonShown = true;
}

void MahjongManager::hideButton() {
    buttonShown = false;
}
