// tools/host/mahjong.velk as a person runs it: level 1 played by taps from the HUD button to the
// game-over popup, and its results kept over a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "HostRun.h"

namespace {

TEST(MahjongScript, LevelOnePlayedByTapsKeepsItsThreeStarsAndUnlocksLevelTwo) {
    int status = -1;
    const std::string out = runScript("mahjong.velk", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("MahjongManager: start level 1"), std::string::npos) << out;
    EXPECT_NE(out.find("MahjongGameOver: level 1, 3 stars, 3 gems"), std::string::npos) << out;
    const std::string afterRestart = "== after closing and opening the game again";
    const size_t restart = out.find(afterRestart);
    ASSERT_NE(restart, std::string::npos) << out;
    const std::regex row(R"(3\|([0-9]+)\|1)");
    std::smatch before;
    const std::string first = out.substr(0, restart);
    const std::string second = out.substr(restart);
    ASSERT_TRUE(std::regex_search(first, before, row)) << out;
    std::smatch after;
    ASSERT_TRUE(std::regex_search(second, after, row)) << out;
    EXPECT_EQ(before[1], after[1]);
    EXPECT_LE(std::stoi(before[1]), 60);
    const std::string level = "settings KeyMahjongLevel = 2";
    EXPECT_NE(first.find(level), std::string::npos) << out;
    EXPECT_NE(second.find(level), std::string::npos) << out;
    const size_t killed = out.find("== the unlocked level, written without a flush, survives a killed game");
    ASSERT_NE(killed, std::string::npos) << out;
    EXPECT_NE(out.find(level, killed), std::string::npos) << out;
    // The map's play marker stands at the unlocked level, the second.
    EXPECT_NE(out.find("found ScrollableButton name=btnMahjongMapPlay tag=1"), std::string::npos) << out;
    EXPECT_NE(out.find("missing=0"), std::string::npos) << out;
}

}  // namespace
