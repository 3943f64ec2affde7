/*
 * Reads one part of a battle text as a number and logs a failure once per kind.
 */
#include "battle/EntryText.h"

#include <set>

#include "core/db/RowAccess.h"
#include "engine/log.h"

namespace battle {
namespace {

std::set<std::string>& loggedKinds() {
    static std::set<std::string> kinds;
    static bool armed = false;
    db::clearAtRestart(armed, "battle entry texts", [] { kinds.clear(); });
    return kinds;
}

}  // namespace

std::optional<int> partNumberIfAny(const std::string& part, const char* kind) {
    std::optional<int> value = db::parseLeadingInt(part);
    // insert reports true just for a kind not yet in the set, so "x" and then "y" in one kind give
    // one log line.
    if (!value && loggedKinds().insert(kind).second)
        engine::log("Battle data: '%s' in a %s is no number, read as 0", part.c_str(), kind);
    return value;
}

int partNumber(const std::string& part, const char* kind) {
    return partNumberIfAny(part, kind).value_or(0);
}

}  // namespace battle
