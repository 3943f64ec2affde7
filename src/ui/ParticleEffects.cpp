/*
 * Turns a table of emitter values into a configured particle system. Each create call goes through
 * make, which runs the class's initWithTotalParticles; that sets up the engine's system for the
 * count, fills an Emitter and passes it to apply. The two blue effects start from a shared Emitter
 * and then override parts of it. Pictures come from ParticleTexture::load, which reads the file
 * anew on each call.
 */
#include "ui/ParticleEffects.h"

#include "core/GlobalConstants.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/texture.h"

namespace {

using engine::Color4F;
using engine::ParticleSystemQuad;
using engine::Vec2;

// Every parameter an effect sets; what an effect leaves out keeps these values, the engine's.
struct Emitter {
    const char* texture = "";
    // An effect that sets no duration goes on emitting until something else stops it.
    float duration = ParticleSystemQuad::kDurationInfinity;
    Vec2 gravity;
    float speed = 0, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    Vec2 position, posVar;
    float life = 1, lifeVar = 0;
    float angle = 90, angleVar = 0;
    float startSize = 0, startSizeVar = 0;
    // With this default a particle keeps the size it was born with, as the snow does.
    float endSize = ParticleSystemQuad::kStartSizeEqualToEndSize, endSizeVar = 0;
    Color4F startColor, startColorVar{0, 0, 0, 0}, endColor, endColorVar{0, 0, 0, 0};
    // Particles a second, from the count the effect was made with.
    float (*emissionRate)(int count) = nullptr;
    bool additive = false;
};

// Writes each field, defaults included, so no value from the engine's own set-up shows through. It
// must follow the base initWithTotalParticles, since the emission rate is worked out from the
// total set there. It returns true so that an init can end with it.
bool apply(ParticleSystemQuad* p, const Emitter& e) {
    p->setTexture(ParticleTexture::load(e.texture));
    p->setDuration(e.duration);
    // The mode comes before gravity, speed and the accelerations, which belong to gravity mode.
    p->setEmitterMode(ParticleSystemQuad::Mode::Gravity);
    p->setGravity(e.gravity);
    p->setSpeed(e.speed);
    p->setSpeedVar(e.speedVar);
    p->setRadialAccel(e.radialAccel);
    p->setRadialAccelVar(e.radialAccelVar);
    p->setTangentialAccel(e.tangentialAccel);
    p->setTangentialAccelVar(e.tangentialAccelVar);
    p->setPosition(e.position);
    p->setPosVar(e.posVar);
    p->setLife(e.life);
    p->setLifeVar(e.lifeVar);
    p->setAngle(e.angle);
    p->setAngleVar(e.angleVar);
    p->setStartSize(e.startSize);
    p->setStartSizeVar(e.startSizeVar);
    p->setEndSize(e.endSize);
    p->setEndSizeVar(e.endSizeVar);
    p->setStartColor(e.startColor);
    p->setStartColorVar(e.startColorVar);
    p->setEndColor(e.endColor);
    p->setEndColorVar(e.endColorVar);
    // An effect without a rate function gets 0 and emits nothing.
    p->setEmissionRate(e.emissionRate ? e.emissionRate(p->getTotalParticles()) : 0);
    p->setBlendAdditive(e.additive);
    return true;
}

// The object is autoreleased only once its init has succeeded; a failed one is deleted and null
// returned. The caller must add or retain the result to keep it.
template <class T>
T* make(int count) {
    T* p = new T();
    if (p->initWithTotalParticles(count)) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

engine::Size window() {
    return engine::Director::getInstance()->getWinSize();
}

// The two blue effects differ only in picture, direction and size.
Emitter blueStars() {
    Emitter e;
    // Lives run from 0.7 to 1.5 seconds.
    e.lifeVar = 0.4f;
    e.life = 1.1f;
    e.startColor = Color4F(0.2f, 0.4f, 0.69f, 1);
    e.startColorVar = Color4F(0, 0, 0.2f, 0.1f);
    // With additive blending black adds no light, so the particles fade out as they near this
    // colour.
    e.endColor = Color4F(0, 0, 0, 1);
    e.angleVar = 50;
    e.startSizeVar = 10;
    e.endSize = 40;
    // The count divided by the mean life keeps about that many alive: 250 / 1.1 is some 227 a
    // second, and 227 × 1.1 is 250 again.
    e.emissionRate = [](int count) { return static_cast<float>(count) / 1.1f; };
    e.additive = true;
    return e;
}

}  // namespace

engine::Texture2D* ParticleTexture::load(const std::string& file) {
    const std::string path = GlobalConstants::ParticlesPath + file;
    const std::string full = engine::FileUtils::getInstance()->fullPathForFilename(path);
    auto* image = engine::createWith<engine::Image>();
    // An empty full path means the file was not found, and the test skips the read. Both a missing
    // and an unreadable file end in the log line and the placeholder below.
    if (!full.empty() && image->initWithImageFile(full))
        return engine::Texture2D::createWithImage(image, path);
    engine::log("Particles: cannot read %s", path.c_str());
    return engine::Texture2D::create(path);
}

CustomParticleSnow* CustomParticleSnow::create() {
    return make<CustomParticleSnow>(kDefaultCount);
}
CustomParticleSnow* CustomParticleSnow::createWithTotalParticles(int count) {
    return make<CustomParticleSnow>(count);
}

bool CustomParticleSnow::initWithTotalParticles(int count) {
    if (!ParticleSystemQuad::initWithTotalParticles(count)) return false;
    const engine::Size win = window();
    Emitter e;
    e.texture = "par-circle-small.png";
    e.gravity = Vec2(0, -1);
    e.speed = 5;
    e.speedVar = 1;
    e.radialAccelVar = 1;
    e.tangentialAccelVar = 1;
    // Just above the top edge, over the whole width.
    e.position = Vec2(win.width / 2, win.height + 10);
    // Half the width to either side of the middle: in a window 640 wide, flakes start at x from 0
    // to 640.
    e.posVar = Vec2(win.width / 2, 0);
    e.life = 45;
    e.lifeVar = 15;
    e.angle = -90;
    e.angleVar = 5;
    e.startSize = 10;
    e.startSizeVar = 5;
    e.startColor = Color4F(1, 1, 1, 1);
    // The same white with no opacity, so a flake fades without changing its tint.
    e.endColor = Color4F(1, 1, 1, 0);
    // The rate ignores the count. Lives of 30 to 60 seconds give about 10 × 45 = 450 flakes, 600
    // at most, which fits the default 700; a smaller count caps them.
    e.emissionRate = [](int) { return 10.0f; };
    return apply(this, e);
}

ParticleStarExplosion* ParticleStarExplosion::create() {
    return make<ParticleStarExplosion>(kDefaultCount);
}
ParticleStarExplosion* ParticleStarExplosion::createWithTotalParticles(int count) {
    return make<ParticleStarExplosion>(count);
}

bool ParticleStarExplosion::initWithTotalParticles(int count) {
    if (!ParticleSystemQuad::initWithTotalParticles(count)) return false;
    Emitter e;
    e.texture = "par-star-five-head.png";
    e.duration = 0.5f;
    e.speed = 100;
    // Sideways and outward pulls vary by up to 500 either way around zero, so the stars curve and
    // scatter unevenly.
    e.tangentialAccelVar = 500;
    e.radialAccelVar = 500;
    e.angle = 0;
    e.angleVar = 360;
    e.position = Vec2(window().width / 2, 60);
    e.posVar = Vec2(40, 20);
    // A mean life equal to the burst's length, so the last stars outlive the emitter by about half
    // a second.
    e.life = e.duration;
    e.lifeVar = 0.1f;
    e.startSizeVar = 20;
    e.endSize = 30;
    e.startColor = Color4F(1, 0.8f, 0, 1);
    e.endColor = Color4F(0, 0, 0, 1);
    // The wide variation around black gives the stars differing end colours.
    e.endColorVar = Color4F(1, 1, 1, 0.5f);
    // All of them within the half second.
    e.emissionRate = [](int count) { return static_cast<float>(count) / 0.5f; };
    e.additive = true;
    return apply(this, e);
}

ParticleStarExplosionFireWork* ParticleStarExplosionFireWork::create() {
    return make<ParticleStarExplosionFireWork>(kDefaultCount);
}
ParticleStarExplosionFireWork* ParticleStarExplosionFireWork::createWithTotalParticles(int count) {
    return make<ParticleStarExplosionFireWork>(count);
}

bool ParticleStarExplosionFireWork::initWithTotalParticles(int count) {
    if (!ParticleSystemQuad::initWithTotalParticles(count)) return false;
    Emitter e;
    e.texture = "par-star-four-head-small.png";
    e.duration = 0.1f;
    e.gravity = Vec2(0, -400);
    e.speed = 200;
    e.speedVar = 40;
    e.angleVar = 360;
    e.lifeVar = 0.5f;
    e.startSize = 50;
    e.startSizeVar = 10;
    e.startColor = Color4F(0, 0, 0, 1);
    e.endColor = Color4F(0, 0, 0, 1);
    // The rate equals the count but lasts only a tenth of a second, so the default 250 gives about
    // 25 stars.
    e.emissionRate = [](int count) { return static_cast<float>(count); };
    e.additive = true;
    return apply(this, e);
}

ParticleFallingStars* ParticleFallingStars::create() {
    return make<ParticleFallingStars>(kDefaultCount);
}
ParticleFallingStars* ParticleFallingStars::createWithTotalParticles(int count) {
    return make<ParticleFallingStars>(count);
}

bool ParticleFallingStars::initWithTotalParticles(int count) {
    if (!ParticleSystemQuad::initWithTotalParticles(count)) return false;
    Emitter e = blueStars();
    e.texture = "par-star-four-head-small.png";
    e.speed = 30;
    e.speedVar = 5;
    e.angle = -90;
    // A fixed point, not taken from the window: with the variation below, stars start at x 198 to
    // 508 and y 779 to 1209.
    e.position = Vec2(353.453f, 993.849f);
    e.posVar = Vec2(155, 215);
    // Stars start at 13 to 33 and grow towards the shared end size of 40.
    e.startSize = 23;
    return apply(this, e);
}

ParticleBubblesFire* ParticleBubblesFire::create() {
    return make<ParticleBubblesFire>(kDefaultCount);
}
ParticleBubblesFire* ParticleBubblesFire::createWithTotalParticles(int count) {
    return make<ParticleBubblesFire>(count);
}

bool ParticleBubblesFire::initWithTotalParticles(int count) {
    if (!ParticleSystemQuad::initWithTotalParticles(count)) return false;
    Emitter e = blueStars();
    e.texture = "par-circle-small.png";
    // The upward pull does nearly all the moving, as the start speed is within 5 of zero: over a
    // mean life of 1.1 seconds it lifts a bubble by about 363 points.
    e.gravity = Vec2(0, 600);
    e.speedVar = 5;
    e.angle = 90;
    e.position = Vec2(300.245f, 440.866f);
    e.posVar = Vec2(105, 25);
    // Far above the shared end size of 40, so these shrink as they rise, where the falling stars
    // grow.
    e.startSize = 118;
    return apply(this, e);
}
