/*
 * Forwards billing requests to static methods of one Java class. Each call finds its method at run
 * time by name and JNI signature, so a change on the Java side has to be repeated here. Starting a
 * purchase or loading products returns no outcome to the caller.
 */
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

void InApp::purchase(const std::string& productId) {
    engine::log("InApp::purchase %s", productId.c_str());
    java::callStaticVoidMethod(java::kInAppPurchase, "purchase", "(Ljava/lang/String;)V", productId);
}

bool InApp::isInappServiceAvailable() {
    // "()Z" means no arguments and a boolean result; Java is asked on each call, nothing is
    // cached.
    return java::callStaticBooleanMethod(java::kInAppPurchase, "isInappServiceAvailable", "()Z");
}

void InApp::loadInappProducts(const std::string& ids, const std::string& separator) {
    engine::log("InApp::loadInappProducts %s", ids.c_str());
    engine::log("InApp::loadInappProducts %s", separator.c_str());
    java::callStaticVoidMethod(java::kInAppPurchase, "loadInappProducts",
                               "(Ljava/lang/String;Ljava/lang/String;)V", ids, separator);
}
