// The bridge to the application's Java part: static methods called by class, method and JNI
// descriptor. Headless, the Java side is a recorder with scripted answers (see fake_java.h).
//
// A method is looked up at each call, by class, name and descriptor, in the table of what our
// Java side declares (classes.h). A missing class or method, a malformed descriptor or arguments
// that do not fit it are written to the log and the call has no effect: it answers false, 0 or
// empty text. Every call is recorded, failed ones too, with the thread it was made on: calls
// belong on the engine thread, but the start-up data load makes a few from its worker thread.
// The record holds the last kKeptPerMethod calls of each class and method, so that a run of any
// length keeps it bounded.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/call_record.h"
#include "java/arg.h"
#include "java/classes.h"

namespace java {

struct Call {
    enum class Outcome { Done, MissingClass, MissingMethod, BadDescriptor, BadArguments };

    bool onEngineThread = false;
    std::thread::id thread;
    std::string cls;
    std::string method;
    std::string descriptor;
    std::string result;             // the return type the caller asked for ("V", "Z", ...)
    std::vector<std::string> args;  // each argument as text
    std::string answer;             // as text; empty for a void method
    Outcome outcome = Outcome::Done;

    // engine FirebaseManager.getRemoteConfigValue("ad_freq") -> "3"
    // engine ApplicationManager.isTablet() -> false (missing method ()Z)
    std::string toText() const;
};

// The calls themselves. `result` is the return type the caller expects ("V", "Z", "I", "F" or
// "Ljava/lang/String;"); it must be the descriptor's.
Arg callStaticMethod(const std::string& result, const std::string& cls, const std::string& method,
                     const std::string& descriptor, std::vector<Arg> args);

template <class... A>
void callStaticVoidMethod(const std::string& cls, const std::string& method, const std::string& descriptor,
                          A&&... args) {
    callStaticMethod("V", cls, method, descriptor, {Arg(std::forward<A>(args))...});
}
template <class... A>
bool callStaticBooleanMethod(const std::string& cls, const std::string& method, const std::string& descriptor,
                             A&&... args) {
    return callStaticMethod("Z", cls, method, descriptor, {Arg(std::forward<A>(args))...}).asBool();
}
template <class... A>
int callStaticIntMethod(const std::string& cls, const std::string& method, const std::string& descriptor,
                        A&&... args) {
    return callStaticMethod("I", cls, method, descriptor, {Arg(std::forward<A>(args))...}).asInt();
}
template <class... A>
float callStaticFloatMethod(const std::string& cls, const std::string& method, const std::string& descriptor,
                            A&&... args) {
    return callStaticMethod("F", cls, method, descriptor, {Arg(std::forward<A>(args))...}).asFloat();
}
// UTF-8, owned by the caller.
template <class... A>
std::string callStaticStringMethod(const std::string& cls, const std::string& method,
                                   const std::string& descriptor, A&&... args) {
    return callStaticMethod(kStringType, cls, method, descriptor, {Arg(std::forward<A>(args))...}).asString();
}

// The record and the script. Class names given here may be short ("FirebaseManager") or dotted;
// they are resolved with resolveClassName. Safe to use from any thread.
//
// A restart (engine::Registry) clears the record only: what a test or the host scripted stays
// for the next launch, so a story of several launches is scripted once. resetAll() clears the
// script too.
class Bridge {
  public:
    // Enough for any one story a test tells of a method; a poll fills it within a virtual day.
    // The same bound as the engine's record of every outgoing call, so the two show the same.
    static constexpr size_t kKeptPerMethod = engine::CallRecord::kKeptPerKind;

    // In the order made, the older calls of a method beyond kKeptPerMethod let go.
    static std::vector<Call> calls();
    static std::vector<Call> callsOf(const std::string& cls);
    static std::vector<Call> callsOf(const std::string& cls, const std::string& method);
    static void clearCalls();
    // Called after each call is recorded, on the calling thread; null to stop.
    static void setListener(std::function<void(const Call&)> listener);

    // The answer of every later call, as text converted to the return type ("true" or "1" for
    // a boolean, "12" for an int, the text itself for a string).
    static void answer(const std::string& cls, const std::string& method, const std::string& value);
    // Answers used once each, in order, before the standing answer.
    static void queueAnswer(const std::string& cls, const std::string& method, const std::string& value);
    // The answer when the first argument's text is `firstArg` (a remote configuration key, say);
    // comes before the standing answer.
    static void answerFor(const std::string& cls, const std::string& method, const std::string& firstArg,
                          const std::string& value);
    // Drops the standing, queued and per-argument answers of a method.
    static void clearAnswer(const std::string& cls, const std::string& method);

    static void markMissing(const std::string& cls, const std::string& method);
    static void markMissingClass(const std::string& cls);
    static void clearMissing();

    // The fake Java side's own doing for a method: run for each call that finds its method
    // (outside the bridge's lock, on the calling thread), it may answer; a scripted answer
    // still wins over it. Kept by resetAll(); removed by clearBehaviours().
    using Behaviour = std::function<std::optional<std::string>(const std::vector<Arg>& args)>;
    static void setBehaviour(const std::string& cls, const std::string& method, Behaviour behaviour);
    static void clearBehaviours();

    // Record, answers and missing marks.
    static void resetAll();
};

}  // namespace java
