#include "ui/ParticleEffects.h"

#include "core/GlobalConstants.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/texture.h"

namespace {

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

using engine::Color4F;
using engine::Vec2;

}  // namespace

engine::Texture2D* ParticleTexture::load(const std::string& file) {
    const std::string path = GlobalConstants::ParticlesPath + file;
    const std::string full = engine::FileUtils::getInstance()->fullPathForFilename(path);
    auto* image = engine::createWith<engine::Image>();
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
    setTexture(ParticleTexture::load("par-circle-small.png"));
    setDuration(kDurationInfinity);
    setEmitterMode(Mode::Gravity);
    setGravity(Vec2(0, -1));
    setSpeed(5);
    setSpeedVar(1);
    setRadialAccel(0);
    setRadialAccelVar(1);
    setTangentialAccel(0);
    setTangentialAccelVar(1);
    setPosition(Vec2(win.width / 2, win.height + 10));
    setPosVar(Vec2(win.width / 2, 0));
    setLife(45);
    setLifeVar(15);
    setAngle(-90);
    setAngleVar(5);
    setStartSize(10);
    setStartSizeVar(5);
    setEndSize(kStartSizeEqualToEndSize);
    setStartColor(Color4F(1, 1, 1, 1));
    setStartColorVar(Color4F(0, 0, 0, 0));
    setEndColor(Color4F(1, 1, 1, 0));
    setEndColorVar(Color4F(0, 0, 0, 0));
    setEmissionRate(10);
    setBlendAdditive(false);
    return true;
}

ParticleStarExplosion* ParticleStarExplosion::create() {
    return make<ParticleStarExplosion>(kDefaultCount);
}
ParticleStarExplosion* ParticleStarExplosion::createWithTotalParticles(int count) {
    return make<ParticleStarExplosion>(count);
}

bool ParticleStarExplosion::initWithTotalParticles(int count) {
    if (!ParticleSystemQuad::initWithTotalParticles(count)) return false;
    setTexture(ParticleTexture::load("par-star-five-head.png"));
    setDuration(0.5f);
    setEmitterMode(Mode::Gravity);
    setGravity(Vec2(0, 0));
    setSpeed(100);
    setSpeedVar(0);
    setTangentialAccel(0);
    setTangentialAccelVar(500);
    setRadialAccel(0);
    setRadialAccelVar(500);
    setAngle(0);
    setAngleVar(360);
    setPosition(Vec2(window().width / 2, 60));
    setPosVar(Vec2(40, 20));
    setLife(getDuration());
    setLifeVar(0.1f);
    setStartSize(0);
    setStartSizeVar(20);
    setEndSize(30);
    setStartColor(Color4F(1, 0.8f, 0, 1));
    setStartColorVar(Color4F(0, 0, 0, 0));
    setEndColor(Color4F(0, 0, 0, 1));
    setEndColorVar(Color4F(1, 1, 1, 0.5f));
    setEmissionRate(static_cast<float>(getTotalParticles()) / getDuration());
    setBlendAdditive(true);
    return true;
}

ParticleStarExplosionFireWork* ParticleStarExplosionFireWork::create() {
    return make<ParticleStarExplosionFireWork>(kDefaultCount);
}
ParticleStarExplosionFireWork* ParticleStarExplosionFireWork::createWithTotalParticles(int count) {
    return make<ParticleStarExplosionFireWork>(count);
}

bool ParticleStarExplosionFireWork::initWithTotalParticles(int count) {
    if (!ParticleSystemQuad::initWithTotalParticles(count)) return false;
    setTexture(ParticleTexture::load("par-star-four-head-small.png"));
    setDuration(0.1f);
    setEmitterMode(Mode::Gravity);
    setGravity(Vec2(0, -400));
    setSpeed(200);
    setSpeedVar(40);
    setTangentialAccel(0);
    setTangentialAccelVar(0);
    setRadialAccel(0);
    setRadialAccelVar(0);
    setAngle(90);
    setAngleVar(360);
    setPosition(Vec2(0, 0));
    setPosVar(Vec2(0, 0));
    setLife(1);
    setLifeVar(0.5f);
    setStartSize(50);
    setStartSizeVar(10);
    setEndSize(kStartSizeEqualToEndSize);
    setEndSizeVar(0);
    setStartColor(Color4F(0, 0, 0, 1));
    setStartColorVar(Color4F(0, 0, 0, 0));
    setEndColor(Color4F(0, 0, 0, 1));
    setEndColorVar(Color4F(0, 0, 0, 0));
    setEmissionRate(static_cast<float>(getTotalParticles()));
    setBlendAdditive(true);
    return true;
}

ParticleFallingStars* ParticleFallingStars::create() {
    return make<ParticleFallingStars>(kDefaultCount);
}
ParticleFallingStars* ParticleFallingStars::createWithTotalParticles(int count) {
    return make<ParticleFallingStars>(count);
}

bool ParticleFallingStars::initWithTotalParticles(int count) {
    if (!ParticleSystemQuad::initWithTotalParticles(count)) return false;
    setTexture(ParticleTexture::load("par-star-four-head-small.png"));
    setDuration(kDurationInfinity);
    setEmitterMode(Mode::Gravity);
    setGravity(Vec2(0, 0));
    setSpeed(30);
    setSpeedVar(5);
    setTangentialAccel(0);
    setTangentialAccelVar(0);
    setRadialAccel(0);
    setRadialAccelVar(0);
    setAngle(-90);
    setAngleVar(50);
    setPosition(Vec2(353.453f, 993.849f));
    setPosVar(Vec2(155, 215));
    setLife(1.1f);
    setLifeVar(0.4f);
    setStartSize(23);
    setStartSizeVar(10);
    setEndSize(40);
    setStartColor(Color4F(0.2f, 0.4f, 0.69f, 1));
    setStartColorVar(Color4F(0, 0, 0.2f, 0.1f));
    setEndColor(Color4F(0, 0, 0, 1));
    setEndColorVar(Color4F(0, 0, 0, 0));
    setEmissionRate(static_cast<float>(getTotalParticles()) / 1.1f);
    setBlendAdditive(true);
    return true;
}

ParticleBubblesFire* ParticleBubblesFire::create() {
    return make<ParticleBubblesFire>(kDefaultCount);
}
ParticleBubblesFire* ParticleBubblesFire::createWithTotalParticles(int count) {
    return make<ParticleBubblesFire>(count);
}

bool ParticleBubblesFire::initWithTotalParticles(int count) {
    if (!ParticleSystemQuad::initWithTotalParticles(count)) return false;
    setTexture(ParticleTexture::load("par-circle-small.png"));
    setDuration(kDurationInfinity);
    setEmitterMode(Mode::Gravity);
    setGravity(Vec2(0, 600));
    setSpeed(0);
    setSpeedVar(5);
    setTangentialAccel(0);
    setTangentialAccelVar(0);
    setRadialAccel(0);
    setRadialAccelVar(0);
    setAngle(90);
    setAngleVar(50);
    setPosition(Vec2(300.245f, 440.866f));
    setPosVar(Vec2(105, 25));
    setLife(1.1f);
    setLifeVar(0.4f);
    setStartSize(118);
    setStartSizeVar(10);
    setEndSize(40);
    setStartColor(Color4F(0.2f, 0.4f, 0.69f, 1));
    setStartColorVar(Color4F(0, 0, 0.2f, 0.1f));
    setEndColor(Color4F(0, 0, 0, 1));
    setEndColorVar(Color4F(0, 0, 0, 0));
    setEmissionRate(static_cast<float>(getTotalParticles()) / 1.1f);
    setBlendAdditive(true);
    return true;
}
