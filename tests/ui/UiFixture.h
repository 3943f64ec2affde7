// A window for the toolkit's tests: 1024 x 768 at UI scale 2 with a safe area 944 wide, the
// bundled sample assets, an application root holding those measures, a running scene with a HUD
// node, and touches fed to the engine's dispatcher.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameApplication.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/texture.h"
#include "engine/threading.h"
#include "testing/harness.h"
#include "ui/UiHooks.h"

// Each test gets its own window: SetUp clears the shared engine state, builds the application root
// and the scene, and TearDown takes them down again. A derived fixture that overrides either must
// call this one as well.
class UiTest : public ::testing::Test {
  protected:
    static constexpr float kWidth = 1024;
    static constexpr float kHeight = 768;
    static constexpr float kScale = 2;

    void SetUp() override {
        engine::setEngineThread();
        engine::Registry::resetAll();
        engine::Log::clear();
        engine::MissingAssets::clear();
        director = engine::Director::getInstance();
        director->reset();
        director->setFrameSize({kWidth, kHeight});
        // The safe area leaves 40 points free on both sides: 40 + 944 = 984, and 1024 - 984 = 40.
        director->setSafeAreaRect(engine::Rect(40, 0, 944, kHeight));
        director->setAnimationInterval(1.0 / 60);
        engine::FileUtils::getInstance()->setSearchPaths({harness::Harness::defaultAssets()});
        app = std::make_unique<GameApplication>();
        // The root repeats the measures given to the director, so code that asks either of them
        // gets the same window.
        app->scaleFactor = kScale;
        app->winSize = engine::Size(kWidth, kHeight);
        app->safeAreaRect = engine::Rect(40, 0, 944, kHeight);
        scene = engine::Scene::create();
        director->runWithScene(scene);
        hud = engine::Layer::create();
        hud->setName("GameHud");
        scene->addChild(hud, 10);
        // The lambda reads hud at the time of the call, through this, so it may only be used while
        // the fixture lives.
        UiHooks::setHudNodeSource([this] { return hud; });
        director->runFrame();
    }

    void TearDown() override {
        // The check comes before resetAll. The message operand is evaluated only on failure, so
        // front() is not called on an empty list.
        EXPECT_TRUE(engine::MissingAssets::list().empty())
            << "missing asset: " << engine::MissingAssets::list().front();
        // Nodes are let go while the application root still exists, so their clean-up can still
        // reach it.
        director->reset();
        engine::AutoreleasePool::instance().drain();
        app.reset();
        engine::Registry::resetAll();
    }

    engine::EventDispatcher* dispatcher() { return director->getEventDispatcher(); }
    bool press(engine::Vec2 p, int id = 0) { return dispatcher()->touchBegan(id, p); }
    void move(engine::Vec2 p, int id = 0) { dispatcher()->touchMoved(id, p); }
    void release(engine::Vec2 p, int id = 0) { dispatcher()->touchEnded(id, p); }
    // No frame runs between press and release, and the result of the press is dropped: a tap that
    // hits nothing shows only in the missing effect.
    void tap(engine::Vec2 p, int id = 0) {
        press(p, id);
        release(p, id);
    }
    static engine::Vec2 centreOf(const engine::Node* n) { return harness::Harness::centreOf(n); }

    engine::Director* director = nullptr;
    std::unique_ptr<GameApplication> app;
    engine::Scene* scene = nullptr;
    engine::Node* hud = nullptr;
};
