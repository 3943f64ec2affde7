// Device functions over the engine's device class.
#pragma once

#include <string>

#include "engine/types.h"

class TWDevice {
  public:
    static std::string getDeviceModel();
    static std::string getDeviceSystemVersion();
    // False when the Java side has no such method.
    static bool canVibrate();
    static void vibrate(int value);
    // Whether there is a writable folder to save into.
    static bool canSaveToOSStorage();
    // Nothing when the path is empty or the rectangle is the zero rectangle.
    static void cropImageFile(const std::string& path, const engine::Rect& rect);
    static void saveImageFileToOSStorage(const std::string& path);
};
