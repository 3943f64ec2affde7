#include "engine/call_record.h"

#include <atomic>
#include <mutex>

#include "engine/registry.h"

namespace engine {
namespace {
struct State {
    std::mutex mutex;
    std::vector<CallRecord::Entry> entries;
    // The registry forgets its entries at each restart: the first call after one signs up again.
    std::atomic<bool> armed{false};
};
State& state() {
    static State s;
    return s;
}
}  // namespace

void CallRecord::add(const std::string& channel, const std::string& text) {
    auto& s = state();
    if (!s.armed.exchange(true)) {
        Registry::add("CallRecord", [] {
            state().armed = false;
            clear();
        });
    }
    std::lock_guard<std::mutex> lock(s.mutex);
    s.entries.push_back({channel, text});
}

std::vector<CallRecord::Entry> CallRecord::entries() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.entries;
}

std::vector<CallRecord::Entry> CallRecord::entriesOf(const std::string& channel) {
    std::vector<Entry> out;
    for (auto& e : entries())
        if (e.channel == channel) out.push_back(std::move(e));
    return out;
}

void CallRecord::clear() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.entries.clear();
}

}  // namespace engine
