/*
 * Gives the row classes their database handles, number parsing, and small statement runners. Each
 * runner compiles its statement, binds integers in order and steps it, reporting failure through
 * its return value. The restart hook at the end lets the static caches empty themselves once per
 * restart.
 */
#include "core/db/RowAccess.h"

#include "core/GameApplication.h"
#include "engine/registry.h"

namespace db {

sqlite3* userDatabase() {
    GameApplication* app = GameApplication::sharedApplication();
    return app ? app->UserDatabase : nullptr;
}

sqlite3* referenceDatabase() {
    GameApplication* app = GameApplication::sharedApplication();
    return app ? app->ReferenceDatabase : nullptr;
}

// Works on digits by hand so that overflow yields an empty result. " -12abc" gives -12, while "-"
// or "abc" gives nothing.
std::optional<int64_t> parseLeadingInt64(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
    // Accumulated negatively, so that the most negative value fits too.
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        int digit = text[i] - '0';
        // Checked before multiplying, since signed overflow is undefined. With value
        // -922337203685477580, a digit 8 passes and lands exactly on INT64_MIN; a digit 9 makes
        // the bound -922337203685477579 and is refused.
        if (value < (INT64_MIN + digit) / 10) return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // The most negative value has no positive counterpart in 64 bits, so negating it would
        // overflow.
        if (value == INT64_MIN) return std::nullopt;
        value = -value;
    }
    return value;
}

std::optional<int> parseLeadingInt(const std::string& text) {
    std::optional<int64_t> value = parseLeadingInt64(text);
    if (!value || *value > INT32_MAX || *value < INT32_MIN) return std::nullopt;
    return static_cast<int>(*value);
}

bool runWrite(sqlite3* database, const char* sql, const std::vector<int>& parameters, Failure prepareFailure,
              Failure stepFailure) {
    Statement s(database, sql);
    if (!s.prepared()) {
        printFailure(prepareFailure, database);
        return false;
    }
    for (size_t i = 0; i < parameters.size(); ++i)
        s.bind(static_cast<int>(i) + 1, parameters[i]);
    // Asked after binding and just before the step; a refusal leaves the statement unexecuted and
    // prints nothing here.
    if (!Transaction::beforeWrite(database)) return false;
    if (!s.stepDone()) {
        printFailure(stepFailure, database);
        return false;
    }
    return true;
}

bool runStatement(sqlite3* database, const char* sql) {
    Statement s(database, sql);
    return s.prepared() && s.stepDone();
}

std::vector<int> loadIds(sqlite3* database, const char* sql, const std::vector<int>& parameters,
                         std::optional<Failure> prepareFailure) {
    std::vector<int> ids;
    Statement s(database, sql);
    if (!s.prepared()) {
        if (prepareFailure) printFailure(*prepareFailure, database);
        return ids;
    }
    for (size_t i = 0; i < parameters.size(); ++i)
        s.bind(static_cast<int>(i) + 1, parameters[i]);
    while (s.stepRow())
        ids.push_back(s.columnInt(0));
    return ids;
}

// `armed` is captured by reference and written at the restart, so it must outlive this call, as a
// function's static does.
void clearAtRestart(bool& armed, const char* name, std::function<void()> reset) {
    if (armed) return;
    armed = true;
    engine::Registry::add(name, [&armed, reset = std::move(reset)] {
        // Lowered so that the next use of the cache registers its reset again.
        armed = false;
        reset();
    });
}

}  // namespace db
