// One frame of a crowded island: 200 dragons walking in their habitats' areas, beside the same
// frame with 200 sprites gliding a step and back in the walk's rhythm (what the actors cost above
// plain pictures that move).

#include <benchmark/benchmark.h>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "engine/threading.h"
#include "testing/harness.h"
#include "ui/SpineObject.h"

namespace {

using namespace engine;

constexpr int kCount = 200;
// Habitats in a row of ten, each an area of 200 x 120.
constexpr float kAreaWidth = 200;
constexpr float kAreaHeight = 120;

Scene* freshScene() {
    setEngineThread();
    FileUtils::getInstance()->setSearchPaths({harness::Harness::defaultAssets()});
    seedRandom(1);
    Director* director = Director::getInstance();
    director->reset();
    director->setAnimationInterval(1.0 / 60);
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    return scene;
}

Rect areaOf(int i) {
    return Rect((i % 10) * kAreaWidth, (i / 10 % 5) * kAreaHeight, kAreaWidth, kAreaHeight);
}

void BM_WalkingActorsFrame(benchmark::State& state) {
    Scene* scene = freshScene();
    for (int i = 0; i < kCount; ++i) {
        auto* actor =
            SpineObject::create("Images/Animal/Animation/p300" + std::to_string(1 + i % 9) + "b", 0.4f);
        scene->addChild(actor);
        actor->setSpineObjectMove(areaOf(i), "1");
    }
    Director* director = Director::getInstance();
    director->runFrame();
    for (auto _ : state) {
        director->runFrame();
    }
    state.counters["missing"] = static_cast<double>(MissingAssets::list().size());
    director->reset();
}
BENCHMARK(BM_WalkingActorsFrame)->Unit(benchmark::kMicrosecond);

void BM_GlidingSpritesFrame(benchmark::State& state) {
    Scene* scene = freshScene();
    for (int i = 0; i < kCount; ++i) {
        auto* sprite = Sprite::create("Images/Animal/shadow.png");
        const Rect area = areaOf(i);
        sprite->setPosition(Vec2(area.getMidX(), area.getMidY()));
        scene->addChild(sprite);
        sprite->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(0.1f, Vec2(10, 5)), DelayTime::create(0.7f),
                             MoveBy::create(0.1f, Vec2(-10, -5)), DelayTime::create(0.7f))));
    }
    Director* director = Director::getInstance();
    director->runFrame();
    for (auto _ : state) {
        director->runFrame();
    }
    director->reset();
}
BENCHMARK(BM_GlidingSpritesFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
