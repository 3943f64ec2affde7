// tools/host/ads.velk as a person runs it: the watch-ads chests of a player of level 6, a video
// watched for the first chest, one closed early, and the panel closed by a tap outside.
// The start-up queue opens the chests, and the spin wheel after them.
#include <gtest/gtest.h>

#include <filesystem>

#include "HostRun.h"

namespace {

TEST(AdsScript, ShowsTheChestsCountsAWatchedVideoAndClosesOnATapOutside) {
    const HostOutput r = runHostScript("--script " + hostScriptPath("ads.velk"));
    ASSERT_EQ(r.status, 0) << r.out;

    // A day after the pack offer, the start-up queue opens the running dragon offers right after
    // the load, then the chests when they close.
    const std::string start =
        r.between("== a new player of level 6", "== the start-up queue opens the chests");
    EXPECT_NE(start.find("open Challenge3", start.rfind("GameApplication launch")), std::string::npos)
        << r.out;
    const std::string opened =
        r.between("== the start-up queue opens the chests", "== a video for the first chest");
    EXPECT_NE(opened.find("close Challenge3\n"), std::string::npos) << r.out;
    EXPECT_NE(opened.find("open AdsPackChest"), std::string::npos) << r.out;
    for (const char* count : {"text=\"0/50\"", "text=\"0/75\"", "text=\"0/100\"", "text=\"0/150\""})
        EXPECT_NE(opened.find(count), std::string::npos) << count << "\n" << opened;
    // The table, 1020 wide, builds only the four cells it shows.
    EXPECT_EQ(opened.find("text=\"0/200\""), std::string::npos) << opened;
    EXPECT_NE(opened.find("cells=5 shown=4"), std::string::npos) << opened;
    for (const char* dragon : {"p3501b.json track0=idle(loop)", "p3506b.json track0=idle(loop)",
                               "p3502b.json track0=idle(loop)", "p3504b.json track0=idle(loop)"})
        EXPECT_NE(opened.find(dragon), std::string::npos) << dragon << "\n" << opened;

    const std::string video = r.between("== a video for the first chest", "== a video closed before its end");
    const size_t show = video.find("call engine ApplovinMaxAdsManager.showRewardedAd()");
    ASSERT_NE(show, std::string::npos) << video;
    // The last call of the class before the reports come back.
    EXPECT_EQ(video.find("call engine ApplovinMaxAdsManager.", show + 1), std::string::npos) << video;
    EXPECT_NE(video.find("text=\"1/50\" world=(563,300)"), std::string::npos) << video;
    EXPECT_NE(video.find("settings adspacks.50 = 1 (int)"), std::string::npos) << video;
    const char* events[] = {"\"showVideoAds_AdsPackChest_adspacks_50\", \"0\", \"0\", 0",
                            "\"AdsComplete_AdsPackChest_adspacks_50\", \"0\", \"0\", 0",
                            "\"AdsComplete_AdsPackChest_adspacks_50+_loadAds_start\", \"0\", \"0\", 0",
                            "\"AdsComplete_AdsPackChest_adspacks_50+_loadAds_ends\", \"0\", \"0\", 0"};
    size_t at = 0;
    for (const char* event : events) {
        at = video.find(event, at);
        EXPECT_NE(at, std::string::npos) << event << "\n" << video;
        if (at == std::string::npos) break;
    }

    const std::string early = r.between("== a video closed before its end", "== a tap outside");
    EXPECT_NE(early.find("settings adspacks.50 = 1 (int)"), std::string::npos) << early;

    const std::string closing = r.between("== a tap outside closes the chests", "end frames=");
    EXPECT_NE(closing.find("close AdsPackChest"), std::string::npos) << closing;
    // The chests call the queue back: today's offer comes next, then the spin wheel.
    EXPECT_NE(closing.find("open SpinPanel"), std::string::npos) << closing;
    EXPECT_NE(closing.find("settings isShownAppTrackingPopPup_1 (not set)"), std::string::npos) << closing;
    EXPECT_NE(closing.find("missing: 0"), std::string::npos) << closing;
}

}  // namespace
