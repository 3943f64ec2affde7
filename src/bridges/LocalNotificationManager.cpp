#include "bridges/LocalNotificationManager.h"

#include <ctime>
#include <utility>
#include <vector>

#include "bridges/VELKFirebaseManager.h"
#include "bridges/VELKLocalNotifications.h"
#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/LanguageManager.h"
#include "core/SharedManager.h"
#include "engine/files.h"
#include "engine/log.h"
#include "java/natives.h"

namespace {

SharedManager<LocalNotificationManager> sNotifications("LocalNotificationManager");

constexpr char kSmiley[] = "\U0001F603";
constexpr char kGrin[] = "\U0001F604";
constexpr char kSleepy[] = "\U0001F634";
constexpr char kDragon[] = "\U0001F409";
constexpr char kHeartEyes[] = "\U0001F60D";

constexpr int kDay = 86400;
constexpr int kWeek = 7 * kDay;

std::string tr(const std::string& key) {
    return LanguageManager::sharedManager()->getStringForKey(key);
}

// Seconds from now to this week's day at the given second of the day (weeks start on Sunday).
// A moment already passed this week falls on the same day of the next week.
int delayUntil(int weekday, int secondOfDay, const struct tm& now) {
    const int t = 3600 * now.tm_hour + 60 * now.tm_min + now.tm_sec;
    int delay = (weekday - now.tm_wday) * kDay + secondOfDay - t;
    if (delay <= 0) delay += kWeek;
    return delay;
}

}  // namespace

std::string LocalNotificationManager::loadingBackground() {
    return GlobalConstants::StageIntroScenePath + "bg-intro-scene-1.jpg";
}

LocalNotificationManager* LocalNotificationManager::sharedManager() {
    return sNotifications.get();
}

LocalNotificationManager* LocalNotificationManager::create() {
    return createManager<LocalNotificationManager>();
}

void LocalNotificationManager::addNewNotification(int id, int delaySeconds, std::string title, std::string message,
                                                  std::string picture, bool flag) {
    if (message.empty() || message == kMessage) message = textForNotification(id);
    title = tr(title);
    if (picture == loadingBackground()) {
        VELKLocalNotifications::sharedManager()->showLocalNotification(title, message, delaySeconds, id, picture,
                                                                       flag);
    } else {
        saveImage(std::move(title), std::move(message), delaySeconds, id, std::move(picture), flag);
    }
}

std::string LocalNotificationManager::textForNotification(int id) const {
    const std::string love = std::string(" ") + kHeartEyes + " <br>";
    std::string text;
    switch (id) {
        case 1001:
            text = tr("Come Back And play Dragon") + "." + kSmiley;
            break;
        case 2001:
            text = tr("It\u2019s Friday Evening") + " " + kGrin + ". " + tr("Come back and play for some Extra Rewards") +
                   "! " + kSmiley;
            break;
        case 2002:
            text = tr("This Saturday seems lazy") + " " + kSleepy + ". " +
                   tr("Come back and play with NEW Dragons, events and extra rewards") + " " + kSmiley + ".";
            break;
        case 2003:
            text = kHeartEyes + (" " + tr("Its raining gold")) + love + tr("Tap here to collect, Hurry!");
            break;
        case 2004:
            // Some translations keep a placeholder the game never fills.
            text = kHeartEyes + (" " + GameApplication::replaceAll(tr("Your Dragons are hungry"), " %@", "")) + love +
                   tr("Tap to Feed");
            break;
        case 2005:
            text = tr("New Dragons are available in the market") + " " + kDragon + ". " + tr("Come back and check") +
                   "!!. " + kSmiley;
            break;
        case 3001:
            text = tr("Your Dragon EGG is ready to hatch") + ". " + tr("Come back and get him a home") + ". " + kSmiley;
            break;
        case 3002:
            text = tr("A new EGG is waiting in the breed lab") + ". " + tr("Come back and put it in the nursery") + ". " +
                   kSmiley;
            break;
        case 3003:
            text = tr("Your food in ready") + ". " + tr("Tap to collect") + ". " + kSmiley;
            break;
        case 3004:
            text = tr("It's all clean now") + ". " + tr("Now you have enough space for new dragon") + ". " + kSmiley;
            break;
        case 4001:
            text = tr("Your free rewards is availabel") + " " + kDragon + ". " + tr("Come and claim now") + "!!. " +
                   kSmiley;
            break;
        default:
            text = tr("Come Back And play Dragon");
            break;
    }

    // Builds whose creatures are not dragons name them by their own word.
    const GameApplication* app = GameApplication::sharedApplication();
    if (!app || app->themeWord.empty()) return text;
    text = GameApplication::replaceAll(std::move(text), "dragon", app->themeWord);
    return GameApplication::replaceAll(std::move(text), "Dragon", app->themeWord);
}

void LocalNotificationManager::setFridaySatDayNotification() {
    const struct tm now = *GameApplication::getCurrentDateAndTime();
    addNewNotification(2001, delayUntil(5, 18 * 3600, now), kTitle, kMessage, loadingBackground(), false);
    addNewNotification(2002, delayUntil(6, 10 * 3600, now), kTitle, kMessage, loadingBackground(), false);
}

void LocalNotificationManager::saveImage(std::string title, std::string message, int delaySeconds, int id,
                                         std::string picture, bool flag) {
    // TODO render target
    (void)title;
    (void)message;
    (void)delaySeconds;
    (void)id;
    (void)picture;
    (void)flag;
}

void LocalNotificationManager::cancelAllLocalNotification(int value) {
    VELKLocalNotifications::sharedManager()->cancelAllLocalNotification(value);
}

void LocalNotificationManager::onNotificationClicked(int id) {
    if (id == 1001) VELKFirebaseManager::onFirebaseMessagingParamsReceived("firebase=reward&gem=25");
}

void LocalNotificationManager::registerNatives() {
    using java::Arg;
    java::Natives::registerHandler(java::kAppActivity, "onNotificationClicked", [](const std::vector<Arg>& args) {
        sharedManager()->onNotificationClicked(args.empty() ? 0 : args[0].asInt());
    });
    // Only a trace, so it may run on the Java side's thread.
    java::Natives::registerHandler(
        java::kAppActivity, "onNotificationReceived", [](const std::vector<Arg>&) { engine::log("Worked!"); }, false);
}
