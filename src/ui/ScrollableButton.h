// An image button for scrolling lists and table cells. It lets the touches it takes through to the
// list below (so the list still scrolls), looks pressed while held, and gives up the tap as soon as
// one move of the finger is noticeably long. Only one scrollable button can be held at a time.
#pragma once

#include <functional>
#include <string>

#include "engine/node.h"
#include "engine/types.h"

namespace engine {
class Event;
class Sprite;
class Touch;
}  // namespace engine

class ScrollableButton : public engine::Node {
  public:
    // Which image setImage changes.
    enum State { Normal = 0, Pressed = 1 };
    using Callback = std::function<void(engine::Ref* sender)>;

    // Null when the node cannot be made. The same image for both states means a grey tint as
    // the pressed look.
    static ScrollableButton* create(const std::string& normalImage, const std::string& pressedImage);
    bool init(const std::string& normalImage, const std::string& pressedImage);
    ~ScrollableButton() override;

    void removeFromParentAndCleanup(bool cleanup) override;

    // Called on a completed tap with the button as sender; replaces any earlier callback.
    void setCallback(const Callback& callback);
    // Normal: stored and shown at once. Pressed: stored, shown at the next press.
    void setImage(const std::string& image, State state);
    // The tint of the normal state, applied now.
    void setButtonColor(const engine::Color3B& color);
    // The locked look: the current normal tint becomes the pressed tint, `color` the normal one.
    void setButtonColorEnable(const engine::Color3B& color);
    void setTouchEnable();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    void onExit() override;

    engine::Sprite* getSprite() const { return sprite_; }
    const std::string& getNormalImage() const { return normalImage_; }
    const std::string& getPressedImage() const { return pressedImage_; }
    // Whether some scrollable button is held right now.
    static bool isButtonHeld();

    std::string getTypeName() const override { return "ScrollableButton"; }

  private:
    void showNormal();
    void hold();
    void letGo();

    bool tintsWhenPressed_ = false;
    engine::Color3B normalColor_;
    engine::Color3B pressedColor_ = engine::Color3B::GRAY;
    std::string normalImage_;
    std::string pressedImage_;
    engine::Sprite* sprite_ = nullptr;
    Callback callback_;
    bool moved_ = false;
    // This button holds the shared flag.
    bool holding_ = false;
};
