// The jigsaw panel as the player uses it: the board's pieces and their shapes, keys spent on
// pieces, keys coming back by the clock, a video or gems, and the finished puzzle.
#include <gtest/gtest.h>

#include "bridges/ads/VideoAdsManager.h"
#include "core/db/DBResources.h"
#include "engine/layer_color.h"
#include "engine/sprite.h"
#include "island/StartUpPanel.h"
#include "java/bridge.h"
#include "java/classes.h"
#include "java/fake_java.h"
#include "minigames/JigsawFixture.h"

namespace {

engine::Sprite* normalImage(engine::MenuItemSprite* button) {
    return dynamic_cast<engine::Sprite*>(button->getNormalImage());
}

std::string text(engine::Node* node) {
    auto* label = dynamic_cast<engine::Label*>(node);
    return label ? label->getString() : "(no label)";
}

}  // namespace

TEST_F(JigsawTest, TheBoardOfTwelveHasItsShapesAndCuts) {
    launchAtLevelSix();
    JigsawPanel* open = openFromHud();
    ASSERT_NE(open, nullptr);
    ASSERT_EQ(open->pieceButtons.size(), 12u);
    const struct {
        int piece, shape;
        float width, height;
    } cases[] = {{0, 1, 236, 209}, {1, 2, 236, 209}, {3, 2, 175, 209}, {4, 3, 236, 209}, {5, 4, 236, 209},
                 {7, 4, 175, 209}, {8, 3, 236, 155}, {9, 4, 236, 155}, {11, 4, 175, 155}};
    for (const auto& c : cases) {
        engine::MenuItemSprite* button = open->pieceButtons[static_cast<size_t>(c.piece)];
        engine::Sprite* image = normalImage(button);
        ASSERT_NE(image, nullptr) << c.piece;
        EXPECT_EQ(image->getFileName(),
                  "Images/MiniGame/Jigsaw/jigsaw-piece-" + std::to_string(c.shape) + ".png")
            << c.piece;
        EXPECT_EQ(image->getTextureRect(), engine::Rect(0, 0, c.width, c.height)) << c.piece;
        EXPECT_FLOAT_EQ(button->getScaleX(), 150.0f / 175) << c.piece;
        EXPECT_FLOAT_EQ(button->getScaleY(), 133.0f / 155) << c.piece;
        EXPECT_EQ(button->getTag(), c.piece);
    }
    // Piece 5 (row 1, column 1): its cover is centred on its cell, and pieces up and left lie
    // over the tabs of their neighbours.
    engine::LayerColor* cover = open->covers[5];
    EXPECT_EQ(cover->getPosition(), engine::Vec2(150 + 75 - 300, 133 + 66.5f - 200));
    EXPECT_EQ(cover->getContentSize(), engine::Size(150, 133));
    EXPECT_GT(open->covers[0]->getLocalZOrder(), open->covers[1]->getLocalZOrder());
    EXPECT_GT(open->covers[1]->getLocalZOrder(), open->covers[5]->getLocalZOrder());
    EXPECT_GT(open->covers[4]->getLocalZOrder(), open->covers[8]->getLocalZOrder());
    // The button's corner meets the cell's top-left corner, where its shadow is.
    const engine::Vec2 corner = open->board->convertToNodeSpace(open->pieceButtons[5]->convertToWorldSpace(
        engine::Vec2(0, normalImage(open->pieceButtons[5])->getContentSize().height)));
    EXPECT_NEAR(corner.x, 150 - 300, 0.01);
    EXPECT_NEAR(corner.y, 2 * 133 - 200, 0.01);
    EXPECT_EQ(open->board->getChildByName("jigsawShadow-5")->getPosition(),
              engine::Vec2(150 - 300, 2 * 133 - 200));
}

TEST_F(JigsawTest, ThreeKeysOpenThreePiecesOneFlightAtATime) {
    launchAtLevelSix();
    ASSERT_NE(openFromHud(), nullptr);
    tapPiece(4);
    run->advance(0.3);
    // During the key's flight another tap does nothing.
    tapPiece(0);
    run->advance(0.7);
    EXPECT_EQ(state(0), "4;0");
    EXPECT_EQ(keys(), 2);
    EXPECT_FALSE(panel()->covers[4]->isVisible());
    EXPECT_TRUE(panel()->covers[0]->isVisible());
    reveal(0);
    reveal(7);
    EXPECT_EQ(state(0), "4-0-7;0");
    EXPECT_EQ(keys(), 0);
    // The key time is the moment the last key was spent, a moment before the piece settled.
    EXPECT_NEAR(engine::UserDefault::getInstance()->getIntegerForKey("TagJigsawKeysTime"),
                static_cast<double>(GameApplication::getTime()), 1);
    // No key left: the full form counts down to the next one.
    EXPECT_TRUE(panel()->watchAdsNode->isVisible());
    EXPECT_FALSE(panel()->keysNode->isVisible());
    EXPECT_EQ(text(panel()->timerLabel), "1 key in 01:00:00");
    run->advance(2);
    EXPECT_EQ(text(panel()->timerLabel), "1 key in 00:59:58");
    // Without a key and without a video a tap opens nothing.
    reveal(1);
    EXPECT_EQ(state(0), "4-0-7;0");
}

TEST_F(JigsawTest, KeysComeBackByTheClockAVideoOrGems) {
    const struct {
        const char* story;
        int keysBefore;
        int64_t age;  // of the key time when the panel opens
        const char* how;
        int keysAfter;
        int gemsSpent;
    } cases[] = {
        {"the full form an hour after the last key", 0, 3600, "open", 1, 0},
        {"the full form a second early", 0, 3599, "open", 0, 0},
        {"a video at no key", 0, 0, "video", 2, 0},
        {"a video with a key in hand", 1, 0, "video", 2, 0},
        {"gems at no key", 0, 0, "gems", 3, 20},
        {"gems with two keys in hand", 2, 0, "gems", 3, 20},
    };
    launchAtLevelSix();
    DBResources::addResource(2, 100);
    for (const auto& c : cases) {
        setKeys(c.keysBefore, GameApplication::getTime() - c.age);
        const int gems = DBResources::amountOfResource(2);
        manager()->startUp = std::string(c.how) == "gems";
        if (manager()->startUp)
            manager()->loadStartUpPanel();
        else
            manager()->loadJigsawPanel();
        JigsawPanel* open = panel();
        ASSERT_NE(open, nullptr) << c.story;
        if (std::string(c.how) == "video") open->provideContentForViewAdd("rewarded Add");
        if (std::string(c.how) == "gems") open->getBucksCallBack(nullptr);
        EXPECT_EQ(keys(), c.keysAfter) << c.story;
        EXPECT_EQ(open->keys, c.keysAfter) << c.story;
        EXPECT_EQ(gems - DBResources::amountOfResource(2), c.gemsSpent) << c.story;
        if (std::string(c.how) != "open") {
            EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("TagJigsawKeysTime"),
                      static_cast<int>(GameApplication::getTime() - 7200))
                << c.story;
        }
        open->removeFromParentAndCleanup(true);
    }
}

TEST_F(JigsawTest, AtTheNextStartAKeyComesBackOnlyAfterMoreThanAnHour) {
    launch();
    const struct {
        int keysBefore;
        int64_t age;
        int keys;
    } cases[] = {{0, 3600, 0}, {0, 3601, 1}, {0, 7200, 1}, {2, 7200, 2}};
    for (const auto& c : cases) {
        setKeys(c.keysBefore, GameApplication::getTime() - c.age);
        inStep([&] { manager()->loadKeyData(); });
        EXPECT_EQ(keys(), c.keys) << c.age;
    }
    // The same at a real new start, long after the last key went.
    setKeys(0, GameApplication::getTime());
    run->moveClock(3601);
    restart();
    EXPECT_EQ(keys(), 1);
}

TEST_F(JigsawTest, WithoutKeysTheSmallWindowOffersGemsAndAPieceTapOffersAVideo) {
    launchAtLevelSix();
    setKeys(0, GameApplication::getTime());
    manager()->loadStartUpPanel();
    JigsawPanel* open = panel();
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->smallForm);
    EXPECT_TRUE(open->bucksNode->isVisible());
    EXPECT_FALSE(open->watchAdsNode->isVisible());

    // Not enough gems: only the store prompt, no keys.
    DBResources::addResource(2, -DBResources::amountOfResource(2) + 5);
    tapOn(open->bucksButton);
    EXPECT_EQ(keys(), 0);
    EXPECT_EQ(DBResources::amountOfResource(2), 5);
    // The player closes what opened for the gems.
    tapOn(taps::crossOf(dynamic_cast<StorePanel*>(run->find("MovieTheaterPanel"))));

    // A loaded video: a tap on a covered piece asks for it, and watching it gives two keys.
    java::FakeJava::videoLoaded();
    run->frame();
    ASSERT_TRUE(VideoAdsManager::sharedManager()->isVideoAdsAvailable());
    tapPiece(3);
    EXPECT_EQ(VideoAdsManager::sharedManager()->placementTag, "JigsawPanel_GetKeys");
    java::FakeJava::watchVideo();
    run->advance(0.1);
    EXPECT_EQ(keys(), 2);
    EXPECT_TRUE(open->keysNode->isVisible());
    EXPECT_EQ(state(0), "-1;0");

    // With the gems the claim is reported and sets three keys.
    DBResources::addResource(2, 20);
    java::Bridge::clearCalls();
    open->getBucksCallBack(nullptr);
    EXPECT_EQ(keys(), 3);
    EXPECT_EQ(DBResources::amountOfResource(2), 5);
    bool reported = false;
    for (const auto& call : java::Bridge::callsOf(java::kFirebaseManager, "logAnalyticEvent"))
        reported = reported || (!call.args.empty() && call.args[0] == "gaeJigsaw_BucksClaim");
    EXPECT_TRUE(reported);
}

TEST_F(JigsawTest, TheLastPieceShowsTheBannerAndReopensOnTheNextPuzzle) {
    launchAtLevelSix();
    setState(0, "0-1-2-3-4-5-6-7-8-9-10;0");
    reloadPuzzles();
    ASSERT_NE(openFromHud(), nullptr);
    JigsawPanel* first = panel();
    first->retain();
    reveal(11);
    EXPECT_EQ(state(0), "0-1-2-3-4-5-6-7-8-9-10-11;1");
    ASSERT_NE(first->banner, nullptr);
    EXPECT_TRUE(first->banner->isVisible());
    run->advance(2);
    EXPECT_EQ(first->getParent(), nullptr);
    first->release();
    JigsawPanel* next = panel();
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->smallForm);
    EXPECT_EQ(next->puzzle, manager()->puzzle(1));
    EXPECT_EQ(manager()->currentIndex, 1);
    // The finished dragon waits in the list with its place button.
    next->tableView->scrollToCell(0, false);
    run->frame();
    ASSERT_NE(next->tableView->cellAtIndex(0), nullptr);
    EXPECT_NE(next->tableView->cellAtIndex(0)->getChildByName("imgJigsawPlace"), nullptr);
}

TEST_F(JigsawTest, TheHudButtonShowsFromLevelSixAndWaitsForTheTutorial) {
    launch();
    EXPECT_FALSE(manager()->buttonEnabled);
    EXPECT_LT(manager()->hudMenu->getPositionX(), 0);
    setLevel(6);
    EXPECT_TRUE(manager()->buttonEnabled);
    EXPECT_TRUE(flag("isShowJigsawButton"));
    const float s = 1.5f;
    EXPECT_FLOAT_EQ(manager()->hudMenu->getPositionX(), app()->safeAreaRect.origin.x + 28 * s + 220 * s);
    EXPECT_FLOAT_EQ(manager()->hudMenu->getPositionY(), 20 * s + 28 * s);

    startTutorial(1);
    press("btnJigsaw");
    EXPECT_EQ(panel(), nullptr);
}

TEST_F(JigsawTest, TheStartUpQueueOpensTheSmallWindowAndClosingGoesOn) {
    launchAtLevelSix();
    StartUpPanel* queue = StartUpPanel::sharedManager();
    queue->queue = {8};
    queue->startUpCallBack();
    JigsawPanel* open = panel();
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->smallForm);
    EXPECT_EQ(app()->currentPanelName, "JigsaPanel");
    EXPECT_EQ(open->board->getScale(), 0.7f * 1.5f);
    // Closing with the queue empty changes nothing else.
    const std::string before = state(0);
    const int keysBefore = keys();
    open->crossCallBack(nullptr);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_TRUE(queue->queue.empty());
    EXPECT_EQ(state(0), before);
    EXPECT_EQ(keys(), keysBefore);
}

TEST_F(JigsawTest, TheStartUpQueueHoldsTheJigsawOnceItsButtonIsOn) {
    launchAtLevelSix();
    restart();
    StartUpPanel* queue = StartUpPanel::sharedManager();
    EXPECT_EQ(std::count(queue->queue.begin(), queue->queue.end(), 8), 1);
}
