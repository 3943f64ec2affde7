/*
 * Shows a window-sized popup of element buttons over the dragon page and hands the chosen number
 * to its owner. The background is loaded before the buttons because their rows are measured from
 * its height. Both a choice and a touch ending outside the background remove the popup.
 */
#include "catalogue/ElementList.h"

#include "battle/Elements.h"
#include "catalogue/ProductList.h"
#include "engine/event.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "ui/TouchHandlers.h"
#include "ui/UiMetrics.h"

ElementList* ElementList::create(ProductList* owner) {
    return engine::createWith<ElementList>(owner);
}

bool ElementList::init(ProductList* list) {
    if (!initWithCustomContentSize()) return false;
    setName("ElementList");
    owner = list;
    const float s = UiMetrics::scale();
    // Set before the background is placed, since its y is taken from this height.
    setContentSize(UiMetrics::winSize());
    // Cancels the page's own offset, so the popup covers the window.
    setPosition(0, -160 * s);
    loadBackGroundColor();
    UiTouch::listen(this, true, &ElementList::onPopupTouchBegan, &ElementList::onPopupTouchMoved,
                    &ElementList::onPopupTouchEnded, &ElementList::onPopupTouchCancelled);
    loadSmallBackground("Images/Store/MainStore/bg-element.png");
    const engine::Size bg(background->getContentSize().width * s, background->getContentSize().height * s);
    // Half the scaled width plus 10 leaves a margin of 10 scaled points on the left, given a
    // centred anchor.
    background->setPosition(bg.width / 2 + 10 * s, getContentSize().height / 2 + 25 * s);
    loadElementList();
    return true;
}

void ElementList::loadElementList() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    auto* menu = engine::Menu::create();
    menu->setName("menuElements");
    Elements* elements = Elements::sharedManager();
    const size_t count = elements ? elements->elements().size() : 0;
    const float bgHeight = background->getContentSize().height * s;
    for (size_t i = 0; i < count; ++i) {
        // Numbers start at 1 and serve as picture suffix, name and tag, so the owner receives 1
        // for the first element.
        const int n = static_cast<int>(i) + 1;
        engine::MenuItemSprite* button =
            createButton("Images/Fight/ElementTab/elemental-tab-" + std::to_string(n) + ".png");
        button->setName("btnElement-" + std::to_string(n));
        button->setScale(s);
        button->setTag(n);
        button->setCallback([this](engine::Ref* sender) { elementCallBack(sender); });
        const engine::Size size(button->getContentSize().width * s, button->getContentSize().height * s);
        // Offsets count from the window's middle, so -win.width / 2 is its left edge. The sixth
        // button (i = 5) has column 1 and row 1: at scale 1 and a size of 80 by 90 it sits 90
        // right of and 115 below the first.
        const float col = static_cast<float>(i % 4), row = static_cast<float>(i / 4);
        button->setPosition(-win.width / 2 + 60 * s + col * (size.width + 10 * s),
                            bgHeight / 2 - 110 * s - row * (size.height + 25 * s));
        menu->addChild(button);
    }
    addChild(menu, 1);
}

void ElementList::elementCallBack(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    // The owner is told first, as removal may free this popup; without an owner it still closes.
    if (owner && node) owner->loadSelectedElementList(node->getTag());
    removeFromParentAndCleanup(true);
}

bool ElementList::onPopupTouchBegan(engine::Touch*, engine::Event*) {
    // Accepting the touch here is what brings its end to onPopupTouchEnded.
    return true;
}

void ElementList::onPopupTouchEnded(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 p = convertToNodeSpace(touch->getLocation());
    // Without a background the whole popup counts as inside, so touches on it do not close it.
    engine::Rect hit(0, 0, getContentSize().width, getContentSize().height);
    if (background) {
        const float s = UiMetrics::scale();
        const engine::Size size(background->getContentSize().width * s,
                                background->getContentSize().height * s);
        hit = engine::Rect(background->getPositionX() - size.width / 2,
                           background->getPositionY() - size.height / 2, size.width, size.height);
    }
    if (!hit.containsPoint(p)) removeFromParentAndCleanup(true);
}
