// velk-host as people and scripts use it: the launch line, scripted commands and failures.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "testing/harness.h"

namespace {

struct HostRun {
    std::string out;
    int status = -1;
};

// Runs velk-host on `data`, or on a temporary folder of its own that is removed afterwards.
HostRun runHost(const std::string& args, const std::string& data = "") {
    HostRun r;
    std::string folder = data.empty() ? harness::makeTempDir("velk-host") : data;
    std::string cmd = std::string(VELK_HOST_BIN) + " --data " + folder + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        r.out.append(buf.data(), n);
    r.status = pclose(p);
    if (data.empty()) harness::removeTree(folder);
    return r;
}

TEST(Host, LaunchesTheGameAtTheWindowSizeWithItsScaleAndVariant) {
    HostRun r = runHost("-e 'wait 1'");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("GameApplication launch 1920x1080 scale 1.5 variant 1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("end frames=60 seconds=1.00 missing=0"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nscene "), std::string::npos) << r.out;  // the first scene, by its name
}

TEST(Host, FailingAndUnknownCommandsStopWithAnError) {
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"bogus", "error: unknown command 'bogus'"},
        {"wait x", "error: wait: bad number of seconds 'x'"},
        {"until \"never there\" 2", "error: until: no log line containing 'never there' within 2.00 s"},
        {"tapnode nothing", "error: tapnode: no visible node named 'nothing'"},
    };
    for (const auto& c : cases) {
        HostRun r = runHost(std::string("--quiet -e '") + c.script + "'");
        EXPECT_NE(r.status, 0) << c.script;
        EXPECT_NE(r.out.find(c.error), std::string::npos) << c.script << "\n" << r.out;
    }
}

TEST(Host, QuietPrintsOnlyWhatTheScriptAsksFor) {
    HostRun r = runHost("--quiet --window 1024x768 -e 'wait 0.5; print hello; settings nothing'");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "hello\nsettings nothing (not set)\n");
}

TEST(Host, RestartLaunchesAgainOnTheSameDataFolder) {
    HostRun r = runHost("-e 'wait 0.2; restart; wait 0.2'");
    EXPECT_EQ(r.status, 0) << r.out;
    size_t first = r.out.find("GameApplication launch");
    ASSERT_NE(first, std::string::npos);
    size_t second = r.out.find("GameApplication launch", first + 1);
    EXPECT_NE(second, std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nscene ", second), std::string::npos) << r.out;  // announced again
}

TEST(Host, ANewPlayerReachesTheIslandAndASecondStartFindsTheSamePlayer) {
    const std::string data = harness::makeTempDir("velk-host");
    const std::string script = "-e 'until \"GameNode: player\" 10; missing'";
    HostRun first = runHost(script, data);
    EXPECT_EQ(first.status, 0) << first.out;
    EXPECT_NE(first.out.find("load: new player"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("scene GameNode"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("missing: 0"), std::string::npos) << first.out;
    const std::string summary = "GameNode: player level 1, experience 0, coins 1000, gems 50, food 500";
    EXPECT_NE(first.out.find(summary), std::string::npos) << first.out;

    HostRun second = runHost(script, data);
    EXPECT_EQ(second.status, 0) << second.out;
    EXPECT_EQ(second.out.find("load: new player"), std::string::npos) << second.out;
    EXPECT_NE(second.out.find(summary), std::string::npos) << second.out;
    harness::removeTree(data);
}

TEST(Host, RewardCreditsTheStringAndTheCreditLasts) {
    const std::string data = harness::makeTempDir("velk-host");
    HostRun first =
        runHost("-e 'until \"GameNode: player\" 15; reward \"1,500;2,7;0,20\"; reward 3,-100'", data);
    EXPECT_EQ(first.status, 0) << first.out;
    EXPECT_NE(first.out.find("\nreward 1,500;2,7;0,20\n"), std::string::npos) << first.out;
    // Written through at once: the next start finds it.
    HostRun second = runHost("-e 'until \"GameNode: player\" 15'", data);
    EXPECT_NE(second.out.find("GameNode: player level 1, experience 20, coins 1500, gems 57, food 400"),
              std::string::npos)
        << second.out;
    harness::removeTree(data);

    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"reward 1,500", "error: reward: the player's island is not there yet"},
        {"until \"GameNode: player\" 15; reward coins", "error: reward: 'coins' holds no reward item"},
        {"until \"GameNode: player\" 15; reward", "error: reward: needs 1 argument(s)"},
        {"until \"GameNode: player\" 15; reward 1,5 2,5", "error: reward: one reward text"},
    };
    for (const auto& c : cases) {
        HostRun r = runHost(std::string("--quiet -e '") + c.script + "'");
        EXPECT_NE(r.status, 0) << c.script;
        EXPECT_NE(r.out.find(c.error), std::string::npos) << c.script << "\n" << r.out;
    }
}

}  // namespace
