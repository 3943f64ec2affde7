/*
 * Routes each setting either into the action open on this thread or straight into the settings
 * store. A setter offers its write to the transaction first and touches the store only when that
 * declines; a getter looks for the action's latest write of the key before asking the store.
 * Pending values keep the type they were written with, so the getters convert them when another
 * type is asked for.
 */
#include "core/db/StepSettings.h"

#include <cstdlib>
#include <optional>

#include "core/db/RowAccess.h"
#include "core/db/Transaction.h"
#include "engine/settings.h"

namespace db {

namespace {

engine::UserDefault& store() {
    return *engine::UserDefault::getInstance();
}

// Whether the open action took the key; otherwise the caller sets it in the store.
bool journal(const std::string& key, const char* kind,
             std::variant<std::monostate, int64_t, double, std::string> value) {
    // True also when the open action is already lost: the key is then dropped with it and must not
    // reach the store. The kind decides how the commit reads the value: bool, int and int64 need
    // an int64_t, float and double a double, or zero would be written.
    return Transaction::journalSetting(userDatabase(), SettingWrite{key, kind, std::move(value)});
}

std::optional<SettingWrite> pending(const std::string& key) {
    return Transaction::pendingSetting(userDatabase(), key);
}

// A pending value as a number, as the store converts its own kinds.
std::optional<double> pendingNumber(const SettingWrite& write) {
    if (const auto* n = std::get_if<int64_t>(&write.value)) return static_cast<double>(*n);
    if (const auto* d = std::get_if<double>(&write.value)) return *d;
    // Text counts by its leading number: "12abc" gives 12, while "abc" gives nothing and the
    // caller falls back to its default.
    if (const auto* t = std::get_if<std::string>(&write.value)) {
        char* end = nullptr;
        const double d = std::strtod(t->c_str(), &end);
        if (end != t->c_str()) return d;
    }
    return std::nullopt;
}

}  // namespace

void StepSettings::setBoolForKey(const std::string& key, bool value) {
    if (!journal(key, "bool", int64_t{value ? 1 : 0})) store().setBoolForKey(key, value);
}
void StepSettings::setIntegerForKey(const std::string& key, int value) {
    if (!journal(key, "int", int64_t{value})) store().setIntegerForKey(key, value);
}
void StepSettings::setInt64ForKey(const std::string& key, int64_t value) {
    if (!journal(key, "int64", value)) store().setInt64ForKey(key, value);
}
void StepSettings::setFloatForKey(const std::string& key, float value) {
    if (!journal(key, "float", static_cast<double>(value))) store().setFloatForKey(key, value);
}
void StepSettings::setDoubleForKey(const std::string& key, double value) {
    if (!journal(key, "double", value)) store().setDoubleForKey(key, value);
}
void StepSettings::setStringForKey(const std::string& key, const std::string& value) {
    if (!journal(key, "string", value)) store().setStringForKey(key, value);
}
void StepSettings::deleteValueForKey(const std::string& key) {
    // A deletion is kept as a write of its own, so that later reads in the action give the default
    // and not the value still in the store.
    if (!journal(key, "delete", std::monostate{})) store().deleteValueForKey(key);
}
void StepSettings::flushUnlessKept(const std::string& key) {
    if (!pending(key)) store().flush();
}

bool StepSettings::getBoolForKey(const std::string& key, bool defaultValue) {
    const auto write = pending(key);
    if (!write) return store().getBoolForKey(key, defaultValue);
    if (write->kind == "delete") return defaultValue;
    const auto number = pendingNumber(*write);
    return number ? *number != 0 : defaultValue;
}
int StepSettings::getIntegerForKey(const std::string& key, int defaultValue) {
    const auto write = pending(key);
    if (!write) return store().getIntegerForKey(key, defaultValue);
    if (write->kind == "delete") return defaultValue;
    const auto number = pendingNumber(*write);
    return number ? static_cast<int>(*number) : defaultValue;
}
int64_t StepSettings::getInt64ForKey(const std::string& key, int64_t defaultValue) {
    const auto write = pending(key);
    if (!write) return store().getInt64ForKey(key, defaultValue);
    if (write->kind == "delete") return defaultValue;
    // Taken whole before the route through double, which is exact only up to 2^53:
    // 9007199254740993 would come back as 9007199254740992.
    if (const auto* n = std::get_if<int64_t>(&write->value)) return *n;
    const auto number = pendingNumber(*write);
    return number ? static_cast<int64_t>(*number) : defaultValue;
}
double StepSettings::getDoubleForKey(const std::string& key, double defaultValue) {
    const auto write = pending(key);
    if (!write) return store().getDoubleForKey(key, defaultValue);
    if (write->kind == "delete") return defaultValue;
    return pendingNumber(*write).value_or(defaultValue);
}
std::string StepSettings::getStringForKey(const std::string& key, const std::string& defaultValue) {
    const auto write = pending(key);
    if (!write) return store().getStringForKey(key, defaultValue);
    if (write->kind == "delete") return defaultValue;
    if (const auto* t = std::get_if<std::string>(&write->value)) return *t;
    // Numbers are written out in std::to_string's form: a pending true reads as "1", and 0.5 as
    // "0.500000".
    if (const auto* n = std::get_if<int64_t>(&write->value)) return std::to_string(*n);
    if (const auto* d = std::get_if<double>(&write->value)) return std::to_string(*d);
    return defaultValue;
}

}  // namespace db
