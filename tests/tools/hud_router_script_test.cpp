// tools/host/hud_router.velk as a person runs it: no start-up popup for a new player, the store
// and battle buttons open and close their panels, and the start-up queue's dragon offers and pack
// offer at level 6.
#include <gtest/gtest.h>

#include <string>

#include "HostRun.h"

namespace {

// The panels that opened in a part of the output: "open NAME" lines other than the HUD's own
// nodes (the goals, the start-up queue, the daily bonus node and the challenges' HUD menu).
std::string openedPanels(const std::string& part) {
    std::string panels;
    for (size_t at = part.find("\nopen "); at != std::string::npos; at = part.find("\nopen ", at + 1)) {
        const size_t end = part.find('\n', at + 1);
        const std::string name = part.substr(at + 6, end - at - 6);
        if (name != "Goal" && name != "StartUpPanel" && name != "DailyBonusNode" &&
            name != "challengeHudMenu" && name != "GoalAssistAnimation")
            panels += name + ";";
    }
    return panels;
}

TEST(HudRouterScript, OpensTheStoreAndTheMapListAndThePackOfferAtTheNextStart) {
    int status = -1;
    const std::string out = runScript("hud_router.velk", status);
    ASSERT_EQ(status, 0) << out;

    EXPECT_EQ(openedPanels(between(out, "== a new player", "== the store button")), "") << out;
    const std::string store = between(out, "== the store button", "== level 6");
    // The shell and its dragon page open together and close together.
    EXPECT_TRUE(
        follows(store, "open ProductList\nopen MainStorePanel", "close ProductList\nclose MainStorePanel"))
        << out;

    // The queue opens the running dragon offers right after the load, before anything else, and
    // the pack offer once they close.
    const std::string start = between(out, "== level 6", "== the dragon offers and the pack offer closed");
    const std::string load = start.substr(start.rfind("GameApplication launch"));
    EXPECT_EQ(openedPanels(load), "Challenge3;") << out;

    const std::string battle = between(out, "== the dragon offers and the pack offer closed", "end frames=");
    // The daily bonus comes between them, and its close button lets the queue go on.
    EXPECT_NE(battle.find("close Challenge3\nGameHud: panel 112 (DailyBonusPanel)"), std::string::npos)
        << out;
    EXPECT_NE(battle.find("close DailyBonusPanel\nGameHud: panel 604 (InAppPack2)"), std::string::npos)
        << out;
    EXPECT_NE(battle.find("close InAppPack2"), std::string::npos) << out;
    EXPECT_NE(battle.find("open MapList_2\nclose MapList_2"), std::string::npos) << out;
    EXPECT_NE(battle.find("missing: 0"), std::string::npos) << out;
}

}  // namespace
