// Mahjong hints in a running game, as a player spends them: the free hint spent by a touch, a
// refused spend that shows nothing, a hint earned by watching a video to its end and spent, and a
// restart that finds the count the board showed. Each spend and each gift is a step, so the
// census of writes stays silent.
#include <gtest/gtest.h>

#include <string>

#include "core/db/RefusedWrite.h"
#include "core/db/WriteCensus.h"
#include "island/HudFixture.h"
#include "java/bridge.h"
#include "java/classes.h"
#include "java/natives.h"
#include "minigames/MahjongPanel.h"
#include "minigames/MahjongTile.h"
#include "ui/AlertView.h"

class MahjongHintsTest : public HudTest {
  protected:
    // A level-6 player's first level, opened from the HUD button and the picker's first cell.
    MahjongPanel* openLevelOne() {
        setLevel(6);
        // Past the tutorial's steps of that level too, which would hold the button.
        goalsteps::skipTutorial();
        run->advance(0.2);
        EXPECT_TRUE(run->tapNode("btnMahjong"));
        run->advance(0.5);
        engine::Node* page = run->find("levelPage");
        EXPECT_NE(page, nullptr);
        if (!page || page->getChildren().empty()) return nullptr;
        EXPECT_TRUE(run->tap(harness::Harness::centreOf(page->getChildren().front())));
        EXPECT_TRUE(run->waitForLog("Mahjong: level 1", 5));
        run->advance(0.5);
        return MahjongPanel::sharedManager();
    }
    // The game opened again, the start-up queue's panels closed by their buttons.
    void reopen() {
        restart();
        run->advance(0.5);
        if (hud()->getChildByName("DailyBonusPanel")) {
            EXPECT_TRUE(run->tapNode("btnClose"));
        }
        run->advance(0.5);
        // Then the pack offer, by its close button.
        if (run->find("InAppPack2")) {
            EXPECT_TRUE(run->tapNode("btnCross"));
        }
        run->advance(0.5);
    }
    static bool hintShown(const MahjongPanel* board) { return board->hintFirst && board->hintSecond; }
    AlertView* hintQuestion() const {
        for (engine::Node* child : hud()->getChildren())
            if (auto* alert = dynamic_cast<AlertView*>(child); alert && alert->getTitle() == "Hint?")
                return alert;
        return nullptr;
    }
};

TEST_F(MahjongHintsTest, HintsSpentByATouchAndGivenForAVideoAreStepsThatARestartFinds) {
    launch();
    const int unnamed = db::WriteCensus::unnamedWrites();
    MahjongPanel* board = openLevelOne();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(MahjongPanel::getHintsAmount(), 1) << "the first hint is free";

    // A spend whose write is refused shows no pair and keeps the hint.
    {
        db_test::RefusedWrite refused(app()->UserDatabase, "INSERT", "settings_journal");
        ASSERT_TRUE(run->tapNode("btnHints"));
        run->advance(0.1);
    }
    EXPECT_FALSE(hintShown(board));
    EXPECT_EQ(MahjongPanel::getHintsAmount(), 1);

    ASSERT_TRUE(run->tapNode("btnHints"));
    run->advance(0.1);
    EXPECT_TRUE(hintShown(board));
    EXPECT_EQ(MahjongPanel::getHintsAmount(), 0);

    // None left: the question, its "YES" and a video watched to its end give one.
    java::Bridge::answer(java::kApplovinMaxAdsManager, "isRewardedAdLoaded", "true");
    ASSERT_TRUE(run->tapNode("btnHints"));
    run->advance(0.1);
    AlertView* question = hintQuestion();
    ASSERT_NE(question, nullptr);
    EXPECT_FALSE(hintShown(board));
    ASSERT_TRUE(run->tap(harness::Harness::centreOf(question->getButtonMenu()->getChildren().at(1))));
    run->advance(0.1);
    ASSERT_EQ(java::Bridge::callsOf(java::kApplovinMaxAdsManager, "showRewardedAd").size(), 1u);
    java::Natives::deliver(java::kApplovinMaxAdsManager, "onRewardedVideoCompleted");
    java::Natives::deliver(java::kApplovinMaxAdsManager, "onRewardedVideoClosed");
    run->advance(0.1);
    EXPECT_EQ(MahjongPanel::getHintsAmount(), 1);

    reopen();
    EXPECT_EQ(MahjongPanel::getHintsAmount(), 1) << "the video's hint is stored";
    board = openLevelOne();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(run->tapNode("btnHints"));
    run->advance(0.1);
    EXPECT_TRUE(hintShown(board));
    EXPECT_EQ(MahjongPanel::getHintsAmount(), 0);
    restart();
    EXPECT_EQ(MahjongPanel::getHintsAmount(), 0) << "the spend is stored";
    EXPECT_EQ(db::WriteCensus::unnamedWrites(), unnamed) << "no write outside a step";
}
