// One frame of the engine stand-in with a busy scene: 5 000 nodes, 500 of them running an
// endless action, as an island with its buildings, bars and tutorial arrows would have.
// The stand-in's frame runs the scheduler and the actions and draws nothing, so it never visits
// the 5 000 nodes: the figure is the cost of 500 running actions, whatever the size of the tree.
// Beside it, an idle frame with 1 000 timers (a big island's objects, each with its one-second
// tick, none of them due in most frames), and a panel of 50 nodes with 10 touch listeners added to
// and taken from a scene whose other nodes hold 1 000 listeners.

#include <benchmark/benchmark.h>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/scheduler.h"

namespace {

using namespace engine;

constexpr int kNodes = 5000;
constexpr int kAnimated = 500;
// Nodes in groups, as panels and habitats hold their parts.
constexpr int kPerGroup = 50;

Action* animation(int i) {
    switch (i % 4) {
        case 0:
            return RepeatForever::create(
                Sequence::create(MoveBy::create(0.35f, Vec2(0, 70)), MoveBy::create(0.25f, Vec2(0, -70))));
        case 1:
            return RepeatForever::create(
                Sequence::create(DelayTime::create(0.55f), TintTo::create(0.15f, 255, 155, 0),
                                 TintTo::create(0.15f, 255, 255, 255), DelayTime::create(0.05f)));
        case 2:
            return RepeatForever::create(
                Sequence::create(RotateTo::create(0.5f, 180), RotateTo::create(0.5f, 360)));
        default:
            return RepeatForever::create(Sequence::create(ScaleTo::create(0.8f, 1.1f),
                                                          ScaleTo::create(0.5f, 1), CallFunc::create([] {})));
    }
}

// A director started again on an empty scene.
Scene* freshScene() {
    Director* director = Director::getInstance();
    director->reset();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    return scene;
}

// `count` empty nodes on the scene, each handed to `each`.
template <class Each>
void addNodes(Scene* scene, int count, Each&& each) {
    for (int i = 0; i < count; ++i) {
        Node* n = Node::create();
        scene->addChild(n);
        each(n);
    }
}

void EngineFrameActionsOnly(benchmark::State& state) {
    Director* director = Director::getInstance();
    Scene* scene = freshScene();
    Node* group = nullptr;
    int animated = 0;
    for (int i = 0; i < kNodes; ++i) {
        if (i % kPerGroup == 0) {
            group = Node::create();
            scene->addChild(group);
        }
        Node* n = Node::create();
        n->setPosition(static_cast<float>(i % 100), static_cast<float>(i / 100));
        group->addChild(n, i % 3);
        // Every tenth node is animated, spread over the tree.
        if (i % (kNodes / kAnimated) == 0) n->runAction(animation(animated++));
    }
    director->runFrame();  // the first step of every action, and the setup's objects released
    for (auto _ : state) {
        director->runFrame();
    }
    state.counters["actions"] =
        static_cast<double>(director->getActionManager()->getNumberOfRunningActions());
    director->reset();
}
BENCHMARK(EngineFrameActionsOnly)->Unit(benchmark::kMicrosecond);

void EngineFrameIdleTimers(benchmark::State& state) {
    Director* director = Director::getInstance();
    Scene* scene = freshScene();
    const int timers = static_cast<int>(state.range(0));
    long fired = 0;
    addNodes(scene, timers, [&fired](Node* n) { n->schedule([&fired](float) { ++fired; }, 1.0f, "tick"); });
    director->runFrame();
    for (auto _ : state)
        director->runFrame();
    state.counters["timers"] = static_cast<double>(director->getScheduler()->timerCount());
    benchmark::DoNotOptimize(fired);
    director->reset();
}
BENCHMARK(EngineFrameIdleTimers)->Arg(1000)->Unit(benchmark::kMicrosecond);

EventListenerTouchOneByOne* listenOn(Node* n) {
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](Touch*, Event*) { return false; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    return l;
}

void EnginePanelInAndOut(benchmark::State& state) {
    Director* director = Director::getInstance();
    Scene* scene = freshScene();
    const int listeners = static_cast<int>(state.range(0));
    addNodes(scene, listeners, listenOn);
    director->runFrame();
    for (auto _ : state) {
        Node* panel = Node::create();
        for (int i = 0; i < kPerGroup; ++i) {
            Node* part = Node::create();
            panel->addChild(part);
            if (i % 5 == 0) listenOn(part);
        }
        scene->addChild(panel);
        panel->removeFromParentAndCleanup(true);
        director->runFrame();  // what the removal left to the end of the frame is released
    }
    director->reset();
}
BENCHMARK(EnginePanelInAndOut)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
