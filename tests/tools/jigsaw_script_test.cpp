// tools/host/jigsaw.velk as a person runs it: a level-6 player opens three pieces of the first
// jigsaw with the three keys, and an hour later the next start gives a key back.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "testing/harness.h"

namespace {

std::string runScript(const std::string& script, int& status) {
    const std::string folder = harness::makeTempDir("velk-jigsaw-script");
    const std::string cmd =
        std::string(VELK_HOST_BIN) + " --data " + folder + " --script " + script + " 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (p) {
        std::array<char, 4096> buf;
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
            out.append(buf.data(), n);
        status = pclose(p);
    }
    harness::removeTree(folder);
    return out;
}

std::string scriptPath() {
    return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() /
            "tools/host/jigsaw.velk")
        .string();
}

bool follows(const std::string& out, const std::string& after, const std::string& text) {
    const size_t at = out.find(after);
    return at != std::string::npos && out.find(text, at) != std::string::npos;
}

TEST(JigsawScript, ThreeKeysOpenThreePiecesAndAnHourLaterAKeyComesBack) {
    int status = -1;
    const std::string out = runScript(scriptPath(), status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("open JigsawPanel"), std::string::npos) << out;
    const std::string pieces = "== three keys, three pieces";
    EXPECT_TRUE(follows(out, pieces, "settings Jigsaw_Key_0 = 4-0-7;0 (string)")) << out;
    EXPECT_TRUE(follows(out, pieces, "settings JigsawKey = 0 (int)")) << out;
    EXPECT_TRUE(follows(out, pieces, "text=\"1 key in 01:00:00\"")) << out;
    // Board points from the picture's centre: the three open pieces have their covers hidden.
    for (const char* cover : {"name=jigsawCover-4 pos=(-225,-0.5) size=(150,133) z=10 visible=0",
                              "name=jigsawCover-0 pos=(-225,132.5) size=(150,133) z=13 visible=0",
                              "name=jigsawCover-7 pos=(225,-0.5) size=(150,133) z=7 visible=0",
                              "name=jigsawCover-1 pos=(-75,132.5) size=(150,133) z=12 visible=1"})
        EXPECT_TRUE(follows(out, pieces, cover)) << cover << "\n" << out;
    EXPECT_TRUE(follows(out, pieces, "snapshot ")) << out;
    EXPECT_TRUE(follows(out, "== an hour later the next start gives a key", "settings JigsawKey = 1 (int)"))
        << out;
    EXPECT_NE(out.find("missing: 0"), std::string::npos) << out;
}

}  // namespace
