// A horizontal slider of three pictures: the track, the progress bar that fills it from the left
// up to the value, and the handle that sits at the value. It is as large as its track and sits
// on its centre, like the sprites it is made of.
//
// The value runs from the minimum to the maximum along the track's local x, so a rotated slider
// (the game stands its volume sliders up at -90 degrees) follows the finger along its own axis.
// A press on the track or the handle jumps the value there and a drag carries it along.
//
// The value-changed handler gets the slider and kEventValueChanged. Every setValue fires it, even
// with the value it already has (so the game's own setValue doubles as the test's trigger); a drag
// fires it only when the value changes. Changing the limits clamps the value quietly.
#pragma once

#include <functional>
#include <string>

#include "engine/node.h"

namespace engine {

class EventListenerTouchOneByOne;
class Sprite;
class Touch;

class Slider : public Node {
  public:
    static constexpr int kEventValueChanged = 1;
    using Handler = std::function<void(Ref* sender, int event)>;

    static Slider* create(const std::string& trackFile, const std::string& progressFile,
                          const std::string& handleFile);
    static Slider* create(Sprite* track, Sprite* progress, Sprite* handle);
    Slider();
    ~Slider() override;
    bool init() override { return false; }
    // Fails when a picture is missing or already has a parent.
    bool init(Sprite* track, Sprite* progress, Sprite* handle);

    void setValue(float value);
    float getValue() const { return value_; }
    void setMinimumValue(float v);
    float getMinimumValue() const { return minimum_; }
    void setMaximumValue(float v);
    float getMaximumValue() const { return maximum_; }
    void setValueChangedHandler(Handler handler) { handler_ = std::move(handler); }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    Sprite* getTrackSprite() const { return track_; }
    Sprite* getProgressSprite() const { return progress_; }
    Sprite* getHandleSprite() const { return handle_; }
    // The value under a point in window space, clamped to the limits.
    float valueForLocation(const Vec2& world) const;

    void onEnter() override;

    std::string getTypeName() const override { return "Slider"; }
    std::string describe() const override;

  private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void layoutParts();
    // The pressable area in the slider's space: the track, widened to take in the handle.
    Rect touchArea() const;

    Sprite* track_ = nullptr;  // children
    Sprite* progress_ = nullptr;
    Sprite* handle_ = nullptr;
    Rect progressFullRect_;
    float minimum_ = 0, maximum_ = 1, value_ = 0;
    bool enabled_ = true;
    Handler handler_;
    EventListenerTouchOneByOne* listener_ = nullptr;  // retained
};

}  // namespace engine
