/*
 * Registers the Java-facing handlers of the Firebase, local notification and ads managers, one
 * after another.
 */
#include "bridges/JavaNatives.h"

#include "bridges/LocalNotificationManager.h"
#include "bridges/VELKFirebaseManager.h"
#include "bridges/ads/ApplovinMaxAdsManager.h"

void registerJavaNatives() {
    VELKFirebaseManager::registerNatives();
    LocalNotificationManager::registerNatives();
    ApplovinMaxAdsManager::registerNatives();
}
