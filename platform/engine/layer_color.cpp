#include "engine/layer_color.h"

#include <cstdio>

#include "engine/director.h"

namespace engine {

LayerColor* LayerColor::create() {
    return createWith<LayerColor>();
}

LayerColor* LayerColor::create(const Color4B& color) {
    auto* l = new LayerColor();
    if (!l->initWithColor(color)) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* l = new LayerColor();
    if (!l->initWithColor(color, width, height)) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

// A layer made without a colour is transparent black.
bool LayerColor::init() {
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // The layer honours its anchor point: the default (0, 0) keeps it at its corner, and a
    // cover the game anchors at (0.5, 0.5) is centred on its position.
    color_ = Color3B(color.r, color.g, color.b);
    opacity_ = color.a;
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float width) {
    setContentSize(Size(width, contentSize_.height));
}
void LayerColor::changeHeight(float height) {
    setContentSize(Size(contentSize_.width, height));
}
void LayerColor::changeWidthAndHeight(float width, float height) {
    setContentSize(Size(width, height));
}

std::string LayerColor::describe() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "color=(%u,%u,%u,%u)", color_.r, color_.g, color_.b, opacity_);
    return buf;
}

}  // namespace engine
