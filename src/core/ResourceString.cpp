#include "core/ResourceString.h"

#include <mutex>
#include <set>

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
    for (const auto& item : GameApplication::componentSeparatedByString(text, ";")) {
        auto parts = GameApplication::componentSeparatedByString(item, ",");
        auto type = parts.size() >= 2 ? db::parseLeadingInt(parts[0]) : std::nullopt;
        auto amount = parts.size() >= 2 ? db::parseLeadingInt(parts[1]) : std::nullopt;
        if (!type || !amount) {
            logMalformedOnce(item, text);
            continue;
        }
        result.push_back(Item{*type, *amount, item});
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
