/*
 * Checks which Java calls ApplicationWrapper and TWDevice make and how they turn the answers into
 * C++ values. A test scripts answers on the bridge, calls the wrapper and then compares the
 * recorded calls, either with their descriptors or, through callsTo, by method and arguments
 * alone. Answers and records are static state that the fixture clears around each test; within one
 * test the calls pile up, so later checks see the earlier calls too. Other tests mark a class or
 * method as missing, or pass input that must be stopped before it reaches Java.
 */
#include "bridges/ApplicationWrapper.h"

#include <cmath>
#include <limits>

#include "BridgeFixture.h"
#include "bridges/TWDevice.h"
#include "engine/files.h"

namespace {

// The recorded calls with their descriptors: "Class.method descriptor (args)".
std::vector<std::string> recorded() {
    std::vector<std::string> out;
    for (const auto& call : java::Bridge::calls()) {
        // Java methods are looked up by name and descriptor together, and a wrong descriptor fails
        // only at run time, so it is part of the compared text.
        std::string text = java::shortClassName(call.cls) + "." + call.method + " " + call.descriptor + " (";
        for (size_t i = 0; i < call.args.size(); ++i)
            text += (i ? "," : "") + call.args[i];
        out.push_back(text + ")");
    }
    return out;
}

}  // namespace

TEST_F(BridgeTest, ApplicationWrapperCallsTheApplicationManager) {
    auto* wrapper = ApplicationWrapper::sharedManager();
    java::Bridge::answer(java::kApplicationManager, "getApplicationPackageName", "org.velk.islands");
    java::Bridge::answer(java::kApplicationManager, "getDeviceUDID", "abc123");
    java::Bridge::answer(java::kApplicationManager, "getDeviceName", "Phone");
    java::Bridge::answer(java::kApplicationManager, "getDeviceOSVersion", "13");
    // Scripted answers are text, also for a method that returns a boolean.
    java::Bridge::answer(java::kApplicationManager, "isConnectedToInternet", "true");

    EXPECT_EQ(wrapper->getBundleId(), "org.velk.islands");
    EXPECT_EQ(wrapper->getDeviceUDID(), "abc123");
    wrapper->setUserIdentifier("abc123");
    wrapper->setString("SessionNo", "4");
    EXPECT_TRUE(wrapper->isConnectedToInternet());
    EXPECT_EQ(wrapper->getDeviceOSVersion(), "13");
    EXPECT_EQ(wrapper->getDeviceName(), "Phone");
    wrapper->setUserEmail("a@b");
    wrapper->setUserName("Ann");
    wrapper->inAppReview();

    const std::string path = java::kApplicationManager;
    // Compares the whole list, so an extra call or a changed order fails as well. Asking for the
    // system version leaves two records: a log call that carries the class path, then the question
    // itself.
    EXPECT_EQ(recorded(),
              (std::vector<std::string>{
                  "ApplicationManager.getApplicationPackageName ()Ljava/lang/String; ()",
                  "ApplicationManager.getDeviceUDID ()Ljava/lang/String; ()",
                  "ApplicationManager.setUserIdentifier (Ljava/lang/String;)V (abc123)",
                  "ApplicationManager.setString (Ljava/lang/String;Ljava/lang/String;)V (SessionNo,4)",
                  "ApplicationManager.isConnectedToInternet ()Z ()",
                  "ApplicationManager.log (Ljava/lang/String;Ljava/lang/String;)V "
                  "(ApplicationWrapper-android-getDeviceOSVersion %s," +
                      path + ")",
                  "ApplicationManager.getDeviceOSVersion ()Ljava/lang/String; ()",
                  "ApplicationManager.getDeviceName ()Ljava/lang/String; ()",
                  "ApplicationManager.setUserEmail (Ljava/lang/String;)V (a@b)",
                  "ApplicationManager.setUserName (Ljava/lang/String;)V (Ann)",
                  "ApplicationManager.inAppReview ()V ()",
              }));
    // The setters return nothing, so the outcome is the only sign that their calls went through.
    for (const auto& call : java::Bridge::calls())
        EXPECT_EQ(call.outcome, java::Call::Outcome::Done) << call.toText();
}

TEST_F(BridgeTest, ApplicationWrapperAnswersEmptyWhenJavaIsMissing) {
    java::Bridge::markMissingClass(java::kApplicationManager);
    auto* wrapper = ApplicationWrapper::sharedManager();
    EXPECT_EQ(wrapper->getBundleId(), "");
    EXPECT_EQ(wrapper->getDeviceUDID(), "");
    EXPECT_FALSE(wrapper->isConnectedToInternet());
    // Nothing comes back to compare; the step passes by returning although the class is missing.
    wrapper->setString("UserLevel", "3");
}

TEST_F(BridgeTest, TrackingQuestionsHaveFixedAnswers) {
    auto* wrapper = ApplicationWrapper::sharedManager();
    // Repeated so that neither a request nor the refusal passed to didTrackingAuthorized can
    // change a later answer: isAuthorized stays true after a false.
    for (int i = 0; i < 3; ++i) {
        wrapper->requestTrackingAuthorization();
        wrapper->didTrackingAuthorized(false);
        EXPECT_TRUE(wrapper->isAuthorized());
        EXPECT_FALSE(wrapper->isNotDetermined());
        EXPECT_FALSE(wrapper->isDenied());
        EXPECT_FALSE(wrapper->isRestricted());
        EXPECT_FALSE(wrapper->shouldTrackingRequest());
    }
    wrapper->showPopUpRate();
    wrapper->openUrl("https://example.org");
    wrapper->showNativeAlert("t", "m");
    // Covers the loop above too: not one of these calls may reach Java.
    EXPECT_TRUE(java::Bridge::calls().empty());
}

TEST_F(BridgeTest, DeviceCallsTheEngineDeviceClass) {
    java::Bridge::answer(java::kEngineDevice, "getDeviceModel", "VT-100");
    java::Bridge::answer(java::kEngineDevice, "canVibrate", "true");
    EXPECT_EQ(TWDevice::getDeviceModel(), "VT-100");
    // No answer is scripted for this one, and the result is an empty string.
    EXPECT_EQ(TWDevice::getDeviceSystemVersion(), "");
    EXPECT_TRUE(TWDevice::canVibrate());
    TWDevice::vibrate(200);
    // Marking the method as missing outweighs the "true" scripted above.
    java::Bridge::markMissing(java::kEngineDevice, "canVibrate");
    EXPECT_FALSE(TWDevice::canVibrate());
    EXPECT_EQ(callsTo({"vibrate"}), (std::vector<std::string>{"EngineDevice.vibrate(200)"}));
}

TEST_F(BridgeTest, CropImageFileNeedsAPathAndARectangle) {
    // Each of the two calls breaks just one condition, first the path, then the rectangle, so both
    // checks are proved separately.
    TWDevice::cropImageFile("", engine::Rect(1, 2, 3, 4));
    TWDevice::cropImageFile("/tmp/a.png", engine::Rect::ZERO);
    EXPECT_TRUE(callsTo({"cropImageFile"}).empty());

    // Fractions are cut towards zero: 1.9 becomes 1, 100.99 becomes 100 and -3.7 becomes -3, where
    // rounding down would give -4.
    TWDevice::cropImageFile("/tmp/a.png", engine::Rect(1.9f, 2.5f, 100.99f, -3.7f));
    const float huge = std::numeric_limits<float>::max();
    // Converting a float outside the range of int is undefined in C++, so the limits are fixed
    // here: NaN becomes 0 and the huge values stop at 2147483647 and -2147483648. A height of 0
    // alone does not stop the call.
    TWDevice::cropImageFile("/tmp/b.png", engine::Rect(std::nanf(""), huge, -huge, 0));
    EXPECT_EQ(
        callsTo({"cropImageFile"}),
        (std::vector<std::string>{"EngineDevice.cropImageFile(/tmp/a.png,1,2,100,-3)",
                                  "EngineDevice.cropImageFile(/tmp/b.png,0,2147483647,-2147483648,0)"}));
    EXPECT_TRUE(engine::Log::contains("cropImageFile (CPP): file = /tmp/a.png"));
}

TEST_F(BridgeTest, SaveToMediaStoreNeedsAPathAndAWritableFolder) {
    auto* files = engine::FileUtils::getInstance();
    // With no writable folder a good path is not enough, and Java is not called.
    files->setWritablePath("");
    EXPECT_FALSE(TWDevice::canSaveToOSStorage());
    TWDevice::saveImageFileToOSStorage("/tmp/shot.png");
    EXPECT_TRUE(callsTo({"saveToMediaStore"}).empty());

    files->setWritablePath("/tmp/velk-device/");
    EXPECT_TRUE(TWDevice::canSaveToOSStorage());
    // Now the folder is there and the path is missing, so the call is still held back.
    TWDevice::saveImageFileToOSStorage("");
    EXPECT_TRUE(callsTo({"saveToMediaStore"}).empty());
    TWDevice::saveImageFileToOSStorage("/tmp/shot.png");
    EXPECT_EQ(callsTo({"saveToMediaStore"}),
              (std::vector<std::string>{"EngineDevice.saveToMediaStore(/tmp/shot.png)"}));
    for (const char* trace : {"saveImageFileToOSStorage (CPP): 1 - file = /tmp/shot.png",
                              "saveImageFileToOSStorage (CPP): 2", "saveImageFileToOSStorage (CPP): 3"})
        EXPECT_TRUE(engine::Log::contains(trace)) << trace;
    // Puts the empty path back, so a test that shares this object does not find the folder set.
    files->setWritablePath("");
}
