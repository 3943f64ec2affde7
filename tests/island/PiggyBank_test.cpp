// The piggy bank with the remote configuration switching it on: the gems reported to it, its
// limits, the panel's figures, the break bought through the purchase flow, the tutorial and the
// HUD popup.
#include <gtest/gtest.h>

#include "core/db/DBResources.h"
#include "core/db/RefusedWrite.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "island/HudFixture.h"
#include "java/bridge.h"
#include "java/fake_java.h"
#include "java/natives.h"
#include "rewards/PiggyBankManager.h"
#include "rewards/PiggyBankPanel.h"
#include "store/InAppController.h"

namespace {

// Drives the piggy bank through a launched HUD, with its remote configuration replaced by a
// lambda. A test launches, calls enable() to install the numbers and load the gems, and sets a
// starting amount with bank(). It then adds gems, opens a panel or buys the break, and compares
// four things: the manager's count, the stored setting, the nodes on the HUD and the analytics
// calls recorded by the bridge. The manager and the settings are shared singletons, so enable()
// has to come before anything that expects the bank to accept gems.
class PiggyBankTest : public HudTest {
  protected:
    // The remote hook is static and would outlive the test. Putting back a default configuration,
    // which leaves the bank off, keeps one test's limits out of the next.
    void TearDown() override {
        PiggyBankManager::remote = [] { return PiggyBankRemote{}; };
        HudTest::TearDown();
    }
    // A bank of 400 gems opened from the HUD, the player holding 1000.
    PiggyBankPanel* openFullBank() {
        bank(400);
        // addResource takes a difference, so subtracting the present amount lands on exactly 1000
        // whatever the new player started with.
        DBResources::addResource(2, 1000 - DBResources::amountOfResource(2));
        PiggyBankPanel* panel = PiggyBankPanel::create(PiggyBankManager::FromHud);
        hud()->addChild(panel, 3);
        return panel;
    }
    // The bank switched on with the built-in numbers.
    void enable(int type = 1) {
        // The last three numbers are the level from which the bank takes gems, the minimum for a
        // claim and the capacity. The hook must be in place before loadPiggyBankGems() runs.
        PiggyBankManager::remote = [type] { return PiggyBankRemote{type, 6, 300, 400}; };
        manager()->loadPiggyBankGems();
    }
    static PiggyBankManager* manager() { return PiggyBankManager::sharedManager(); }
    static engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }
    static size_t events(const std::string& name) {
        size_t n = 0;
        // The log covers the whole test, so callers that expect a single new event take the count
        // before and after and compare the difference.
        for (const auto& call : java::Bridge::calls())
            if (call.method == "logAnalyticEvent" && !call.args.empty() && call.args[0] == name) ++n;
        return n;
    }
    size_t panels() const {
        size_t n = 0;
        for (engine::Node* child : hud()->getChildren())
            if (child->getName() == "PiggyBankPanel") ++n;
        return n;
    }
    size_t popups() const {
        size_t n = 0;
        for (engine::Node* child : hud()->getChildren())
            if (child->getName() == "PiggyBankHudAnimation") ++n;
        return n;
    }
    void closePanels() {
        // Removing a panel changes the child list, so the panels are gathered first and removed in
        // a second loop.
        std::vector<engine::Node*> open;
        for (engine::Node* child : hud()->getChildren())
            if (child->getName() == "PiggyBankPanel") open.push_back(child);
        for (engine::Node* panel : open)
            panel->removeFromParentAndCleanup(true);
    }
    void bank(int gems) {
        // The count lives in the manager and in the settings, and both are written here. Going
        // round addGemsInPiggyBankGems means no event, panel or popup results from the setup.
        manager()->piggyBankGems = gems;
        settings()->setIntegerForKey("PiggyBankGems", gems);
    }
};

TEST_F(PiggyBankTest, SwitchedOffTheBankTakesNothingAndItsButtonStaysOffScreen) {
    launch();
    setLevel(10);
    // Taken before any call on the bank, so that showButton() can be seen to leave the menu
    // exactly where it was.
    const float x = manager()->hudMenu->getPositionX();
    // Level 10 is above the usual threshold and 500 is above the usual capacity, so nothing but
    // the missing configuration can explain a bank that stays at 0.
    for (int kind = 1; kind <= 5; ++kind)
        manager()->addGemsInPiggyBankGems(500, kind);
    EXPECT_EQ(manager()->piggyBankGems, 0);
    EXPECT_EQ(settings()->getIntegerForKey("PiggyBankGems"), 0);
    EXPECT_EQ(panels(), 0u);
    EXPECT_EQ(popups(), 0u);
    EXPECT_EQ(events("gaePiggyBank_WinBattles") + events("gaePiggyBank_Max_Reached"), 0u);
    manager()->showButton();
    EXPECT_FLOAT_EQ(manager()->hudMenu->getPositionX(), x);
    EXPECT_FALSE(flag("isShowPiggyBankButton"));
}

TEST_F(PiggyBankTest, AdditionsFillTheBankUpToItsCapacityAndOpenThePanelAtALimit) {
    launch();
    enable();
    struct Case {
        int level, before, gems, kind, after;
        size_t minEvents, maxEvents, panels;
        const char* source;
    };
    // The rows sit on the edges. 295+5 reaches the minimum of 300; 299+101 passes both limits in
    // one addition yet opens one panel; 398+3 would be 401 and is cut to 400. A bank already at
    // 400 reports its source again but reaches no limit. Kind 9 adds gems without a source event,
    // and level 5 is one below the threshold, so its 10 gems stay 10.
    const Case cases[] = {
        {6, 0, 5, 1, 5, 0, 0, 0, "gaePiggyBank_WinBattles"},
        {6, 295, 5, 2, 300, 1, 0, 1, "gaePiggyBank_BreedDragons"},
        {6, 299, 101, 3, 400, 1, 1, 1, "gaePiggyBank_UserLevelUp"},
        {6, 398, 3, 4, 400, 0, 1, 1, "gaePiggyBank_FarmingComplete"},
        {6, 400, 2, 5, 400, 0, 0, 0, "gaePiggyBank_RewardedAds"},
        {6, 10, 2, 9, 12, 0, 0, 0, nullptr},
        {5, 10, 5, 1, 10, 0, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        DBUserInfo::sharedManager()->levelid = c.level;
        bank(c.before);
        // A panel opened by the previous row would otherwise be counted in this one, since
        // panels() is compared as an absolute number.
        closePanels();
        // Events and popups pile up from row to row, so each row keeps the counts from before its
        // addition.
        const size_t min = events("gaePiggyBank_Min_Reached"), max = events("gaePiggyBank_Max_Reached");
        const size_t source = c.source ? events(c.source) : 0;
        const size_t opened = events("gaePiggyBank_Open_MaxLimit");
        const size_t shown = popups();
        manager()->addGemsInPiggyBankGems(c.gems, c.kind);
        EXPECT_EQ(manager()->piggyBankGems, c.after) << c.before << "+" << c.gems;
        EXPECT_EQ(settings()->getIntegerForKey("PiggyBankGems"), c.after) << c.before << "+" << c.gems;
        EXPECT_EQ(events("gaePiggyBank_Min_Reached") - min, c.minEvents) << c.before << "+" << c.gems;
        EXPECT_EQ(events("gaePiggyBank_Max_Reached") - max, c.maxEvents) << c.before << "+" << c.gems;
        EXPECT_EQ(panels(), c.panels) << c.before << "+" << c.gems;
        // The same event name is logged for a panel opened at the minimum, as in the 295+5 row,
        // and for one opened at the capacity.
        EXPECT_EQ(events("gaePiggyBank_Open_MaxLimit") - opened, c.panels) << c.before << "+" << c.gems;
        if (c.source) {
            EXPECT_EQ(events(c.source) - source, 1u) << c.source;
        }
        // The popup depends on the level alone: it appears even when a full bank takes nothing,
        // and stays away at level 5.
        EXPECT_EQ(popups() - shown, c.level >= 6 ? 1u : 0u) << c.before << "+" << c.gems;
    }
}

TEST_F(PiggyBankTest, ThePanelShowsTheBankAgainstItsLimits) {
    launch();
    enable();
    // True means the tutorial has already been shown, so the panels made below come without it.
    settings()->setBoolForKey("isPiggyBankTutorialOn", true);
    struct Case {
        int gems;
        std::string message;
        float percent;
        std::string progress;
        bool ribbon;
    };
    // The percentage is measured against the capacity, not the minimum: 299 of 400 is 74.75 and
    // 300 is 75. The message changes between those two rows, while the ribbon waits for a full
    // 400.
    const Case cases[] = {
        {0, "You need at least 300 Gems to collect.", 0, "0/400", false},
        {299, "You need at least 300 Gems to collect.", 74.75f, "299/400", false},
        {300, "You get 300 gems in your bank.\n You can collect it.", 75, "300/400", false},
        {350, "You get 350 gems in your bank.\n You can collect it.", 87.5f, "350/400", false},
        {400, "Max gems reached. Break it now!", 100, "400/400", true},
    };
    for (const Case& c : cases) {
        bank(c.gems);
        // Each row needs a new panel because the figures are checked as create() leaves them; it
        // is never put on the HUD.
        PiggyBankPanel* panel = PiggyBankPanel::create(PiggyBankManager::FromHud);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->messageLabel->getString(), c.message) << c.gems;
        EXPECT_FLOAT_EQ(panel->progressBar->getPercentage(), c.percent) << c.gems;
        EXPECT_EQ(panel->progressLabel->getString(), c.progress) << c.gems;
        EXPECT_EQ(panel->getChildByName("imgBestValue") != nullptr, c.ribbon) << c.gems;
    }
}

TEST_F(PiggyBankTest, BelowTheMinimumTheClaimOnlyAlerts) {
    launch();
    enable();
    bank(299);
    auto panel = engine::RefPtr<PiggyBankPanel>(PiggyBankPanel::create(PiggyBankManager::FromHud));
    hud()->addChild(panel.get(), 3);
    // The flag is not set in this test, so the first panel brings the tutorial with it. It is
    // taken away so that the tap reaches the claim button.
    if (engine::Node* tutorial = hud()->findDescendant("PiggyBankTutorial"))
        tutorial->removeFromParentAndCleanup(true);
    ASSERT_TRUE(run->tapNode("btnClaim"));
    // An empty pending product shows that the claim stopped before the purchase flow began.
    EXPECT_TRUE(java::FakeJava::pendingPurchase().empty());
    EXPECT_EQ(manager()->piggyBankGems, 299);
    AlertView* alert = onlyAlert();
    ASSERT_NE(alert, nullptr) << "the claim answers with an alert";
    EXPECT_EQ(alert->getTitle(), "Can't Claim???");
    EXPECT_EQ(alert->getMessage(), "You need at least 300 to claim");
    EXPECT_EQ(alert->getButtonTitles(), std::vector<std::string>{"OK"});
}

TEST_F(PiggyBankTest, TheCountUpClimbsInQuarterStepsThenStepsOfOne) {
    launch();
    enable();
    auto panel = engine::RefPtr<PiggyBankPanel>(PiggyBankPanel::create(PiggyBankManager::FromHud));
    hud()->addChild(panel.get(), 3);
    std::vector<int> seen;
    // The first step is taken inside the call, before any frame. Each step is a quarter of what is
    // left, rounded down: 400/4 gives 1100, 300/4 gives 1175, 225/4 is 56 and gives 1231, and
    // 169/4 is 42 and gives 1273.
    panel->showResourceValueIncremental(2, panel->counterLabel, 1000, 1400);
    seen.push_back(panel->displayedGems);
    // The limit of 40 passes ends the loop after two seconds even if the counter never arrives;
    // the check on the last value then fails instead of the test hanging.
    for (int i = 0; i < 40 && panel->displayedGems != 1400; ++i) {
        run->advance(0.05);
        if (seen.back() != panel->displayedGems) seen.push_back(panel->displayedGems);
    }
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 4), (std::vector<int>{1100, 1175, 1231, 1273}));
    EXPECT_EQ(seen.back(), 1400);
    // Near the end a quarter of the rest rounds down to nothing, so a step of one is what brings
    // the counter to its target.
    EXPECT_EQ(seen[seen.size() - 1] - seen[seen.size() - 2], 1);
    // More time after arrival must not push the counter past 1400.
    run->advance(1.0);
    EXPECT_EQ(panel->displayedGems, 1400);
}

TEST_F(PiggyBankTest, ABreakBoughtAfterThePanelClosedIsPaidOnceAndEmptiesTheBank) {
    launch();
    enable();
    ASSERT_NE(manager()->getInAppOffer(), nullptr);
    const std::string product = manager()->getInAppOffer()->productId;
    PiggyBankPanel* panel = openFullBank();
    // Called directly rather than tapped, since the tutorial is lying over this first panel.
    panel->claimCallBack(nullptr);
    ASSERT_EQ(java::FakeJava::pendingPurchase(), product);
    // With the panel gone before the store answers, the credit and the emptying cannot depend on
    // it.
    panel->removeFromParentAndCleanup(true);
    ASSERT_TRUE(java::FakeJava::purchaseSucceeds());
    run->frame();
    EXPECT_EQ(DBResources::amountOfResource(2), 1400);
    run->advance(3.0);
    EXPECT_EQ(manager()->piggyBankGems, 0);
    EXPECT_EQ(settings()->getIntegerForKey("PiggyBankGems"), 0);
    // Emptying the bank also stores the start of its period, which has to agree with the value the
    // manager holds.
    EXPECT_EQ(settings()->getIntegerForKey("PiggyBankStartTime"), manager()->periodStartTime);
    // The same purchase reported again pays nothing more.
    java::Natives::deliverFromText(java::kInAppPurchase, "onProductPurchasedInapp",
                                   {product, "order-1", "token-1"});
    run->frame();
    EXPECT_EQ(DBResources::amountOfResource(2), 1400);
}

TEST_F(PiggyBankTest, ABreakOnScreenFliesTheGemsToTheCounterThenEmptiesTheBankAndCloses) {
    launch();
    enable();
    settings()->setBoolForKey("isPiggyBankTutorialOn", true);
    const std::string product = manager()->getInAppOffer()->productId;
    PiggyBankPanel* panel = openFullBank();
    panel->claimCallBack(nullptr);
    ASSERT_TRUE(java::FakeJava::purchaseSucceeds());
    run->frame();
    // The whole credit is there after one frame; the flying gems and the counter that follow are
    // display and add nothing to it.
    EXPECT_EQ(DBResources::amountOfResource(2), 1400);
    EXPECT_FALSE(panel->claimButton->isEnabled());
    EXPECT_EQ(panel->progressLabel->getString(), "0/400");
    // The panel already shows 0/400 while the manager still holds 400. Its count is cleared when
    // the burst ends, so code that reads it in between sees the old amount.
    EXPECT_EQ(manager()->piggyBankGems, 400);
    run->advance(2.0);
    EXPECT_GT(panel->displayedGems, 1000);
    // At 2.6 seconds in all, the burst is over, the panel has closed itself and the manager's
    // count is 0.
    run->advance(0.6);
    EXPECT_EQ(panels(), 0u);
    EXPECT_EQ(manager()->piggyBankGems, 0);
    EXPECT_EQ(DBResources::amountOfResource(2), 1400);
}

TEST_F(PiggyBankTest, TheTutorialShowsOnceAndItsArrowsWaitForTheSlide) {
    launch();
    enable();
    auto first = engine::RefPtr<PiggyBankPanel>(PiggyBankPanel::create(PiggyBankManager::FromHud));
    hud()->addChild(first.get(), 3);
    auto* tutorial = dynamic_cast<PiggyBankTutorial*>(first->getChildByName("PiggyBankTutorial"));
    ASSERT_NE(tutorial, nullptr);
    // Making the panel is enough to set the flag; the tutorial need not be read to its end.
    EXPECT_TRUE(flag("isPiggyBankTutorialOn"));
    EXPECT_FALSE(tutorial->leftButton->isVisible());
    EXPECT_TRUE(tutorial->rightButton->isVisible());
    // The first call starts a slide to page 1. The two left calls, one at once and one 0.25
    // seconds later, fall within that slide and are ignored, so the page stays 1.
    tutorial->leftRightCallBack(tutorial->rightButton);
    tutorial->leftRightCallBack(tutorial->leftButton);
    run->advance(0.25);
    tutorial->leftRightCallBack(tutorial->leftButton);
    EXPECT_EQ(tutorial->currentPage, 1);
    run->advance(0.5);
    // currentPage changes when the slide starts and shownPage when it ends. The arrows follow the
    // latter: on page 1, the last, the right one is hidden.
    EXPECT_EQ(tutorial->shownPage, 1);
    EXPECT_TRUE(tutorial->leftButton->isVisible());
    EXPECT_FALSE(tutorial->rightButton->isVisible());

    auto second = engine::RefPtr<PiggyBankPanel>(PiggyBankPanel::create(PiggyBankManager::FromHud));
    EXPECT_EQ(second->getChildByName("PiggyBankTutorial"), nullptr);
    // The info button opens the tutorial whatever the flag says.
    second->infoCallBack(nullptr);
    EXPECT_NE(second->getChildByName("PiggyBankTutorial"), nullptr);
}

TEST_F(PiggyBankTest, TheHudPopupShowsTheBankAndGoesAfterItsTime) {
    launch();
    enable();
    setLevel(6);
    bank(399);
    // 399+5 is cut to 400, so the popup has to show the capped amount and not 404.
    manager()->addGemsInPiggyBankGems(5, 1);
    ASSERT_EQ(popups(), 1u);
    run->advance(0.2);
    PiggyBankHudAnimation* popup = nullptr;
    // The cast gives access to the popup's label and bar, which a search by name would return as a
    // plain node.
    for (engine::Node* child : hud()->getChildren())
        if (auto* p = dynamic_cast<PiggyBankHudAnimation*>(child)) popup = p;
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->progressLabel, nullptr);
    EXPECT_EQ(popup->progressLabel->getString(), "400/400");
    EXPECT_FLOAT_EQ(popup->progressBar->getPercentage(), 100);
    run->advance(3.0);
    EXPECT_EQ(popups(), 0u);
}

TEST_F(PiggyBankTest, ARemovedBankIsReadBackFromTheSettingsByTheNextUse) {
    launch();
    enable();
    setLevel(6);
    bank(120);
    ASSERT_EQ(manager()->getParent(), bar());
    manager()->removeFromParentAndCleanup(true);
    // Asking for the manager after its removal yields one with no parent, which takes its 120 gems
    // from the settings. It must accept gems even though it is not on the bar.
    PiggyBankManager* fresh = manager();
    EXPECT_EQ(fresh->getParent(), nullptr);
    EXPECT_EQ(fresh->piggyBankGems, 120);
    fresh->addGemsInPiggyBankGems(5, 1);
    EXPECT_EQ(settings()->getIntegerForKey("PiggyBankGems"), 125);
}

TEST_F(PiggyBankTest, TheExclamationMarkShowsUntilTheFirstOpeningThenOnlyFromTheMinimum) {
    launch();
    enable();
    setLevel(6);
    settings()->setBoolForKey("isPiggyBankTutorialOn", true);
    const float s = app()->scaleFactor;
    const float width = manager()->hudButton->getContentSize().width * s;
    EXPECT_FLOAT_EQ(manager()->hudMenu->getPositionX(), app()->safeAreaRect.origin.x + width / 2 + 5 * s);
    EXPECT_FLOAT_EQ(manager()->hudMenu->getPositionY(), app()->winSize.height - 436 * s);
    // The bank is empty here, so the mark is visible because the panel has never been opened from
    // the HUD, not because of the gems.
    manager()->setExclamatoryImage();
    EXPECT_TRUE(manager()->exclamation->isVisible());
    const size_t opened = events("gaePiggyBank_Open_GameHud");
    manager()->hudButtonCallBack(nullptr);
    EXPECT_EQ(panels(), 1u);
    EXPECT_EQ(events("gaePiggyBank_Open_GameHud") - opened, 1u);
    EXPECT_TRUE(flag("isExclamatoryImageOn"));
    EXPECT_FALSE(manager()->exclamation->isVisible());
    closePanels();
    // 299 is one short of the minimum and the first opening has happened, so the mark stays
    // hidden; one more gem brings it back.
    manager()->addGemsInPiggyBankGems(299, 1);
    EXPECT_FALSE(manager()->exclamation->isVisible());
    closePanels();
    manager()->addGemsInPiggyBankGems(1, 1);
    EXPECT_TRUE(manager()->exclamation->isVisible());
    closePanels();
    manager()->resetPiggyBankGems();
    EXPECT_FALSE(manager()->exclamation->isVisible());
}

}  // namespace

namespace {

// The break's credit and the emptying are one step: a failed write keeps neither and lets the
// player claim again; the store's next report pays once and the bank is stored empty at once,
// while the burst only shows it.
TEST_F(PiggyBankTest, ABreakWhoseStepFailsKeepsTheBankAndTheNextReportPaysOnceAndEmptiesIt) {
    launch();
    enable();
    settings()->setBoolForKey("isPiggyBankTutorialOn", true);
    const std::string product = manager()->getInAppOffer()->productId;
    PiggyBankPanel* panel = openFullBank();
    ASSERT_TRUE(run->tap(harness::Harness::centreOf(panel->claimButton)));
    ASSERT_EQ(java::FakeJava::pendingPurchase(), product);
    {
        // The refusal lasts for this block. Inserting into the settings journal is part of the
        // same step as the credit, so its failure has to undo both.
        db_test::RefusedWrite refused(app()->UserDatabase, "INSERT", "settings_journal");
        ASSERT_TRUE(java::FakeJava::purchaseSucceeds());
        run->frame();
    }
    // Reads the settings again from storage, so that the checks below see what was really kept and
    // not values left in memory.
    settings()->reload();
    EXPECT_EQ(DBResources::amountOfResource(2), 1000);
    EXPECT_EQ(settings()->getIntegerForKey("PiggyBankGems"), 400);
    EXPECT_EQ(manager()->piggyBankGems, 400);
    EXPECT_TRUE(panel->claimButton->isEnabled());
    EXPECT_EQ(panel->getChildByTag(1111), nullptr) << "no burst";

    // The failed attempt was not recorded as paid, so the same order and token are accepted this
    // time.
    java::Natives::deliverFromText(java::kInAppPurchase, "onProductPurchasedInapp",
                                   {product, "order-1", "token-1"});
    run->frame();
    EXPECT_EQ(DBResources::amountOfResource(2), 1400);
    EXPECT_EQ(settings()->getIntegerForKey("PiggyBankGems"), 0) << "stored with the credit";
    EXPECT_NE(panel->getChildByTag(1111), nullptr);
    // The stored count was 0 before the burst; the manager's own count follows once it has played.
    run->advance(3.0);
    EXPECT_EQ(manager()->piggyBankGems, 0);
    EXPECT_EQ(DBResources::amountOfResource(2), 1400);
}

}  // namespace
