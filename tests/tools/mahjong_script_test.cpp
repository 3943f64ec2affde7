// tools/host/mahjong.velk as a person runs it: level 1 played by taps from the HUD button to the
// game-over popup, and its results kept over a restart.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "HostRun.h"

namespace {

// The time of level 3's results row "3|TIME|1" in `text`, printed by the script's sql line, or
// empty when there is none.
std::string resultsTime(const std::string& text) {
    for (size_t at = text.find("3|"); at != std::string::npos; at = text.find("3|", at + 1)) {
        if (at > 0 && text[at - 1] != '\n') continue;
        size_t end = at + 2;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
            ++end;
        if (end > at + 2 && text.compare(end, 3, "|1\n") == 0) return text.substr(at + 2, end - at - 2);
    }
    return "";
}

TEST(MahjongScript, LevelOnePlayedByTapsKeepsItsThreeStarsAndUnlocksLevelTwo) {
    int status = -1;
    const std::string out = runScript("mahjong.velk", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("MahjongManager: start level 1"), std::string::npos) << out;
    EXPECT_NE(out.find("MahjongGameOver: level 1, 3 stars, 3 gems"), std::string::npos) << out;
    const std::string afterRestart = "== after closing and opening the game again";
    const size_t restart = out.find(afterRestart);
    ASSERT_NE(restart, std::string::npos) << out;
    const std::string first = out.substr(0, restart);
    const std::string second = out.substr(restart);
    const std::string before = resultsTime(first);
    ASSERT_FALSE(before.empty()) << out;
    EXPECT_EQ(resultsTime(second), before);
    EXPECT_LE(std::stoi(before), 60);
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
