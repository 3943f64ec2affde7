/*
 * Builds on StorePanel's init and lays one bold label, scaled to the UI, over the window's centre.
 */
#include "ui/LoadingLayer.h"

#include "engine/label.h"
#include "ui/UiMetrics.h"

LoadingLayer* LoadingLayer::create() {
    return engine::createWith<LoadingLayer>();
}

LoadingLayer::~LoadingLayer() = default;

bool LoadingLayer::init() {
    if (!StorePanel::init()) return false;
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    auto* label = createLabelWithBold("Loading", 40 * s);
    label->setPosition(win.width / 2, win.height / 2 + 14 * s);
    label->setColor(engine::Color3B::WHITE);
    addChild(label, 20);
    label->enableBold();
    return true;
}

void LoadingLayer::removeFromParentAndCleanup(bool cleanup) {
    // Calls Node directly, so StorePanel's own removal code does not run for this overlay.
    Node::removeFromParentAndCleanup(cleanup);
}
