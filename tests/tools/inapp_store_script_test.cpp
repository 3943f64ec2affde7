// tools/host/inapp_store.velk as a person runs it: a gems purchase paid twice and only once per
// report, the pack offer's pack paid through the reward chest with its dragon, and the small offer.
#include <gtest/gtest.h>

#include <string>

#include "HostRun.h"

namespace {

// Follows one player's purchases through a script's output and checks what each pays. The output
// is cut at the script's headings with between, so a line from one step cannot satisfy a check on
// another. The steps build on each other's balance: gems go from 50 to 150, stay there when the
// report repeats, then reach 200 through the chest and 350 through the small offer.
TEST(InAppStoreScript, APurchaseIsPaidOnceTheChestPaysThePackAndTheSmallOfferSells) {
    int status = -1;
    const std::string out = runScript("inapp_store.velk", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("gems 50, food 500"), std::string::npos) << out;

    // The end mark is the beginning of the next step's heading, so this part stops where the paid
    // part starts.
    const std::string tab =
        between(out, "== the gems counter opens the currency tab", "== the store reports");
    EXPECT_NE(tab.find("open MainStorePanel"), std::string::npos) << out;
    EXPECT_NE(tab.find("cells=13"), std::string::npos) << out;
    EXPECT_NE(tab.find("InAppPurchase.purchase(\"org.velk.islands.gems.1.99\")"), std::string::npos) << out;
    EXPECT_NE(tab.find("settings strInAppIdentifier = org.velk.islands.gems.1.99"), std::string::npos) << out;

    const std::string paid = between(out, "== the store reports the purchase", "== the same report again");
    EXPECT_NE(paid.find("gems 150, food 500"), std::string::npos) << out;
    EXPECT_NE(paid.find("settings strInAppIdentifier = pack2"), std::string::npos) << out;

    const std::string again = between(out, "== the same report again", "== level 6");
    EXPECT_NE(again.find("InApp: purchase org.velk.islands.gems.1.99 not credited (already credited)"),
              std::string::npos)
        << out;
    // A second credit of 100 on top of 150 would show as 250, so that number must be absent.
    EXPECT_EQ(again.find("gems 250"), std::string::npos) << out;
    EXPECT_NE(again.rfind("gems 150, food 500"), std::string::npos) << out;

    const std::string pack =
        between(out, "== level 6: the start-up queue opens the pack offer", "== the chest opens");
    EXPECT_NE(pack.find("open InAppPack2"), std::string::npos) << out;
    EXPECT_TRUE(follows(pack, "close InAppPack2", "open InAppCollection")) << out;
    // Entries are parted by semicolons, each a kind and a value. The chest step bears them out:
    // 2,50 lifts gems from 150 to 200, 1,15000 is the +15000 label, 3,0 leaves food at 500, and
    // -1,3626 places product 3626.
    EXPECT_NE(pack.find("settings InAppCollection = 2,50;1,15000;3,0;-1,3626 (string)"), std::string::npos)
        << out;
    EXPECT_NE(pack.find("settings InX2Disable = true (bool)"), std::string::npos) << out;

    const std::string chest = between(out, "== the chest opens and pays", "== a day later");
    EXPECT_NE(chest.find("text=\"+15000\""), std::string::npos) << out;
    EXPECT_NE(chest.find("product 3626 placed in nursery"), std::string::npos) << out;
    EXPECT_NE(chest.find("close InAppCollection"), std::string::npos) << out;
    // Paid once: the pack's doubling is off.
    EXPECT_NE(chest.find("coins 16000, gems 200, food 500"), std::string::npos) << out;
    EXPECT_NE(chest.find("settings InAppCollection =  (string)"), std::string::npos) << out;
    EXPECT_NE(chest.find("3626|"), std::string::npos) << out;

    // This part ends before the summary, which is why the last check searches the whole output
    // instead.
    const std::string small = between(out, "== a day later the small offer", "missing:");
    EXPECT_TRUE(follows(small, "open InAppSmallPanel", "gems 350, food 500")) << out;
    // The new balance has to be printed before the panel closes, so the payment does not wait for
    // the closing.
    EXPECT_TRUE(follows(small, "gems 350", "close InAppSmallPanel")) << out;
    // Closing it lets the start-up queue go on.
    EXPECT_TRUE(follows(small, "close InAppSmallPanel", "open SpinPanel")) << out;
    EXPECT_NE(out.find("missing: 0"), std::string::npos) << out;
}

}  // namespace
