#include "ui/ScrollableButton.h"

#include "engine/event.h"
#include "engine/registry.h"
#include "engine/sprite.h"
#include "ui/StorePanel.h"
#include "ui/TouchHandlers.h"
#include "ui/UiMetrics.h"

namespace {

// One finger at a time for every scrollable button of the game.
bool sButtonHeld = false;
bool sResetRegistered = false;

void setButtonHeld(bool held) {
    sButtonHeld = held;
    if (held && !sResetRegistered) {
        // A run that ends while a finger is down must not leave the next run's buttons dead.
        sResetRegistered = true;
        engine::Registry::add("ScrollableButton.buttonHeld", [] {
            sButtonHeld = false;
            sResetRegistered = false;
        });
    }
}

}  // namespace

ScrollableButton* ScrollableButton::create(const std::string& normalImage, const std::string& pressedImage) {
    return engine::createWith<ScrollableButton>(normalImage, pressedImage);
}

bool ScrollableButton::init(const std::string& normalImage, const std::string& pressedImage) {
    if (!Node::init()) return false;
    normalImage_ = normalImage;
    pressedImage_ = pressedImage;
    moved_ = false;
    tintsWhenPressed_ = normalImage == pressedImage;

    const float s = UiMetrics::scale();
    sprite_ = engine::Sprite::create(normalImage);
    sprite_->setScale(s);
    addChild(sprite_);
    normalColor_ = sprite_->getColor();
    pressedColor_ = engine::Color3B::GRAY;
    const engine::Size size = sprite_->getContentSize();
    setContentSize(engine::Size(size.width * sprite_->getScaleX(), size.height * sprite_->getScaleY()));
    setTouchEnable();
    return true;
}

ScrollableButton::~ScrollableButton() {
    if (holding_) letGo();
}

void ScrollableButton::removeFromParentAndCleanup(bool cleanup) {
    Node::removeFromParentAndCleanup(cleanup);
}

void ScrollableButton::setCallback(const Callback& callback) {
    callback_ = callback;
}

void ScrollableButton::setImage(const std::string& image, State state) {
    switch (state) {
        case Normal:
            normalImage_ = image;
            sprite_->setTexture(image);
            break;
        case Pressed:
            pressedImage_ = image;
            break;
    }
}

void ScrollableButton::setButtonColor(const engine::Color3B& color) {
    normalColor_ = color;
    sprite_->setColor(color);
}

void ScrollableButton::setButtonColorEnable(const engine::Color3B& color) {
    pressedColor_ = normalColor_;
    normalColor_ = color;
    sprite_->setColor(color);
}

void ScrollableButton::setTouchEnable() {
    // Not swallowed: the list or table under the button must see the drag too.
    UiTouch::listen(this, false, &ScrollableButton::onTouchBegan, &ScrollableButton::onTouchMoved,
                    &ScrollableButton::onTouchEnded, &ScrollableButton::onTouchCancelled);
}

bool ScrollableButton::isButtonHeld() {
    return sButtonHeld;
}

void ScrollableButton::showNormal() {
    sprite_->setTexture(normalImage_);
    if (tintsWhenPressed_) sprite_->setColor(normalColor_);
}

void ScrollableButton::hold() {
    holding_ = true;
    setButtonHeld(true);
}

void ScrollableButton::letGo() {
    holding_ = false;
    setButtonHeld(false);
}

bool ScrollableButton::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!sprite_->isVisible()) return false;
    moved_ = false;
    if (sButtonHeld) return false;
    if (!StorePanel::checkSpriteTouch(sprite_, touch->getLocation())) return false;
    sprite_->setTexture(pressedImage_);
    if (tintsWhenPressed_) sprite_->setColor(pressedColor_);
    hold();
    return true;
}

void ScrollableButton::onTouchMoved(engine::Touch* touch, engine::Event*) {
    const float d = touch->getLocation().distance(touch->getPreviousLocation());
    if (d < 5 * UiMetrics::scale()) return;
    if (!moved_) showNormal();
    moved_ = true;
    letGo();
}

void ScrollableButton::onTouchEnded(engine::Touch*, engine::Event*) {
    const bool tapped = !moved_;
    moved_ = false;
    letGo();
    if (!tapped) return;
    showNormal();
    if (callback_) {
        // The callback may close the panel that holds this button.
        retain();
        Callback callback = callback_;
        callback(this);
        release();
    }
}

void ScrollableButton::onTouchCancelled(engine::Touch*, engine::Event*) {
    if (!moved_) showNormal();
    moved_ = false;
    letGo();
}

void ScrollableButton::onExit() {
    // A button taken off screen mid-press never sees its touch end; it must not keep every other
    // scrollable button locked.
    if (holding_) {
        showNormal();
        moved_ = false;
        letGo();
    }
    Node::onExit();
}
