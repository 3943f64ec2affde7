// tools/host/jigsaw.velk as a person runs it: a level-6 player opens three pieces of the first
// jigsaw with the three keys, and an hour later the next start gives a key back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "HostRun.h"

namespace {

TEST(JigsawScript, ThreeKeysOpenThreePiecesAndAnHourLaterAKeyComesBack) {
    int status = -1;
    const std::string out = runScript("jigsaw.velk", status);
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
