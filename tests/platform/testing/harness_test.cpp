// The harness as the host and the game's tests use it: the event lines a run prints, and typing
// into a text field.
#include "testing/harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/scene.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "engine/text_field.h"

namespace {

// Empty subclasses, needed for their type alone: a node or scene with no name set appears in the
// event lines under its class name.
class StorePanel : public engine::Node {};
class LoadingScene : public engine::Scene {};

// A scene with an overlay layer, as the game's island scene has its HUD.
class OverlayApp : public engine::Application {
  public:
    // The scene is a plain engine::Scene, so it is given the name that the event lines are
    // expected to show. The overlay is registered before the scene runs, so children added to it
    // after launch are reported.
    bool applicationDidFinishLaunching() override {
        auto* scene = engine::Scene::create();
        scene->setName("IslandScene");
        hud = engine::Node::create();
        scene->addChild(hud);
        engine::Director::getInstance()->setOverlayLayer(hud);
        engine::Director::getInstance()->runWithScene(scene);
        return true;
    }
    // Belongs to the scene, so tests use it only until that scene is replaced or the harness
    // restarts.
    engine::Node* hud = nullptr;
};

// Hands over a way to make the app instead of an app, so the harness creates and owns the
// instance.
harness::AppFactory overlayApp() {
    return [] { return std::make_unique<OverlayApp>(); };
}

TEST(HarnessEvents, ScenesOverlayChildrenAndMissingAssetsEachGiveOneLine) {
    harness::Harness h({}, overlayApp());
    std::vector<std::string> lines;
    // Set before launch, because the first line, "scene IslandScene", is produced while launching.
    h.setEventSink([&](const std::string& line) { lines.push_back(line); });
    ASSERT_TRUE(h.launch());
    // The cast holds because the factory passed in makes nothing but OverlayApp.
    auto* hud = static_cast<OverlayApp*>(h.app())->hud;

    auto* panel = engine::createNode<StorePanel>();
    hud->addChild(panel);
    auto* alert = engine::Node::create();
    alert->setName("alertView");
    hud->addChild(alert);
    hud->getParent()->addChild(engine::Node::create());  // not the overlay: no line
    panel->removeFromParentAndCleanup(true);
    engine::Sprite::create("Images/not-there.png");
    engine::Sprite::create("Images/not-there.png");  // only the first time
    // The new scene's line is expected after "close alertView": the old overlay's children are
    // closed before the next scene is announced. The frames that follow give the replacement time
    // to take place.
    engine::Director::getInstance()->replaceScene(engine::createNode<LoadingScene>());
    h.frame();
    h.frame();
    // The alert goes with its overlay layer when the scene is replaced, and says so.
    h.restart();

    EXPECT_EQ(lines,
              (std::vector<std::string>{"scene IslandScene", "open StorePanel", "open alertView",
                                        "close StorePanel", "missing Images/not-there.png", "close alertView",
                                        "scene LoadingScene", "scene IslandScene"}));
}

TEST(HarnessEvents, TheLinesOfARunAreKeptWithoutASinkAndWaitedFor) {
    harness::Harness h({}, overlayApp());
    ASSERT_TRUE(h.launch());
    auto* hud = static_cast<OverlayApp*>(h.app())->hud;
    // Nothing has opened yet, so the wait runs out and gives false. Further down a wait of 0
    // succeeds, as the line is already there once the child has been added, with no frame in
    // between.
    EXPECT_FALSE(h.waitForText("open alertView", 0.1));
    auto* alert = engine::Node::create();
    alert->setName("alertView");
    hud->addChild(alert);
    EXPECT_TRUE(h.waitForText("open alertView", 0));
    EXPECT_EQ(h.eventLines(), (std::vector<std::string>{"scene IslandScene", "open alertView"}));
    h.restart();
    EXPECT_EQ(h.eventLines(), std::vector<std::string>{"scene IslandScene"}) << "a new run starts afresh";
}

// Spreading the fingers from 100 to 200 doubles the zoom, and half a second takes 30 frames plus
// one more. Both results, 2 and later 2/3, lie inside the limits of 0.5 and 3, so no clamping
// hides a wrong ratio.
TEST(HarnessInput, PinchMovesBothFingersEveryFrame) {
    harness::Harness h({}, overlayApp());
    ASSERT_TRUE(h.launch());
    auto* view = engine::ScrollView::create(engine::Size(800, 600));
    view->setContentSize(engine::Size(3000, 3000));
    view->setMinScale(0.5f);
    view->setMaxScale(3);
    h.scene()->addChild(view);
    std::vector<float> zooms;
    view->schedule([&](float) { zooms.push_back(view->getZoomScale()); }, "watch");
    const uint64_t start = engine::Director::getInstance()->getTotalFrames();
    h.pinch(engine::Vec2(400, 300), 100, 200, 0.5);
    EXPECT_EQ(engine::Director::getInstance()->getTotalFrames() - start, 31u);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 2);
    EXPECT_EQ(view->getTrackedTouchCount(), 0u) << "both fingers lifted";
    // The zoom grew a little every frame, not in one jump at the end.
    ASSERT_GE(zooms.size(), 30u);
    // The eleventh sample of an even spread over 30 steps is about a third of the way, near 1.35;
    // the bounds leave room for a step either way.
    EXPECT_GT(zooms[10], 1.2f);
    EXPECT_LT(zooms[10], 1.5f);
    // Closing from 300 to 100 multiplies the current zoom by a third, so the result builds on the
    // 2 left by the first pinch.
    h.pinch(engine::Vec2(400, 300), 300, 100);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 2.0f / 3);
}

// One class sits in this file's unnamed namespace and one in engine, so both kinds of prefix have
// to be dropped.
TEST(HarnessEvents, ClassNamesComeWithoutTheirNamespace) {
    StorePanel panel;
    engine::Sprite sprite;
    EXPECT_EQ(harness::Harness::className(&panel), "StorePanel");
    EXPECT_EQ(harness::Harness::className(&sprite), "Sprite");
}

TEST(HarnessInput, TypesIntoTheFieldThatHoldsTheKeyboard) {
    harness::Harness h({}, overlayApp());
    ASSERT_TRUE(h.launch());
    auto* field = engine::TextField::create("Your name", "fonts/Verdana Bold.ttf", 22);
    h.scene()->addChild(field);
    EXPECT_FALSE(h.typeText("Sam"));  // no keyboard yet

    ASSERT_TRUE(field->attachWithIME());
    // "Sam" loses its last letter and becomes "Sa", then "ira" makes "Saira". The newline ends the
    // input and is not stored, after which deleteBackward finds no field to act on and returns
    // false.
    EXPECT_TRUE(h.typeText("Sam"));
    EXPECT_TRUE(h.deleteBackward());
    EXPECT_TRUE(h.typeText("ira\n"));  // the return key closes the keyboard
    EXPECT_EQ(field->getString(), "Saira");
    EXPECT_FALSE(field->isAttached());
    EXPECT_FALSE(h.deleteBackward());
}

}  // namespace
