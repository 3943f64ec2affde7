// tools/host/piggy-bank.velk as a person runs it: switched off the bank takes nothing; switched on,
// a battle's gems reach its minimum and open it, and the break pays the bank's gems once.
#include <gtest/gtest.h>

#include <string>

#include "HostRun.h"

namespace {

TEST(PiggyBankScript, TheBankFillsFromABattleAndBreaksOnce) {
    int status = -1;
    const std::string out = runScript("piggy-bank.velk", status);
    EXPECT_EQ(status, 0) << out;
    const std::string off = "== switched off, as the game ships";
    const std::string on = "== switched on, 295 gems in the bank, a level-6 player wins a battle";
    EXPECT_NE(between(out, off, on).find("settings PiggyBankGems (not set)"), std::string::npos) << out;
    EXPECT_EQ(between(out, off, on).find("open PiggyBankPanel"), std::string::npos) << out;
    EXPECT_TRUE(follows(out, on, "open PiggyBankPanel")) << out;
    EXPECT_TRUE(follows(out, on, "settings PiggyBankGems = 300 (int)")) << out;
    EXPECT_TRUE(follows(out, on, "text=\"300/400\"")) << out;
    EXPECT_TRUE(follows(out, "== the tutorial's second page, then closed", "name=imgTutorialPage2")) << out;
    const std::string broken = "== the break";
    EXPECT_TRUE(follows(out, broken, "InAppPurchase.purchase(\"org.velk.islands.pack.4.99\")")) << out;
    EXPECT_TRUE(follows(out, broken, "gems 350")) << out;
    EXPECT_TRUE(follows(out, broken, "close PiggyBankPanel")) << out;
    EXPECT_TRUE(follows(out, broken, "settings PiggyBankGems = 0 (int)")) << out;
    const std::string again = "== the same purchase reported again pays nothing more";
    EXPECT_TRUE(follows(out, again, "gems 350, food")) << out;
    EXPECT_EQ(between(out, again, "missing:").find("gems 650"), std::string::npos) << out;
    EXPECT_NE(out.find("missing: 0"), std::string::npos) << out;
}

}  // namespace
