// tools/host/daily_bonus.velk as a person runs it: the calendar at the next start between the
// dragon offers and the pack offer, square 1 once, square 2 a day later, and the close button
// letting the queue go on.
#include <gtest/gtest.h>

#include <string>

#include "HostRun.h"

namespace {

TEST(DailyBonusScript, SquareOnePaysOnceSquareTwoADayLaterAndTheCloseLetsTheQueueGoOn) {
    int status = -1;
    const std::string out = runScript("daily_bonus.velk", status);
    ASSERT_EQ(status, 0) << out;

    const std::string start = between(out, "== the next start", "== square 1");
    EXPECT_TRUE(follows(start, "close Challenge3", "open DailyBonusPanel")) << out;
    EXPECT_NE(start.find("coins 1000, gems 50"), std::string::npos) << out;

    const std::string first = between(out, "== square 1", "== square 2 the same day");
    EXPECT_NE(first.find("DailyBonusPanel: day 1 paid \"1,100\" x1"), std::string::npos) << out;
    EXPECT_NE(first.find("coins 1100, gems 50"), std::string::npos) << out;
    EXPECT_NE(first.find("settings lastDayCollected = 1"), std::string::npos) << out;
    // The host's default clock: 1 January 2026, no leading zeros.
    EXPECT_NE(first.find("settings lastTimeCollected = 2026-1-1"), std::string::npos) << out;

    const std::string same = between(out, "== square 2 the same day", "== the close button");
    EXPECT_EQ(same.find("paid"), std::string::npos) << out;
    EXPECT_NE(same.find("coins 1100"), std::string::npos) << out;

    const std::string close = between(out, "== the close button", "== the same day again");
    EXPECT_TRUE(follows(close, "close DailyBonusPanel", "open InAppPack2")) << out;

    const std::string again = between(out, "== the same day again", "== a day later");
    EXPECT_EQ(again.find("DailyBonusPanel"), std::string::npos) << out;
    EXPECT_TRUE(follows(again, "close Challenge3", "open InAppPack2")) << out;

    const std::string later = between(out, "== a day later", "end frames=");
    EXPECT_NE(later.find("DailyBonusPanel: day 2 paid \"0,100\" x1"), std::string::npos) << out;
    EXPECT_NE(later.find("experience 1490"), std::string::npos) << out;
    EXPECT_NE(later.find("settings lastDayCollected = 2"), std::string::npos) << out;
    EXPECT_NE(later.find("missing: 0"), std::string::npos) << out;
}

}  // namespace
