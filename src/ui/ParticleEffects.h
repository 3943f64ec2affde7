// The game's own particle effects on the engine's quad particle system. Each class only sets the
// emitter's parameters and its picture; positions, sizes and speeds are in points and not scaled
// (whoever shows an effect scales the whole of it). All run in gravity mode.
//
// The picture is read into a private image and texture each time, never through the texture
// cache, so an effect holds its own copy of the pixels.
#pragma once

#include <string>

#include "engine/particles.h"

namespace ParticleTexture {
// A fresh texture of a picture in the particles folder; a missing picture gives the engine's
// placeholder (and is listed as missing).
engine::Texture2D* load(const std::string& file);
}  // namespace ParticleTexture

// Falling snow over the whole width, from just above the top edge; it never stops by itself.
class CustomParticleSnow : public engine::ParticleSystemQuad {
  public:
    static constexpr int kDefaultCount = 700;
    static CustomParticleSnow* create();
    static CustomParticleSnow* createWithTotalParticles(int count);
    bool init() override { return initWithTotalParticles(kDefaultCount); }
    bool initWithTotalParticles(int count) override;
    std::string getTypeName() const override { return "CustomParticleSnow"; }
};

// A golden burst of stars that lasts half a second.
class ParticleStarExplosion : public engine::ParticleSystemQuad {
  public:
    static constexpr int kDefaultCount = 250;
    static ParticleStarExplosion* create();
    static ParticleStarExplosion* createWithTotalParticles(int count);
    bool init() override { return initWithTotalParticles(kDefaultCount); }
    bool initWithTotalParticles(int count) override;
    std::string getTypeName() const override { return "ParticleStarExplosion"; }
};

// A short shot of stars that fall back under gravity.
class ParticleStarExplosionFireWork : public engine::ParticleSystemQuad {
  public:
    static constexpr int kDefaultCount = 250;
    static ParticleStarExplosionFireWork* create();
    static ParticleStarExplosionFireWork* createWithTotalParticles(int count);
    bool init() override { return initWithTotalParticles(kDefaultCount); }
    bool initWithTotalParticles(int count) override;
    std::string getTypeName() const override { return "ParticleStarExplosionFireWork"; }
};

// Blue stars drifting down, without end.
class ParticleFallingStars : public engine::ParticleSystemQuad {
  public:
    static constexpr int kDefaultCount = 250;
    static ParticleFallingStars* create();
    static ParticleFallingStars* createWithTotalParticles(int count);
    bool init() override { return initWithTotalParticles(kDefaultCount); }
    bool initWithTotalParticles(int count) override;
    std::string getTypeName() const override { return "ParticleFallingStars"; }
};

// Large blue bubbles rising, without end.
class ParticleBubblesFire : public engine::ParticleSystemQuad {
  public:
    static constexpr int kDefaultCount = 250;
    static ParticleBubblesFire* create();
    static ParticleBubblesFire* createWithTotalParticles(int count);
    bool init() override { return initWithTotalParticles(kDefaultCount); }
    bool initWithTotalParticles(int count) override;
    std::string getTypeName() const override { return "ParticleBubblesFire"; }
};
