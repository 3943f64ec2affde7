/*
 * Builds a modal box out of engine nodes and reports which of its buttons was pressed. init lays
 * out the dimming layer, the background, both texts and an empty menu; addButtonWithTitle fills
 * the menu, and show lines the buttons up and puts the box on the HUD. A press comes back through
 * buttonCallBack, which hands alertTag and the button's index to the delegate and then removes the
 * box. Buttons therefore have to be added before show.
 */
#include "ui/AlertView.h"

#include <utility>

#include "core/GlobalConstants.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "ui/StorePanel.h"
#include "ui/UiHooks.h"
#include "ui/UiMetrics.h"

AlertView* AlertView::create(std::string title, std::string message, AlertViewDelegate* delegate) {
    return engine::createWith<AlertView>(std::move(title), std::move(message), delegate);
}

bool AlertView::init(std::string title, std::string message, AlertViewDelegate* delegate) {
    if (!Node::init()) return false;
    title_ = std::move(title);
    message_ = std::move(message);
    // Kept as a plain pointer: the delegate has to stay alive until a button has been pressed.
    delegate_ = delegate;
    alertTag = -1;
    buttonTitles_.clear();

    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    setContentSize(win);
    setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    setPosition(win.width / 2, win.height / 2);

    // Only the alert's own buttons, drawn above it, see a touch; nothing below does.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);

    auto* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255));
    // 127 of 255 leaves the screen behind the box about half visible.
    dim->setOpacity(127);
    addChild(dim, 0);

    auto* background = engine::Sprite::create(GlobalConstants::StorePath + "bg-store-small.png");
    background->setScale(s);
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background);
    const float backWidth = background->getContentSize().width * background->getScaleX();
    const float backHeight = background->getContentSize().height * background->getScaleY();

    auto* titleLabel = StorePanel::createLabel(title_, 30 * s);
    // One line of the title's size is 1.2 times its size high; the box keeps its centre.
    titleLabel->setDimensions(backWidth, 36 * s);
    titleLabel->setPosition(background->getPositionX(), win.height / 2 + backHeight / 2 - 80 * s);
    titleLabel->setColor(engine::Color3B::BLACK);
    titleLabel->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    addChild(titleLabel, 0);

    auto* messageLabel = StorePanel::createLabel(message_, 30 * s);
    messageLabel->setDimensions(backWidth - 200 * s, 200 * s);
    messageLabel->setPosition(background->getPositionX(), win.height / 2 + 20 * s);
    messageLabel->setColor(engine::Color3B::BLACK);
    messageLabel->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    addChild(messageLabel, 1);

    buttonMenu_ = engine::Menu::create();
    buttonMenu_->setPosition(win.width / 2, win.height / 2 - 120 * s);
    addChild(buttonMenu_, 0);
    return true;
}

void AlertView::addButtonWithTitle(std::string title) {
    const float s = UiMetrics::scale();
    auto* button = StorePanel::createButton(GlobalConstants::ButtonPath + "btn_alert_view.png");
    button->setScale(s);
    button->setCallback([this](engine::Ref* sender) { buttonCallBack(sender); });
    // The tag is the count of buttons so far: the first gets 0, the second 1. The title must be
    // pushed only after this, or the indexes would start at 1.
    button->setTag(static_cast<int>(buttonTitles_.size()));
    buttonMenu_->addChild(button);

    // Sized before the button's scale, which it inherits.
    auto* caption = StorePanel::createLabel(title, 24);
    const engine::Size size = button->getContentSize();
    caption->setDimensions(size.width, size.height);
    caption->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    caption->setPosition(size.width / 2, size.height / 2);
    caption->setColor(engine::Color3B::BLACK);
    button->addChild(caption);

    buttonTitles_.push_back(std::move(title));
}

void AlertView::show() {
    // An alert already on screen is left as it is, since a node can have only one parent.
    if (getParent()) return;
    // The OK added here has index 0, so the delegate hears 0 for it.
    if (buttonTitles_.empty()) addButtonWithTitle("OK");
    // Spreads out the buttons present at this moment; one added later would not get its place in
    // the row.
    buttonMenu_->alignItemsHorizontallyWithPadding(5 * UiMetrics::scale());
    if (engine::Node* hud = UiHooks::hudNodeOrScene("AlertView")) hud->addChild(this, 1000);
}

void AlertView::buttonCallBack(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    // A sender that is not a node counts as button 0.
    const int index = button ? button->getTag() : 0;
    // The delegate may open another alert or panel, or clear the HUD; this alert lives until the
    // answer is given and then goes.
    retain();
    if (delegate_) delegate_->alertViewCallBack(alertTag, index);
    removeFromParentAndCleanup(true);
    release();
}

// Claiming the touch is what lets the swallowing listener stop it; with false it would travel on
// to the nodes below.
bool AlertView::onTouchBegan(engine::Touch*, engine::Event*) {
    return true;
}
