#include "bridges/JavaNatives.h"

#include "bridges/VELKFirebaseManager.h"

void registerJavaNatives() {
    VELKFirebaseManager::registerNatives();
}
