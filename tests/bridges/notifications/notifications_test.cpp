/*
 * Drives the scheduling of local notifications from the game's managers down to the calls recorded
 * for the Android activity, and the way back from a tap. The tests share the search paths,
 * writable folder, device clock and language, which the fixture sets up before each test. A
 * recorded call is compared as a row of text: method, title, message, delay in seconds, id,
 * picture, whether the picture was rendered, and the caller's last flag. Asset backgrounds are
 * scheduled at once, while other pictures are first drawn into a file, so those tests must run a
 * frame before they look.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bridges/BridgeFixture.h"
#include "bridges/LocalNotificationManager.h"
#include "bridges/VELKFirebaseManager.h"
#include "bridges/VELKLocalNotifications.h"
#include "engine/application.h"
#include "engine/clock.h"
#include "engine/files.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "java/fake_java.h"
#include "java/natives.h"
#include "testing/harness.h"

namespace {

// A picture that is passed on as it is, without rendering, so the tests using it can read the
// activity's calls without running a frame. The weekly reminders use the same path, and their
// expected rows depend on it.
const std::string kBackground = "Images/Stage/IntroScene/bg-intro-scene-1.jpg";

class NotificationTest : public BridgeTest {
  protected:
    // The base class goes first because app comes from it. The temporary folder must exist before
    // useAssets(), which hands its path to the file utilities.
    void SetUp() override {
        BridgeTest::SetUp();
        app->themeWord = "Dragon";
        writable = harness::makeTempDir("velk-notify");
        useAssets({});
        LocalNotificationManager::registerNatives();
        engine::DeviceClock::setTimeZoneOffset(0);
    }
    // The folder is removed after the base class has finished. Language and time zone are set
    // through static calls and are not tied to the application, so they are put back here or they
    // would carry over into the next test.
    void TearDown() override {
        BridgeTest::TearDown();
        harness::removeTree(writable);
        engine::Application::setLanguageCode("en");
        engine::DeviceClock::setTimeZoneOffset(0);
    }
    // The sample package, behind an optional folder of the test's own files.
    void useAssets(const std::string& front) {
        // The front folder is searched before the sample package, so a file in it replaces the
        // sample file of the same relative path and the rest still comes from the package. An
        // empty string means the package alone.
        auto* files = engine::FileUtils::getInstance();
        std::vector<std::string> paths;
        if (!front.empty()) paths.push_back(front);
        paths.push_back(harness::Harness::defaultAssets());
        files->setSearchPaths(paths);
        files->setWritablePath(writable);
    }
    static LocalNotificationManager* manager() { return LocalNotificationManager::sharedManager(); }
    // The activity's calls, each as its method and its arguments as text.
    static std::vector<std::vector<std::string>> activityCalls() {
        std::vector<std::vector<std::string>> out;
        for (const auto& call : java::FakeJava::notifications()) {
            std::vector<std::string> line{call.method};
            line.insert(line.end(), call.args.begin(), call.args.end());
            out.push_back(line);
        }
        return out;
    }
    // Puts the device clock at a local time of the week of Sunday 3 March 2024, in a time zone
    // an hour and a half east of UTC so that local time, not UTC, is what counts.
    static void setLocalTime(int weekday, int hour, int minute, int second) {
        // tm counts years from 1900 and months from 0, so 124 and 2 mean March 2024. Day 3 is the
        // Sunday, and adding the weekday gives the date: Friday, 5, becomes 8 March.
        struct tm t = {};
        t.tm_year = 124;
        t.tm_mon = 2;
        t.tm_mday = 3 + weekday;
        t.tm_hour = hour;
        t.tm_min = minute;
        t.tm_sec = second;
        const int64_t offset = 5400;
        engine::DeviceClock::setTimeZoneOffset(offset);
        // The fields are read as if they were UTC and the offset is then taken off. Local Sunday
        // 00:00 becomes Saturday 22:30 UTC, so code that took the weekday from UTC would be a day
        // out.
        engine::DeviceClock::set(engine::DeviceClock::fromUtc(t) - offset);
        // Checks the helper itself. A failed ASSERT leaves this function but not the test that
        // called it.
        ASSERT_EQ(engine::DeviceClock::localNow()->tm_wday, weekday);
        ASSERT_EQ(engine::DeviceClock::localNow()->tm_hour, hour);
    }

    std::string writable;
};

TEST_F(NotificationTest, WeeklyRemindersFallOnTheNextFridayEveningAndSaturdayMorning) {
    struct Case {
        const char* when;
        int weekday, hour, minute, second;
        // Seconds from the set time to the next Friday 18:00 and the next Saturday 10:00. From
        // Monday noon these are 4 days and 6 hours, 367200, and 4 days and 22 hours, 424800.
        // Exactly on the hour the result is a full week, 604800, and not 0. The two are worked out
        // separately: on Saturday at 09:59:59 one is a second away and the other almost six and a
        // half days.
        int friday, saturday;
    };
    const Case cases[] = {
        {"Monday noon", 1, 12, 0, 0, 367200, 424800},
        {"Sunday midnight", 0, 0, 0, 0, 5 * 86400 + 64800, 6 * 86400 + 36000},
        {"Friday 17:59:59", 5, 17, 59, 59, 1, 57601},
        {"Friday 18:00 sharp", 5, 18, 0, 0, 604800, 57600},
        {"Friday 19:00", 5, 19, 0, 0, 604800 - 3600, 54000},
        {"Saturday 09:59:59", 6, 9, 59, 59, 604800 - 57599, 1},
        {"Saturday 10:00 sharp", 6, 10, 0, 0, 604800 - 57600, 604800},
        {"Saturday noon", 6, 12, 0, 0, 540000, 597600},
        {"Saturday 23:59:59", 6, 23, 59, 59, 604800 - 107999, 604800 - 50399},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        java::Bridge::clearCalls();
        setLocalTime(c.weekday, c.hour, c.minute, c.second);
        manager()->setFridaySatDayNotification();
        // The texts are taken from the manager, so that this test fails on times, order or picture
        // but not on a change of wording; the texts have their own test.
        const std::string friday = manager()->textForNotification(2001);
        const std::string saturday = manager()->textForNotification(2002);
        const std::vector<std::vector<std::string>> expected = {
            {"showLocalNotification", "Get It Now!", friday, std::to_string(c.friday), "2001", kBackground,
             "false", "false"},
            {"showLocalNotification", "Get It Now!", saturday, std::to_string(c.saturday), "2002",
             kBackground, "false", "false"},
        };
        EXPECT_EQ(activityCalls(), expected);
    }
}

TEST_F(NotificationTest, EachIdHasItsTextWithTheThemeWord) {
    struct Case {
        int id;
        const char* dragon;
        // The text expected once the theme word is "Monster". A null pointer leaves the id out of
        // the second round; it does not claim that the text stays the same.
        const char* monster;
    };
    // The last two ids, 0 and 3005, have no text of their own and show the fallback, which differs
    // from 1001 by lacking the full stop and the emoji.
    const Case cases[] = {
        {1001, "Come Back And play Dragon.😃", "Come Back And play Monster.😃"},
        {2001, "It’s Friday Evening 😄. Come back and play for some Extra Rewards! 😃", nullptr},
        {2002, "This Saturday seems lazy 😴. Come back and play with NEW Dragons, events and extra rewards 😃.",
         "This Saturday seems lazy 😴. Come back and play with NEW Monsters, events and extra rewards 😃."},
        {2003, "😍 Its raining gold 😍 <br>Tap here to collect, Hurry!", nullptr},
        {2004, "😍 Your Dragons are hungry 😍 <br>Tap to Feed", "😍 Your Monsters are hungry 😍 <br>Tap to Feed"},
        {2005, "New Dragons are available in the market 🐉. Come back and check!!. 😃", nullptr},
        {3001, "Your Dragon EGG is ready to hatch. Come back and get him a home. 😃", nullptr},
        {3002, "A new EGG is waiting in the breed lab. Come back and put it in the nursery. 😃", nullptr},
        {3003, "Your food in ready. Tap to collect. 😃", nullptr},
        // The lower-case "dragon" takes the theme word too.
        {3004, "It's all clean now. Now you have enough space for new Dragon. 😃",
         "It's all clean now. Now you have enough space for new Monster. 😃"},
        {4001, "Your free rewards is availabel 🐉. Come and claim now!!. 😃", nullptr},
        {0, "Come Back And play Dragon", "Come Back And play Monster"},
        {3005, "Come Back And play Dragon", "Come Back And play Monster"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(manager()->textForNotification(c.id), c.dragon) << c.id;
    // Changing the word between the rounds is enough, since the text is put together at each call
    // and not kept from the first one.
    app->themeWord = "Monster";
    for (const Case& c : cases) {
        if (c.monster) {
            EXPECT_EQ(manager()->textForNotification(c.id), c.monster) << c.id;
        }
    }
}

TEST_F(NotificationTest, MessageStandsForTheIdsTextAndOtherMessagesGoAsTheyAre) {
    // Both "message" and an empty string are replaced by the text of the id; other wording goes
    // through unchanged. The delays 300, 301 and 302 differ so that a failing row can be matched
    // to its call.
    manager()->addNewNotification(3003, 300, "Get It Now!", "message", kBackground, false);
    manager()->addNewNotification(3003, 301, "Get It Now!", "", kBackground, true);
    manager()->addNewNotification(3003, 302, "Title of mine", "Your own words", kBackground, false);
    const std::string food = "Your food in ready. Tap to collect. 😃";
    const std::vector<std::vector<std::string>> expected = {
        {"showLocalNotification", "Get It Now!", food, "300", "3003", kBackground, "false", "false"},
        {"showLocalNotification", "Get It Now!", food, "301", "3003", kBackground, "false", "true"},
        {"showLocalNotification", "Title of mine", "Your own words", "302", "3003", kBackground, "false",
         "false"},
    };
    EXPECT_EQ(activityCalls(), expected);
}

TEST_F(NotificationTest, TitleAndTextsFollowTheDevicesLanguage) {
    engine::Application::setLanguageCode("pt");
    // The title is translated as well: "Get It Now!" is looked up in the device's language and
    // arrives as "Pegue Agora!".
    manager()->addNewNotification(2004, 172800, "Get It Now!", "message", kBackground, false);
    // The Portuguese text of the sample package carries a " %@" that is dropped.
    const std::vector<std::vector<std::string>> expected = {
        {"showLocalNotification", "Pegue Agora!", "😍 Seus Dragons estão com fome 😍 <br>Toque para alimentar",
         "172800", "2004", kBackground, "false", "false"},
    };
    EXPECT_EQ(activityCalls(), expected);
}

TEST_F(NotificationTest, EveryPlaceholderIsDroppedFromTheHungryText) {
    const std::string folder = harness::makeTempDir("velk-notify-texts");
    // Opening an output file does not create its folder, so it is made first. The paths are joined
    // by plain concatenation, which relies on makeTempDir() returning a path that ends in a
    // separator.
    std::filesystem::create_directories(folder + "Localization");
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before it is read.
    std::ofstream(folder + "Localization/language.plist") << R"(<plist><dict><key>english</key><dict>
        <key>Your Dragons are hungry</key><string>Your %@ Dragons are hungry %@</string>
        <key>Its raining gold</key><string>Its raining gold %@</string>
    </dict></dict></plist>)";
    useAssets(folder);
    // The space in front of each placeholder goes with it: "Your %@ Dragons are hungry %@" becomes
    // "Your Dragons are hungry", with no double space in the middle and none at the end.
    EXPECT_EQ(manager()->textForNotification(2004), "😍 Your Dragons are hungry 😍 <br>Tap to Feed");
    // Only 2004's text is cleaned.
    EXPECT_EQ(manager()->textForNotification(2003),
              "😍 Its raining gold %@ 😍 <br>Tap here to collect, Hurry!");
    harness::removeTree(folder);
}

TEST_F(NotificationTest, RenderedPicturesGoToGaAndAssetsToShowLocalNotification) {
    struct Case {
        const char* picture;
        const char* method;
        const char* kind;
    };
    // What decides is the first folder of the path, compared as a whole and without a leading
    // slash. "NotoficationImages" merely starts with the same letters and counts as an asset, as
    // does an empty path.
    const Case cases[] = {
        {"NotoficationImage/3001.png", "ga", "true"},
        {"NotoficationImage", "ga", "true"},
        {"Images/Stage/IntroScene/bg-intro-scene-1.jpg", "showLocalNotification", "false"},
        {"NotoficationImages/3001.png", "showLocalNotification", "false"},
        {"/NotoficationImage/3001.png", "showLocalNotification", "false"},
        {"", "showLocalNotification", "false"},
    };
    for (const Case& c : cases) {
        // Also empties the activity's list, so each round is compared with exactly one row.
        java::Bridge::clearCalls();
        VELKLocalNotifications::sharedManager()->showLocalNotification("T", "M", 60, 3001, c.picture, false);
        const std::vector<std::vector<std::string>> expected = {
            {c.method, "T", "M", "60", "3001", c.picture, c.kind, "false"}};
        EXPECT_EQ(activityCalls(), expected) << c.picture;
    }
    for (const auto& call : java::FakeJava::notifications())
        EXPECT_EQ(call.outcome, java::Call::Outcome::Done);
}

// A flat picture of one colour, written where the package would have it.
void writePicture(const std::string& fullPath, int w, int h, const std::vector<unsigned char>& rgba) {
    // Repeats the colour once per pixel. The colour must have four values, red, green, blue and
    // alpha, or the buffer does not match the width and height given to the image.
    std::vector<unsigned char> pixels;
    for (int i = 0; i < w * h; ++i)
        pixels.insert(pixels.end(), rgba.begin(), rgba.end());
    engine::Image image;
    ASSERT_TRUE(image.initWithRawData(pixels.data(), w, h));
    std::filesystem::create_directories(std::filesystem::path(fullPath).parent_path());
    ASSERT_TRUE(image.saveToFile(fullPath, true));
}

std::vector<unsigned char> pixelAt(const engine::Image& image, int col, int rowFromTop) {
    // Rows lie one after another from the top, four bytes to a pixel: column 19 of row 9 in a
    // picture 640 wide starts at (9 * 640 + 19) * 4 = 23116. Nothing checks the range, and an
    // image without alpha would need another factor.
    const unsigned char* p = image.getData() + (static_cast<size_t>(rowFromTop) * image.getWidth() + col) * 4;
    return {p[0], p[1], p[2], p[3]};
}

TEST_F(NotificationTest, AnyOtherPictureIsRenderedAndScheduledOnceItsFileIsWritten) {
    // The frame's pictures replaced by flat colours, so the layout can be read off the result.
    const std::string folder = harness::makeTempDir("velk-notify-art");
    const std::vector<unsigned char> blue = {0, 0, 255, 255}, green = {0, 255, 0, 255},
                                     red = {255, 0, 0, 255};
    // The three sizes differ from each other and from the 640 by 320 result, so the samples below
    // can tell a stretched picture from one drawn at its own size.
    writePicture(folder + "Images/LocalNotification/battle-stage-background-1.png", 4, 2, blue);
    writePicture(folder + "Images/LocalNotification/notification-icon.png", 20, 10, green);
    writePicture(folder + "Images/Egg/egg.png", 100, 50, red);
    // Puts the folder in front once its files are written, so the flat colours are found in place
    // of the package's artwork.
    useAssets(folder);

    manager()->addNewNotification(3001, 90, "Get It Now!", "message", "Images/Egg/egg.png", false);
    // Nothing is scheduled within the call itself. The request goes out during the next frame, and
    // the file it names is expected to be there by then.
    EXPECT_TRUE(activityCalls().empty());
    nextFrame();
    const std::vector<std::vector<std::string>> expected = {
        {"ga", "Get It Now!", manager()->textForNotification(3001), "90", "3001",
         "NotoficationImage/3001.png", "true", "false"}};
    EXPECT_EQ(activityCalls(), expected);

    engine::Image saved;
    // An ASSERT, because the pixel checks below read the image's memory directly and have nothing
    // to read if loading failed.
    ASSERT_TRUE(saved.initWithImageFile(writable + "NotoficationImage/3001.png"));
    EXPECT_EQ(saved.getWidth(), 640);
    EXPECT_EQ(saved.getHeight(), 320);
    EXPECT_TRUE(saved.hasAlpha());
    EXPECT_EQ(pixelAt(saved, 0, 0), green);  // the icon's corner is the picture's
    EXPECT_EQ(pixelAt(saved, 19, 9), green);
    // The icon covers columns 0 to 19 and rows 0 to 9, so this and the next sample are the first
    // pixels outside it to the right and below.
    EXPECT_EQ(pixelAt(saved, 20, 0), blue);  // the background, stretched to the whole frame
    EXPECT_EQ(pixelAt(saved, 0, 10), blue);
    EXPECT_EQ(pixelAt(saved, 639, 319), blue);
    // Centring gives (640 - 100) / 2 = 270 and (320 - 50) / 2 = 135, so the picture ends at column
    // 369 and row 184. The two samples after these corners lie one pixel outside, to the left and
    // below.
    EXPECT_EQ(pixelAt(saved, 270, 135), red);  // the picture, unscaled in the middle
    EXPECT_EQ(pixelAt(saved, 369, 184), red);
    EXPECT_EQ(pixelAt(saved, 269, 160), blue);
    EXPECT_EQ(pixelAt(saved, 320, 185), blue);
    harness::removeTree(folder);
}

TEST_F(NotificationTest, NoFolderForThePictureSchedulesNothing) {
    // A file where the folder belongs, then no writable folder at all.
    std::ofstream(writable + "NotoficationImage") << "in the way";
    manager()->addNewNotification(3002, 60, "Get It Now!", "message", "Images/Test/test-60x64.png", false);
    // Clears the path in the file utilities alone. The fixture's own copy stays, so TearDown() can
    // still remove the temporary folder.
    engine::FileUtils::getInstance()->setWritablePath("");
    manager()->addNewNotification(3003, 60, "Get It Now!", "message", "Images/Test/test-60x64.png", false);
    // Rendering is finished in a later frame, so an empty list right after the calls would prove
    // nothing.
    for (int i = 0; i < 3; ++i)
        nextFrame();
    EXPECT_TRUE(activityCalls().empty());
    EXPECT_EQ(engine::Log::count("it is not scheduled"), 2u);
}

TEST_F(NotificationTest, CancellingPassesTheValueOn) {
    manager()->cancelAllLocalNotification(0);
    const std::vector<std::vector<std::string>> expected = {{"cancelLocalNotification", "0"}};
    EXPECT_EQ(activityCalls(), expected);
    // at() throws on an empty list, so a missing call is reported as a failure and not read out of
    // bounds.
    EXPECT_EQ(java::FakeJava::notifications().at(0).outcome, java::Call::Outcome::Done);
}

TEST_F(NotificationTest, TappingNotification1001AnnouncesTheGemReward) {
    // First a tap on another id. The frames are run before the check, since the flag would still
    // be false at this point even if the tap had been taken for a reward.
    java::FakeJava::notificationClicked(3001);
    for (int i = 0; i < 3; ++i)
        nextFrame();
    VELKFirebaseManager* firebase = VELKFirebaseManager::sharedManager();
    EXPECT_FALSE(firebase->rewardAnnounced);

    // Values other than the expected 25 and 1, so that the checks at the end prove that the tap
    // wrote both fields.
    firebase->rewardAmount = 7;
    firebase->rewardType = 2;
    java::FakeJava::notificationClicked(1001);
    // The tap reaches the game on the engine thread only.
    EXPECT_FALSE(firebase->rewardAnnounced);
    for (int i = 0; i < 3; ++i)
        nextFrame();
    EXPECT_TRUE(firebase->rewardAnnounced);
    EXPECT_EQ(firebase->rewardAmount, 25);
    EXPECT_EQ(firebase->rewardType, 1);
}

TEST_F(NotificationTest, AReceivedNotificationIsOnlyTraced) {
    // No frame is run: the trace line is there as soon as the report is delivered. The two
    // arguments are plain text and schedule nothing.
    EXPECT_TRUE(java::Natives::deliver(java::kAppActivity, "onNotificationReceived", {"a", "b"}));
    EXPECT_TRUE(engine::Log::contains("Worked!"));
    EXPECT_TRUE(java::FakeJava::notifications().empty());
}

}  // namespace
