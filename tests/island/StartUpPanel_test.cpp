// The start-up popups: which the queue takes and in what order, how one popup's close opens the
// next, and what ends the series.
#include "island/StartUpPanel.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "challenges/Challenge.h"
#include "goals/DBDailyBonus.h"
#include "island/GameNode.h"
#include "island/HudFixture.h"
#include "minigames/JigsawManager.h"
#include "panels/StandInsStore.h"
#include "rewards/SpinPanel.h"
#include "store/TodaysOffer.h"

namespace {

class StartUpPanelTest : public HudTest {
  protected:
    // Today's daily bonus already taken, so that only what a story wants is queued.
    void launch() {
        HudTest::launch();
        DBDailyBonus::updateLastTimeCollected();
    }
    // Challenges of the sample definitions on the island, in this order (301 collects, 302 is a
    // battle path, 303 offers dragons, 304 lists tasks): the path and the offers ask for a
    // start-up popup.
    void challenges(std::vector<int> ids) {
        Challenge::loadDatabaseFromText();
        for (int id : ids) {
            Challenge* challenge = Challenge::create(id);
            ASSERT_NE(challenge, nullptr) << id;
            app()->currentGameNode->addChild(challenge);
        }
    }
    // The challenge popups the HUD shows: the path's start-up popup, the offers' panel.
    std::vector<std::string> opened() const {
        std::vector<std::string> shown;
        for (const char* name : {"Challenge2StartUpPanel", "Challenge3"})
            if (hud()->getChildByName(name)) shown.push_back(name);
        return shown;
    }
    void everythingWanted() {
        challenges({304, 302});
        engine::UserDefault::getInstance()->setStringForKey("lastTimeCollected", "");
        setLevel(6);
        engine::UserDefault::getInstance()->setBoolForKey("isShowTodayssOfferButton", true);
        engine::UserDefault::getInstance()->setBoolForKey("IsShowSpinButton", true);
        JigsawManager::sharedManager()->buttonEnabled = true;
    }
    void TearDown() override {
        if (run) {
            for (Challenge* challenge : std::vector<Challenge*>(app()->challengeObjects))
                challenge->removeFromParentAndCleanup(true);
            engine::AutoreleasePool::instance().drain();
        }
        HudTest::TearDown();
    }
};

TEST_F(StartUpPanelTest, AFullQueueRunsChallengeBonusPackOfferWheelAndJigsaw) {
    launch();
    everythingWanted();
    StartUpPanel* queue = StartUpPanel::create();
    ASSERT_NE(queue, nullptr);
    // The first, the battle path's popup (the task list asks for none), opened at once and left
    // the queue.
    EXPECT_EQ(opened(), std::vector<std::string>{"Challenge2StartUpPanel"});
    EXPECT_EQ(queue->challengeIndex, 1);
    EXPECT_EQ(queue->queue, (std::deque<int>{1, 6, 2, 3, 8}));
    // The campaign offer wants to show (its window holds in March) but is never queued.
    EXPECT_TRUE(CampaignOffer::sharedManager()->isStartUpEnable());

    // Each close opens the next: the daily bonus panel, then the pack offer.
    queue->startUpCallBack();
    engine::Node* bonus = hud()->getChildByName("DailyBonusPanel");
    ASSERT_NE(bonus, nullptr);
    queue->startUpCallBack();
    EXPECT_NE(hud()->getChildByName("InAppPack2"), nullptr);
    EXPECT_EQ(queue->queue, (std::deque<int>{2, 3, 8}));
    EXPECT_EQ(hud()->getChildByName("TodaysOfferPanel"), nullptr);
    queue->startUpCallBack();
    EXPECT_NE(hud()->getChildByName("TodaysOfferPanel"), nullptr);
    queue->clearSpinTag();
    EXPECT_EQ(queue->queue, std::deque<int>{8});
}

TEST_F(StartUpPanelTest, ATutorialGoalKeepsTheQueueEmpty) {
    launch();
    everythingWanted();
    startTutorial(203);
    StartUpPanel* queue = StartUpPanel::create();
    EXPECT_TRUE(queue->queue.empty());
    EXPECT_TRUE(opened().empty());
}

TEST_F(StartUpPanelTest, TodaysOfferThenTheWheelAndABuyInTheOfferEndsTheSeries) {
    launch();
    engine::UserDefault::getInstance()->setBoolForKey("isShowTodayssOfferButton", true);
    engine::UserDefault::getInstance()->setBoolForKey("IsShowSpinButton", true);
    StartUpPanel* queue = StartUpPanel::create();
    EXPECT_NE(hud()->getChildByName("TodaysOfferPanel"), nullptr);
    EXPECT_EQ(queue->queue, std::deque<int>{3});
    // The offer closes: the wheel opens, and nothing after it.
    queue->startUpCallBack();
    EXPECT_NE(hud()->getChildByName("SpinPanel"), nullptr);
    EXPECT_TRUE(queue->queue.empty());
    queue->startUpCallBack();

    // Bought in the offer: the queued wheel never opens.
    hud()->getChildByName("SpinPanel")->removeFromParent();
    StartUpPanel* again = StartUpPanel::create();
    again->clearStartUp();
    again->startUpCallBack();
    EXPECT_EQ(hud()->getChildByName("SpinPanel"), nullptr);
}

TEST_F(StartUpPanelTest, OnlyTheFirstOfTwoChallengesIsQueuedAndAGoneOneIsDropped) {
    launch();
    challenges({301, 303, 302});
    StartUpPanel* queue = StartUpPanel::create();
    EXPECT_EQ(opened(), std::vector<std::string>{"Challenge3"});
    EXPECT_EQ(queue->challengeIndex, 1);
    EXPECT_EQ(queue->queue.size(), 0u);

    hud()->getChildByName("Challenge3")->removeFromParentAndCleanup(true);
    queue->challengeIndex = 5;
    queue->queue = {5, 99};
    queue->startUpCallBack();
    queue->startUpCallBack();
    EXPECT_TRUE(opened().empty());
    EXPECT_TRUE(queue->queue.empty());
}

TEST_F(StartUpPanelTest, TheCampaignAndSmallOffersOpenOnlyWhenSomethingElseQueuesThem) {
    launch();
    setLevel(6);
    StartUpPanel* queue = StartUpPanel::create();
    for (int tag : queue->queue)
        EXPECT_TRUE(tag != 4 && tag != 7) << tag;
    queue->queue = {4, 7};
    queue->startUpCallBack();
    EXPECT_NE(hud()->getChildByName("CampaignOfferPanel"), nullptr);
    queue->startUpCallBack();
    EXPECT_NE(hud()->getChildByName("InAppPack2"), nullptr);
}

TEST_F(StartUpPanelTest, OneQueuePerRunOnTheHud) {
    launch();
    StartUpPanel* queue = StartUpPanel::sharedManager();
    EXPECT_EQ(queue, StartUpPanel::sharedManager());
    EXPECT_EQ(queue->getParent(), hud());
    restart();
    EXPECT_EQ(StartUpPanel::sharedManager()->getParent(), hud());
}

}  // namespace
