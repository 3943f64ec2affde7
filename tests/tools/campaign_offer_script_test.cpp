// tools/host/campaign_offer.velk as a person runs it on 15 March: the dated offer holds, its panel
// shows the dragon with its fight values and price, buying puts the egg into the nursery, and the
// offer is gone for the rest of the run and at the next start. The day after the window, nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "HostRun.h"
#include "island/Objects.h"

namespace {

// 15 March 2026, 10:00 and 16 March 2026, 00:00 (UTC, the host's local time).
const char* const kFifteenthMarch = "--clock 1773568800 ";
const char* const kSixteenthMarch = "--clock 1773619200 ";

TEST(CampaignOfferScript, TheDatedOfferSellsTheForestDragonOnceAndStopsAtTheNextStart) {
    const HostOutput r =
        runHostScript(kFifteenthMarch + std::string("--script ") + hostScriptPath("campaign_offer.velk"));
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string offer = r.between("== the offer on 15 March", "== bought");
    // Offered until 15 March 23:59:59: the rest of the day after the load's few seconds.
    const std::string head = "campaign offer: Bramble (3005), ";
    const size_t at = offer.find(head);
    ASSERT_NE(at, std::string::npos) << r.out;
    const int left = std::atoi(offer.c_str() + at + head.size());
    EXPECT_GT(left, 50340) << r.out;
    EXPECT_LE(left, 50399) << r.out;
    EXPECT_NE(offer.find("open CampaignOfferPanel"), std::string::npos) << r.out;
    EXPECT_NE(offer.find("text=\"Bramble Dragon\""), std::string::npos) << r.out;
    EXPECT_NE(offer.find("file=Images/Animal/Animation/p3005b.json track0=idle(loop)"), std::string::npos)
        << r.out;
    for (const char* value : {"campaignOfferAttack", "campaignOfferDefence", "campaignOfferHealth"})
        EXPECT_TRUE(follows(offer, value, "name=fightValue")) << value << "\n" << r.out;
    EXPECT_TRUE(follows(offer, "name=campaignOfferAttack", "text=\"= 49\"")) << r.out;
    EXPECT_NE(offer.find("text=\"4/1m\""), std::string::npos) << r.out;
    EXPECT_TRUE(
        follows(offer, "name=campaignOfferTime", "text=\"" + Objects::convertTimeToString(left) + "\""))
        << r.out;
    // The catalogue's amount beside the gems icon; the clock counts down under it.
    // The line after the mark is the catalogue's price ("1,5000").
    const size_t row = offer.find('\n') + 1;
    const std::string price = offer.substr(row, offer.find('\n', row) - row);
    ASSERT_NE(price.find(','), std::string::npos) << r.out;
    const std::string amount = price.substr(price.find(',') + 1);
    EXPECT_TRUE(follows(offer, "name=campaignOfferPrice", "text=\"" + amount + "\"")) << r.out;
    EXPECT_NE(offer.find("file=Images/Resources/r-2.png"), std::string::npos) << r.out;
    EXPECT_NE(offer.find("text=\"" + Objects::convertTimeToString(left - 2) + "\" world"), std::string::npos)
        << r.out;

    const std::string bought = r.between("== bought", "== the next start");
    EXPECT_NE(bought.find("close CampaignOfferPanel"), std::string::npos) << r.out;
    EXPECT_NE(bought.find("GameNode: product 3005 placed in nursery 0"), std::string::npos) << r.out;
    EXPECT_NE(bought.find("3005|5,0"), std::string::npos) << r.out;
    EXPECT_NE(bought.find("objects owned 126"), std::string::npos) << r.out;
    EXPECT_TRUE(follows(bought, "CampaignOffer: delivered", "campaign offer: none")) << r.out;

    const std::string next = r.between("== the next start", "end frames");
    EXPECT_TRUE(follows(next, "CampaignOffer: no campaign offer applies", "campaign offer: none")) << r.out;
    EXPECT_EQ(next.find("open CampaignOfferPanel"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("missing=0"), std::string::npos) << r.out;
}

TEST(CampaignOfferScript, TheDayAfterTheWindowThereIsNoOffer) {
    const HostOutput r = runHostScript(
        kSixteenthMarch + std::string("-e 'until \"scene GameNode\" 15; finish-tutorial --unpaid; "
                                      "campaignoffer'"));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(follows(r.out, "CampaignOffer: no campaign offer applies", "campaign offer: none")) << r.out;
    EXPECT_EQ(r.out.find("open CampaignOfferPanel"), std::string::npos) << r.out;
}

}  // namespace
