#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/particles.h"
#include "engine/scene.h"
#include "engine/threading.h"

using namespace engine;

namespace {

TEST(Particles, EmitUpToTheirTotalAndRemoveThemselvesWhenDone) {
    setEngineThread();
    auto* d = Director::getInstance();
    d->reset();
    auto* scene = Scene::create();
    d->runWithScene(scene);
    auto* p = ParticleSystemQuad::createWithTotalParticles(10);
    p->setEmissionRate(20);
    p->setLife(0.5f);
    p->setDuration(1);
    p->setAutoRemoveOnFinish(true);
    scene->addChild(p);
    d->advance(0.5);
    EXPECT_EQ(p->getParticleCount(), 10);  // capped by the total
    d->advance(0.6);
    EXPECT_FALSE(p->isActive());
    EXPECT_EQ(scene->getChildrenCount(), 1u);  // the last particles still live
    d->advance(0.6);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    d->reset();
}

TEST(Audio, EveryCallIsRecordedAndVolumesAreClamped) {
    auto* a = AudioEngine::getInstance();
    a->clearCalls();
    a->playBackgroundMusic("Sound/background-music-1.wav", true);
    a->setEffectsVolume(1.5f);
    a->playEffect("Sound/hit.wav");
    EXPECT_TRUE(a->isBackgroundMusicPlaying());
    EXPECT_EQ(a->getEffectsVolume(), 1.0f);
    EXPECT_EQ(a->calls(), (std::vector<std::string>{"playBackgroundMusic Sound/background-music-1.wav loop",
                                                    "setEffectsVolume 1", "playEffect Sound/hit.wav"}));
}

}  // namespace
