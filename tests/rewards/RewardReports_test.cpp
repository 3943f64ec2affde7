// What the reward features report and offer beyond their own screens: the daily-task reports of a
// chest and of a lucky-gift spin, the carousel's answer to an alert, the prize popup's resource
// icon, and the spin wheel's and the free-rewards panel's smaller operations.
#include <gtest/gtest.h>

#include "core/db/DBResources.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "goals/DailyTaskManager.h"
#include "island/HudFixture.h"
#include "rewards/FreeRewardsManager.h"
#include "rewards/FreeRewardsPanel.h"
#include "rewards/LuckGiftRewardPanel.h"
#include "rewards/LuckyGiftManager.h"
#include "rewards/LuckyGiftPanel.h"
#include "rewards/PiggyBankPanel.h"
#include "rewards/SpinPanel.h"

namespace {

class RewardReportsTest : public HudTest {};

TEST_F(RewardReportsTest, AChestAndALuckyGiftSpinEachCountOneDailyTask) {
    launch();
    // The counts are taken before anything happens and compared as differences, so reports from
    // elsewhere do not matter.
    const int chests = DailyTaskManager::reportCount(4), spins = DailyTaskManager::reportCount(5);
    FreeRewardsManager::loadFreeRewardsPanel();
    FreeRewardsPanel* chestPanel = FreeRewardsPanel::peekManager();
    ASSERT_NE(chestPanel, nullptr);
    // The callback is called directly in place of a touch on the slot. The report is due only
    // after the key's flight, hence the check before and after the one-second wait.
    chestPanel->freeRewardsSlots[0]->slotCallBack(nullptr);
    EXPECT_EQ(DailyTaskManager::reportCount(4), chests) << "not before the key arrives";
    run->advance(1.0);
    EXPECT_EQ(DailyTaskManager::reportCount(4), chests + 1);
    chestPanel->removeFromParentAndCleanup(true);

    setLevel(6);
    LuckyGiftManager* manager = LuckyGiftManager::sharedManager();
    // The carousel needs a held spin, since a new player starts with none.
    manager->addLuckyGiftSpin(1);
    manager->loadLuckyGiftPanel();
    ASSERT_NE(manager->openPanel, nullptr);
    manager->openPanel->spinCallBack(nullptr);
    run->advance(15);
    EXPECT_EQ(DailyTaskManager::reportCount(5), spins + 1);
    // The chest count must not have moved during the spin: the two features report to separate
    // tasks, 4 and 5.
    EXPECT_EQ(DailyTaskManager::reportCount(4), chests + 1);
}

TEST_F(RewardReportsTest, TheCarouselAnswersAnAlertLikeItsVideoButton) {
    launch();
    setLevel(6);
    LuckyGiftManager* manager = LuckyGiftManager::sharedManager();
    manager->loadLuckyGiftPanel();
    LuckyGiftPanel* panel = manager->openPanel;
    ASSERT_NE(panel, nullptr);
    VideoAdsManager* ads = VideoAdsManager::sharedManager();
    // A marker value that no placement uses: as long as it is unchanged, no video was asked for.
    ads->placementTag = "none";
    // Each pair has one half right and one half wrong. Only tag 1 together with button 1 may start
    // a video.
    for (const auto& [tag, button] : {std::pair{2, 1}, std::pair{1, 0}}) {
        panel->alertViewCallBack(tag, button);
        EXPECT_EQ(ads->placementTag, "none") << tag << " " << button;
    }
    // The flag is set by hand, so the refusal during a spin is tested without running one.
    panel->spinning = true;
    panel->alertViewCallBack(1, 1);
    EXPECT_EQ(ads->placementTag, "none") << "not while spinning";
    panel->spinning = false;
    panel->alertViewCallBack(1, 1);
    EXPECT_EQ(ads->placementTag, "LuckyGiftPanel");
    // The panel must also be the delegate, or the result of the video would be reported elsewhere.
    EXPECT_EQ(ads->delegate, panel);

    // The cells' places from the centre.
    panel->centreIndex = 4;
    EXPECT_EQ(panel->getCellStatus(4), 2);
    EXPECT_EQ(panel->getCellStatus(1), 0);
    EXPECT_EQ(panel->getCellStatus(8), 1);
    EXPECT_EQ(panel->getCellZOrder(0), 4);
    EXPECT_EQ(panel->getOriginalIndex(0), -4);
    panel->currentIndex = 7;
    // Positioning takes the centre over from currentIndex, so cell 7 now has distance 0 and sits
    // at the origin.
    panel->setLuckyGiftPosition();
    EXPECT_EQ(panel->getOriginalIndex(7), 0);
    EXPECT_EQ(panel->cells[7]->getPosition(), engine::Vec2(0, 0));
}

TEST_F(RewardReportsTest, ThePrizeAmountCarriesItsResourceIcon) {
    launch();
    const struct {
        int kind;
        const char* icon;
    } cases[] = {{1, "r-1.png"}, {5, "r-3.png"}, {8, "r-2.png"}};
    for (const auto& c : cases) {
        LuckGiftRewardPanel* popup = LuckGiftRewardPanel::create(c.kind, 10);
        ASSERT_NE(popup, nullptr);
        hud()->addChild(popup, 10);
        engine::Node* amount = popup->findDescendant("amount");
        ASSERT_NE(amount, nullptr) << c.kind;
        // The cast gives null both when the node is missing and when it is not a sprite, so the
        // one assertion below covers both.
        auto* icon = dynamic_cast<engine::Sprite*>(amount->findDescendant("imgResourceIcon"));
        ASSERT_NE(icon, nullptr) << c.kind;
        EXPECT_EQ(icon->getFileName(), LuckyGiftManager::getResourceImageNameForType(c.kind));
        // The name may carry a folder in front, so only the picture's own part is searched for.
        EXPECT_NE(icon->getFileName().find(c.icon), std::string::npos) << icon->getFileName();
        // The icon is scaled to a width of 40 whatever the size of its picture, so the product is
        // checked rather than the scale.
        EXPECT_FLOAT_EQ(icon->getContentSize().width * icon->getScaleX(), 40);
        EXPECT_EQ(icon->getPosition(), engine::Vec2(-20, amount->getContentSize().height / 2));
        popup->removeFromParentAndCleanup(true);
    }
    // No amount, no icon.
    LuckGiftRewardPanel* empty = LuckGiftRewardPanel::create(1, 0);
    hud()->addChild(empty, 10);
    // An amount of 0 still makes a popup, but one without an icon.
    EXPECT_EQ(empty->findDescendant("imgResourceIcon"), nullptr);
    empty->removeFromParentAndCleanup(true);
}

TEST_F(RewardReportsTest, TheKeyOperationsKeepTheKeyRules) {
    launch();
    auto* settings = engine::UserDefault::getInstance();
    FreeRewardsManager::loadFreeRewardsPanel();
    FreeRewardsPanel* panel = FreeRewardsPanel::peekManager();
    ASSERT_NE(panel, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(panel->getKeysPosition(i), panel->keySprites[i]->getPosition()) << i;
    // There are three key places, 0 to 2; an index beyond them gives the zero vector instead of
    // reading past the sprites.
    EXPECT_EQ(panel->getKeysPosition(3), engine::Vec2::ZERO);

    panel->numberOfKeys = 0;
    // With no key held, the update grants one and stores it at once. The default of 3 in the
    // reading below makes a missing setting fail the check instead of passing.
    panel->updateKeyTimeLeft();
    EXPECT_EQ(settings->getIntegerForKey("TagFreeRewardsNumberOfKeys", 3), 1);
    // Away for a long time with no key: the reading gives one key back, no more.
    settings->setIntegerForKey("TagFreeRewardsNumberOfKeys", 0);
    settings->setIntegerForKey("TagFreeRewardsKeysTime", static_cast<int>(GameApplication::getTime() - 3600));
    // The hour away is read from the stored time, so both settings have to be in place before this
    // call.
    panel->loadKeyData();
    EXPECT_EQ(panel->numberOfKeys, 1);
    panel->numberOfKeys = 2;
    // This goes the other way from loadKeyData: the count in memory is written to the settings.
    panel->updateKeyData();
    EXPECT_EQ(settings->getIntegerForKey("TagFreeRewardsNumberOfKeys", 3), 2);
}

TEST_F(RewardReportsTest, TheWheelResetsItsBoardAndEachButtonAlone) {
    launch();
    engine::UserDefault::getInstance()->setBoolForKey("IsShowSpinButton", true);
    // The spin is added before the wheel exists, and resetPanel relies on it: the start button
    // comes back because a spin is held.
    SpinPanel::addSpin(1);
    SpinPanel* wheel = SpinPanel::create();
    ASSERT_NE(wheel, nullptr);
    hud()->addChild(wheel, 1);
    // The button is switched off first, so that finding it enabled after the reset proves the
    // reset did it.
    wheel->setSpinStartEnable(false);
    EXPECT_FALSE(wheel->startButton->isEnabled());
    wheel->resetPanel();
    EXPECT_TRUE(wheel->startButton->isEnabled()) << "a spin is held";
    EXPECT_EQ(wheel->slots.size(), 8u);

    // A slot of the board opens its prize popup on the HUD.
    wheel->slots[0]->startGiveReward();
    EXPECT_NE(hud()->getChildByName("CollectRewardPanel"), nullptr);
}

}  // namespace
