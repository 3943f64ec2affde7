// A new player's memory over four virtual days: the game launched on a fresh folder, past its
// tutorial, left running on the island in the foreground frame after frame (60 a second, the
// ads' poll, the island's timers and the goal chain's included), with the peak resident size
// (VmHWM) read after each day. The goal is a flat game: the peak after four days at most 0.3 MB
// above the peak after one. It is a tool, not a Google Benchmark: a day is 5.2 million frames,
// played once.
//
//   build-release/bench/memory_days             # four days of 86 400 s
//   build-release/bench/memory_days --day 600   # four short "days" of 600 s (the CI's smoke run)
//
// Besides the peaks it prints the resident size and the heap in use at the end of each day, which
// show a growth long before it reaches the peak. Exit status 0 when it played the days (whatever
// it measured), 2 on a wrong argument, 1 when the game did not reach the island.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "core/GameApplication.h"
#include "goals/GoalSteps.h"
#include "testing/harness.h"

namespace {

constexpr int kDays = 4;
constexpr double kGoalMegabytes = 0.3;

// A field of /proc/self/status in kB ("VmHWM", "VmRSS"); 0 when it cannot be read.
long statusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
            return std::strtol(line.c_str() + length + 1, nullptr, 10);
    return 0;
}

double megabytes(double kilobytes) {
    return kilobytes / 1024.0;
}

// What malloc hands out now, in kB: the small blocks in use and the large ones mapped alone.
double heapKilobytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / 1024.0;
}

bool readDay(int argc, char** argv, double& day) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string value;
        if (arg == "--day" && i + 1 < argc)
            value = argv[++i];
        else if (arg.rfind("--day=", 0) == 0)
            value = arg.substr(6);
        else
            return false;
        char* end = nullptr;
        day = std::strtod(value.c_str(), &end);
        if (value.empty() || *end != '\0' || !(day > 0)) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    double day = 86400;
    if (!readDay(argc, argv, day)) {
        std::fprintf(stderr, "usage: memory_days [--day SECONDS]  (the length of a virtual day, 86400)\n");
        return 2;
    }
    harness::Options options;
    options.clock = 1767225600;  // 2026-01-01 00:00 UTC, as velk-host starts
    harness::Harness run(options, [] { return std::make_unique<GameApplication>(); });
    if (!run.launch() || !run.waitForText("scene GameNode", 30)) {
        std::fprintf(stderr, "memory_days: the game did not reach the island\n");
        return 1;
    }
    goalsteps::skipTutorial();
    run.advance(1);
    std::printf("a new player on the island: peak RSS %.2f MB, RSS %.2f MB, heap %.2f MB\n",
                megabytes(statusKilobytes("VmHWM")), megabytes(statusKilobytes("VmRSS")),
                megabytes(heapKilobytes()));
    long firstPeak = 0;
    long lastPeak = 0;
    for (int d = 1; d <= kDays; ++d) {
        run.advance(day);
        lastPeak = statusKilobytes("VmHWM");
        if (d == 1) firstPeak = lastPeak;
        std::printf("after day %d (%.0f s): peak RSS %.2f MB, RSS %.2f MB, heap %.2f MB\n", d, day,
                    megabytes(lastPeak), megabytes(statusKilobytes("VmRSS")), megabytes(heapKilobytes()));
        std::fflush(stdout);
    }
    const double growth = megabytes(lastPeak - firstPeak);
    std::printf("peak RSS after %d days: %.2f MB, %+.2f MB on the peak after one (goal: at most +%.1f MB)\n",
                kDays, megabytes(lastPeak), growth, kGoalMegabytes);
    run.shutdown(true);
    return 0;
}
