// The natives: what the Java side calls in the library. Each is a plain entry point that any
// thread may call; it copies its arguments and, unless its handler asked otherwise, posts the
// handler's call to the engine thread, where natives run in the order they arrived. The game's
// subsystems register the handlers.
//
// Object arrays (`onGetInappProducts`) arrive as one Arg holding a list of JavaObject records
// whose fields are read by name, as the game reads them from the Java objects.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "java/arg.h"
#include "java/classes.h"

namespace java {

class Natives {
  public:
    using Handler = std::function<void(const std::vector<Arg>& args)>;

    // A later registration for the same native replaces the earlier one. Natives that only
    // trace may run on the arriving thread (postToEngineThread false). Class names may be short.
    static void registerHandler(const std::string& cls, const std::string& method, Handler handler,
                                bool postToEngineThread = true);
    static void unregisterHandler(const std::string& cls, const std::string& method);
    static bool hasHandler(const std::string& cls, const std::string& method);
    static void clearHandlers();

    // The Java side calls a native. Arguments of a declared native must fit its parameters.
    // False (and a log line) when nothing will run: no handler, or arguments that do not fit.
    static bool deliver(const std::string& cls, const std::string& method, std::vector<Arg> args = {});
    // The same from text, converted by the native's declared parameter types (for the host's
    // `java` command). An object array takes all remaining texts, one object each, written
    // "name=value,name=value"; "priceValue" is read as a double, other fields as text.
    static bool deliverFromText(const std::string& cls, const std::string& method,
                                const std::vector<std::string>& args);

    // Sees every native as it arrives, on the arriving thread, before its handler is posted;
    // the fake Java side keeps its own state in step with what the host delivers by hand.
    using Observer =
        std::function<void(const std::string& cls, const std::string& method, const std::vector<Arg>& args)>;
    static void setObserver(Observer observer);
};

}  // namespace java
