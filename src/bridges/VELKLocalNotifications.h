// The main activity's notification methods, as the game calls them.
#pragma once

#include <string>

class VELKLocalNotifications {
  public:
    VELKLocalNotifications() = default;
    virtual ~VELKLocalNotifications() = default;

    static VELKLocalNotifications* sharedManager();
    // A further instance; the caller owns it.
    static VELKLocalNotifications* create();
    virtual bool init() { return true; }

    // A picture in the "NotoficationImage" folder of the writable directory was rendered for
    // this notification and goes to the activity's `ga`; any other picture is an asset and
    // goes to `showLocalNotification`.
    void showLocalNotification(const std::string& title, const std::string& message, int delaySeconds, int id,
                               const std::string& picture, bool flag);
    // 0 removes every pending notification of the game.
    void cancelAllLocalNotification(int value);
};
