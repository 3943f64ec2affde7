/*
 * Turns printf-style traces into stored lines and passes them on. A formatted trace is expanded
 * and trimmed, then joins ready-made lines on one path that stores it, echoes it if asked and
 * calls the sink. The queries scan the stored lines by substring.
 */
#include "engine/log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {
struct LogState {
    std::mutex mutex;
    std::vector<std::string> lines;
    std::function<void(const std::string&)> sink;
    bool echo = false;
};
// Built on first use, so static initialisers elsewhere can already log.
LogState& state() {
    static LogState s;
    return s;
}
// Kept outside the mutex so that a muted call returns without locking.
std::atomic<bool> gMuted{false};
}  // namespace

void logLine(const std::string& line) {
    if (gMuted.load(std::memory_order_relaxed)) return;
    auto& s = state();
    std::function<void(const std::string&)> sink;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.lines.push_back(line);
        sink = s.sink;
        if (s.echo) fprintf(stderr, "%s\n", line.c_str());
    }
    // Called on a copy after the lock is released: the mutex is not recursive, so a sink that logs
    // or queries the log would otherwise deadlock.
    if (sink) sink(line);
}

void log(const char* format, ...) {
    if (gMuted.load(std::memory_order_relaxed)) return;
    char buf[4096];
    va_list ap;
    va_start(ap, format);
    int n = vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    std::string line;
    // The result excludes the terminator, so 4095 characters fit the buffer and 4096 need the
    // second pass, with the arguments restarted because the first pass consumed them. A negative
    // result leaves the line empty, and it is still logged.
    if (n >= static_cast<int>(sizeof buf)) {
        line.resize(n + 1);
        va_start(ap, format);
        vsnprintf(line.data(), line.size(), format, ap);
        va_end(ap);
        line.resize(n);
    } else if (n > 0) {
        line.assign(buf, n);
    }
    // Traces often end with a newline of their own; one line is one entry.
    while (!line.empty() && line.back() == '\n')
        line.pop_back();
    logLine(line);
}

const std::vector<std::string>& Log::lines() {
    return state().lines;
}

bool Log::contains(const std::string& text) {
    return count(text) > 0;
}

bool Log::containsSince(size_t first, const std::string& text) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // A start at or past the end finds nothing.
    for (size_t i = first; i < s.lines.size(); ++i)
        if (s.lines[i].find(text) != std::string::npos) return true;
    return false;
}

size_t Log::size() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.lines.size();
}

size_t Log::count(const std::string& text) {
    return countSince(0, text);
}

size_t Log::countSince(size_t first, const std::string& text) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    size_t n = 0;
    for (size_t i = first; i < s.lines.size(); ++i)
        if (s.lines[i].find(text) != std::string::npos) ++n;
    return n;
}

void Log::clear() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Indexes taken from size() before this no longer match; sink, echo and muting stay.
    s.lines.clear();
}

void Log::setSink(std::function<void(const std::string&)> sink) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.sink = std::move(sink);
}

void Log::setEcho(bool echo) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.echo = echo;
}

void Log::setMuted(bool muted) {
    gMuted.store(muted, std::memory_order_relaxed);
}

}  // namespace engine
