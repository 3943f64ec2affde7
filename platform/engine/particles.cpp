/*
 * Counts particles on a virtual clock instead of simulating them. Entering the scene schedules
 * update, which drops expired death times, turns the emission rate into new ones, then decides
 * whether the system has ended and may leave its parent. The list of death times is the shared
 * state; the alive count is its size as of the last update or reset.
 */
#include "engine/particles.h"

#include <algorithm>
#include <sstream>

#include "engine/texture.h"

namespace engine {

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int count) {
    auto* p = new ParticleSystemQuad();
    if (p->initWithTotalParticles(count)) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

bool ParticleSystemQuad::initWithTotalParticles(int count) {
    totalParticles_ = std::max(0, count);
    anchor_ = Vec2(0.5f, 0.5f);
    return true;
}

ParticleSystemQuad::~ParticleSystemQuad() {
    if (texture_) texture_->release();
}

void ParticleSystemQuad::setTexture(Texture2D* t) {
    // Retained before the old one is released, so setting the same texture again can't free it.
    if (t) t->retain();
    if (texture_) texture_->release();
    texture_ = t;
}

void ParticleSystemQuad::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCarry_ = 0;
    alive_ = 0;
    deaths_.clear();
}

void ParticleSystemQuad::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystemQuad::update(float dt) {
    elapsed_ += dt;
    // Particles whose life is over.
    deaths_.erase(std::remove_if(deaths_.begin(), deaths_.end(), [&](double t) { return t <= elapsed_; }),
                  deaths_.end());
    if (active_ && emissionRate_ > 0) {
        // The fraction carries over: 10 a second over 0.25 s gives 2.5, so two are emitted and 0.5
        // waits.
        emitCarry_ += emissionRate_ * dt;
        while (emitCarry_ >= 1 && static_cast<int>(deaths_.size()) < totalParticles_) {
            emitCarry_ -= 1;
            ++emitted_;
            deaths_.push_back(elapsed_ + std::max(0.0f, life_));
        }
        // A full system banks at most one particle, so time spent full doesn't end in a burst.
        if (static_cast<int>(deaths_.size()) >= totalParticles_) emitCarry_ = std::min(emitCarry_, 1.0);
    }
    alive_ = static_cast<int>(deaths_.size());
    if (active_ && duration_ != kDurationInfinity && elapsed_ >= duration_) active_ = false;
    if (!active_ && alive_ == 0 && autoRemove_) {
        unscheduleUpdate();
        // Must stay the last step, since removal may destroy this node.
        removeFromParentAndCleanup(true);
    }
}

std::string ParticleSystemQuad::describe() const {
    std::ostringstream o;
    o << "particles=" << alive_ << "/" << totalParticles_;
    if (texture_) o << " texture=" << texture_->getPath();
    return o.str();
}

}  // namespace engine
