// The engine log: printf-style traces, kept in order; the host prints them as they happen.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A line as it is, without format handling.
void logLine(const std::string& line);

class Log {
  public:
    static const std::vector<std::string>& lines();
    static bool contains(const std::string& text);
    // Whether a line from index `first` on contains the text.
    static bool containsSince(size_t first, const std::string& text);
    static size_t size();
    static size_t count(const std::string& text);
    // How many lines from index `first` on contain the text.
    static size_t countSince(size_t first, const std::string& text);
    static void clear();
    // Called for every line as it is logged (the host prints with it); null to stop.
    static void setSink(std::function<void(const std::string&)> sink);
    // Mirror the log to stderr (off by default; tests turn it on to debug).
    static void setEcho(bool echo);
    // While muted, lines are neither formatted, kept nor passed on: a benchmark's timed loop
    // measures the game, not its traces.
    static void setMuted(bool muted);
};

}  // namespace engine
