// Calls the player back to the game: local notifications for timers that finish while the game
// is closed, daily reminders and the weekly Friday and Saturday reminders. The activity shows
// them; the game chooses the id, the delay, the texts and the picture.
//
// Every pending notification is cancelled once per launch, when loading completes, and the
// ones that still make sense are scheduled again while the island is rebuilt.
#pragma once

#include <string>

class LocalNotificationManager {
  public:
    // What every game caller passes: the title, the stand-in for the id's own text, and the
    // loading background as picture (sent as it is; any other picture is rendered first).
    static constexpr const char* kTitle = "Get It Now!";
    static constexpr const char* kMessage = "message";
    static std::string loadingBackground();

    // The folder of the writable directory that rendered pictures are saved in.
    static constexpr const char* kImageFolder = "NotoficationImage";

    LocalNotificationManager() = default;
    virtual ~LocalNotificationManager() = default;

    static LocalNotificationManager* sharedManager();
    // A further instance; the caller owns it.
    static LocalNotificationManager* create();
    virtual bool init() { return true; }

    // An empty message or "message" stands for the id's own text; the title is translated.
    void addNewNotification(int id, int delaySeconds, std::string title, std::string message,
                            std::string picture, bool flag);
    // The id's text in the device's language, with the build's theme word for "dragon".
    std::string textForNotification(int id) const;
    // Schedules 2001 for Friday 18:00 and 2002 for Saturday 10:00 local time.
    void setFridaySatDayNotification();
    // Renders picture into a 640 x 320 PNG (background, picture, icon) and schedules the
    // notification with that file once it is written; nothing is scheduled when that fails.
    void saveImage(std::string title, std::string message, int delaySeconds, int id, std::string picture,
                   bool flag);
    void cancelAllLocalNotification(int value);
    // A tap on notification 1001 announces the push reward of 25 gems.
    void onNotificationClicked(int id);

    // The main activity's natives.
    static void registerNatives();
};
