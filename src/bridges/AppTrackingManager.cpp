/*
 * Decides whether to put the tracking question at the player's present level, puts it in one of
 * three forms and reports the steps to analytics. decideToShowPopUp runs the checks, shows the
 * question and then stores the mark for that level. Answers come back by separate routes:
 * alertViewCallBack for the in-game alert, nativeAlertClicked for the native one, and
 * didTrackingAuthorized for the permission result itself. The marks live in the user settings and
 * outlast a run, while the level list is held in the manager's fields.
 */
#include "bridges/AppTrackingManager.h"

#include <algorithm>

#include "bridges/ApplicationWrapper.h"
#include "bridges/DecimalText.h"
#include "bridges/VELKFirebaseManager.h"
#include "bridges/config/TagManager.h"
#include "core/GameApplication.h"
#include "core/SharedManager.h"
#include "core/db/DBUserInfo.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "engine/settings.h"
#include "engine/threading.h"

namespace {

SharedManager<AppTrackingManager> sManager("AppTrackingManager");

// Returned by reference so that the test setter and the restart hook write the same flag.
bool& asIfNotDetermined() {
    static bool on = false;
    return on;
}

void sendEvent(const std::string& name) {
    VELKFirebaseManager::sharedManager()->sendAnalyticsEvent(name, "0", "0", 1);
}

// Without user information the level is 0, which lies outside a list whose first entry is 1 or
// more.
int playerLevel() {
    DBUserInfo* user = DBUserInfo::sharedManager();
    return user ? user->levelid : 0;
}

// Level 7 gives "isShownAppTrackingPopPup_7". Changing the prefix would orphan the marks already
// stored, and those levels would be asked again.
std::string shownKey(int level) {
    return AppTrackingManager::kShownKeyPrefix + std::to_string(level);
}

}  // namespace

AppTrackingManager* AppTrackingManager::sharedManager() {
    return sManager.get();
}

AppTrackingManager* AppTrackingManager::create() {
    return createManager<AppTrackingManager>();
}

bool AppTrackingManager::init() {
    applicationRoot = GameApplication::sharedApplication();
    levelsLoaded = false;
    firstLevel = 1;
    lastLevel = 99;
    popUpLevels.clear();
    return true;
}

void AppTrackingManager::setAsIfNotDeterminedForTesting(bool on) {
    static bool armed = false;
    if (!armed) {
        armed = true;
        engine::Registry::add("AppTrackingManager.testSwitch", [] {
            asIfNotDetermined() = false;
            // Cleared along with the switch, so the next call after the hook has run registers it
            // again.
            armed = false;
        });
    }
    asIfNotDetermined() = on;
}

void AppTrackingManager::decideToShowPopUp() {
    const int level = playerLevel();
    if (!ApplicationWrapper::sharedManager()->isNotDetermined() && !asIfNotDetermined()) return;
    // Comes before the remote list is read, so a level already asked ends here.
    if (engine::UserDefault::getInstance()->getBoolForKey(shownKey(level), false)) return;
    setTrackingLevels();
    // Both tests must pass: with "1,5,10", level 7 is within the bounds but not in the list, and
    // level 12 fails at the bounds. The bounds are the first and last entries as listed, so the
    // list has to be in ascending order.
    if (level < firstLevel || level > lastLevel) return;
    if (std::find(popUpLevels.begin(), popUpLevels.end(), level) == popUpLevels.end()) return;

    const std::string text = TagManager::getAppTrackingTransparencyPopUpText();
    ApplicationWrapper* wrapper = ApplicationWrapper::sharedManager();
    switch (TagManager::getAppTrackingTransparencyPopUpType()) {
        case 0:
            wrapper->requestTrackingAuthorization();
            sendEvent("gaeAppTrackingDirectShow");
            break;
        case 1:
            wrapper->showNativeAlert("You're in control", text + "\nThank You.");
            sendEvent("gaeAppTrackingNativeShow");
            break;
        case 2: {
            AlertView* alert = AlertView::create("You're in control", text, this);
            alert->alertTag = kAlertTag;
            // The order of the two buttons matters: alertViewCallBack takes index 0 as consent and
            // index 1 as refusal.
            alert->addButtonWithTitle("Allow");
            alert->addButtonWithTitle("Not Now");
            alert->show();
            sendEvent("gaeAppTrackingCAlertShow");
            break;
        }
        default:
            break;
    }
    auto* settings = engine::UserDefault::getInstance();
    settings->setBoolForKey(shownKey(playerLevel()), true);
    // Flushed at once so that the mark does not wait for some later save.
    settings->flush();
}

void AppTrackingManager::setTrackingLevels() {
    if (levelsLoaded) return;
    // Set before parsing, so a list without a single number also counts as read. popUpLevels then
    // stays empty and no level matches, although the bounds keep their 1 to 99.
    levelsLoaded = true;
    popUpLevels.clear();
    bool first = true;
    for (const auto& part : GameApplication::componentSeparatedByString(
             TagManager::getAppTrackingTransparencyPopUpLevels(), ",")) {
        const auto value = readLeadingInt(part);
        if (!value) {
            engine::log("AppTrackingManager: level \"%s\" is not a number; skipped", part.c_str());
            continue;
        }
        if (first) firstLevel = *value;
        first = false;
        lastLevel = *value;
        popUpLevels.push_back(*value);
    }
}

void AppTrackingManager::alertViewCallBack(int alertTag, int buttonIndex) {
    // Answers to alerts with another tag are ignored.
    if (alertTag != kAlertTag) return;
    if (buttonIndex == 0) {
        ApplicationWrapper::sharedManager()->requestTrackingAuthorization();
        sendEvent("gaeAppTrackingCAlertAllow");
    } else if (buttonIndex == 1) {
        sendEvent("gaeAppTrackingCAlertNotAllow");
    }
}

// Button 1 is consent here, whereas the in-game alert uses index 0; every other value counts as
// refusal. The consent branch is queued for the engine thread, so the request has not necessarily
// been made when this returns.
void AppTrackingManager::nativeAlertClicked(int button) {
    if (button == 1) {
        engine::runOnEngineThread([] {
            ApplicationWrapper::sharedManager()->requestTrackingAuthorization();
            sendEvent("gaeAppTrackingNativeAllow");
        });
        return;
    }
    sendEvent("gaeAppTrackingNativeNotAllow");
}

void AppTrackingManager::didTrackingAuthorized(bool granted) {
    sendEvent(granted ? "gaeAppTrackingPopUpAllow" : "gaeAppTrackingPopUpNotAllow");
}

bool AppTrackingManager::getIsShownPopUp(const std::string& key) {
    return engine::UserDefault::getInstance()->getBoolForKey(key, false);
}

void AppTrackingManager::setIsShownPopUp(const std::string& key, bool value) {
    auto* settings = engine::UserDefault::getInstance();
    settings->setBoolForKey(key, value);
    settings->flush();
}
