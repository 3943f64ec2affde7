// The island scene as the player gets it: the layer on its map with the stage pictures, the
// one-second tick, the start-up reports, the touch gate, the camera and the back key.
#include "engine/event.h"
#include "engine/scroll_view.h"
#include "island/ObjectsFixture.h"
#include "java/bridge.h"
#include "java/classes.h"
#include "ui/AlertView.h"
#include "ui/VELKMenu.h"

namespace {

// Drives the live island layer and checks its map layout, progress tick, touch handling, camera
// and back key. Each test calls launch() before anything else, because island() reads the current
// layer from the application and run does not exist until then. From there a test either lets time
// pass with run->advance or calls a handler of the layer directly, and then reads the state of the
// layer, the application or the placed objects. Where log lines are the evidence, those of an
// action are counted from a mark() taken before it.
class GameNodeTest : public HudTest {
  protected:
    GameNode* island() const { return app()->currentGameNode; }
    // Puts up a menu with a single button, so that VELKMenu::sharedManager() is non-null until
    // something closes it.
    void openBar() {
        std::vector<std::unique_ptr<VELKButtonItem>> items;
        items.push_back(VELKButtonItem::create("Images/Button/btn-collect-coin", "move"));
        VELKMenu::create(items);
    }
};

TEST_F(GameNodeTest, TheLayerLaysOutItsMapAndStagePicturesAndAsksForItsReminders) {
    // This window replaces the default 1920 x 1080, so sizes and positions compare unscaled and
    // the middle of the view is (500, 350).
    launch({1000, 700});  // UI scale 1
    ASSERT_FLOAT_EQ(app()->scaleFactor, 1);
    GameNode* layer = island();
    EXPECT_FLOAT_EQ(layer->getContentSize().width, 8038);
    EXPECT_FLOAT_EQ(layer->getContentSize().height, 4044);
    EXPECT_EQ(layer->tiledMap->getParent(), layer);
    EXPECT_EQ(layer->getChildByName("stage-island-1")->getPosition(), engine::Vec2(1024, 2304));
    EXPECT_EQ(layer->getChildByName("stage-island-8")->getPosition(), engine::Vec2(7168, 768));
    EXPECT_EQ(layer->getChildByName("stage-island-8")->getLocalZOrder(), -10);
    EXPECT_EQ(countSince(0, "Gamenode--------------------------1"), 1u);
    EXPECT_EQ(countSince(0, "Gamenode--------------------------2"), 1u);
    const auto shown = java::Bridge::callsOf(java::kAppActivity);
    // Each id may turn up as an argument of any recorded call, so neither the order of the calls
    // nor the argument's position matters.
    for (const char* id : {"2003", "2004", "2005"}) {
        bool found = false;
        for (const auto& call : shown)
            for (const auto& arg : call.args)
                found = found || arg == id;
        EXPECT_TRUE(found) << id;
    }
    // The view starts on the first island's tile.
    const engine::Vec2 start = layer->tiledMap->positionForTileLocation({133, 131});
    const engine::Vec2 middle = layer->convertToWorldSpace(start);
    EXPECT_NEAR(middle.x, 500, 0.5);
    EXPECT_NEAR(middle.y, 350, 0.5);
}

TEST_F(GameNodeTest, SnowPicturesCoverMidDecemberToMidJanuary) {
    launch();
    // The rows sit on both edges of the season: 13 December is plain and 14 December snowy, 14
    // January still snowy and 15 January plain again. Picture 9 keeps its plain file even on 20
    // December, well inside the season.
    const struct {
        int n, month, day;
        const char* file;
    } cases[] = {{1, 12, 13, "Images/Stage/stage-island-1.png"},
                 {1, 12, 14, "Images/Stage/Snow/stage-island-1.png"},
                 {8, 1, 14, "Images/Stage/Snow/stage-island-8.png"},
                 {8, 1, 15, "Images/Stage/stage-island-8.png"},
                 {9, 12, 20, "Images/Stage/stage-island-9.png"}};
    for (const auto& c : cases)
        EXPECT_EQ(GameNode::stagePictureName(c.n, c.month, c.day), c.file) << c.month << "/" << c.day;
}

TEST_F(GameNodeTest, TheTickStepsPlacedObjectsButNeverDecorations) {
    launch();
    TestObject* other = TestObject::make(0);
    TestObject* decor = TestObject::make(8, {140, 130});
    const int now = static_cast<int>(GameApplication::getTime());
    other->setProgressBar(now, 100, 0, false);
    decor->setProgressBar(now, 100, 0, false);
    run->advance(3);
    EXPECT_LT(other->slots[0].secondsLeft, 100);
    // Three seconds should take about three ticks; the range 96 to 99 leaves room for where the
    // first tick falls.
    EXPECT_GE(other->slots[0].secondsLeft, 96);
    EXPECT_EQ(decor->slots[0].secondsLeft, 100);
}

TEST_F(GameNodeTest, TheTickGoesThroughTheTypesInItsOrder) {
    launch();
    const int now = static_cast<int>(GameApplication::getTime());
    float x = 116;
    // The creation order differs from the expected one, so a tick that simply followed creation
    // would fail. Type 8 is made too but must be missing from the result.
    for (int type : {13, 2002, 12, 11, 9, 5, 3, 1, 2, 0, 8}) {
        TestObject* o = TestObject::make(type, {x, 125}, {1, 1});
        // Steps of two tiles keep the 1 x 1 objects apart, from x = 116 for the first to 136 for
        // the last.
        x += 2;
        o->setProgressBar(now - 5, 5, 0, false);  // ends at the next tick
    }
    // The list is static and may already hold entries, so it is emptied right before the one tick
    // under test.
    TestObject::endedTypes().clear();
    island()->updateProgressBar(1);
    EXPECT_EQ(TestObject::endedTypes(), (std::vector<int>{0, 2, 1, 3, 5, 9, 11, 12, 2002, 13}));
}

TEST_F(GameNodeTest, AnObjectThatLeavesInItsOwnStepEndsTheStepCleanly) {
    launch();
    const int now = static_cast<int>(GameApplication::getTime());
    // Objects of type 9 join this same list behind the shipped ones, so leaving gets index shipped
    // and staying shipped + 1.
    const size_t shipped = app()->obstacleObjects.size();  // the new player's own obstacles
    TestObject* leaving = TestObject::make(9, {120, 125}, {1, 1});
    TestObject* staying = TestObject::make(9, {124, 125}, {1, 1});
    leaving->removeWhenDone = true;
    leaving->setProgressBar(now - 5, 5, 0, true);
    staying->setProgressBar(now, 100, 0, false);
    island()->updateProgressBar(1);
    ASSERT_EQ(app()->obstacleObjects.size(), shipped + 1);
    EXPECT_EQ(app()->obstacleObjects[shipped], staying);
    // Once the list closes up, the stored index has to follow the object's new place, from shipped
    // + 1 down to shipped.
    EXPECT_EQ(staying->objectIndex, static_cast<int>(shipped));
    island()->updateProgressBar(1);
    EXPECT_EQ(staying->slots[0].secondsLeft, 99);  // skipped once as the list closed up, then ticked
}

TEST_F(GameNodeTest, WithoutPlayModeALayerHasNoTickAndAFirstGoalOfType43IsReportedOnce) {
    launch();
    run->advance(0.5);  // the running island has taken its first touches already
    startTutorial(43);
    // The mode must change before create(), as the new layer is expected to come up without a
    // tick; the running island, made earlier, keeps its own.
    app()->viewMode = 0;
    GameNode* layer = GameNode::create();
    hud()->addChild(layer);
    EXPECT_FALSE(layer->isScheduled("updateProgressBar"));
    EXPECT_TRUE(island()->isScheduled("updateProgressBar"));
    const size_t from = mark();
    run->advance(0.1);
    EXPECT_EQ(countSince(from, "Goal: report 43 \"0\" 1"), 0u);
    // Both counts start from the same mark, so the 1 covers the whole 3.1 seconds and a repeated
    // report would show as 2.
    run->advance(3);
    EXPECT_EQ(countSince(from, "Goal: report 43 \"0\" 1"), 1u);
    app()->viewMode = 1;
}

TEST_F(GameNodeTest, ATapOnTheIslandDeselectsAndTheLiftResetsTheScoreBar) {
    launch();
    TestObject* o = TestObject::make(0);
    o->setObjectSelected();
    openBar();
    engine::Touch touch;
    touch.setTouchInfo(1, {10, 10});
    EXPECT_TRUE(island()->onTouchBegan(&touch, nullptr));
    // Touching down already deselects: the last code the object received is 2. The menu must
    // survive this half of the tap and go with the lift.
    EXPECT_EQ(o->codes.back(), 2);
    EXPECT_TRUE(app()->selectedObjectIds.empty());
    EXPECT_NE(VELKMenu::sharedManager(), nullptr);
    island()->onTouchEnded(&touch, nullptr);
    EXPECT_EQ(VELKMenu::sharedManager(), nullptr);
}

TEST_F(GameNodeTest, DuringTheTutorialTheIslandTakesOnlyThePlacingTouches) {
    launch();
    // Goal type and touch mode must both fit: type 11 is taken in mode 3 but refused in mode 1,
    // and type 12 is refused even in mode 3.
    const struct {
        int goalType, state;
        bool taken;
    } cases[] = {{11, 3, true}, {31, 3, true}, {11, 1, false}, {12, 3, false}, {43, 1, false}};
    engine::Touch touch;
    touch.setTouchInfo(1, {10, 10});
    for (const auto& c : cases) {
        Goal* goal = startTutorial(c.goalType);
        app()->touchMode = c.state;
        EXPECT_EQ(island()->onTouchBegan(&touch, nullptr), c.taken) << c.goalType << " in " << c.state;
        // Empties this row's tutorial so that its step does not linger into the next row.
        goal->tutorialGoals.clear();
    }
    app()->touchMode = 1;
}

TEST_F(GameNodeTest, TheCameraMovesOnlyFarUnlessForced) {
    launch();
    GameNode* layer = island();
    const engine::Size v = engine::Director::getInstance()->getVisibleSize();
    const float s = layer->getScale();
    const engine::Vec2 offset = layer->scrollView->getContentOffset();
    // The layer point now in the middle of the view: half the view minus the scroll offset,
    // divided by the scale. With a width of 1920, an offset of -1000 and scale 1 that gives x =
    // 1960.
    const engine::Vec2 centre((v.width * 0.5f - offset.x) / s, (v.height * 0.5f - offset.y) / s);
    size_t from = mark();
    // Dividing by the scale makes the distance 150 on screen at any zoom, near enough to be
    // ignored unless forced.
    layer->setFocusOnPoint(centre + engine::Vec2(150 / s, 0), 0.2f, false);
    EXPECT_EQ(countSince(from, "GameNode: focus"), 0u);
    layer->setFocusOnPoint(centre + engine::Vec2(150 / s, 0), 0.2f, true);
    EXPECT_EQ(countSince(from, "GameNode: focus"), 1u);
    run->advance(0.5);
    const engine::Vec2 now = layer->scrollView->getContentOffset();
    // The forced move has shifted the view, so the middle is worked out afresh after 0.5 s, longer
    // than the 0.2 s the move takes.
    const engine::Vec2 here((v.width * 0.5f - now.x) / s, (v.height * 0.5f - now.y) / s);
    from = mark();
    // A duration of -1 leaves the time to the layer, which is expected to log 2 s for a distance
    // of 3000 on screen.
    layer->setFocusOnPoint(here + engine::Vec2(0, 3000 / s), -1, true);
    EXPECT_EQ(countSince(from, "over 2 s"), 1u);
}

TEST_F(GameNodeTest, BackAsksToQuitAndASecondBackClosesTheQuestion) {
    launch();
    GameNode* layer = island();
    layer->onKeyReleased(engine::KeyCode::Menu, nullptr);
    EXPECT_EQ(layer->quitAlert, nullptr);
    layer->onKeyReleased(engine::KeyCode::Back, nullptr);
    ASSERT_NE(layer->quitAlert, nullptr);
    EXPECT_EQ(layer->quitAlert->getParent(), hud());
    EXPECT_EQ(layer->quitAlert->alertTag, GameNode::kQuitAlertTag);
    AlertView* first = layer->quitAlert;
    // The second Back takes the alert off its parent, which may drop the last reference; the extra
    // retain keeps the pointer valid for the check below.
    first->retain();
    layer->onKeyReleased(engine::KeyCode::Back, nullptr);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(layer->quitAlert, nullptr);
    first->release();
    // "NO" only closes it; "YES" ends the game.
    layer->alertViewCallBack(GameNode::kQuitAlertTag, 1);
    EXPECT_FALSE(engine::Director::getInstance()->isEndRequested());
    // The answer that quits comes last, since an end request made earlier would spoil the check
    // that button 1 leaves the game running.
    layer->alertViewCallBack(GameNode::kQuitAlertTag, 0);
    EXPECT_TRUE(engine::Director::getInstance()->isEndRequested());
}

}  // namespace
