#include "store/InApp.h"

#include "bridges/config/Config.h"
#include "engine/log.h"
#include "java/bridge.h"
#include "java/classes.h"

void InApp::initInApp() {
    engine::log("initInApp-cpp");
    // The key goes to the Java side only; it is never written to the log.
    java::callStaticVoidMethod(java::kInAppPurchase, "initInApp", "(Ljava/lang/String;)V",
                               Config::sharedManager()->billingPublicKey);
}
