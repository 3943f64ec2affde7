/*
 * Thin layer between game code and static methods of the Java class in java::kEngineDevice. Each
 * call names a method and its JNI descriptor, and the class keeps no state of its own. The two
 * image functions check their input in C++ first, so unusable requests never reach Java.
 */
#include "bridges/TWDevice.h"

#include <climits>
#include <cmath>

#include "engine/files.h"
#include "engine/log.h"
#include "java/bridge.h"
#include "java/classes.h"

namespace {

constexpr char kGetText[] = "()Ljava/lang/String;";

// Cut to a whole number; a value no int can hold (or not a number) is pinned instead of
// overflowing the conversion.
int wholePixels(float value) {
    if (std::isnan(value)) return 0;
    // As a float INT_MAX rounds up to 2147483648, which no int can hold, so the test must be >=.
    // The next smaller float, 2147483520, converts without overflow.
    if (value >= static_cast<float>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<float>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

std::string TWDevice::getDeviceModel() {
    return java::callStaticStringMethod(java::kEngineDevice, "getDeviceModel", kGetText);
}

std::string TWDevice::getDeviceSystemVersion() {
    return java::callStaticStringMethod(java::kEngineDevice, "getDeviceSystemVersion", kGetText);
}

bool TWDevice::canVibrate() {
    return java::callStaticBooleanMethod(java::kEngineDevice, "canVibrate", "()Z");
}

void TWDevice::vibrate(int value) {
    java::callStaticVoidMethod(java::kEngineDevice, "vibrate", "(I)V", value);
}

bool TWDevice::canSaveToOSStorage() {
    return !engine::FileUtils::getInstance()->getWritablePath().empty();
}

void TWDevice::cropImageFile(const std::string& path, const engine::Rect& rect) {
    // Only the exact zero rectangle is refused; one with an origin but no size is still passed on.
    if (path.empty() || rect == engine::Rect::ZERO) return;
    engine::log("cropImageFile (CPP): file = %s", path.c_str());
    java::callStaticVoidMethod(java::kEngineDevice, "cropImageFile", "(Ljava/lang/String;IIII)V", path,
                               wholePixels(rect.origin.x), wholePixels(rect.origin.y),
                               wholePixels(rect.size.width), wholePixels(rect.size.height));
}

void TWDevice::saveImageFileToOSStorage(const std::string& path) {
    if (path.empty() || !canSaveToOSStorage()) return;
    engine::log("saveImageFileToOSStorage (CPP): 1 - file = %s", path.c_str());
    // The descriptor lookup asks whether the Java method exists before calling it. A log that
    // stops at step 1 means it was not found.
    if (!java::staticMethodDescriptor(java::kEngineDevice, "saveToMediaStore")) return;
    engine::log("saveImageFileToOSStorage (CPP): 2");
    java::callStaticVoidMethod(java::kEngineDevice, "saveToMediaStore", "(Ljava/lang/String;)V", path);
    engine::log("saveImageFileToOSStorage (CPP): 3");
}
