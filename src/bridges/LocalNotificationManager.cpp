/*
 * Prepares the texts, delays and pictures of local notifications and passes them to
 * VELKLocalNotifications. addNewNotification settles the message and title, then either schedules
 * directly or goes through saveImage, which draws a PNG and schedules from the save callback. The
 * id ties the parts together: it selects the text, names the picture file and decides what a tap
 * does. Taps come back from the Java activity through the handlers set in registerNatives.
 */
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
#include "engine/render_texture.h"
#include "engine/sprite.h"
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

// The English wording is itself the lookup key, so changing a text here without changing the
// language data loses its translation.
std::string tr(const std::string& key) {
    return LanguageManager::sharedManager()->getStringForKey(key);
}

// Seconds from now to this week's day at the given second of the day (weeks start on Sunday).
// A moment already passed this week falls on the same day of the next week.
int delayUntil(int weekday, int secondOfDay, const struct tm& now) {
    // Seconds already gone today; 12:00:00 gives 43200.
    const int t = 3600 * now.tm_hour + 60 * now.tm_min + now.tm_sec;
    // tm_wday counts from Sunday as 0. On Wednesday (3) at noon, Friday (5) at 18:00 is 2 * 86400
    // + 64800 - 43200 = 194400 seconds away, or 54 hours.
    int delay = (weekday - now.tm_wday) * kDay + secondOfDay - t;
    // A delay of exactly zero also moves to next week. The difference is less than seven days
    // below zero at worst, so adding one week is enough.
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

void LocalNotificationManager::addNewNotification(int id, int delaySeconds, std::string title,
                                                  std::string message, std::string picture, bool flag) {
    // saveImage uses the title and message as they are given, so both are settled before the two
    // ways part.
    if (message.empty() || message == kMessage) message = textForNotification(id);
    title = tr(title);
    // The whole path is compared, so the same picture named by another path would be rendered.
    if (picture == loadingBackground()) {
        VELKLocalNotifications::sharedManager()->showLocalNotification(title, message, delaySeconds, id,
                                                                       picture, flag);
    } else {
        saveImage(std::move(title), std::move(message), delaySeconds, id, std::move(picture), flag);
    }
}

std::string LocalNotificationManager::textForNotification(int id) const {
    // Closes the heading of texts 2003 and 2004. The break tag goes into the message as ordinary
    // characters.
    const std::string love = std::string(" ") + kHeartEyes + " <br>";
    std::string text;
    switch (id) {
        case 1001:
            text = tr("Come Back And play Dragon") + "." + kSmiley;
            break;
        case 2001:
            text = tr("It\u2019s Friday Evening") + " " + kGrin + ". " +
                   tr("Come back and play for some Extra Rewards") + "! " + kSmiley;
            break;
        case 2002:
            text = tr("This Saturday seems lazy") + " " + kSleepy + ". " +
                   tr("Come back and play with NEW Dragons, events and extra rewards") + " " + kSmiley + ".";
            break;
        case 2003:
            // The brackets make a std::string of the blank and the translation first; without them
            // two character arrays would be added, which does not compile.
            text = kHeartEyes + (" " + tr("Its raining gold")) + love + tr("Tap here to collect, Hurry!");
            break;
        case 2004:
            // Some translations keep a placeholder the game never fills.
            text = kHeartEyes +
                   (" " + GameApplication::replaceAll(tr("Your Dragons are hungry"), " %@", "")) + love +
                   tr("Tap to Feed");
            break;
        case 2005:
            text = tr("New Dragons are available in the market") + " " + kDragon + ". " +
                   tr("Come back and check") + "!!. " + kSmiley;
            break;
        case 3001:
            text = tr("Your Dragon EGG is ready to hatch") + ". " + tr("Come back and get him a home") +
                   ". " + kSmiley;
            break;
        case 3002:
            text = tr("A new EGG is waiting in the breed lab") + ". " +
                   tr("Come back and put it in the nursery") + ". " + kSmiley;
            break;
        case 3003:
            text = tr("Your food in ready") + ". " + tr("Tap to collect") + ". " + kSmiley;
            break;
        case 3004:
            text = tr("It's all clean now") + ". " + tr("Now you have enough space for new dragon") + ". " +
                   kSmiley;
            break;
        case 4001:
            text = tr("Your free rewards is availabel") + " " + kDragon + ". " + tr("Come and claim now") +
                   "!!. " + kSmiley;
            break;
        // An id without its own case still gets a usable text, so the message is not left blank.
        default:
            text = tr("Come Back And play Dragon");
            break;
    }

    // Builds whose creatures are not dragons name them by their own word.
    const GameApplication* app = GameApplication::sharedApplication();
    // With an empty word, the replacements below would delete "dragon" from the text instead of
    // renaming it.
    if (!app || app->themeWord.empty()) return text;
    // The replacement runs on the translated text, so a translation without either spelling stays
    // as it is. Both spellings take themeWord exactly as written, and endings remain: with "Cat",
    // "Dragons" becomes "Cats".
    text = GameApplication::replaceAll(std::move(text), "dragon", app->themeWord);
    return GameApplication::replaceAll(std::move(text), "Dragon", app->themeWord);
}

void LocalNotificationManager::setFridaySatDayNotification() {
    // One copy of the time serves both reminders, so their delays count from the same moment.
    const struct tm now = *GameApplication::getCurrentDateAndTime();
    // On a Friday at 20:00 this reminder is 64800 - 72000 + 604800 = 597600 seconds away, in the
    // next week, while the Saturday one is 86400 + 36000 - 72000 = 50400 seconds away, the next
    // morning.
    addNewNotification(2001, delayUntil(5, 18 * 3600, now), kTitle, kMessage, loadingBackground(), false);
    addNewNotification(2002, delayUntil(6, 10 * 3600, now), kTitle, kMessage, loadingBackground(), false);
}

void LocalNotificationManager::saveImage(std::string title, std::string message, int delaySeconds, int id,
                                         std::string picture, bool flag) {
    auto* files = engine::FileUtils::getInstance();
    const std::string writable = files->getWritablePath();
    // Checked before anything is drawn, since without the folder the picture could not be saved.
    if (writable.empty() || !files->createDirectory(writable + kImageFolder)) {
        engine::log(
            "LocalNotificationManager: no folder for the picture of notification %d; it is not scheduled",
            id);
        return;
    }

    constexpr float kWidth = 640;
    constexpr float kHeight = 320;
    engine::RenderTexture* target =
        engine::RenderTexture::create(static_cast<int>(kWidth), static_cast<int>(kHeight));
    if (!target) return;

    engine::Sprite* background =
        engine::Sprite::create(GlobalConstants::LocalNotificationPath + "battle-stage-background-1.png");
    const engine::Size backgroundSize = background->getContentSize();
    // Each axis is scaled on its own to fill the target, so proportions may change: a 320 x 320
    // background gets the factors 2 and 1. With the anchor at its bottom-left corner, position 0,
    // 0 then covers the whole picture.
    background->setScale(kWidth / backgroundSize.width, kHeight / backgroundSize.height);
    background->setAnchorPoint(engine::Vec2(0, 0));
    background->setPosition(0, 0);

    engine::Sprite* image = engine::Sprite::create(picture);
    image->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The picture is centred at its own size; what reaches beyond 640 x 320 is cut off.
    image->setPosition(kWidth / 2, kHeight / 2);

    // The game's icon in the top-left corner.
    engine::Sprite* icon =
        engine::Sprite::create(GlobalConstants::LocalNotificationPath + "notification-icon.png");
    const engine::Size iconSize = icon->getContentSize();
    icon->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // y grows upwards and the anchor is the icon's centre, so a 64-pixel-high icon sits at 320 -
    // 32 = 288 and touches the top edge.
    icon->setPosition(iconSize.width / 2, kHeight - iconSize.height / 2);

    // Drawing has to happen between begin and end, and later sprites cover earlier ones:
    // background, then picture, then icon.
    target->begin();
    target->draw(background);
    target->draw(image);
    target->draw(icon);
    target->end();

    // The activity finds the file by this path, relative to the writable folder.
    const std::string path = std::string(kImageFolder) + "/" + std::to_string(id) + ".png";
    // Scheduling waits for the callback so that the notification does not name a file that is not
    // there yet. The values are captured by copy because the callback may run after this method
    // has returned. The file is named by the id alone, so a later picture for the same id uses the
    // same path.
    const bool saving = target->saveToFile(
        path, true,
        [title, message, delaySeconds, id, path, flag](engine::RenderTexture*, const std::string&) {
            VELKLocalNotifications::sharedManager()->showLocalNotification(title, message, delaySeconds, id,
                                                                           path, flag);
        });
    if (!saving)
        engine::log(
            "LocalNotificationManager: the picture of notification %d was not saved; it is not scheduled",
            id);
}

void LocalNotificationManager::cancelAllLocalNotification(int value) {
    VELKLocalNotifications::sharedManager()->cancelAllLocalNotification(value);
}

void LocalNotificationManager::onNotificationClicked(int id) {
    // Hands over text in the key=value form of push parameters, so the reward takes the same route
    // as one from a message. Other ids do nothing here.
    if (id == 1001) VELKFirebaseManager::onFirebaseMessagingParamsReceived("firebase=reward&gem=25");
}

void LocalNotificationManager::registerNatives() {
    using java::Arg;
    java::Natives::registerHandler(
        java::kAppActivity, "onNotificationClicked", [](const std::vector<Arg>& args) {
            // A call without arguments falls back to id 0, which onNotificationClicked ignores.
            sharedManager()->onNotificationClicked(args.empty() ? 0 : args[0].asInt());
        });
    // Only a trace, so it may run on the Java side's thread.
    java::Natives::registerHandler(
        java::kAppActivity, "onNotificationReceived", [](const std::vector<Arg>&) { engine::log("Worked!"); },
        false);
}
