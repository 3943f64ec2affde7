// The kill sweep's shim in velk-host: it counts the file calls between the two marks a script
// prints, and kills the host just before the one it is told, or makes that one fail.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <string>

#include "HostRun.h"

#ifdef VELK_KILLSWEEP_SHIM
namespace {

// A temporary folder, named without its trailing slash as the shim names the files in it.
std::string tempFolder() {
    std::string folder = harness::makeTempDir("velk-killsweep");
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A set and a flush of one setting between the marks, another set after them.
const char* const kScript =
    "until \"scene GameNode\" 15; print killsweep-arm; settings killsweepProbe 7; print killsweep-disarm; "
    "settings killsweepAfter 3";

int runWithShim(const std::string& folder, const std::string& mode, const std::string& at,
                const std::string& until = "") {
    const std::string cmd = "LD_PRELOAD=" + std::string(VELK_KILLSWEEP_SHIM) + " KILLSWEEP_MODE=" + mode +
                            " KILLSWEEP_AT=" + at + (until.empty() ? "" : " KILLSWEEP_UNTIL=" + until) +
                            " KILLSWEEP_LOG=" + folder + "/shim.log KILLSWEEP_DIR=" + folder + " exec " +
                            VELK_HOST_BIN + " --quiet --data " + folder + " -e '" + kScript +
                            "' >/dev/null 2>&1";
    return std::system(cmd.c_str());
}

TEST(KillSweepShim, CountsTheStepsFileCallsAndKillsAtTheOneAsked) {
    const std::string counted = tempFolder();
    EXPECT_EQ(runWithShim(counted, "count", ""), 0);
    const std::string log = readFile(counted + "/shim.log");
    // The set writes the store to a temporary file and renames it; the flush syncs it too. The
    // marks themselves, printed to a pipe, and the set after the second mark do not count.
    const std::string store = counted + "/UserDefault.xml";
    EXPECT_NE(log.find("armed\n1 write " + counted + "/.UserDefault.xml.tmp-"), std::string::npos) << log;
    EXPECT_NE(log.find("2 rename " + store + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find("4 fsync " + counted + "/.UserDefault.xml.tmp-"), std::string::npos) << log;
    EXPECT_NE(log.find("5 rename " + store + "\ndisarmed 5\n"), std::string::npos) << log;
    harness::removeTree(counted);

    // Killed just before the set's rename: the store on disk never saw the value.
    const std::string killed = tempFolder();
    const int status = runWithShim(killed, "kill", "2");
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    EXPECT_NE(readFile(killed + "/shim.log").find("2 rename " + killed + "/UserDefault.xml\n"),
              std::string::npos);
    EXPECT_EQ(readFile(killed + "/UserDefault.xml").find("killsweepProbe"), std::string::npos);
    harness::removeTree(killed);
}

// The flush's sync refused as a failing disk refuses it, then the set's write as a full disk does:
// the host plays on to the end, and the next write stores what the refused one could not.
TEST(KillSweepShim, RefusesTheCallAskedAndLetsTheGamePlayOn) {
    for (const char* at : {"4", "1"}) {
        const std::string refused = tempFolder();
        EXPECT_EQ(runWithShim(refused, "refuse", at), 0) << at;
        const std::string log = readFile(refused + "/shim.log");
        const std::string kind = at[0] == '4' ? "fsync" : "write";
        EXPECT_NE(log.find(std::string(at) + " " + kind + " " + refused + "/.UserDefault.xml.tmp-"),
                  std::string::npos)
            << log;
        const std::string store = readFile(refused + "/UserDefault.xml");
        EXPECT_NE(store.find("killsweepProbe"), std::string::npos) << store;
        EXPECT_NE(store.find("killsweepAfter"), std::string::npos) << store;
        harness::removeTree(refused);
    }
}

// A window of calls refused, the set's write to the end of the step: the set's write and the
// flush's both fail (neither then renames its file), and after the window there is room again for
// the set after the mark.
TEST(KillSweepShim, RefusesEveryWriteAndSyncOfAWindowThenGivesRoomAgain) {
    const std::string refused = tempFolder();
    EXPECT_EQ(runWithShim(refused, "refuse", "1", "4"), 0);
    const std::string log = readFile(refused + "/shim.log");
    const std::string tmp = refused + "/.UserDefault.xml.tmp-";
    EXPECT_NE(log.find("armed\n1 write " + tmp), std::string::npos) << log;
    EXPECT_NE(log.find("\n3 write " + tmp), std::string::npos) << log;
    EXPECT_NE(log.find("disarmed 4\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("\n2 "), std::string::npos) << log;
    const std::string store = readFile(refused + "/UserDefault.xml");
    EXPECT_NE(store.find("killsweepAfter"), std::string::npos) << store;
    harness::removeTree(refused);
}

}  // namespace
#endif
