// The game's five particle effects: their parameters, pictures and lives.
#include <gtest/gtest.h>

#include <functional>

#include "UiFixture.h"
#include "engine/particles.h"
#include "engine/texture.h"
#include "ui/ParticleEffects.h"

namespace {

using engine::Color4F;
using engine::ParticleSystemQuad;
using engine::Vec2;

class ParticleEffectsTest : public UiTest {};

// One row of expected values. The rows below fill it by position, so a field moved or inserted
// here must be moved or inserted at the same place in all five rows. The make member is a function
// rather than a ready effect, so each effect is built inside the loop, one at a time, and not
// while the table is being filled.
struct Emitter {
    const char* name;
    std::function<ParticleSystemQuad*()> make;
    const char* texture;
    int count;
    // Seconds of emitting. The rows with -1 have no end: the snow has that value and is still
    // active after two minutes of frames in the last test.
    float duration;
    Vec2 gravity;
    float speed, speedVar;
    float tangential, tangentialVar;
    float radial, radialVar;
    float angle, angleVar;
    Vec2 position, posVar;
    float life, lifeVar;
    float startSize, startSizeVar, endSize;
    Color4F startColor, startColorVar, endColor, endColorVar;
    // For four of the rows this is count divided by life: 250 / 0.5 = 500 for the burst, 250 / 1 =
    // 250 for the firework, 250 / 1.1 for the other two. The snow is the exception, with a fixed
    // 10 where 700 / 45 would give about 15.6.
    float emissionRate;
    bool additive;
};

// Walks one table for all the effects, so a new effect needs a row and no new code. An ASSERT that
// fails leaves the whole test and the later rows go unchecked, while a failed EXPECT lets the
// remaining values of the row be reported too.
TEST_F(ParticleEffectsTest, EveryEffectCarriesItsParameters) {
    // Only the snow and the burst depend on the screen size. The snow is centred at W / 2 with a
    // variance of W / 2, so its flakes start anywhere from 0 to W, 10 points beyond the height H.
    const float W = kWidth, H = kHeight;
    const Emitter cases[] = {
        {"snow",
         [] { return CustomParticleSnow::create(); },
         "Images/Particles/par-circle-small.png",
         700,
         -1,
         Vec2(0, -1),
         5,
         1,
         0,
         1,
         0,
         1,
         -90,
         5,
         Vec2(W / 2, H + 10),
         Vec2(W / 2, 0),
         45,
         15,
         10,
         5,
         -1,
         Color4F(1, 1, 1, 1),
         Color4F(0, 0, 0, 0),
         Color4F(1, 1, 1, 0),
         Color4F(0, 0, 0, 0),
         10,
         false},
        {"burst",
         [] { return ParticleStarExplosion::create(); },
         "Images/Particles/par-star-five-head.png",
         250,
         0.5f,
         Vec2(0, 0),
         100,
         0,
         0,
         500,
         0,
         500,
         0,
         360,
         Vec2(W / 2, 60),
         Vec2(40, 20),
         0.5f,
         0.1f,
         0,
         20,
         30,
         Color4F(1, 0.8f, 0, 1),
         Color4F(0, 0, 0, 0),
         Color4F(0, 0, 0, 1),
         Color4F(1, 1, 1, 0.5f),
         500,
         true},
        {"firework",
         [] { return ParticleStarExplosionFireWork::create(); },
         "Images/Particles/par-star-four-head-small.png",
         250,
         0.1f,
         Vec2(0, -400),
         200,
         40,
         0,
         0,
         0,
         0,
         90,
         360,
         Vec2(0, 0),
         Vec2(0, 0),
         1,
         0.5f,
         50,
         10,
         -1,
         Color4F(0, 0, 0, 1),
         Color4F(0, 0, 0, 0),
         Color4F(0, 0, 0, 1),
         Color4F(0, 0, 0, 0),
         250,
         true},
        {"falling stars",
         [] { return ParticleFallingStars::create(); },
         "Images/Particles/par-star-four-head-small.png",
         250,
         -1,
         Vec2(0, 0),
         30,
         5,
         0,
         0,
         0,
         0,
         -90,
         50,
         Vec2(353.453f, 993.849f),
         Vec2(155, 215),
         1.1f,
         0.4f,
         23,
         10,
         40,
         Color4F(0.2f, 0.4f, 0.69f, 1),
         Color4F(0, 0, 0.2f, 0.1f),
         Color4F(0, 0, 0, 1),
         Color4F(0, 0, 0, 0),
         250 / 1.1f,
         true},
        {"bubbles",
         [] { return ParticleBubblesFire::create(); },
         "Images/Particles/par-circle-small.png",
         250,
         -1,
         Vec2(0, 600),
         0,
         5,
         0,
         0,
         0,
         0,
         90,
         50,
         Vec2(300.245f, 440.866f),
         Vec2(105, 25),
         1.1f,
         0.4f,
         118,
         10,
         40,
         Color4F(0.2f, 0.4f, 0.69f, 1),
         Color4F(0, 0, 0.2f, 0.1f),
         Color4F(0, 0, 0, 1),
         Color4F(0, 0, 0, 0),
         250 / 1.1f,
         true},
    };
    for (const Emitter& c : cases) {
        // Adds the row's name to each failure message; without it a mismatch would not say which
        // of the effects it belongs to.
        SCOPED_TRACE(c.name);
        ParticleSystemQuad* p = c.make();
        // Both pointers are followed in the lines below, so a null one has to end the test here
        // instead of crashing it.
        ASSERT_NE(p, nullptr);
        ASSERT_NE(p->getTexture(), nullptr);
        EXPECT_EQ(p->getTexture()->getPath(), c.texture);
        // A private picture, not one of the cache.
        EXPECT_NE(p->getTexture()->getImage(), nullptr);
        // A picture that could not be loaded must not pass as a real one, even if the path is
        // right.
        EXPECT_FALSE(p->getTexture()->isPlaceholder());
        EXPECT_EQ(p->getTotalParticles(), c.count);
        EXPECT_EQ(p->getEmitterMode(), ParticleSystemQuad::Mode::Gravity);
        EXPECT_FLOAT_EQ(p->getDuration(), c.duration);
        EXPECT_EQ(p->getGravity(), c.gravity);
        EXPECT_FLOAT_EQ(p->getSpeed(), c.speed);
        EXPECT_FLOAT_EQ(p->getSpeedVar(), c.speedVar);
        EXPECT_FLOAT_EQ(p->getTangentialAccel(), c.tangential);
        EXPECT_FLOAT_EQ(p->getTangentialAccelVar(), c.tangentialVar);
        EXPECT_FLOAT_EQ(p->getRadialAccel(), c.radial);
        EXPECT_FLOAT_EQ(p->getRadialAccelVar(), c.radialVar);
        EXPECT_FLOAT_EQ(p->getAngle(), c.angle);
        EXPECT_FLOAT_EQ(p->getAngleVar(), c.angleVar);
        EXPECT_EQ(p->getPosition(), c.position);
        EXPECT_EQ(p->getPosVar(), c.posVar);
        EXPECT_FLOAT_EQ(p->getLife(), c.life);
        EXPECT_FLOAT_EQ(p->getLifeVar(), c.lifeVar);
        EXPECT_FLOAT_EQ(p->getStartSize(), c.startSize);
        EXPECT_FLOAT_EQ(p->getStartSizeVar(), c.startSizeVar);
        EXPECT_FLOAT_EQ(p->getEndSize(), c.endSize);
        // The table has no column for this one, because the expected variance is zero for all the
        // effects.
        EXPECT_FLOAT_EQ(p->getEndSizeVar(), 0);
        EXPECT_EQ(p->getStartColor(), c.startColor);
        EXPECT_EQ(p->getStartColorVar(), c.startColorVar);
        EXPECT_EQ(p->getEndColor(), c.endColor);
        EXPECT_EQ(p->getEndColorVar(), c.endColorVar);
        EXPECT_FLOAT_EQ(p->getEmissionRate(), c.emissionRate);
        EXPECT_EQ(p->getBlendAdditive(), c.additive);
    }
}

// The snow and the bubbles are chosen because both rows above name the same picture file. With a
// shared texture the two pointers would be equal, so unequal textures and unequal images show that
// each effect loaded its own.
TEST_F(ParticleEffectsTest, EachEffectReadsItsPictureAfresh) {
    auto* first = CustomParticleSnow::create();
    auto* second = ParticleBubblesFire::create();
    EXPECT_NE(first->getTexture(), second->getTexture());
    EXPECT_NE(first->getTexture()->getImage(), second->getTexture()->getImage());
    // The path must also be missing from the texture cache: creating the effects may neither take
    // the picture from there nor leave it behind.
    EXPECT_EQ(engine::Director::getInstance()->getTextureCache()->getTextureForKey(
                  "Images/Particles/par-circle-small.png"),
              nullptr);
}

// For these effects the rate follows the given count as count / life, which spreads one full set
// of particles over one lifetime. The snow keeps its fixed rate whatever the count.
TEST_F(ParticleEffectsTest, AGivenCountChangesTheRateOfTheEffectsThatFollowIt) {
    EXPECT_EQ(CustomParticleSnow::createWithTotalParticles(300)->getTotalParticles(), 300);
    // Stays at 10, where 300 / 45 would have given about 6.7.
    EXPECT_FLOAT_EQ(CustomParticleSnow::createWithTotalParticles(300)->getEmissionRate(), 10);
    // 100 particles / 0.5 s of life = 200 a second; the next two lines are 60 / 1 = 60 and 11 /
    // 1.1 = 10.
    EXPECT_FLOAT_EQ(ParticleStarExplosion::createWithTotalParticles(100)->getEmissionRate(), 200);
    EXPECT_FLOAT_EQ(ParticleStarExplosionFireWork::createWithTotalParticles(60)->getEmissionRate(), 60);
    EXPECT_FLOAT_EQ(ParticleFallingStars::createWithTotalParticles(11)->getEmissionRate(), 10);
}

TEST_F(ParticleEffectsTest, TheSnowNeverRunsOutAndTheBurstEmitsAllWithinHalfASecond) {
    auto* snow = CustomParticleSnow::create();
    // The effects have to hang in the running scene, or the frames below would not advance them.
    hud->addChild(snow);
    auto* burst = ParticleStarExplosion::create();
    hud->addChild(burst);
    // At sixty frames a second this is about 0.517 s, one frame more than the burst's 0.5 s, so
    // that the last particles are out even if rounding delays them.
    for (int i = 0; i < 31; ++i)
        director->runFrame();
    EXPECT_EQ(burst->getEmittedCount(), 250);
    for (int i = 0; i < 60; ++i)
        director->runFrame();
    // One more second adds nothing: the count stays at the total, and the burst has switched
    // itself off.
    EXPECT_EQ(burst->getEmittedCount(), 250);
    EXPECT_FALSE(burst->isActive());

    // Ten flakes a second for two minutes: at most 60 s of life each, never more than 600 alive.
    for (int i = 0; i < 120 * 60; ++i)
        director->runFrame();
    // 31 + 60 + 7200 frames are about 121.5 s, which at 10 flakes a second makes 1215. The margin
    // of 2 absorbs the rounding of the per-frame steps.
    EXPECT_NEAR(snow->getEmittedCount(), 10 * 121.5, 2);
    // The bound of 600 lies below the snow's total of 700, so the total does not hold the emission
    // back and the flakes keep coming at an even rate.
    EXPECT_LE(snow->getParticleCount(), 600);
    EXPECT_TRUE(snow->isActive());
}

}  // namespace
