// Quad particle systems. Nothing is simulated or drawn: the system keeps every property the
// game sets and counts the particles it would emit over virtual time, so that its life (a
// duration, auto-removal when done) behaves as on the phone.
#pragma once

#include <string>

#include "engine/node.h"

namespace engine {

class Texture2D;

class ParticleSystemQuad : public Node {
  public:
    // Compared exactly, so only this value means endless; any other negative duration ends the
    // system at its first update.
    static constexpr float kDurationInfinity = -1;
    static constexpr float kStartSizeEqualToEndSize = -1;
    enum class Mode { Gravity, Radius };

    static ParticleSystemQuad* createWithTotalParticles(int count);
    // A negative count becomes 0, which leaves a system that emits nothing until setTotalParticles
    // raises the limit.
    virtual bool initWithTotalParticles(int count);
    // The 150 limits how many live at once, not how many are emitted over the system's life.
    bool init() override { return initWithTotalParticles(150); }
    ~ParticleSystemQuad() override;

    void setTexture(Texture2D* t);
    Texture2D* getTexture() const { return texture_; }
    void setDuration(float d) { duration_ = d; }
    float getDuration() const { return duration_; }
    void setEmitterMode(Mode m) { mode_ = m; }
    Mode getEmitterMode() const { return mode_; }
    void setGravity(const Vec2& g) { gravity_ = g; }
    const Vec2& getGravity() const { return gravity_; }

// Declares a private member with its default, plus a public setter and getter that copy the value.
// It switches to private for the member and ends back in public, so the next use, and the
// declarations after the last one, stay callable from outside.
#define VELK_PARTICLE_PROPERTY(Type, Name, member, init) \
    void set##Name(Type v) {                             \
        member = v;                                      \
    }                                                    \
    Type get##Name() const {                             \
        return member;                                   \
    }                                                    \
                                                         \
  private:                                               \
    Type member = init;                                  \
                                                         \
  public:
    // Of the properties below, update reads only Life, EmissionRate and AutoRemoveOnFinish; the
    // others are kept for their getters. LifeVar is among those, so a particle lives exactly Life
    // seconds as set when it was emitted, or 0 if that is negative.
    VELK_PARTICLE_PROPERTY(float, Speed, speed_, 0)
    VELK_PARTICLE_PROPERTY(float, SpeedVar, speedVar_, 0)
    VELK_PARTICLE_PROPERTY(float, RadialAccel, radialAccel_, 0)
    VELK_PARTICLE_PROPERTY(float, RadialAccelVar, radialAccelVar_, 0)
    VELK_PARTICLE_PROPERTY(float, TangentialAccel, tangentialAccel_, 0)
    VELK_PARTICLE_PROPERTY(float, TangentialAccelVar, tangentialAccelVar_, 0)
    VELK_PARTICLE_PROPERTY(Vec2, PosVar, posVar_, Vec2::ZERO)
    VELK_PARTICLE_PROPERTY(Vec2, SourcePosition, sourcePosition_, Vec2::ZERO)
    VELK_PARTICLE_PROPERTY(float, Life, life_, 1)
    VELK_PARTICLE_PROPERTY(float, LifeVar, lifeVar_, 0)
    VELK_PARTICLE_PROPERTY(float, Angle, angle_, 90)
    VELK_PARTICLE_PROPERTY(float, AngleVar, angleVar_, 0)
    VELK_PARTICLE_PROPERTY(float, StartSize, startSize_, 0)
    VELK_PARTICLE_PROPERTY(float, StartSizeVar, startSizeVar_, 0)
    VELK_PARTICLE_PROPERTY(float, EndSize, endSize_, kStartSizeEqualToEndSize)
    VELK_PARTICLE_PROPERTY(float, EndSizeVar, endSizeVar_, 0)
    VELK_PARTICLE_PROPERTY(float, StartSpin, startSpin_, 0)
    VELK_PARTICLE_PROPERTY(float, StartSpinVar, startSpinVar_, 0)
    VELK_PARTICLE_PROPERTY(float, EndSpin, endSpin_, 0)
    VELK_PARTICLE_PROPERTY(float, EndSpinVar, endSpinVar_, 0)
    VELK_PARTICLE_PROPERTY(Color4F, StartColor, startColor_, Color4F())
    VELK_PARTICLE_PROPERTY(Color4F, StartColorVar, startColorVar_, Color4F(0, 0, 0, 0))
    VELK_PARTICLE_PROPERTY(Color4F, EndColor, endColor_, Color4F())
    VELK_PARTICLE_PROPERTY(Color4F, EndColorVar, endColorVar_, Color4F(0, 0, 0, 0))
    VELK_PARTICLE_PROPERTY(float, EmissionRate, emissionRate_, 0)
    VELK_PARTICLE_PROPERTY(bool, BlendAdditive, blendAdditive_, false)
    VELK_PARTICLE_PROPERTY(bool, AutoRemoveOnFinish, autoRemove_, false)
#undef VELK_PARTICLE_PROPERTY

    void setTotalParticles(int n) {
        // Lowering it below the living count kills nothing: with 10 alive and a new limit of 4,
        // emission waits until deaths bring the count under 4.
        totalParticles_ = n;
    }
    int getTotalParticles() const {
        return totalParticles_;
    }
    // Particles alive now and emitted since the start.
    int getParticleCount() const {
        return alive_;
    }
    long getEmittedCount() const {
        return emitted_;
    }
    bool isActive() const {
        return active_;
    }
    // Ends emission only: living particles run out their time, and auto-removal waits for the last
    // of them.
    void stopSystem() {
        active_ = false;
    }
    // Starts again from time zero and drops the living particles; the emitted count runs on.
    void resetSystem();
    void update(float dt) override;
    void onEnter() override;

    std::string getTypeName() const override {
        return "ParticleSystem";
    }
    std::string describe() const override;

  private:
    Texture2D* texture_ = nullptr;  // retained
    float duration_ = kDurationInfinity;
    Mode mode_ = Mode::Gravity;
    Vec2 gravity_;
    int totalParticles_ = 0;
    // True from creation, so emission needs no start call, just a positive rate and a free place.
    bool active_ = true;
    // The clock that deaths_ is measured on, so setting it back means clearing deaths_ too.
    double elapsed_ = 0;
    // Part of a particle still owed. An emitting update leaves it below 1, or at most 1 when the
    // system is full.
    double emitCarry_ = 0;
    int alive_ = 0;
    long emitted_ = 0;
    // Birth times of live particles would be the real thing; a ring of death times is enough.
    std::vector<double> deaths_;
};

}  // namespace engine
