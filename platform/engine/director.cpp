#include "engine/director.h"

#include <algorithm>
#include <cmath>

#include "engine/action.h"
#include "engine/clock.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "engine/scheduler.h"
#include "engine/texture.h"
#include "engine/threading.h"

namespace engine {

Director* Director::getInstance() {
    // Never destroyed: nodes that outlive main() still reach it from their destructors.
    static Director* d = new Director();
    return d;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actions_(std::make_unique<ActionManager>()),
      dispatcher_(std::make_unique<EventDispatcher>()),
      textures_(newTextureCache(), deleteTextureCache) {}

void Director::setFrameSize(Size s) {
    frameSize_ = s;
}

Rect Director::getSafeAreaRect() const {
    return safeAreaSet_ ? safeArea_ : Rect(0, 0, frameSize_.width, frameSize_.height);
}

void Director::setSafeAreaRect(const Rect& r) {
    safeArea_ = r;
    safeAreaSet_ = true;
}

void Director::setAnimationInterval(double seconds) {
    int64_t t = secondsToTicks(seconds);
    frameTicks_ = t > 0 ? t : 1000;
}

double Director::getAnimationInterval() const {
    return ticksToSeconds(frameTicks_);
}

void Director::stopAnimation() {
    animating_ = false;
}
void Director::startAnimation() {
    animating_ = true;
}

double Director::getTime() const {
    return ticksToSeconds(ticks_);
}

void Director::advance(double seconds) {
    if (seconds <= 0) return;
    carry_ += secondsToTicks(seconds);
    while (carry_ >= frameTicks_) {
        carry_ -= frameTicks_;
        if (animating_) {
            runFrame();
        } else {
            // In the background no frame runs, but the device clock keeps going.
            DeviceClock::advanceTicks(frameTicks_);
        }
    }
}

void Director::runFrame(double seconds) {
    int64_t step = seconds > 0 ? secondsToTicks(seconds) : frameTicks_;
    // Virtual time never outruns real work: a worker thread started in the last frame finishes
    // before the next frame begins.
    if (waitsForBackgroundThreads()) waitForBackgroundThreads();
    ticks_ += step;
    DeviceClock::advanceTicks(step);
    ++frames_;
    // One clock for the whole frame: a timer scheduled by the scene switch or a posted task
    // counts from this frame's time, like one scheduled by a timer of the frame.
    scheduler_->beginFrame(ticks_);
    actions_->beginFrame();
    if (next_) setNextScene();
    drainEngineThreadQueue();
    scheduler_->update(ticks_, step);
    actions_->update(static_cast<float>(ticksToSeconds(step)));
    if (next_) setNextScene();
    AutoreleasePool::instance().drain();
    if (observer_) observer_();
}

void Director::runWithScene(Scene* s) {
    if (running_) {
        replaceScene(s);
        return;
    }
    if (!s) return;
    s->retain();
    running_ = s;
    s->onEnter();
    if (observer_) observer_();
}

void Director::replaceScene(Scene* s) {
    if (!s) return;
    if (!running_) {
        runWithScene(s);
        return;
    }
    if (next_) next_->release();
    s->retain();
    next_ = s;
}

void Director::setNextScene() {
    Scene* old = running_;
    running_ = next_;
    next_ = nullptr;
    if (old) {
        old->onExit();
        old->cleanup();
        old->autorelease();
    }
    running_->onEnter();
}

void Director::end() {
    endRequested_ = true;
}

Scheduler* Director::getScheduler() {
    return scheduler_.get();
}
ActionManager* Director::getActionManager() {
    return actions_.get();
}
EventDispatcher* Director::getEventDispatcher() {
    return dispatcher_.get();
}
TextureCache* Director::getTextureCache() {
    return textures_.get();
}

void Director::reset() {
    if (next_) {
        next_->release();
        next_ = nullptr;
    }
    if (running_) {
        Scene* s = running_;
        running_ = nullptr;
        s->onExit();
        s->cleanup();
        s->release();
    }
    AutoreleasePool::instance().drain();
    actions_->removeAllActions();
    scheduler_->unscheduleAll();
    dispatcher_->removeAllEventListeners();
    textures_.reset(newTextureCache());
    AutoreleasePool::instance().drain();
    animating_ = true;
    endRequested_ = false;
    carry_ = 0;
    observer_ = nullptr;
    setOverlayLayer(nullptr);
}

void Director::setOverlayLayer(Node* n) {
    if (n == overlay_) return;
    // In the order they opened, as a person would see them go with their layer.
    const std::vector<Node*> open = std::move(overlayOpen_);
    overlayOpen_.clear();
    if (overlay_ && overlayObserver_)
        for (Node* child : open)
            if (child->getParent() == overlay_) overlayObserver_(child, false);
    overlay_ = n;
}

void Director::notifyChildChange(Node* parent, Node* child, bool added) {
    if (parent != overlay_ || !overlay_) return;
    const auto at = std::find(overlayOpen_.begin(), overlayOpen_.end(), child);
    if (added && at == overlayOpen_.end()) overlayOpen_.push_back(child);
    if (!added && at != overlayOpen_.end()) overlayOpen_.erase(at);
    if (overlayObserver_) overlayObserver_(child, added);
}

}  // namespace engine
