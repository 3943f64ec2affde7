// Touch dispatch on a full island: 5 000 nodes with 10 to 1 000 touch listeners among them (the
// buildings, bars and buttons a player can press), a tap (press and lift) and a move of a held
// finger, beside one walk of the same tree in draw order, the least any ordering must cost.
// And a tap on an object's picture on the running island with 500 and with 1 000 objects around
// it (each taking only touches on its own picture, as the listed objects do), each tap with the two
// frames that follow it as a player's tap is, timed side by side in one run with their ratio, and again with
// every listener asked in turn (as before the island knew its objects' places). Floor: the same tap with the
// tapped object alone on the island.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchTimes.h"
#include "core/GameApplication.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "goals/GoalSteps.h"
#include "island/GameNode.h"
#include "island/Objects.h"
#include "island/PictureObject.h"
#include "testing/harness.h"

namespace {

using namespace engine;

constexpr int kNodes = 5000;
constexpr int kPerGroup = 50;

// Builds the scene; every (kNodes / listeners)-th node listens without claiming, except the
// top-most one, which claims and does not swallow, so a tap is offered to every listener.
void buildIsland(int listeners) {
    Director* director = Director::getInstance();
    director->reset();
    director->setFrameSize(Size(1920, 1080));
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    Node* group = nullptr;
    const int every = listeners > 0 ? kNodes / listeners : kNodes + 1;
    int made = 0;
    for (int i = 0; i < kNodes; ++i) {
        if (i % kPerGroup == 0) {
            group = Node::create();
            scene->addChild(group, i % 7 - 3);
        }
        Node* n = Node::create();
        group->addChild(n, i % 3);
        if (listeners > 0 && i % every == 0 && made < listeners) {
            auto* l = EventListenerTouchOneByOne::create();
            const bool claims = ++made == listeners;
            l->onTouchBegan = [claims](Touch*, Event*) { return claims; };
            l->onTouchMoved = [](Touch*, Event*) {};
            l->onTouchEnded = [](Touch*, Event*) {};
            director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, n);
        }
    }
    director->runFrame();  // the setup's objects released
}

void BM_TreeWalk(benchmark::State& state) {
    buildIsland(0);
    Scene* scene = Director::getInstance()->getRunningScene();
    for (auto _ : state) {
        size_t seen = 0;
        scene->visitInDrawOrder([&](Node*) { ++seen; });
        benchmark::DoNotOptimize(seen);
    }
    Director::getInstance()->reset();
}

void BM_TouchTap(benchmark::State& state) {
    buildIsland(static_cast<int>(state.range(0)));
    EventDispatcher* input = Director::getInstance()->getEventDispatcher();
    for (auto _ : state) {
        input->touchBegan(0, Vec2(10, 10));
        input->touchEnded(0, Vec2(10, 10));
    }
    state.counters["listeners"] = static_cast<double>(input->listenerCount());
    Director::getInstance()->reset();
}

void BM_TouchMove(benchmark::State& state) {
    buildIsland(static_cast<int>(state.range(0)));
    EventDispatcher* input = Director::getInstance()->getEventDispatcher();
    input->touchBegan(0, Vec2(10, 10));
    float x = 10;
    for (auto _ : state) {
        x = x > 1000 ? 10 : x + 1;
        input->touchMoved(0, Vec2(x, 10));
    }
    input->touchEnded(0, Vec2(x, 10));
    state.counters["listeners"] = static_cast<double>(input->listenerCount());
    Director::getInstance()->reset();
}

// The best mean of a tap (press and lift at the middle of the object's picture, then the two frames
// after it) over rounds; the clock is the thread's CPU, the frames' virtual time passes.
double bestTapMicros(harness::Harness& run, Objects* target, size_t& offered, bool askEvery = false) {
    engine::EventDispatcher* input = engine::Director::getInstance()->getEventDispatcher();
    input->setAskEveryListener(askEvery);
    constexpr int kRounds = 15;
    constexpr int kTaps = 50;
    double best = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        run.advance(0.05);
        const double start = threadSeconds();
        for (int i = 0; i < kTaps; ++i) {
            const engine::Size s = target->mainSprite->getContentSize();
            const engine::Vec2 at =
                target->mainSprite->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
            input->touchBegan(0, at);
            input->touchEnded(0, at);
            run.frame();
            run.frame();
        }
        best = std::min(best, (threadSeconds() - start) * 1e6 / kTaps);
    }
    offered = input->listenersOfferedLastTouch();
    input->setAskEveryListener(false);
    return best;
}

void BM_IslandObjectTap500And1000(benchmark::State& state) {
    harness::Harness run(harness::Options{}, [] { return std::make_unique<GameApplication>(); });
    run.launch();
    run.waitForText("scene GameNode", 30);
    goalsteps::skipTutorial();
    run.advance(1);
    // The tapped object, then the rest in rows of 40 from the island's corner: its neighbourhood
    // is full at 500 already, so what 1 000 adds lies away from the finger.
    Objects* target = PictureObject::make({130, 116});
    auto fill = [](int from, int to) {
        for (int i = from; i < to; ++i)
            PictureObject::make(
                engine::Vec2(static_cast<float>(120 + i % 40), static_cast<float>(112 + i / 40)));
    };
    double floor = 0, at500 = 0, at1000 = 0, every500 = 0, every1000 = 0;
    size_t offeredFloor = 0, offered500 = 0, offered1000 = 0, offeredEvery500 = 0, offeredEvery1000 = 0;
    for (auto _ : state) {
        floor = bestTapMicros(run, target, offeredFloor);
        fill(1, 500);
        at500 = bestTapMicros(run, target, offered500);
        every500 = bestTapMicros(run, target, offeredEvery500, true);
        fill(500, 1000);
        at1000 = bestTapMicros(run, target, offered1000);
        every1000 = bestTapMicros(run, target, offeredEvery1000, true);
    }
    std::fprintf(stderr,
                 "island object tap: floor %.2f us (%zu offered), 500 objects %.2f us (%zu), 1 000 objects "
                 "%.2f us (%zu); 1 000 / 500 = %.2fx, 1 000 / floor = %.2fx\n",
                 floor, offeredFloor, at500, offered500, at1000, offered1000, at1000 / at500, at1000 / floor);
    std::fprintf(
        stderr,
        "  every listener asked in turn: 500 objects %.2f us (%zu offered), 1 000 objects %.2f us (%zu); "
        "1 000 / 500 = %.2fx\n",
        every500, offeredEvery500, every1000, offeredEvery1000, every1000 / every500);
    state.counters["floor_us"] = floor;
    state.counters["500_us"] = at500;
    state.counters["1000_us"] = at1000;
    state.counters["1000_over_500"] = at1000 / at500;
    state.counters["1000_over_floor"] = at1000 / floor;
    state.counters["every_500_us"] = every500;
    state.counters["every_1000_us"] = every1000;
    run.shutdown(true);
}

}  // namespace

BENCHMARK(BM_TreeWalk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TouchTap)->Arg(10)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TouchMove)->Arg(10)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);
// Last: it runs the whole game, after the bare scenes above.
BENCHMARK(BM_IslandObjectTap500And1000)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
