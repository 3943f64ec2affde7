// Touch dispatch on a full island: 5 000 nodes with 10 to 1 000 touch listeners among them (the
// buildings, bars and buttons a player can press), a tap (press and lift) and a move of a held
// finger, beside one walk of the same tree in draw order, the least any ordering must cost.

#include <benchmark/benchmark.h>

#include "engine/director.h"
#include "engine/event.h"
#include "engine/node.h"
#include "engine/scene.h"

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

}  // namespace

BENCHMARK(BM_TreeWalk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TouchTap)->Arg(10)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TouchMove)->Arg(10)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
