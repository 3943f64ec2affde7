#include "core/ResourceString.h"

#include <mutex>
#include <set>
#include <string_view>

#include "core/GameApplication.h"
#include "core/db/RowAccess.h"
#include "engine/log.h"

namespace {

// A shop cell tests its price at every refresh; one line per broken text is enough.
void logMalformedOnce(const std::string& item, const std::string& text, const char* what = "malformed") {
    static std::mutex mutex;
    static std::set<std::string> logged;
    constexpr size_t kMostRemembered = 256;
    std::lock_guard<std::mutex> lock(mutex);
    if (logged.size() >= kMostRemembered || !logged.insert(text + "\n" + item).second) return;
    engine::log("reward text \"%s\": passing over the %s item \"%s\"", text.c_str(), what, item.c_str());
}

}  // namespace

std::vector<ResourceString::Item> ResourceString::items(const std::string& text) {
    std::vector<Item> result;
    if (text.empty()) return result;
    // "type,amount;type,amount": each item and its first two fields read in place, as the store,
    // the rewards and the island read hundreds of these.
    std::string_view rest(text);
    for (;;) {
        const size_t end = rest.find(';');
        const std::string item(rest.substr(0, end));
        const size_t comma = item.find(',');
        std::optional<int> type, amount;
        if (comma != std::string::npos) {
            type = db::parseLeadingInt(item.substr(0, comma));
            const size_t next = item.find(',', comma + 1);
            amount = db::parseLeadingInt(
                item.substr(comma + 1, next == std::string::npos ? std::string::npos : next - comma - 1));
        }
        if (type && amount)
            result.push_back(Item{*type, *amount, item});
        else
            logMalformedOnce(item, text);
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return result;
}

std::vector<ResourceString::Item> ResourceString::rewardItems(const std::string& text) {
    std::vector<Item> result = items(text);
    std::erase_if(result, [&text](const Item& item) {
        if (item.amount >= 0) return false;
        logMalformedOnce(item.text, text, "negative");
        return true;
    });
    return result;
}
