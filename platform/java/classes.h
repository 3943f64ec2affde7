// The Java classes of the application and what our Java side declares in them: the static
// methods the library may call and the natives it may receive, each with its JNI descriptor.
// The game names a class only through these constants.
#pragma once

#include <string>
#include <vector>

namespace java {

// Package of the engine's own Java classes and of the game's; the exported native symbol names
// would follow from them on a phone.
inline constexpr char kEnginePackage[] = "org/velk/lib/";
inline constexpr char kGamePackage[] = "org/velk/game/";

inline constexpr char kApplovinMaxAdsManager[] = "org/velk/game/ApplovinMaxAdsManager";
inline constexpr char kFirebaseManager[] = "org/velk/game/FirebaseManager";
inline constexpr char kVELKGoogleAnalytics[] = "org/velk/game/VELKGoogleAnalytics";
inline constexpr char kApplicationManager[] = "org/velk/game/ApplicationManager";
inline constexpr char kInAppPurchase[] = "org/velk/game/InAppPurchase";
// The main activity: local notifications go through it.
inline constexpr char kAppActivity[] = "org/velk/game/AppActivity";
// The engine's device class.
inline constexpr char kEngineDevice[] = "org/velk/lib/EngineDevice";

// Descriptor pieces, so that call sites spell the common types the same way.
inline constexpr char kStringType[] = "Ljava/lang/String;";
inline constexpr char kObjectArrayType[] = "[Ljava/lang/Object;";

struct MethodEntry {
    const char* cls;
    const char* method;
    const char* descriptor;
};

// The static methods that exist on the Java side (looked up by class, name and descriptor).
const std::vector<MethodEntry>& staticMethods();
// The natives each class declares, with the parameter types the Java side sends.
const std::vector<MethodEntry>& nativeMethods();
// Every class of the application's Java part.
const std::vector<const char*>& knownClasses();

bool isKnownClass(const std::string& cls);
// The descriptor of a static method, or null when the class has no method of that name.
// A name with several descriptors is not used by our Java side.
const char* staticMethodDescriptor(const std::string& cls, const std::string& method);
const char* nativeDescriptor(const std::string& cls, const std::string& method);

// Turns what a person types ("FirebaseManager", "org.velk.game.FirebaseManager") into the JNI
// class name; a name that matches no known class comes back with its dots made slashes.
std::string resolveClassName(const std::string& name);
// "org/velk/game/FirebaseManager" -> "FirebaseManager".
std::string shortClassName(const std::string& cls);

}  // namespace java
