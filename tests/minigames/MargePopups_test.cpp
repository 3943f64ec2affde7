// The merge game's popups: what the open dragons earned while the board was closed, paid once or
// twice with a video; the unlock popup's gems and its counter; the note when no video is loaded.
#include <gtest/gtest.h>

#include "MargeFixture.h"
#include "engine/label.h"
#include "engine/settings.h"
#include "minigames/MargePopups.h"

class MargePopupTest : public MargeTest {
  protected:
    // The board opened `away` seconds after it was last closed, on stored items of page 0.
    MargeOfflineEarning* openAfter(int64_t away, const std::vector<std::pair<int, int>>& stored) {
        addItems(stored);
        manager()->loadMargeProductData(0);
        engine::UserDefault::getInstance()->setInt64ForKey("MargeLastTimePlay",
                                                           GameApplication::getTime() - away);
        open();
        return dynamic_cast<MargeOfflineEarning*>(board()->getChildByName("MargeOfflineEarning"));
    }
};

TEST_F(MargePopupTest, OfflineCoinsComeFromTwentySecondsAwayForEachOpenDragonOfThePageUpToAnHour) {
    const struct {
        const char* story;
        int64_t away;  // 0: never played
        std::vector<std::pair<int, int>> stored;
        int coins;
    } cases[] = {
        {"never played", 0, {{0, 2}, {0, 2}}, 0},
        {"19 s away", 19, {{0, 2}, {0, 2}}, 0},
        {"20 s away", 20, {{0, 2}, {0, 2}}, 8},
        {"23 s away: whole coins after each dragon", 23, {{0, 2}, {0, 2}}, 8},
        {"a day away: at most an hour", 86400, {{0, 2}}, 720},
        {"boxes and dragons of other pages earn nothing", 3600, {{0, 1}, {0, 0}, {12, 2}, {3, 2}}, 720},
        {"the clock went back", -500, {{0, 2}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.story);
        start();
        const int before = coins();
        MargeOfflineEarning* popup = nullptr;
        if (c.away == 0) {
            addItems(c.stored);
            manager()->loadMargeProductData(0);
            open();
            popup = dynamic_cast<MargeOfflineEarning*>(board()->getChildByName("MargeOfflineEarning"));
        } else {
            popup = openAfter(c.away, c.stored);
        }
        // Every count stamps the time, whatever it found.
        EXPECT_EQ(MargeManager::getLastTimePlay(), GameApplication::getTime());
        EXPECT_EQ(engine::UserDefault::getInstance()->typeForKey("MargeLastTimePlay"), "int");
        if (c.coins == 0) {
            EXPECT_EQ(popup, nullptr);
            EXPECT_EQ(MargeOfflineEarning::currentPopup(), nullptr);
        } else {
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(popup->total, c.coins);
            EXPECT_EQ(popup->amountLabel->getString(), std::to_string(c.coins));
            EXPECT_EQ(popup->getLocalZOrder(), 100000);
            pressIn(popup, "btnCollect");
            EXPECT_EQ(coins(), before + c.coins);
            EXPECT_EQ(board()->getChildByName("MargeOfflineEarning"), nullptr);
            EXPECT_EQ(board()->coinLabel->getString(), std::to_string(before + c.coins));
        }
        close();
        run->shutdown(true);
        run.reset();
        harness::removeTree(folder);
        folder = harness::makeTempDir("velk-marge");
    }
}

TEST_F(MargePopupTest, TheDoubleButtonPaysOnceAtOnceAndOnceMoreOnlyForAWatchedVideo) {
    start();
    const int before = coins();
    MargeOfflineEarning* popup = openAfter(3600, {{0, 2}});
    ASSERT_NE(popup, nullptr);
    // No video: a note, nothing paid, the popup stays.
    videoLoaded(false);
    pressIn(popup, "btnCollectDouble");
    EXPECT_EQ(coins(), before);
    EXPECT_NE(popup->getChildByName("lblNoVideo"), nullptr);
    run->advance(3.1);
    EXPECT_EQ(popup->getChildByName("lblNoVideo"), nullptr);

    // A video that is not watched to the end pays the first total only; Collect then only closes.
    videoLoaded(true);
    pressIn(popup, "btnCollectDouble");
    EXPECT_EQ(VideoAdsManager::sharedManager()->placementTag, "Marge_Offline_Earning");
    EXPECT_EQ(coins(), before + 720);
    watchVideo(false);
    ASSERT_EQ(board()->getChildByName("MargeOfflineEarning"), popup);
    pressIn(popup, "btnCollectDouble");
    EXPECT_EQ(coins(), before + 720);
    watchVideo(false);
    pressIn(popup, "btnCollect");
    EXPECT_EQ(coins(), before + 720);
    EXPECT_EQ(board()->getChildByName("MargeOfflineEarning"), nullptr);
    close();

    // Watched to the end: twice.
    run->moveClock(3600);
    open();
    popup = dynamic_cast<MargeOfflineEarning*>(board()->getChildByName("MargeOfflineEarning"));
    ASSERT_NE(popup, nullptr);
    pressIn(popup, "btnCollectDouble");
    EXPECT_EQ(coins(), before + 720 + 720);
    watchVideo(true);
    EXPECT_EQ(coins(), before + 720 + 1440);
    EXPECT_EQ(board()->getChildByName("MargeOfflineEarning"), nullptr);
}

// The coins a popup counted are owed from the moment the clock starts again: a board closed under
// its popup (as a game killed there) loses none of them; the next popup offers them, once.
TEST_F(MargePopupTest, CoinsOfAPopupLeftUnpaidAreOfferedAgainAndPaidOnce) {
    start();
    const int before = coins();
    ASSERT_NE(openAfter(3600, {{0, 2}}), nullptr);
    EXPECT_EQ(MargeManager::getOfflineCoinsOwed(), 720);
    close();
    EXPECT_EQ(coins(), before);

    run->moveClock(5);
    open();
    auto* popup = dynamic_cast<MargeOfflineEarning*>(board()->getChildByName("MargeOfflineEarning"));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->total, 720);
    pressIn(popup, "btnCollect");
    EXPECT_EQ(coins(), before + 720);
    EXPECT_EQ(MargeManager::getOfflineCoinsOwed(), 0);
    close();

    run->moveClock(5);
    open();
    EXPECT_EQ(board()->getChildByName("MargeOfflineEarning"), nullptr);
    EXPECT_EQ(coins(), before + 720);
}

// The count of the coins earned away is one step with the clock's restart: one refused write in
// it shows no popup and leaves the old clock, the close owes the hour's coins as it restarts the
// clock, and the next opening offers them once; after a restart too.
TEST_F(MargePopupTest, AnHoursCoinsWhoseCountIsRefusedAreOfferedOnceAtTheNextOpening) {
    start();
    const int before = coins();
    const int64_t closed = GameApplication::getTime() - 3600;
    {
        // Only the count's own write is refused: the clock's key in the step's journal.
        exec(
            "CREATE TEMP TRIGGER refused_count BEFORE INSERT ON settings_journal "
            "WHEN NEW.key = 'MargeLastTimePlay' BEGIN SELECT RAISE(ROLLBACK, 'database or disk is full'); "
            "END");
        EXPECT_EQ(openAfter(3600, {{0, 2}}), nullptr) << "no popup for a count that was not stored";
        exec("DROP TRIGGER refused_count");
    }
    EXPECT_EQ(MargeManager::getLastTimePlay(), closed) << "the old clock stays";
    EXPECT_EQ(MargeManager::getOfflineCoinsOwed(), 0);
    run->moveClock(30);
    close();
    EXPECT_EQ(MargeManager::getOfflineCoinsOwed(), 720) << "the close owes the hour counted at the opening";
    EXPECT_EQ(MargeManager::getLastTimePlay(), GameApplication::getTime());
    EXPECT_EQ(coins(), before);

    restart();
    setLevel(6);
    run->advance(0.2);
    run->moveClock(5);
    open();
    auto* popup = dynamic_cast<MargeOfflineEarning*>(board()->getChildByName("MargeOfflineEarning"));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->total, 720);
    EXPECT_EQ(popup->amountLabel->getString(), "720");
    ASSERT_TRUE(run->tapNode("btnCollect"));
    run->advance(0.2);
    EXPECT_EQ(coins(), before + 720);
    EXPECT_EQ(MargeManager::getOfflineCoinsOwed(), 0);
    close();

    run->moveClock(5);
    open();
    EXPECT_EQ(board()->getChildByName("MargeOfflineEarning"), nullptr) << "offered once";
    close();
    restart();
    EXPECT_EQ(coins(), before + 720);
}

TEST_F(MargePopupTest, TheUnlockPopupPaysThreeGemsOnCloseOrSixForAVideoAndCountsUp) {
    start();
    addItem(0, 2);
    manager()->loadMargeProductData(0);
    open();
    const struct {
        bool video;
        int gems;
    } cases[] = {{false, 3}, {true, 6}};
    for (const auto& c : cases) {
        const int before = gems();
        board()->loadFromProductList(MargeManager::getMaxUnlockProductIndex() + 1);
        auto* popup = dynamic_cast<MargeUnlockProduct*>(hud()->getChildByName("MargeUnlockProduct"));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->gemLabel->getString(), std::to_string(before));
        if (c.video) {
            videoLoaded(true);
            pressIn(popup, "btnUnlockVideo");
            EXPECT_EQ(VideoAdsManager::sharedManager()->placementTag, "Marge_Unlock_Product");
            EXPECT_EQ(gems(), before);
            watchVideo(true);
        } else {
            tapOn(popup->crossButton);
        }
        EXPECT_EQ(gems(), before + c.gems) << c.video;
        EXPECT_FALSE(popup->crossButton->isVisible());
        EXPECT_FALSE(popup->videoButton->isVisible());
        EXPECT_EQ(popup->targetGems, before + c.gems);
        // Ten gems fly, then the counter reaches the new total.
        EXPECT_NE(popup->getChildByTag(1111), nullptr);
        EXPECT_NE(popup->getChildByTag(1120), nullptr);
        run->advance(2.0);
        EXPECT_EQ(popup->gemLabel->getString(), std::to_string(before + c.gems));
        run->advance(0.6);
        EXPECT_EQ(hud()->getChildByName("MargeUnlockProduct"), nullptr);
    }
    EXPECT_EQ(MargeManager::getMaxUnlockProductIndex(), 3);
}

TEST(MargeCountUp, EachStepTakesAQuarterOfTheDifferenceAndAtLeastOneNearTheEnd) {
    const struct {
        int from, to;
        std::vector<int> steps;
    } cases[] = {
        {50, 56, {51, 52, 53, 54, 55, 56}},
        {0, 100, {25, 43, 57, 67, 75, 81, 85, 88, 91, 93, 94, 95, 96, 97, 98, 99, 100}},
        {10, 4, {9, 8, 7, 6, 5, 4}},
    };
    for (const auto& c : cases) {
        std::vector<int> steps;
        for (int v = c.from; v != c.to;)
            steps.push_back(v = MargeUnlockProduct::nextCountValue(v, c.to));
        EXPECT_EQ(steps, c.steps) << c.from << " -> " << c.to;
    }
}
