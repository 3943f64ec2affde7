/*
 * Carries out calls to static Java methods by checking them, finding an answer and recording what
 * happened. All of it works on one shared state behind one mutex: the Bridge setters fill in
 * scripts, behaviours and missing marks, and callStaticMethod reads them. A call takes the lock
 * twice, first to look the method up and then to settle the answer and record it. Behaviours and
 * the listener run while the lock is free, so they may use Bridge themselves. The mutex is not
 * recursive, so nothing run under it may come back here.
 */
#include "java/bridge.h"

#include <deque>
#include <list>
#include <map>
#include <mutex>
#include <set>

#include "engine/call_record.h"
#include "engine/log.h"
#include "engine/threading.h"
#include "java/restart_hook.h"

namespace java {
namespace {

using Key = std::pair<std::string, std::string>;

// Answers set for one method. takeScripted tries the queue first, then the entry for the first
// argument, then the standing answer.
struct Script {
    std::optional<std::string> standing;
    std::deque<std::string> queued;
    std::map<std::string, std::string> byFirstArg;
};

// The record keeps the last Bridge::kKeptPerMethod calls of each class and method, in the order
// they were made. A poll the game makes for as long as it runs (the ads ask whether a video is
// loaded every two minutes) would otherwise grow the record, and the process, without end; a
// call made now and then is kept however long the run, since only its own kind pushes it out.
struct Record {
    std::list<Call> inOrder;
    // Holds iterators into inOrder, oldest first. List iterators survive insertions and the
    // removal of other elements, which a vector's would not.
    std::map<Key, std::deque<std::list<Call>::iterator>> byMethod;

    void add(Call call) {
        // The key must be read before the next line moves the call away.
        auto& kept = byMethod[{call.cls, call.method}];
        kept.push_back(inOrder.insert(inOrder.end(), std::move(call)));
        if (kept.size() > Bridge::kKeptPerMethod) {
            // The list entry goes first, while the deque still holds the iterator that finds it.
            // Only this method's oldest call is dropped; other methods keep theirs.
            inOrder.erase(kept.front());
            kept.pop_front();
        }
    }
    void clear() {
        inOrder.clear();
        // Both containers must be emptied together, or the iterators left here would point at
        // erased calls.
        byMethod.clear();
    }
};

struct BridgeState {
    std::mutex mutex;
    Record calls;
    std::function<void(const Call&)> listener;
    std::map<Key, Script> scripts;
    std::map<Key, Bridge::Behaviour> behaviours;
    std::set<std::string> missingClasses;
    std::set<Key> missingMethods;
};

BridgeState& state() {
    // Built on first use, and the language makes that safe when two threads arrive at once.
    static BridgeState s;
    return s;
}

// Only the record belongs to a run.
void ensureRegistered() {
    // The handler locks the mutex itself, so it must never run on a thread that already holds it;
    // callStaticMethod therefore gets here before locking.
    static RestartHook hook("java.bridge", [] {
        auto& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        s.calls.clear();
    });
    hook.arm();
}

bool classMissing(const BridgeState& s, const std::string& cls) {
    return !isKnownClass(cls) || s.missingClasses.count(cls) > 0;
}

bool methodMissing(const BridgeState& s, const std::string& cls, const std::string& method,
                   const std::string& descriptor) {
    // A mark hides the method whatever its descriptor, even when the table declares it.
    if (s.missingMethods.count({cls, method})) return true;
    const char* declared = staticMethodDescriptor(cls, method);
    // The descriptor must equal the declared one as text; a null means the table has no such
    // method.
    return !declared || descriptor != declared;
}

// The scripted answer for this call, if any; a queued answer is used up.
std::optional<std::string> takeScripted(BridgeState& s, const Key& key, const std::vector<Arg>& args) {
    auto it = s.scripts.find(key);
    if (it == s.scripts.end()) return std::nullopt;
    Script& script = it->second;
    // With "1" and "2" queued and "9" standing, three calls get 1, 2 and 9.
    if (!script.queued.empty()) {
        std::string v = std::move(script.queued.front());
        script.queued.pop_front();
        return v;
    }
    if (!args.empty()) {
        // The key is the argument's text form, so an int 5 is found under "5" and a true boolean
        // under "true".
        auto byArg = script.byFirstArg.find(args.front().toText());
        if (byArg != script.byFirstArg.end()) return byArg->second;
    }
    // Empty when only queued answers were set and they are used up; the caller then keeps the
    // behaviour's answer or the zero value.
    return script.standing;
}

}  // namespace

std::string Call::toText() const {
    std::string out = onEngineThread ? "engine " : "worker ";
    out += shortClassName(cls) + "." + method + "(";
    // The arguments are stored as plain text, so the descriptor is read again to learn which ones
    // to quote. When it is malformed, or has fewer parameters than there are arguments, the
    // argument is quoted as text.
    auto sig = parseDescriptor(descriptor);
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) out += ", ";
        bool text = !sig || i >= sig->params.size() || sig->params[i] == kStringType;
        // The billing key is a build setting that never appears in what we print.
        if (method == "initInApp" && shortClassName(cls) == "InAppPurchase") {
            // Every argument of this method is replaced by its length, whatever its position.
            out += "<key of " + std::to_string(args[i].size()) + " characters>";
            continue;
        }
        out += text ? "\"" + args[i] + "\"" : args[i];
    }
    out += ")";
    if (result != "V") out += result == kStringType ? " -> \"" + answer + "\"" : " -> " + answer;
    switch (outcome) {
        case Outcome::Done:
            break;
        case Outcome::MissingClass:
            out += " (missing class)";
            break;
        case Outcome::MissingMethod:
            out += " (missing method " + descriptor + ")";
            break;
        case Outcome::BadDescriptor:
            out += " (bad descriptor " + descriptor + ")";
            break;
        case Outcome::BadArguments:
            out += " (arguments do not match " + descriptor + ")";
            break;
    }
    return out;
}

Arg callStaticMethod(const std::string& result, const std::string& cls, const std::string& method,
                     const std::string& descriptor, std::vector<Arg> args) {
    ensureRegistered();
    auto& s = state();

    Call call;
    call.onEngineThread = engine::isEngineThread();
    call.thread = std::this_thread::get_id();
    call.cls = cls;
    call.method = method;
    call.descriptor = descriptor;
    call.result = result;
    for (const auto& a : args)
        call.args.push_back(a.toText());

    // Starts as the zero value, which is what a failed call, or one with no usable answer,
    // returns.
    Arg answer = zeroOf(result);
    auto sig = parseDescriptor(descriptor);
    Bridge::Behaviour behaviour;
    if (!sig) {
        engine::log("Java call %s.%s: malformed descriptor %s", cls.c_str(), method.c_str(),
                    descriptor.c_str());
        call.outcome = Call::Outcome::BadDescriptor;
    } else if (sig->result != result) {
        // The descriptor is well formed, but its return type differs from the one the caller will
        // read, so it counts as a bad descriptor too.
        engine::log("Java call %s.%s%s: the method does not return %s", cls.c_str(), method.c_str(),
                    descriptor.c_str(), typeInWords(result).c_str());
        call.outcome = Call::Outcome::BadDescriptor;
    } else if (!argsMatch(args, sig->params)) {
        engine::log("Java call %s.%s%s: arguments (%s) do not match the descriptor", cls.c_str(),
                    method.c_str(), descriptor.c_str(), argTypes(args).c_str());
        call.outcome = Call::Outcome::BadArguments;
    } else {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (classMissing(s, cls)) {
            call.outcome = Call::Outcome::MissingClass;
        } else if (methodMissing(s, cls, method, descriptor)) {
            call.outcome = Call::Outcome::MissingMethod;
        } else {
            auto it = s.behaviours.find({cls, method});
            // Copied so that it can run after the lock is released, even if another thread
            // replaces or removes it meanwhile. It stays empty unless the method was found.
            if (it != s.behaviours.end()) behaviour = it->second;
        }
    }
    if (call.outcome == Call::Outcome::MissingClass)
        engine::log("Java class not found: %s", cls.c_str());
    else if (call.outcome == Call::Outcome::MissingMethod)
        engine::log("Java method not found: %s.%s%s", cls.c_str(), method.c_str(), descriptor.c_str());

    std::optional<std::string> text;
    // Runs even when a scripted answer will replace its own, so its side effects happen either
    // way.
    if (behaviour) text = behaviour(args);

    std::function<void(const Call&)> listener;
    bool badAnswer = false;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (call.outcome == Call::Outcome::Done) {
            // This is done for void methods too, so a queued answer is used up by a void call
            // although its text is ignored.
            if (auto scripted = takeScripted(s, {cls, method}, args)) text = std::move(scripted);
        }
        if (call.outcome == Call::Outcome::Done && text && result != "V") {
            if (auto converted = argFromText(result, *text))
                answer = std::move(*converted);
            else
                badAnswer = true;
        }
        // Records the converted value and not the script's text, so "1" scripted for a boolean
        // shows as "true".
        if (result != "V") call.answer = answer.toText();
        s.calls.add(call);
        // Still under the lock, so calls made from several threads enter both records in the same
        // order.
        engine::CallRecord::add(shortClassName(cls), call.toText(), cls + "." + method);
        // Copied under the lock and called after it. A call already past this point may therefore
        // still reach the old listener after setListener returns.
        listener = s.listener;
    }
    // Logged outside the lock: the host's log sink may well read the record.
    if (badAnswer)
        engine::log("Java answer \"%s\" of %s.%s is not %s", text->c_str(), cls.c_str(), method.c_str(),
                    typeInWords(result).c_str());
    if (listener) listener(call);
    return answer;
}

std::vector<Call> Bridge::calls() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Hands out copies, so the caller can walk them while other threads go on recording.
    return {s.calls.inOrder.begin(), s.calls.inOrder.end()};
}

std::vector<Call> Bridge::callsOf(const std::string& cls) {
    // Recorded calls keep the class name as the caller gave it, so the short form has to be
    // resolved before comparing.
    std::string name = resolveClassName(cls);
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::vector<Call> out;
    for (const auto& c : s.calls.inOrder)
        if (c.cls == name) out.push_back(c);
    return out;
}

std::vector<Call> Bridge::callsOf(const std::string& cls, const std::string& method) {
    std::vector<Call> out;
    // The inner callsOf returns a fresh vector, so its elements can be moved out without touching
    // the record.
    for (auto& c : callsOf(cls))
        if (c.method == method) out.push_back(std::move(c));
    return out;
}

void Bridge::clearCalls() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.clear();
}

void Bridge::setListener(std::function<void(const Call&)> listener) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.listener = std::move(listener);
}

void Bridge::answer(const std::string& cls, const std::string& method, const std::string& value) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The key uses the resolved name because callStaticMethod looks scripts up by the name it is
    // given, without resolving it. Setting a standing answer again replaces the old one and leaves
    // the queued and per-argument ones alone.
    s.scripts[{resolveClassName(cls), method}].standing = value;
}

void Bridge::queueAnswer(const std::string& cls, const std::string& method, const std::string& value) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.scripts[{resolveClassName(cls), method}].queued.push_back(value);
}

void Bridge::answerFor(const std::string& cls, const std::string& method, const std::string& firstArg,
                       const std::string& value) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.scripts[{resolveClassName(cls), method}].byFirstArg[firstArg] = value;
}

void Bridge::clearAnswer(const std::string& cls, const std::string& method) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.scripts.erase({resolveClassName(cls), method});
}

void Bridge::markMissing(const std::string& cls, const std::string& method) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Nothing checks that the method exists; a mark on an undeclared name changes nothing, as the
    // call fails anyway.
    s.missingMethods.insert({resolveClassName(cls), method});
}

void Bridge::markMissingClass(const std::string& cls) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.missingClasses.insert(resolveClassName(cls));
}

void Bridge::clearMissing() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.missingClasses.clear();
    s.missingMethods.clear();
}

void Bridge::setBehaviour(const std::string& cls, const std::string& method, Behaviour behaviour) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // An empty function removes the entry, so whatever is stored can be called.
    if (behaviour)
        s.behaviours[{resolveClassName(cls), method}] = std::move(behaviour);
    else
        s.behaviours.erase({resolveClassName(cls), method});
}

void Bridge::clearBehaviours() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.behaviours.clear();
}

// Besides the behaviours, the listener stays in place and will hear of calls made after the reset.
void Bridge::resetAll() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.clear();
    s.scripts.clear();
    s.missingClasses.clear();
    s.missingMethods.clear();
}

}  // namespace java
