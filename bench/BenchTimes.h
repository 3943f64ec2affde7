// The CPU clock of the calling thread, and a program's table of mean times by path and size, for
// the ratios the benchmarks print at their end.
#pragma once

#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdio>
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

// Runs the benchmarks the command line asks for; false when it holds an argument none knows.
inline bool runBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return true;
}

// One line of a path's mean CPU time beside its floor's: "<what>: 1.234 ms CPU, 2.0x its floor
// (0.617 ms)".
inline void printBesideFloor(const std::string& what, double seconds, double floorSeconds) {
    std::printf("%s: %.3f ms CPU, %.1fx its floor (%.3f ms)\n", what.c_str(), seconds * 1e3,
                seconds / floorSeconds, floorSeconds * 1e3);
}
