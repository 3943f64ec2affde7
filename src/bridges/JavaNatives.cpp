#include "bridges/JavaNatives.h"

#include "bridges/LocalNotificationManager.h"
#include "bridges/VELKFirebaseManager.h"

void registerJavaNatives() {
    VELKFirebaseManager::registerNatives();
    LocalNotificationManager::registerNatives();
}
