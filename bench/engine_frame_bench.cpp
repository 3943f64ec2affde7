// One frame of the engine stand-in with a busy scene: 5 000 nodes, 500 of them running an
// endless action, as an island with its buildings, bars and tutorial arrows would have.
// The stand-in's frame runs the scheduler and the actions and draws nothing, so it never visits
// the 5 000 nodes: the figure is the cost of 500 running actions, whatever the size of the tree.

#include <benchmark/benchmark.h>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/node.h"
#include "engine/scene.h"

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

void EngineFrameActionsOnly(benchmark::State& state) {
    Director* director = Director::getInstance();
    director->reset();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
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

}  // namespace

BENCHMARK_MAIN();
