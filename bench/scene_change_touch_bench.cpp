// A touch after a change of the scene on a big island: a new player's island with 10 000 objects
// (each taking only touches on its own picture, as the listed objects do), a popup of 20 buttons
// opened over it on the HUD for a frame and closed again, then a tap (press and lift) on an
// object's picture. The tap is what is timed (CPU of the thread), and again with the frame after
// it; beside it the same tap on the island left as it was, the least a tap there costs. Goal: the
// tap after the change within 1 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "BenchTimes.h"
#include "core/GameApplication.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/layer_color.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "goals/GoalSteps.h"
#include "island/GameHud.h"
#include "island/Objects.h"
#include "island/PictureObject.h"
#include "testing/harness.h"

namespace {

constexpr int kObjects = 10000;
constexpr int kButtons = 20;

// A popup as a panel is: a layer over the window that swallows every touch, with buttons of
// their own listeners.
engine::Node* openPopup(engine::Node* hud) {
    engine::EventDispatcher* input = engine::Director::getInstance()->getEventDispatcher();
    engine::Node* popup = engine::LayerColor::create(engine::Color4B(0, 0, 0, 128));
    auto* blocker = engine::EventListenerTouchOneByOne::create();
    blocker->setSwallowTouches(true);
    blocker->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    input->addEventListenerWithSceneGraphPriority(blocker, popup);
    for (int i = 0; i < kButtons; ++i) {
        engine::Node* button = engine::Sprite::create("Images/Test/test-60x64.png");
        button->setPosition(
            engine::Vec2(100.0f + 70.0f * static_cast<float>(i % 10), 300.0f + 80.0f * (i / 10)));
        popup->addChild(button);
        auto* l = engine::EventListenerTouchOneByOne::create();
        l->setSwallowTouches(true);
        l->onTouchBegan = [](engine::Touch*, engine::Event*) { return false; };
        input->addEventListenerWithSceneGraphPriority(l, button);
    }
    hud->addChild(popup, 100);
    return popup;
}

engine::Vec2 middleOf(Objects* object) {
    const engine::Size s = object->mainSprite->getContentSize();
    return object->mainSprite->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
}

// Apart, so that a call profiler can collect the taps alone.
[[gnu::noinline]] void tap(engine::Vec2 at) {
    engine::EventDispatcher* input = engine::Director::getInstance()->getEventDispatcher();
    input->touchBegan(0, at);
    input->touchEnded(0, at);
}

void BM_TouchAfterSceneChange10000(benchmark::State& state) {
    harness::Harness run(harness::Options{}, [] { return std::make_unique<GameApplication>(); });
    run.launch();
    run.waitForText("scene GameNode", 30);
    goalsteps::skipTutorial();
    run.advance(1);
    engine::Log::setSink([](const std::string&) {});
    Objects* target = PictureObject::make({130, 116});
    for (int i = 1; i < kObjects; ++i)
        PictureObject::make(
            engine::Vec2(static_cast<float>(100 + i % 100), static_cast<float>(100 + i / 100)));
    run.advance(0.5);
    engine::Node* hud = GameApplication::sharedApplication()->currentHud;
    engine::EventDispatcher* input = engine::Director::getInstance()->getEventDispatcher();
    const engine::Vec2 at = middleOf(target);
    tap(at);
    run.frame();
    double unchanged = 1e9, changed = 1e9, changedWithFrame = 1e9;
    size_t offered = 0;
    for (auto _ : state) {
        double start = threadSeconds();
        tap(at);
        unchanged = std::min(unchanged, threadSeconds() - start);
        run.frame();
        engine::Node* popup = openPopup(hud);
        run.frame();
        popup->removeFromParentAndCleanup(true);
        run.frame();
        start = threadSeconds();
        tap(at);
        changed = std::min(changed, threadSeconds() - start);
        offered = input->listenersOfferedLastTouch();
        run.frame();
        changedWithFrame = std::min(changedWithFrame, threadSeconds() - start);
        state.SetIterationTime(changed);
    }
    std::fprintf(stderr,
                 "tap at %d objects: after a popup closed %.3f ms (%.3f ms with the frame after it), on the "
                 "unchanged island %.3f ms; %zu listeners offered\n",
                 kObjects, changed * 1e3, changedWithFrame * 1e3, unchanged * 1e3, offered);
    state.counters["after_change_ms"] = changed * 1e3;
    state.counters["with_frame_ms"] = changedWithFrame * 1e3;
    state.counters["unchanged_ms"] = unchanged * 1e3;
    state.counters["listeners"] = static_cast<double>(input->listenerCount());
    engine::Log::setSink(nullptr);
    run.shutdown(true);
}

}  // namespace

BENCHMARK(BM_TouchAfterSceneChange10000)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
