#include "engine/menu.h"

#include <cmath>

#include "engine/director.h"
#include "engine/event.h"
#include "engine/sprite.h"

namespace engine {

// --- MenuItem -----------------------------------------------------------------------------

MenuItem* MenuItem::create() {
    return createWith<MenuItem>();
}
MenuItem* MenuItem::create(const MenuCallback& callback) {
    auto* item = new MenuItem();
    item->initWithCallback(callback);
    item->autorelease();
    return item;
}

MenuItem::MenuItem() {
    anchor_ = Vec2::ANCHOR_MIDDLE;
    // Fading a button fades its images and captions.
    cascadeOpacity_ = true;
}

bool MenuItem::initWithCallback(const MenuCallback& callback) {
    callback_ = callback;
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove the item or its whole panel; both stay alive until it returns.
    retain();
    MenuCallback cb = callback_;
    cb(this);
    release();
}

void MenuItem::selected() {
    selected_ = true;
}
void MenuItem::unselected() {
    selected_ = false;
}
void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
}

Rect MenuItem::rect() const {
    return Rect(position_.x - contentSize_.width * anchor_.x, position_.y - contentSize_.height * anchor_.y,
                contentSize_.width, contentSize_.height);
}

bool MenuItem::hitTest(const Vec2& world) const {
    Vec2 local = convertToNodeSpace(world);
    return Rect(0, 0, contentSize_.width, contentSize_.height).containsPoint(local);
}

std::string MenuItem::describe() const {
    std::string d;
    if (!enabled_) d = "disabled";
    if (selected_) d += d.empty() ? "selected" : " selected";
    return d;
}

// --- MenuItemSprite -----------------------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const MenuCallback& callback) {
    return create(normal, selected, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       const MenuCallback& callback) {
    auto* item = new MenuItemSprite();
    item->initWithNormalSprite(normal, selected, disabled, callback);
    item->autorelease();
    return item;
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled,
                                          const MenuCallback& callback) {
    initWithCallback(callback);
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    if (image == slot) return;
    if (image) {
        // The image fills the item: its corner at the item's origin.
        addChild(image);
        image->setAnchorPoint(Vec2::ZERO);
        image->setPosition(Vec2::ZERO);
    }
    if (slot) removeChild(slot, true);
    slot = image;
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image);
    if (normal_) {
        setContentSize(normal_->getContentSize());
        // A tint the game gave the item carries over to its new picture; an untinted item leaves
        // the picture's own colour alone.
        if (color_ != Color3B::WHITE) normal_->setColor(color_);
    }
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selectedImage_, image);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabled_, image);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::setColor(const Color3B& c) {
    MenuItem::setColor(c);
    if (normal_) normal_->setColor(c);
}

void MenuItemSprite::updateImagesVisibility() {
    // One picture at a time; a missing selected or disabled picture falls back to the normal one.
    Node* shown = normal_;
    if (!enabled_ && disabled_)
        shown = disabled_;
    else if (enabled_ && selected_ && selectedImage_)
        shown = selectedImage_;
    for (Node* image : {normal_, selectedImage_, disabled_})
        if (image) image->setVisible(image == shown);
}

// --- MenuItemImage ------------------------------------------------------------------------

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const MenuCallback& callback) {
    return create(normal, selected, std::string(), callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, const MenuCallback& callback) {
    auto* item = new MenuItemImage();
    item->initWithNormalImage(normal, selected, disabled, callback);
    item->autorelease();
    return item;
}

bool MenuItemImage::initWithNormalImage(const std::string& normal, const std::string& selected,
                                        const std::string& disabled, const MenuCallback& callback) {
    auto image = [](const std::string& file) -> Node* {
        return file.empty() ? nullptr : Sprite::create(file);
    };
    return initWithNormalSprite(image(normal), image(selected), image(disabled), callback);
}

// --- MenuItemLabel ------------------------------------------------------------------------

MenuItemLabel* MenuItemLabel::create(Node* label, const MenuCallback& callback) {
    auto* item = new MenuItemLabel();
    item->initWithLabel(label, callback);
    item->autorelease();
    return item;
}

bool MenuItemLabel::initWithLabel(Node* label, const MenuCallback& callback) {
    initWithCallback(callback);
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(Node* label) {
    if (label == label_) return;
    if (label) {
        addChild(label);
        label->setAnchorPoint(Vec2::ZERO);
        label->setPosition(Vec2::ZERO);
        setContentSize(label->getContentSize());
    }
    if (label_) removeChild(label_, true);
    label_ = label;
}

// --- Menu ---------------------------------------------------------------------------------

Menu* Menu::create() {
    return createWith<Menu>();
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    menu->initWithArray(items);
    menu->autorelease();
    return menu;
}

Menu::Menu() = default;

Menu::~Menu() {
    if (selectedItem_) selectedItem_->release();
    if (listener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
        listener_->release();
    }
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    Layer::init();
    // The menu covers the window and its origin is the window's centre, so an item's position
    // is measured from the middle of the screen. Like a layer it ignores its anchor.
    Size win = Director::getInstance()->getWinSize();
    setContentSize(win);
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setPosition(Vec2(win.width / 2, win.height / 2));
    cascadeOpacity_ = true;
    cascadeColor_ = true;
    for (MenuItem* item : items)
        if (item) addChild(item);

    if (!listener_) {
        listener_ = EventListenerTouchOneByOne::create();
        listener_->retain();
        listener_->setSwallowTouches(true);
        listener_->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
        listener_->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
        listener_->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
        listener_->onTouchCancelled = [this](Touch* t, Event*) { onTouchCancelled(t); };
    }
    return true;
}

void Menu::onEnter() {
    // Registered on entering (before the children enter and the listeners resume), so that a
    // menu removed with cleanup and added again still takes touches.
    if (listener_ && !listener_->isRegistered())
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_,
                                                                                              this);
    Layer::onEnter();
}

void Menu::onExit() {
    dropSelection();
    Layer::onExit();
}

void Menu::removeChild(Node* child, bool cleanup) {
    if (child && child == selectedItem_) dropSelection();
    Layer::removeChild(child, cleanup);
}

void Menu::dropSelection() {
    if (!selectedItem_) return;
    MenuItem* item = selectedItem_;
    selectedItem_ = nullptr;
    item->unselected();
    item->release();
}

MenuItem* Menu::getItemForTouch(const Vec2& world) const {
    const auto& kids = getChildren();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->hitTest(world)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    // A pressed item whose touch is no longer down is stale (its end went elsewhere): drop it.
    if (selectedItem_ &&
        (touch->getId() == touchId_ || !Director::getInstance()->getEventDispatcher()->isTouchDown(touchId_)))
        dropSelection();
    // One finger at a time; a disabled or hidden menu claims nothing.
    if (selectedItem_ || !enabled_ || !isVisibleInTree()) return false;
    MenuItem* item = getItemForTouch(touch->getLocation());
    if (!item) return false;
    item->retain();
    selectedItem_ = item;
    touchId_ = touch->getId();
    item->selected();
    return true;
}

// The pressed item is the only one this touch can fire: sliding off it lets go of the
// highlight, sliding back takes it again, and the callback runs only when the finger lifts
// over that same item. Sliding onto a neighbour never fires the neighbour.
void Menu::onTouchMoved(Touch* touch) {
    if (!selectedItem_) return;
    bool over = selectedItem_->isVisible() && selectedItem_->isEnabled() &&
                selectedItem_->hitTest(touch->getLocation());
    if (over && !selectedItem_->isSelected())
        selectedItem_->selected();
    else if (!over && selectedItem_->isSelected())
        selectedItem_->unselected();
}

void Menu::onTouchEnded(Touch* touch) {
    if (!selectedItem_) return;
    MenuItem* item = selectedItem_;
    selectedItem_ = nullptr;
    bool over = item->isVisible() && item->isEnabled() && item->hitTest(touch->getLocation());
    item->unselected();
    if (over && enabled_ && item->getParent() == this) item->activate();
    item->release();
}

void Menu::onTouchCancelled(Touch*) {
    dropSelection();
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    const auto& kids = getChildren();
    float width = -padding;
    // A mirrored item (negative scale) takes as much room as an upright one.
    for (Node* c : kids)
        width += c->getContentSize().width * std::fabs(c->getScaleX()) + padding;
    // The row is centred on the menu's position.
    float x = -width / 2;
    for (Node* c : kids) {
        float w = c->getContentSize().width * std::fabs(c->getScaleX());
        c->setPosition(Vec2(x + w / 2, 0));
        x += w + padding;
    }
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    const auto& kids = getChildren();
    float height = -padding;
    for (Node* c : kids)
        height += c->getContentSize().height * std::fabs(c->getScaleY()) + padding;
    // Top to bottom, the column centred on the menu's position.
    float y = height / 2;
    for (Node* c : kids) {
        float h = c->getContentSize().height * std::fabs(c->getScaleY());
        c->setPosition(Vec2(0, y - h / 2));
        y -= h + padding;
    }
}

std::string Menu::describe() const {
    return enabled_ ? "" : "disabled";
}

}  // namespace engine
