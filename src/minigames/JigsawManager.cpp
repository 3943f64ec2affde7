#include "minigames/JigsawManager.h"

JigsawManager* JigsawManager::create() {
    return engine::createWith<JigsawManager>();
}

JigsawManager* JigsawManager::sharedManager() {
    static HudFeatureSlot<JigsawManager> slot("JigsawManager");
    return slot.get();
}

bool JigsawManager::init() {
    if (!Node::init()) return false;
    setName("JigsawManager");
    return true;
}

void JigsawManager::showButton() {
    if (switchOnFromLevelSix("isShowJigsawButton")) buttonShown = true;
}

void JigsawManager::hideButton() {
    buttonShown = false;
}
