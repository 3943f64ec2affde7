// tools/host/merge.velk as a person runs it: a level-6 player's merge board, two boxes opened and
// merged, then an hour away and the coins the open dragon earned.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "HostRun.h"

namespace {

TEST(MergeScript, OpensMergesAndPaysTheOfflineCoinsOfTheOpenDragon) {
    int status = -1;
    const std::string out = runScript("merge.velk", status);
    EXPECT_EQ(status, 0) << out;

    // The first two boxes have landed, one drop has landed and the next is still falling.
    const std::string board = between(out, "== the board", "== two boxes opened");
    EXPECT_NE(board.find("open MargeGamePlay"), std::string::npos) << out;
    EXPECT_NE(board.find("0|1\n0|1\n"), std::string::npos) << board;
    EXPECT_NE(between(out, "== two boxes opened", "== merged").find("0|2\n0|2\n"), std::string::npos) << out;

    const std::string merged = between(out, "== merged", "== an hour later");
    EXPECT_NE(merged.find("Marge: merge level 0 into 1"), std::string::npos) << out;
    EXPECT_NE(merged.find("1|2\n"), std::string::npos) << merged;
    EXPECT_EQ(merged.find("0|2"), std::string::npos) << merged;

    const std::string later = between(out, "== an hour later", "missing:");
    EXPECT_NE(later.find("Marge: offline earning 720"), std::string::npos) << out;
    EXPECT_NE(later.find("name=lblOfflineEarning"), std::string::npos) << later;
    const size_t before = later.find("\n1000\n");
    ASSERT_NE(before, std::string::npos) << later;
    EXPECT_NE(later.find("\n1720\n", before), std::string::npos) << later;
    EXPECT_NE(out.find("missing: 0"), std::string::npos) << out;
}

}  // namespace
