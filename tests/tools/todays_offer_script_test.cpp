// tools/host/todays_offer.velk as a person runs it: a level-14 player on 15 March meets today's
// offer in the start-up queue, watches ten videos for the Glimmer Dragon, finds its egg in the
// nursery, no offer at the next start of the day and a new dragon the day after.
#include <gtest/gtest.h>

#include <string>

#include "HostRun.h"

namespace {

TEST(TodaysOfferScript, TenVideosGiveTheDayDragonAndTheNextDayPicksAnother) {
    const HostOutput r =
        runHostScript("--seed 7 --clock 1773482400 --script " + hostScriptPath("todays_offer.velk"));
    ASSERT_EQ(r.status, 0) << r.out;

    // The new player's first day offers the fallback; the level-14 player's next day the one gem
    // dragon within reach.
    const std::string first = r.between("== a new player of level 14", "== the next day");
    EXPECT_NE(first.find("TodaysOffer: 3003 2,15 2"), std::string::npos) << first;
    const std::string day = r.between("== the next day", "== today's offer");
    EXPECT_NE(day.find("TodaysOffer: 3010 2,75 10"), std::string::npos) << day;
    EXPECT_NE(day.find("settings TodaysOfferKeyForProduct = 3010 (int)"), std::string::npos) << day;
    // After the challenge's offers and the chests, the queue opens today's offer.
    EXPECT_TRUE(follows(day, "close AdsPackChest", "Goal: report 207 \"0\" 1")) << day;
    EXPECT_TRUE(follows(day, "close AdsPackChest", "open TodaysOfferPanel")) << day;

    const std::string panel = r.between("== today's offer", "== videos for the dragon");
    for (const char* text : {"text=\"Glimmer Dragon\"", "name=lblTodaysOfferHalfPrice", "text=\"75\"",
                             "text=\"150\"", "text=\"-50%\"", "text=\"0/10\"", "text=\" 13h 59m 43s\"",
                             "p3010b.json track0=idle(loop)", "name=btnTodaysOffer", "world=(1808,495)"})
        EXPECT_NE(panel.find(text), std::string::npos) << text << "\n" << panel;

    const std::string videos = r.between("== videos for the dragon", "== the dragon is the player's");
    EXPECT_NE(videos.find("VideoAdsManager: show a video for TodaysOfferPanel"), std::string::npos) << videos;
    EXPECT_NE(videos.find("call engine ApplovinMaxAdsManager.showRewardedAd()"), std::string::npos) << videos;
    size_t at = 0;
    for (int n = 1; n <= 10; ++n) {
        at = videos.find("text=\"" + std::to_string(n) + "/10\"", at);
        ASSERT_NE(at, std::string::npos) << n << "\n" << videos;
    }
    // The tenth video hands the egg to the nursery, free.
    const std::string tenth = videos.substr(videos.rfind("text=\"9/10\""));
    EXPECT_NE(tenth.find("TodaysOfferPanel: product 3010 handed over for the videos"), std::string::npos)
        << tenth;
    EXPECT_NE(tenth.find("GameNode: product 3010 placed in nursery 0"), std::string::npos) << tenth;

    const std::string owned = r.between("== the dragon is the player's", "== the next start of the day");
    EXPECT_NE(owned.find("close TodaysOfferPanel"), std::string::npos) << owned;
    EXPECT_NE(owned.find("gems 50"), std::string::npos) << owned;
    EXPECT_NE(owned.find("settings TodaysOfferKeyForLastTimeBuy = 2026-03-15 (string)"), std::string::npos)
        << owned;

    const std::string again = r.between("== the next start of the day has no offer", "== a day later");
    EXPECT_EQ(again.find("open TodaysOfferPanel"), std::string::npos) << again;
    EXPECT_EQ(again.find("TodaysOffer: "), std::string::npos) << again;
    EXPECT_NE(again.find("TodaysOffer name=TodaysOffer"), std::string::npos) << again;
    EXPECT_EQ(again.find("menuTodaysOffer"), std::string::npos) << again;

    // The Glimmer Dragon is owned now: the next day offers the one gem dragon left, the Ripple Dragon.
    const std::string later = r.between("== a day later a new dragon", "end frames=");
    EXPECT_NE(later.find("TodaysOffer: 3003 2,15 2"), std::string::npos) << later;
    EXPECT_NE(later.find("settings TodaysOfferKeyForDate = 2026-03-16 (string)"), std::string::npos) << later;
    EXPECT_NE(later.find("missing: 0"), std::string::npos) << later;
}

}  // namespace
