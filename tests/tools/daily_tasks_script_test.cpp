// tools/host/daily_tasks.velk as a person runs it: a level-6 player's event opens on day 1, a dragon
// fed and a watched video count with their toasts, a row's reward is collected and a skip charged,
// day 2 stays locked behind day 1's tasks, and a week later the button pays what was left and starts
// the next event.
#include <gtest/gtest.h>

#include <string>

#include "HostRun.h"

namespace {

TEST(DailyTasksScript, AWeekOfTheEventFromTheHudButtonToTheNextEvent) {
    int status = -1;
    const std::string out = runScript("daily_tasks.velk", status);
    EXPECT_EQ(status, 0) << out;
    const std::string opened = between(out, "== the panel on day 1", "== a dragon fed counts for day 1");
    EXPECT_NE(opened.find("open DailyTaskPanel"), std::string::npos) << out;
    EXPECT_NE(opened.find("text=\"Day 1\""), std::string::npos) << out;
    EXPECT_NE(opened.find("text=\"Feed your dragons 5 times\""), std::string::npos) << out;
    EXPECT_NE(opened.find("text=\"0/5\""), std::string::npos) << out;
    EXPECT_NE(opened.find("text=\"Collect\""), std::string::npos) << out;

    const std::string fed =
        between(out, "== a dragon fed counts for day 1", "== a video from the Watch button");
    EXPECT_TRUE(follows(fed, "DailyTask: day 1 task 101 1/5", "open DailyTaskNotification")) << out;
    EXPECT_TRUE(follows(fed, "open DailyTaskNotification", "text=\"1/5\"")) << out;

    const std::string watched = between(out, "== a video from the Watch button", "== the crop task skipped");
    EXPECT_TRUE(follows(watched, "show a video for DailyTask_WatchAds", "DailyTask: day 1 task 103 1/1"))
        << out;
    EXPECT_TRUE(follows(watched, "gems 65", "gems 75")) << out;

    const std::string skipped = between(out, "== the crop task skipped", "== a day later");
    EXPECT_TRUE(follows(skipped, "DailyTask: day 1 task 102 3/3", "gems 25")) << out;

    const std::string later = between(out, "== a day later", "== a week later");
    EXPECT_NE(later.find("text=\"Complete previous Tasks to \\n unlock new ones\""), std::string::npos)
        << out;

    const std::string ended = between(out, "== a week later", "missing:");
    EXPECT_TRUE(follows(ended, "coins 2000", "open AlertView")) << out;
    EXPECT_TRUE(follows(ended, "open AlertView", "coins 2100")) << out;
    EXPECT_NE(ended.find("text=\"Event Finished\""), std::string::npos) << out;
    EXPECT_NE(ended.find("text=\"You got 100 coins.\""), std::string::npos) << out;
    EXPECT_NE(ended.find("text=\"Play Again\""), std::string::npos) << out;
    EXPECT_TRUE(follows(ended, "open DailyTaskPanel", "text=\"0/3\"")) << out;
    EXPECT_NE(out.find("missing: 0"), std::string::npos) << out;
}

}  // namespace
