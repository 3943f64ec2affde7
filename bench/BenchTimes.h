// The CPU clock of the calling thread, and a program's table of mean times by path and size, for
// the ratios the benchmarks print at their end.
#pragma once

#include <time.h>

#include <map>
#include <string>

inline double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Mean CPU seconds of an iteration by benchmark name and size.
inline std::map<std::string, double>& meanTimes() {
    static std::map<std::string, double> times;
    return times;
}
