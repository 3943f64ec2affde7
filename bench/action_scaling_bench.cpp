// A frame's action step with 1 000 to 8 000 running actions, one node each (a full island's
// bobbing arrows, blinking bars and walking dragons), beside the floor: the same actions stepped
// straight from a list, with no manager around them. The step should grow linearly: twice the
// actions, about twice the time.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/action.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace {

using namespace engine;

std::vector<Action*> buildIsland(int actions) {
    Director* director = Director::getInstance();
    director->reset();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    std::vector<Action*> running;
    Node* group = nullptr;
    for (int i = 0; i < actions; ++i) {
        if (i % 50 == 0) {
            group = Node::create();
            scene->addChild(group);
        }
        Node* n = Node::create();
        group->addChild(n);
        running.push_back(n->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(0.35f, Vec2(0, 70)), MoveBy::create(0.25f, Vec2(0, -70))))));
    }
    director->runFrame();
    return running;
}

void BM_ActionStepFloor(benchmark::State& state) {
    std::vector<Action*> running = buildIsland(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (Action* a : running)
            a->step(1.0f / 60);
    }
    Director::getInstance()->reset();
}

void BM_ActionStep(benchmark::State& state) {
    const int actions = static_cast<int>(state.range(0));
    buildIsland(actions);
    Director* director = Director::getInstance();
    ActionManager* manager = director->getActionManager();
    for (auto _ : state) {
        manager->update(1.0f / 60);
    }
    state.counters["actions"] = static_cast<double>(manager->getNumberOfRunningActions());
    state.counters["per_action_ns"] =
        benchmark::Counter(static_cast<double>(actions),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    director->reset();
}

}  // namespace

BENCHMARK(BM_ActionStepFloor)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ActionStep)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
