/*
 * Routes native calls from the Java side to handlers registered by class and method. A delivery
 * checks the arguments against the declared descriptor, tells the observer, then runs the handler
 * at once or posts it to the engine thread. Handlers, observer and a restart counter share one
 * mutex, which is never held while an observer or handler runs. A text variant turns typed words
 * into arguments and then takes the same path.
 */
#include "java/natives.h"

#include <map>
#include <mutex>

#include "engine/log.h"
#include "engine/threading.h"
#include "java/restart_hook.h"

namespace java {
namespace {

using Key = std::pair<std::string, std::string>;

struct Entry {
    Natives::Handler handler;
    // When true the handler runs as a task on the engine thread, otherwise on the thread that
    // delivers.
    bool post = true;
};

struct NativesState {
    std::mutex mutex;
    std::map<Key, Entry> handlers;
    // A single slot. A restart clears the handlers but leaves this in place.
    Natives::Observer observer;
    // Bumped at each restart: a native posted by an earlier run must not reach the handlers
    // the next run registers.
    unsigned generation = 0;
};

NativesState& state() {
    static NativesState s;
    return s;
}

// The handlers belong to the game's objects, which a restart destroys.
void ensureRegistered() {
    static RestartHook hook("java.natives", [] {
        auto& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        s.handlers.clear();
        ++s.generation;
    });
    hook.arm();
}

// Reads "name=value" pairs split by commas. "productId=gold,priceValue=1.99" is cut at index 14,
// giving the string "gold" and then the number 1.99. A value may contain "=", since the first one
// splits, but not a comma; a repeated name keeps its last value.
std::optional<JavaObject> objectFromText(const std::string& text) {
    JavaObject object;
    size_t pos = 0;
    // Equality is allowed so that a trailing comma gives one more, empty part, which is then
    // rejected. Empty text skips the loop and yields an object without fields.
    while (pos <= text.size() && !text.empty()) {
        size_t comma = text.find(',', pos);
        std::string part = text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        size_t eq = part.find('=');
        if (eq == std::string::npos || eq == 0) return std::nullopt;
        std::string name = part.substr(0, eq);
        std::string value = part.substr(eq + 1);
        if (name == "priceValue") {
            auto v = argFromText("D", value);
            if (!v) return std::nullopt;
            object.fields[name] = *v;
        } else {
            object.fields[name] = Arg(value);
        }
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    return object;
}

}  // namespace

void Natives::registerHandler(const std::string& cls, const std::string& method, Handler handler,
                              bool postToEngineThread) {
    ensureRegistered();
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Registering the same pair again replaces the earlier handler. The class is resolved here and
    // in each lookup, so short, dotted and slashed names meet at one key.
    s.handlers[{resolveClassName(cls), method}] = Entry{std::move(handler), postToEngineThread};
}

// Also stops a native that is queued but has not yet looked up its handler. A call that has
// already copied the handler still goes through.
void Natives::unregisterHandler(const std::string& cls, const std::string& method) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.handlers.erase({resolveClassName(cls), method});
}

bool Natives::hasHandler(const std::string& cls, const std::string& method) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.handlers.count({resolveClassName(cls), method}) > 0;
}

// Leaves the generation unchanged, so a queued native can still reach a handler registered under
// the same key before its task runs.
void Natives::clearHandlers() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.handlers.clear();
}

void Natives::setObserver(Observer observer) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.observer = std::move(observer);
}

// True means that the handler ran or was queued, not that a queued one has finished. Arguments
// that do not match stop the call before the observer sees it.
bool Natives::deliver(const std::string& clsName, const std::string& method, std::vector<Arg> args) {
    const std::string cls = resolveClassName(clsName);
    if (const char* declared = nativeDescriptor(cls, method)) {
        auto sig = parseDescriptor(declared);
        if (!sig || !argsMatch(args, sig->params)) {
            engine::log("Java native %s.%s%s: arguments (%s) do not match", cls.c_str(), method.c_str(),
                        declared, argTypes(args).c_str());
            return false;
        }
    }

    auto& s = state();
    Observer observer;
    Entry entry;
    unsigned generation = 0;
    bool found = false;
    {
        // Everything needed is copied under the lock and used after it, so an observer or handler
        // may register, unregister or deliver again without a deadlock.
        std::lock_guard<std::mutex> lock(s.mutex);
        observer = s.observer;
        auto it = s.handlers.find({cls, method});
        if (it != s.handlers.end()) {
            entry = it->second;
            found = true;
        }
        generation = s.generation;
    }
    // Called even when no handler is registered, and always before the handler, so state kept by
    // the observer is already up to date.
    if (observer) observer(cls, method, args);
    if (!found) {
        engine::log("Java native %s.%s has no handler", cls.c_str(), method.c_str());
        return false;
    }
    if (!entry.post) {
        entry.handler(args);
        return true;
    }
    // The handler is looked up again when the task runs: one unregistered meanwhile (its
    // object gone) must not be called.
    engine::runOnEngineThread([cls, method, generation, args = std::move(args)] {
        auto& st = state();
        Handler handler;
        {
            std::lock_guard<std::mutex> lock(st.mutex);
            // A native queued at generation 3 finds 4 after a restart and is dropped without a log
            // line.
            if (st.generation != generation) return;
            auto it = st.handlers.find({cls, method});
            if (it != st.handlers.end()) handler = it->second.handler;
        }
        if (handler)
            handler(args);
        else
            engine::log("Java native %s.%s has no handler", cls.c_str(), method.c_str());
    });
    return true;
}

bool Natives::deliverFromText(const std::string& clsName, const std::string& method,
                              const std::vector<std::string>& texts) {
    const std::string cls = resolveClassName(clsName);
    const char* declared = nativeDescriptor(cls, method);
    // The text can be converted only with declared types, so here, unlike in deliver(), an
    // undeclared native is refused.
    auto sig = declared ? parseDescriptor(declared) : std::nullopt;
    if (!sig) {
        engine::log("Java native %s.%s is not declared", cls.c_str(), method.c_str());
        return false;
    }
    const auto& params = sig->params;
    bool arrayLast = !params.empty() && params.back() == kObjectArrayType;
    // Parameters that take exactly one text each. onBillingErrorInapp has 2 and needs two texts;
    // onGetInappProducts has 0, and each text given becomes one object, with none giving an empty
    // array.
    size_t fixed = arrayLast ? params.size() - 1 : params.size();
    if (texts.size() < fixed || (!arrayLast && texts.size() != fixed)) {
        engine::log("Java native %s.%s%s takes %s%zu arguments, not %zu", cls.c_str(), method.c_str(),
                    declared, arrayLast ? "at least " : "", fixed, texts.size());
        return false;
    }
    std::vector<Arg> args;
    for (size_t i = 0; i < fixed; ++i) {
        auto arg = argFromText(params[i], texts[i]);
        if (!arg) {
            engine::log("Java native %s.%s: \"%s\" is not %s", cls.c_str(), method.c_str(), texts[i].c_str(),
                        typeInWords(params[i]).c_str());
            return false;
        }
        args.push_back(std::move(*arg));
    }
    if (arrayLast) {
        std::vector<JavaObject> objects;
        for (size_t i = fixed; i < texts.size(); ++i) {
            auto object = objectFromText(texts[i]);
            if (!object) {
                engine::log("Java native %s.%s: \"%s\" is not an object (name=value,...)", cls.c_str(),
                            method.c_str(), texts[i].c_str());
                return false;
            }
            objects.push_back(std::move(*object));
        }
        args.push_back(Arg::objects(std::move(objects)));
    }
    // Goes through the normal delivery, so the observer and the choice of thread apply to typed
    // natives too.
    return deliver(cls, method, std::move(args));
}

}  // namespace java
