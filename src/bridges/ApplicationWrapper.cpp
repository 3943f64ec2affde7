/*
 * Forwards application and device requests to static methods of the Java application manager and
 * hands back its answers. Each of those calls names the Java method and its JNI signature as text,
 * so a mismatch shows up only at run time. The two tracking requests stay on the C++ side and
 * write to the engine log. The class has no fields, so the shared instance and further ones behave
 * alike.
 */
#include "bridges/ApplicationWrapper.h"

#include "core/SharedManager.h"
#include "engine/log.h"
#include "java/bridge.h"
#include "java/classes.h"

namespace {

SharedManager<ApplicationWrapper> sWrapper("ApplicationWrapper");

// JNI signatures: the parameter types stand in the brackets and the result type follows, with V
// for none. They must change together with the Java methods they describe.
constexpr char kGetText[] = "()Ljava/lang/String;";
constexpr char kSetText[] = "(Ljava/lang/String;)V";
constexpr char kSetPair[] = "(Ljava/lang/String;Ljava/lang/String;)V";

}  // namespace

ApplicationWrapper* ApplicationWrapper::sharedManager() {
    return sWrapper.get();
}

ApplicationWrapper* ApplicationWrapper::create() {
    return createManager<ApplicationWrapper>();
}

std::string ApplicationWrapper::getBundleId() {
    return java::callStaticStringMethod(java::kApplicationManager, "getApplicationPackageName", kGetText);
}

std::string ApplicationWrapper::getDeviceUDID() {
    return java::callStaticStringMethod(java::kApplicationManager, "getDeviceUDID", kGetText);
}

void ApplicationWrapper::setUserIdentifier(const std::string& id) {
    java::callStaticVoidMethod(java::kApplicationManager, "setUserIdentifier", kSetText, id);
}

void ApplicationWrapper::setString(const std::string& key, const std::string& value) {
    java::callStaticVoidMethod(java::kApplicationManager, "setString", kSetPair, key, value);
}

bool ApplicationWrapper::isConnectedToInternet() {
    // "()Z" is the JNI form for no parameters and a boolean result.
    return java::callStaticBooleanMethod(java::kApplicationManager, "isConnectedToInternet", "()Z");
}

std::string ApplicationWrapper::getDeviceOSVersion() {
    // Unqualified log finds the member function here, so this line goes to Java as a tag and a
    // message; the engine's logger has to be named in full, as below.
    log("ApplicationWrapper-android-getDeviceOSVersion %s", java::kApplicationManager);
    return java::callStaticStringMethod(java::kApplicationManager, "getDeviceOSVersion", kGetText);
}

void ApplicationWrapper::log(const std::string& tag, const std::string& message) {
    java::callStaticVoidMethod(java::kApplicationManager, "log", kSetPair, tag, message);
}

std::string ApplicationWrapper::getDeviceName() {
    return java::callStaticStringMethod(java::kApplicationManager, "getDeviceName", kGetText);
}

void ApplicationWrapper::setUserEmail(const std::string& email) {
    java::callStaticVoidMethod(java::kApplicationManager, "setUserEmail", kSetText, email);
}

void ApplicationWrapper::setUserName(const std::string& name) {
    java::callStaticVoidMethod(java::kApplicationManager, "setUserName", kSetText, name);
}

void ApplicationWrapper::inAppReview() {
    java::callStaticVoidMethod(java::kApplicationManager, "inAppReview", "()V");
}

// No answer follows from this call, so a caller must not wait for one.
void ApplicationWrapper::requestTrackingAuthorization() {
    engine::log("ApplicationWrapper: tracking permission requested");
}

// No button press is reported back either; the title and message end up in the log alone.
void ApplicationWrapper::showNativeAlert(const std::string& title, const std::string& message) {
    engine::log("ApplicationWrapper: native alert \"%s\": %s", title.c_str(), message.c_str());
}
