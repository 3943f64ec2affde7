// The director: the window, the running scene and the virtual frame loop.
//
// A frame of the animation interval runs, in order: the clock moves to the frame's time (one
// time for everything the frame runs), a pending scene switch, the hand-offs posted to the
// engine thread, the timers (and per-frame updates), the actions, then the autorelease pool
// drains. The
// device clock moves with the frames; while the loop is stopped (the game in the background),
// time still passes on the device clock but no frame runs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/types.h"

namespace engine {

class Node;
class Scene;
class Scheduler;
class ActionManager;
class EventDispatcher;
class TextureCache;

class Director {
  public:
    static Director* getInstance();

    // Window.
    void setFrameSize(Size s);
    Size getWinSize() const { return frameSize_; }
    Size getVisibleSize() const { return frameSize_; }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    Size getFrameSize() const { return frameSize_; }
    // The design size always equals the frame size ("no border"), so a point is a pixel.
    Size getDesignSize() const { return frameSize_; }
    Rect getSafeAreaRect() const;
    void setSafeAreaRect(const Rect& r);
    void setContentScaleFactor(float f) { contentScale_ = f; }
    float getContentScaleFactor() const { return contentScale_; }

    // Frame loop.
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const;
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }
    // Advances virtual time by `seconds`: whole frames while the loop runs, the device clock
    // alone while it is stopped. A remainder shorter than a frame is carried over.
    void advance(double seconds);
    // Runs exactly one frame of the animation interval (or of `seconds` when given).
    void runFrame(double seconds = -1);
    uint64_t getTotalFrames() const { return frames_; }
    // Virtual time since the director started, in seconds and in ticks.
    double getTime() const;
    int64_t getTicks() const { return ticks_; }
    // Called after every frame and after a scene change (the harness watches with it).
    void setFrameObserver(std::function<void()> fn) { observer_ = std::move(fn); }

    // Scenes.
    void runWithScene(Scene* s);
    void replaceScene(Scene* s);
    Scene* getRunningScene() const { return running_; }
    // The game asked to end the program.
    void end();
    bool isEndRequested() const { return endRequested_; }

    Scheduler* getScheduler();
    ActionManager* getActionManager();
    EventDispatcher* getEventDispatcher();
    TextureCache* getTextureCache();

    // The node the game marks as its overlay layer (its HUD): the host reports every child
    // added to it or removed from it.
    // A layer that stops being the overlay (replaced, or going with its scene) closes what it
    // reported open, so that every "open" has its "close".
    void setOverlayLayer(Node* n);
    Node* getOverlayLayer() const { return overlay_; }
    void setOverlayObserver(std::function<void(Node* child, bool added)> fn) {
        overlayObserver_ = std::move(fn);
    }
    void notifyChildChange(Node* parent, Node* child, bool added);

    // Drops the scene, timers, actions, listeners and caches (a restart in tests and the host).
    void reset();

  private:
    Director();
    void setNextScene();

    Size frameSize_{1920, 1080};
    Rect safeArea_;
    bool safeAreaSet_ = false;
    float contentScale_ = 1;
    int64_t frameTicks_ = 1000;
    bool animating_ = true;
    int64_t ticks_ = 0;
    int64_t carry_ = 0;
    uint64_t frames_ = 0;
    Scene* running_ = nullptr;
    Scene* next_ = nullptr;
    bool endRequested_ = false;
    std::function<void()> observer_;
    Node* overlay_ = nullptr;
    std::function<void(Node*, bool)> overlayObserver_;
    std::vector<Node*> overlayOpen_;  // the children reported open and not closed yet
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<EventDispatcher> dispatcher_;
    std::unique_ptr<TextureCache, void (*)(TextureCache*)> textures_;
};

}  // namespace engine
