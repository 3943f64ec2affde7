#include "rewards/PiggyBankManager.h"

#include "bridges/config/TagManager.h"
#include "engine/log.h"

PiggyBankManager* PiggyBankManager::create() {
    return engine::createWith<PiggyBankManager>();
}

PiggyBankManager* PiggyBankManager::sharedManager() {
    static HudFeatureSlot<PiggyBankManager> slot("PiggyBankManager");
    return slot.get();
}

bool PiggyBankManager::init() {
    if (!Node::init()) return false;
    setName("PiggyBankManager");
    return true;
}

void PiggyBankManager::showButton() {
    if (TagManager::getPiggyBankEnableType() == 0) return;
    if (!isFlagOn("isShowPiggyBankButton") && playerLevel() > 5) setFlagOn("isShowPiggyBankButton");
    if (isFlagOn("isShowPiggyBankButton")) buttonShown = true;
}

void PiggyBankManager::hideButton() {
    buttonShown = false;
}

void PiggyBankManager::addGemsInPiggyBankGems(int gems, int kind) {
    if (TagManager::getPiggyBankEnableType() == 0) return;
    engine::log("PiggyBankManager: %d gems of kind %d; the piggy bank is not built yet", gems, kind);
}
