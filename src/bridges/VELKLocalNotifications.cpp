/*
 * Schedules and cancels local notifications through static methods of the Java activity class. The
 * shared manager holds no data of its own; the picture path alone decides which Java method shows
 * a notification.
 */
#include "bridges/VELKLocalNotifications.h"

#include <vector>

#include "core/GameApplication.h"
#include "core/SharedManager.h"
#include "java/bridge.h"
#include "java/classes.h"

namespace {

SharedManager<VELKLocalNotifications> sLocalNotifications("VELKLocalNotifications");

constexpr char kShowDescriptor[] =
    "(Ljava/lang/String;Ljava/lang/String;IILjava/lang/String;Ljava/lang/String;Z)V";

}  // namespace

VELKLocalNotifications* VELKLocalNotifications::sharedManager() {
    return sLocalNotifications.get();
}

VELKLocalNotifications* VELKLocalNotifications::create() {
    return createManager<VELKLocalNotifications>();
}

void VELKLocalNotifications::showLocalNotification(const std::string& title, const std::string& message,
                                                   int delaySeconds, int id, const std::string& picture,
                                                   bool flag) {
    const std::vector<std::string> parts = GameApplication::componentSeparatedByString(picture, "/");
    // Only the first folder counts, and its spelling must match exactly: "NotoficationImage/a.png"
    // goes to "ga" with "true", other paths to "showLocalNotification" with "false". Both methods
    // share one descriptor, in which that answer is a string and flag a real boolean.
    const bool rendered = parts.front() == "NotoficationImage";
    java::callStaticVoidMethod(java::kAppActivity, rendered ? "ga" : "showLocalNotification", kShowDescriptor,
                               title, message, delaySeconds, id, picture, rendered ? "true" : "false", flag);
}

void VELKLocalNotifications::cancelAllLocalNotification(int value) {
    java::callStaticVoidMethod(java::kAppActivity, "cancelLocalNotification", "(I)V", value);
}
