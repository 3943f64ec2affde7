/*
 * Keeps the bank's gem count, its period and its HUD button, with the settings store as the
 * lasting copy and the node's fields as what the panel and popup read. Gems come in through
 * addGemsInPiggyBankGems, which caps and stores them, then raises the popup and, when a limit is
 * reached, the panel. Emptying is split in two: storeEmptyBank writes the store and leaves the
 * fields, and showStoredBank reloads the fields from it, so a break can be stored before its
 * animation ends. The slot holds the shared node, and a removal with cleanup empties that slot.
 */
#include "rewards/PiggyBankManager.h"

#include "bridges/VELKFirebaseManager.h"
#include "bridges/config/Config.h"
#include "bridges/config/TagManager.h"
#include "core/GlobalConstants.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "core/db/StepSettings.h"
#include "engine/actions.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/settings.h"
#include "engine/sprite.h"
#include "rewards/PiggyBankPanel.h"
#include "ui/StorePanel.h"
#include "ui/UiHooks.h"
#include "ui/UiMetrics.h"

namespace {

const char* const kGemsKey = "PiggyBankGems";
const char* const kStartKey = "PiggyBankStartTime";
const char* const kClaimKey = "PiggyBankIsClaim";
const char* const kExclamationKey = "isExclamatoryImageOn";

engine::UserDefault* settings() {
    return engine::UserDefault::getInstance();
}

HudFeatureSlot<PiggyBankManager>& slot() {
    static HudFeatureSlot<PiggyBankManager> s("PiggyBankManager");
    return s;
}

void sendEvent(const std::string& name) {
    VELKFirebaseManager::sharedManager()->sendAnalyticsEvent(name, "0", "0", 1);
}

const char* sourceEvent(int kind) {
    switch (kind) {
        case 1:
            return "gaePiggyBank_WinBattles";
        case 2:
            return "gaePiggyBank_BreedDragons";
        case 3:
            return "gaePiggyBank_UserLevelUp";
        case 4:
            return "gaePiggyBank_FarmingComplete";
        case 5:
            return "gaePiggyBank_RewardedAds";
        // An unlisted kind gives null, so addGemsInPiggyBankGems sends no source event for it but
        // still banks the gems.
        default:
            return nullptr;
    }
}

void addToHud(engine::Node* node, int z) {
    if (engine::Node* hud = UiHooks::hudNodeOrScene("PiggyBankManager")) hud->addChild(node, z);
}

}  // namespace

std::function<PiggyBankRemote()> PiggyBankManager::remote = [] {
    return PiggyBankRemote{TagManager::getPiggyBankEnableType(), TagManager::getPiggyBankShowFromLevel(),
                           TagManager::getPiggyBankMinGemsValue(), TagManager::getPiggyBankMaxGemsValue()};
};

PiggyBankManager* PiggyBankManager::create() {
    return engine::createWith<PiggyBankManager>();
}

PiggyBankManager* PiggyBankManager::sharedManager() {
    return slot().get();
}

PiggyBankManager* PiggyBankManager::peekManager() {
    return slot().peek();
}

bool PiggyBankManager::init() {
    if (!Node::init()) return false;
    setName("PiggyBankManager");
    setOfferString();
    loadHudButton();
    loadPiggyBankGems();
    return true;
}

void PiggyBankManager::removeFromParentAndCleanup(bool cleanup) {
    // A removal with cleanup ends the bank's node and the next use reads the bank back from the
    // settings; the score bar's move of the node to a new bar (no cleanup) keeps it.
    retain();
    // Dropped only when the slot holds this very node, so removing another manager leaves the
    // shared one registered. The retain above keeps this object alive until the release, whichever
    // call lets go of it.
    if (cleanup && slot().peek() == this) slot().drop();
    HudFeatureNode::removeFromParentAndCleanup(cleanup);
    release();
}

void PiggyBankManager::setOfferString() {
    const Config* config = Config::sharedManager();
    // Assigning frees the previous unit, and an open PiggyBankPanel keeps a plain pointer to it,
    // so this must not run again while a panel is up. An application id "app" gives the product
    // "app.pack.4.99".
    inAppOffer =
        InAppUnit::getInAppUnit((config ? config->applicationId : std::string()) + "." + "pack.4.99");
}

void PiggyBankManager::loadInitialOffer() {
    setOfferString();
}

void PiggyBankManager::loadHudButton() {
    const float s = UiMetrics::scale();
    hudButton = StorePanel::createButton(GlobalConstants::MiniGamePiggyBankPath + "btn-piggy-bank-hud.png");
    hudButton->setName("btnPiggyBank");
    hudButton->setScale(s);
    hudButton->setCallback([this](engine::Ref* sender) { hudButtonCallBack(sender); });
    hudMenu = engine::Menu::create(hudButton);
    hudMenu->setName("menuPiggyBank");
    addChild(hudMenu, 1);

    exclamation = engine::Sprite::create(GlobalConstants::StorePath + "exclamatory.png");
    exclamation->setName("imgExclamatory");
    const engine::Size button = hudButton->getContentSize();
    const engine::Size mark = exclamation->getContentSize();
    // In the button's own units, since the mark is its child: the left edges line up and the mark
    // rises 10 above the top. A 40 high mark on a 100 high button has its centre at 90.
    exclamation->setPosition(mark.width / 2, button.height + 10 - mark.height / 2);
    hudButton->addChild(exclamation, 100);
    exclamation->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(0.3f, 1.2f), engine::ScaleTo::create(0.3f, 1.0f),
        engine::DelayTime::create(0.5f), engine::RotateTo::create(0.3f, -20.0f),
        engine::RotateTo::create(0.3f, 20.0f), engine::RotateTo::create(0.3f, 0.0f))));
    exclamation->setVisible(false);
    showButton();
}

void PiggyBankManager::loadPiggyBankGems() {
    const PiggyBankRemote numbers = remote();
    minGemsValue = numbers.minGems;
    maxGemsValue = numbers.maxGems;
    const int64_t now = engine::DeviceClock::now();
    piggyBankGems = db::StepSettings::getIntegerForKey(kGemsKey, 0);
    // With no stored start the period counts from now. It lasts 1296000 seconds, 15 days, so a
    // start of 1000000 ends at 2296000; the seconds left go below zero after that.
    periodStartTime = db::StepSettings::getIntegerForKey(kStartKey, static_cast<int>(now));
    isPiggyBankClaimed = db::StepSettings::getBoolForKey(kClaimKey, false);
    periodEndTime = periodStartTime + kPeriodSeconds;
    periodSecondsLeft = periodEndTime - now;
}

void PiggyBankManager::setExclamatoryImage(bool visible) {
    if (exclamation) exclamation->setVisible(visible);
}

void PiggyBankManager::setExclamatoryImage() {
    // With a minimum of 300 and the button pressed before, 299 gems hide the mark and 300 show it.
    setExclamatoryImage(!settings()->getBoolForKey(kExclamationKey, false) || piggyBankGems >= minGemsValue);
}

void PiggyBankManager::addGemsInPiggyBankGems(int gems, int kind) {
    const PiggyBankRemote numbers = remote();
    // While the bank is off, or the player is below the starting level, the gems are dropped
    // without any event.
    if (numbers.enableType == 0 || playerLevel() < numbers.showFromLevel) return;
    minGemsValue = numbers.minGems;
    maxGemsValue = numbers.maxGems;
    const int before = piggyBankGems;
    // The limits are tested on the uncapped sum, in 64 bits so that it can't overflow. With limits
    // 300 and 400, 299 + 2 crosses the minimum, and 398 + 5 crosses the maximum and is stored as
    // 400. A bank already at 400 crosses nothing, so the panel doesn't open again.
    const int64_t after = static_cast<int64_t>(before) + gems;
    const bool minCrossed = before < minGemsValue && after >= minGemsValue;
    const bool maxCrossed = before < maxGemsValue && after >= maxGemsValue;
    if (minCrossed) sendEvent("gaePiggyBank_Min_Reached");
    if (maxCrossed) sendEvent("gaePiggyBank_Max_Reached");
    if (const char* event = sourceEvent(kind)) sendEvent(event);
    piggyBankGems = static_cast<int>(std::min<int64_t>(after, maxGemsValue));
    // Gems reported by a paying step (a win, a level) go in with its transaction.
    db::runStep([&] { db::StepSettings::setIntegerForKey(kGemsKey, piggyBankGems); });
    // The new count must be in piggyBankGems by now: the popup's bar and the panel both read it
    // from the manager.
    addToHud(PiggyBankHudAnimation::create(), 10);
    setExclamatoryImage();
    if (minCrossed || maxCrossed) addToHud(PiggyBankPanel::create(FromMaxLimit), 3);
}

void PiggyBankManager::storeEmptyBank() {
    db::runStep([&] {
        db::StepSettings::setIntegerForKey(kGemsKey, 0);
        // The next period starts where this one ended, not at the moment of the break.
        // periodEndTime itself stays until showStoredBank, so writing twice stores the same start.
        db::StepSettings::setIntegerForKey(kStartKey, static_cast<int>(periodEndTime));
        db::StepSettings::setBoolForKey(kClaimKey, false);
    });
}

void PiggyBankManager::showStoredBank() {
    loadPiggyBankGems();
    setExclamatoryImage();
}

void PiggyBankManager::resetPiggyBankGems() {
    storeEmptyBank();
    showStoredBank();
}

void PiggyBankManager::hudButtonCallBack(engine::Ref*) {
    if (firstTutorialGoal()) return;
    addToHud(PiggyBankPanel::create(FromHud), 3);
    // The first press ends the "never opened" state. The mark is worked out again at once and
    // stays if the bank holds the minimum.
    if (!settings()->getBoolForKey(kExclamationKey, false)) {
        settings()->setBoolForKey(kExclamationKey, true);
        setExclamatoryImage();
    }
}

void PiggyBankManager::showButton() {
    if (remote().enableType == 0) return;
    if (!isFlagOn("isShowPiggyBankButton") && playerLevel() >= 6) setFlagOn("isShowPiggyBankButton");
    buttonShown = true;
    // A menu that sits under another parent is left where it is; only the shown flag changes.
    if (!hudMenu || hudMenu->getParent() != this) return;
    const float width = hudButton->getContentSize().width * hudButton->getScale();
    hudMenu->setPosition(UiMetrics::safeArea().origin.x + width / 2 + 5 * UiMetrics::scale(),
                         UiMetrics::winSize().height - (36 + 400) * UiMetrics::scale());
}

void PiggyBankManager::hideButton() {
    buttonShown = false;
    if (!hudMenu || hudMenu->getParent() != this) return;
    const float width = hudButton->getContentSize().width * hudButton->getScale();
    // Hidden means moved past the left edge, not made invisible. The height is kept because
    // PiggyBankHudAnimation takes its own from this menu.
    hudMenu->setPosition(-width - 100 * UiMetrics::scale(), hudMenu->getPositionY());
}

void PiggyBankManager::loadHudAnimation(float) {
    addToHud(PiggyBankHudAnimation::create(), 10);
}

void PiggyBankManager::loadPiggyBankPanel(CallFrom from) {
    addToHud(PiggyBankPanel::create(from), 3);
}

void PiggyBankManager::alertViewCallBack(int alertTag, int buttonIndex) {
    if (buttonIndex != 0) return;
    // The two tags differ only in the origin passed on, which picks the panel's opening event.
    if (alertTag == 1) loadPiggyBankPanel(FromMaxLimit);
    if (alertTag == 2) loadPiggyBankPanel(FromMinLimit);
}
