#include "engine/call_record.h"

#include <atomic>
#include <deque>
#include <list>
#include <map>
#include <mutex>
#include <utility>

#include "engine/registry.h"

namespace engine {
namespace {
struct State {
    std::mutex mutex;
    std::list<CallRecord::Entry> entries;
    // Each kind's entries, oldest first, to let the oldest go when the kind is full.
    std::map<std::pair<std::string, std::string>, std::deque<std::list<CallRecord::Entry>::iterator>> byKind;
    // The registry forgets its entries at each restart: the first call after one signs up again.
    std::atomic<bool> armed{false};
};
State& state() {
    static State s;
    return s;
}
}  // namespace

void CallRecord::add(const std::string& channel, const std::string& text, const std::string& kind) {
    auto& s = state();
    if (!s.armed.exchange(true)) {
        Registry::add("CallRecord", [] {
            state().armed = false;
            clear();
        });
    }
    std::lock_guard<std::mutex> lock(s.mutex);
    auto& kept = s.byKind[{channel, kind.empty() ? text.substr(0, text.find(' ')) : kind}];
    kept.push_back(s.entries.insert(s.entries.end(), Entry{channel, text}));
    if (kept.size() > kKeptPerKind) {
        s.entries.erase(kept.front());
        kept.pop_front();
    }
}

std::vector<CallRecord::Entry> CallRecord::entries() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return {s.entries.begin(), s.entries.end()};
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
    s.byKind.clear();
}

}  // namespace engine
