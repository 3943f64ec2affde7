/*
 * Keeps a process-wide, mutex-guarded list of reset callbacks and runs them newest first, so later
 * singletons go before those they may depend on.
 */
#include "engine/registry.h"

#include <mutex>
#include <vector>

namespace engine {
namespace {
struct Entry {
    std::string name;
    std::function<void()> reset;
};
std::mutex& mutex() {
    static std::mutex m;
    return m;
}
std::vector<Entry>& entries() {
    static std::vector<Entry> e;
    return e;
}
}  // namespace

void Registry::add(const std::string& name, std::function<void()> reset) {
    std::lock_guard<std::mutex> lock(mutex());
    entries().push_back({name, std::move(reset)});
}

void Registry::resetAll() {
    // Taken out under the lock but run outside it, so a reset may call add() without deadlocking.
    std::vector<Entry> all;
    {
        std::lock_guard<std::mutex> lock(mutex());
        all.swap(entries());
    }
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        it->reset();
}

size_t Registry::size() {
    std::lock_guard<std::mutex> lock(mutex());
    return entries().size();
}

}  // namespace engine
