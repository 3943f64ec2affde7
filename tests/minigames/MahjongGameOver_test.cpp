// The game-over popup: gems for new stars, the results row, the next level and the way back to the
// picker.
#include <gtest/gtest.h>

#include <string>

#include "MahjongFixture.h"
#include "bridges/ads/VideoAdsManager.h"
#include "core/db/DBResources.h"
#include "core/db/OwnedLists.h"
#include "core/db/RefusedWrite.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/settings.h"
#include "minigames/MahjongGameOver.h"
#include "minigames/MahjongManager.h"
#include "minigames/MahjongPanel.h"
#include "minigames/MahjongTile.h"

namespace {

// Starts each game-over test from a finished game: finishLevelOne() ends the level at a chosen
// second, storeResult() sets the earlier result it is measured against, and row() and gems() read
// what was stored.
class MahjongGameOverTest : public MahjongTest {
  protected:
    // Plays level 1 of the package (limits 60, 120 and 180 s) to its end after `seconds`.
    MahjongGameOver* finishLevelOne(int seconds) {
        // Level 1 is cleared by two pairs. The first is taken at once and the second is held back,
        // so the game cannot end until the clock shows the wanted second.
        MahjongPanel* board = openLevel(1);
        tapTile(0, 0, 0);
        tapTile(0, 0, 2);
        advance(0.8);
        // The guard stops after 24000 frames, 400 s of game time, so a clock that stands still
        // fails the test instead of hanging it. The longest case needs 181 s.
        for (int guard = 0; board->elapsedSeconds < seconds && guard < 60 * 400; ++guard)
            advance(1.0 / 60);
        tapTile(0, 1, 0);
        tapTile(0, 1, 2);
        advance(0.75);
        // The last pair must not let the clock tick on, or the stored time would differ from the
        // one the test asked for.
        EXPECT_EQ(board->elapsedSeconds, seconds);
        return dynamic_cast<MahjongGameOver*>(hud->getChildByName("MahjongGameOver"));
    }
    void storeResult(int star, int bestTime) {
        // The first call loads the levels and inserts their results rows. Without it the update
        // could match no row and change nothing.
        manager();
        exec("UPDATE my_mahjong SET star=" + std::to_string(star) +
             ", best_time=" + std::to_string(bestTime) + " WHERE levelid=1");
        // The update went past the manager, so its records are read again to match the row.
        manager()->loadAllLevelInfo();
    }
    int gems() { return number("SELECT amount FROM resources WHERE resourceid=2"); }
    std::string row() {
        return text("SELECT star,score,best_time,count_completed FROM my_mahjong WHERE levelid=1");
    }
};

}  // namespace

// Gems are paid for stars above the stored ones: one star stored and three earned pay 2. The best
// time falls only to a faster one, with a stored 0 counting as no time yet, so 50 becomes 12, 5
// stays and 0 becomes 181. The next level opens only when the stored stars were 0 and this game
// earned some.
TEST_F(MahjongGameOverTest, NewStarsPayGemsAndTheFirstStarsUnlockTheNextLevel) {
    struct Case {
        const char* name;
        int storedStar, storedBest, seconds;
        bool video;
        int gems;
        const char* row;
        int unlocked;
    } cases[] = {
        {"first finish with three stars", 0, 0, 10, false, 3, "3|2|10|1", 2},
        {"the same, doubled by a video", 0, 0, 10, true, 6, "3|2|10|1", 2},
        {"from one star to three", 1, 90, 20, false, 2, "3|2|20|1", 1},
        {"replay at three stars, faster", 3, 50, 12, false, 0, "3|2|12|1", 1},
        {"replay at three stars, slower", 3, 5, 12, false, 0, "3|2|5|1", 1},
        {"first finish after the one-star limit", 0, 0, 181, false, 0, "0|2|181|1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database and one manager, so the count, the unlocked level (in the
        // settings and in the manager's copy) and the gems are put back each time.
        exec("UPDATE my_mahjong SET count_completed=0");
        engine::UserDefault::getInstance()->setIntegerForKey("KeyMahjongLevel", 1);
        manager()->mahjongLevel = 1;
        storeResult(c.storedStar, c.storedBest);
        exec("UPDATE resources SET amount=10 WHERE resourceid=2");
        OwnedLists::shared().reloadAllResources();
        setVideoLoaded(true);

        MahjongGameOver* popup = finishLevelOne(c.seconds);
        ASSERT_NE(popup, nullptr);
        // The popup holds the reward before doubling: the video case pays 6 but shows 3 here.
        EXPECT_EQ(popup->rewardGems, c.gems / (c.video ? 2 : 1));
        if (c.gems == 0) {
            EXPECT_NE(popup->actionButton->getNormalImage()->describe().find("btn-completed.png"),
                      std::string::npos);
        }
        if (c.video) {
            // Asking for the video only starts it; the doubled reward is paid once the video is
            // reported complete.
            popup->adsCallBack(nullptr);
            EXPECT_EQ(VideoAdsManager::sharedManager()->placementTag, "Mahjong_Game_Over");
            watchVideo();
        } else
            tapName("btnGameOver");
        EXPECT_EQ(row(), c.row);
        EXPECT_EQ(gems(), 10 + c.gems);
        EXPECT_EQ(manager()->getMahjongLevel(), c.unlocked);
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("KeyMahjongLevel", 1), c.unlocked);
        // The record the picker reads is the row just written.
        EXPECT_EQ(manager()->getLevelMahjongData(1)->myMahjong.star, std::stoi(c.row));

        // With a reward the popup stays while the gems fly, so the wait is longer; without one it
        // closes almost at once.
        advance(c.gems > 0 ? 2.6 : 0.1);
        EXPECT_EQ(hud->getChildByName("MahjongGameOver"), nullptr);
        EXPECT_EQ(hud->getChildByName("MahjongPanel"), nullptr);
        engine::Node* picker = hud->getChildByName("MahjongSelectLevel");
        ASSERT_NE(picker, nullptr);
        // The picker is removed so that the next case cannot find this one and pass by mistake.
        picker->removeFromParentAndCleanup(true);
    }
}

TEST_F(MahjongGameOverTest, ThePopupShowsTheTimeTheBestTimeAndTheStarsOfThisGame) {
    // 70 s lies between the limits of 60 and 120 s, so this game earns two stars. One is already
    // stored, which leaves "+1", and 70 beats the stored 90, so time and best time both read
    // 01:10.
    storeResult(1, 90);
    MahjongGameOver* popup = finishLevelOne(70);
    ASSERT_NE(popup, nullptr);
    auto label = [&](const char* name) {
        return dynamic_cast<engine::Label*>(popup->getChildByName(name))->getString();
    };
    EXPECT_EQ(label("lblGameOverTime"), "Time :     01:10");
    EXPECT_EQ(label("lblGameOverBest"), "Best :      01:10");
    EXPECT_EQ(label("lblGameOverReward"), "+1");
    EXPECT_TRUE(popup->getChildByName("imgGameOverStar2")->isVisible());
    EXPECT_FALSE(popup->getChildByName("imgGameOverStar3")->isVisible());
}

TEST_F(MahjongGameOverTest, WithoutAVideoTheRewardIsStillClaimedOnceByTheCloseButton) {
    MahjongGameOver* popup = finishLevelOne(10);
    ASSERT_NE(popup, nullptr);
    // No video was set as loaded, so this call only brings up the notice. The row stays all zeros
    // because nothing has been claimed yet.
    popup->adsCallBack(nullptr);
    EXPECT_NE(popup->getChildByName("lblVideoNotAvailable"), nullptr);
    EXPECT_EQ(row(), "0|0|0|0");
    tapName("btnGameOver");
    // The reward is already claimed by the button, so neither the cross nor a late video reward
    // may pay again: 10 + 3 stays 13.
    popup->crossCallBack(nullptr);
    popup->provideContentForViewAdd("rewarded Add");
    EXPECT_EQ(gems(), 13);
    EXPECT_EQ(row(), "3|2|10|1");
    // The gems fly and the counter counts up to the new amount.
    advance(2.0);
    EXPECT_EQ(popup->shownGems, 13);
    EXPECT_EQ(popup->gemLabel->getString(), "13");
}

TEST_F(MahjongGameOverTest, AVideoThatEndsAfterThePopupClosedPaysNothing) {
    setVideoLoaded(true);
    MahjongGameOver* popup = finishLevelOne(10);
    ASSERT_NE(popup, nullptr);
    popup->adsCallBack(nullptr);
    // The button claims the plain reward while the video is still open. The video's later end must
    // neither double it nor count the game twice.
    tapName("btnGameOver");
    advance(2.6);
    watchVideo();
    EXPECT_EQ(gems(), 13);
    EXPECT_EQ(row(), "3|2|10|1");
}

// The results row (with the level its first stars open) and the stars' gems are one step: a
// failed write keeps neither and the popup stays, and the next tap pays once.
TEST_F(MahjongGameOverTest, NewStarsWhoseGemsAreNotStoredKeepNoResultsRowAndPayOnceLater) {
    engine::UserDefault::getInstance()->setIntegerForKey("KeyMahjongLevel", 1);
    manager()->mahjongLevel = 1;
    MahjongGameOver* popup = finishLevelOne(10);
    ASSERT_NE(popup, nullptr);
    const int before = gems();
    {
        // Refuses updates of the resources table until the block ends. The results row itself
        // could be written, so finding it unchanged shows that it was undone together with the
        // gems.
        db_test::RefusedWrite refused(GameApplication::sharedApplication()->UserDatabase, "UPDATE",
                                      "resources");
        tapName("btnGameOver");
    }
    EXPECT_EQ(row(), "0|0|0|0");
    EXPECT_EQ(gems(), before);
    // The amount held in memory must not run ahead of the database either.
    EXPECT_EQ(DBResources::amountOfResource(2), before);
    EXPECT_EQ(manager()->getMahjongLevel(), 1);
    // Reading the settings again from their file shows the stored level and not just the value in
    // memory.
    engine::UserDefault::getInstance()->reload();
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("KeyMahjongLevel", 1), 1);
    EXPECT_EQ(manager()->getLevelMahjongData(1)->myMahjong.star, 0);
    ASSERT_EQ(hud->getChildByName("MahjongGameOver"), popup);
    EXPECT_TRUE(popup->actionButton->isVisible());

    tapName("btnGameOver");
    EXPECT_EQ(row(), "3|2|10|1");
    EXPECT_EQ(gems(), before + 3);
    EXPECT_EQ(manager()->getMahjongLevel(), 2);
    tapName("btnGameOver");
    EXPECT_EQ(gems(), before + 3);
}
