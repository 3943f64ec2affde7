// The HUD's router for the toolkit's panels, and what those panels ask of the HUD, the goals, the
// battle result panel and the score bar's fly-in.
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "battle/FightWinLoosePanel.h"
#include "bridges/MoreAppsManager.h"
#include "core/db/DBResources.h"
#include "island/Objects.h"
#include "java/bridge.h"
#include "ui/CollectResource.h"
#include "ui/LevelUpdatePanel.h"
#include "ui/PlayerProfile.h"
#include "ui/RateUsPanel.h"
#include "ui/SelectAvatar.h"
#include "ui/SettingsPanel.h"
#include "ui/SpeakerPanel.h"

namespace {

// Drives the HUD's numbered panel router on a launched island and judges the outcome from what
// hangs under the HUD. Panels are recognised by class, so a test sees their depth and their number
// at once. Calls to the Java side and log lines are cumulative, which is why tests note a starting
// point before they act. The later tests tap, deselect or level up, and follow the effect from one
// panel to the next, or to the running goals.
class HudPanelsTest : public HudTest {
  protected:
    void SetUp() override {
        HudTest::SetUp();
        launch();
    }
    // The HUD's children of a class, with their z-orders.
    template <class T>
    std::vector<int> depthsOf() const {
        // One entry per panel found: comparing with {1} proves both that a single panel is open
        // and that it lies at depth 1, and an empty result means none is open.
        std::vector<int> out;
        for (auto* child : hud()->getChildren())
            if (dynamic_cast<T*>(child)) out.push_back(child->getLocalZOrder());
        return out;
    }
    static std::vector<std::string> events() {
        // Keeps the first argument of each analytics call in the order made. The recorded calls
        // are not cleared here, so earlier events stay at the front.
        std::vector<std::string> out;
        for (const auto& call : java::Bridge::calls())
            if (call.method == "logAnalyticEvent" && !call.args.empty()) out.push_back(call.args[0]);
        return out;
    }
};

TEST_F(HudPanelsTest, TheRouterOpensEachPanelAtItsDepth) {
    setLevel(9);
    hud()->loadStorePanel(111);
    hud()->loadStorePanel(114);
    hud()->loadStorePanel(901);
    hud()->loadStorePanel(902);
    hud()->loadStorePanel(903);
    // Settings opens last because the final check expects its name as the current panel's.
    hud()->loadStorePanel(110);
    EXPECT_EQ(depthsOf<LevelUpdatePanel>(), std::vector<int>{1});
    EXPECT_EQ(depthsOf<RateUsPanel>(), std::vector<int>{1});
    EXPECT_EQ(depthsOf<MoreAppsPanel>(), std::vector<int>{1});
    EXPECT_EQ(depthsOf<PlayerProfile>(), std::vector<int>{1});
    EXPECT_EQ(depthsOf<SelectAvatar>(), std::vector<int>{1});
    EXPECT_EQ(depthsOf<SettingsPanel>(), std::vector<int>{2});
    EXPECT_EQ(app()->currentPanelName, "SettingsPanel");
}

TEST_F(HudPanelsTest, TheRatePromptIsCountedBeforeItOpens) {
    const size_t before = events().size();
    hud()->loadStorePanel(114);
    const auto after = events();
    // Guards the index below: the old count is the position of the first new event, and further
    // events may follow it.
    ASSERT_GE(after.size(), before + 1);
    EXPECT_EQ(after[before], "RateUsPanel");
    EXPECT_EQ(depthsOf<RateUsPanel>().size(), 1u);
}

TEST_F(HudPanelsTest, UnderATutorialGoalTheLevelUpPanelDoesNotOpen) {
    // Panel 111 opens at level 9 in the router test, so the tutorial goal is what holds it back
    // here.
    startTutorial(1);
    setLevel(9);
    hud()->loadStorePanel(111);
    EXPECT_TRUE(depthsOf<LevelUpdatePanel>().empty());
}

TEST_F(HudPanelsTest, ASecondSettingsPanelWaitsUntilTheFirstHasSlidOut) {
    hud()->loadStorePanel(110);
    // Asked for again with no frame in between, the strip must already count as open.
    hud()->loadStorePanel(110);
    EXPECT_EQ(depthsOf<SettingsPanel>().size(), 1u);
    run->advance(0.3);
    // Deselecting closes the strip; while it slides out no second one opens.
    Objects::callFunctionSelectedObject(ObjectProtocolCode::Deselect);
    // A tenth of a second into the slide the strip is still a child of the HUD, so the next
    // request is dropped. At 0.3 s it has gone and a request works again.
    run->advance(0.1);
    hud()->loadStorePanel(110);
    EXPECT_EQ(depthsOf<SettingsPanel>().size(), 1u);
    run->advance(0.2);
    EXPECT_TRUE(depthsOf<SettingsPanel>().empty());
    hud()->loadStorePanel(110);
    EXPECT_EQ(depthsOf<SettingsPanel>().size(), 1u);
    // Without a strip the clean-up does nothing.
    Objects::removeSharedPanel();
    // This repeat arrives before any frame has passed since the first call; the one at the end
    // finds no strip at all.
    Objects::removeSharedPanel();
    run->advance(0.3);
    EXPECT_TRUE(depthsOf<SettingsPanel>().empty());
    Objects::removeSharedPanel();
}

TEST_F(HudPanelsTest, TheLevelUpPanelFollowsALevelUpAndTheRatePromptItsCloseAtAnOddLevel) {
    // Adding 1390 of resource type 0 brings the player to level 6, and the panel follows within
    // one frame without a router call.
    DBResources::addResource(std::string("0,1390"));
    run->frame();
    ASSERT_EQ(depthsOf<LevelUpdatePanel>().size(), 1u);
    EXPECT_EQ(DBUserInfo::sharedManager()->levelid, 6);
    run->tap({960, 150});
    EXPECT_TRUE(depthsOf<LevelUpdatePanel>().empty());
    EXPECT_TRUE(depthsOf<RateUsPanel>().empty());
    // Level 6 was even, so closing brought no rate prompt; 7 is odd, and the same closing tap must
    // bring one.
    setLevel(7);
    hud()->loadStorePanel(111);
    run->tap({960, 150});
    EXPECT_EQ(depthsOf<RateUsPanel>().size(), 1u);
}

TEST_F(HudPanelsTest, TheProfileOpensTheChooserAndItsRedeemFliesGemsToTheBar) {
    hud()->loadStorePanel(902);
    PlayerProfile* profile = PlayerProfile::sharedManager();
    ASSERT_NE(profile, nullptr);
    run->tap(harness::Harness::centreOf(run->find("btnChooseAvatar")));
    EXPECT_EQ(depthsOf<SelectAvatar>().size(), 1u);
    run->tap(harness::Harness::centreOf(run->find("btnSave")));
    EXPECT_TRUE(depthsOf<SelectAvatar>().empty());

    // The code is put straight into the field, so the redeem step runs without typing.
    profile->promoText = "VELKSAMPLE02";
    profile->givePromoCodeReward();
    int flyIns = 0;
    for (auto* child : profile->getChildren())
        if (dynamic_cast<CollectResource*>(child)) {
            ++flyIns;
            EXPECT_EQ(child->getLocalZOrder(), 10);
        }
    EXPECT_EQ(flyIns, 1);
}

TEST_F(HudPanelsTest, TheSpeakersLastTapReportsToTheRunningGoals) {
    Goal* goals = startTutorial(203);
    (void)goals;
    auto* speaker = SpeakerPanel::create("done");
    hud()->addChild(speaker, 2);
    // Marked after the speaker is added, so only lines logged from here on count towards the
    // single report.
    const size_t from = mark();
    run->advance(0.6);
    run->tap({960, 700});
    EXPECT_EQ(SpeakerPanel::sharedManager(), nullptr);
    EXPECT_EQ(countSince(from, "Goal: report 203 \"0\" 1"), 1u);
    EXPECT_EQ(countSince(from, "Goal: tutorial step of goal type 203"), 1u);
}

TEST_F(HudPanelsTest, AHiddenResultPanelComesBackInsteadOfABattleReport) {
    startTutorial(105);
    FightWinLoosePanel* results = FightWinLoosePanel::create();
    hud()->addChild(results, 1);
    // Hidden but still on the HUD, the panel remains the shared one, which lets the speaker's last
    // tap find and show it.
    results->setVisible(false);
    EXPECT_EQ(FightWinLoosePanel::sharedManager(), results);
    hud()->addChild(SpeakerPanel::create("done"), 2);
    const size_t from = mark();
    run->advance(0.6);
    run->tap({960, 700});
    EXPECT_TRUE(results->isVisible());
    // The same tap reported goal 203 in the test before; here the returning result panel takes the
    // report's place.
    EXPECT_EQ(countSince(from, "Goal: report 105"), 0u);
    results->removeFromParentAndCleanup(true);
    EXPECT_EQ(FightWinLoosePanel::sharedManager(), nullptr);
}

}  // namespace
