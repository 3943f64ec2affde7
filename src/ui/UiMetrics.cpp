/*
 * Asks the application root at each call and keeps no copy, so a value changed there counts from
 * the next call on; each function has its own fallback.
 */
#include "ui/UiMetrics.h"

#include "core/GameApplication.h"
#include "engine/director.h"

namespace UiMetrics {

float scale() {
    auto* app = GameApplication::sharedApplication();
    return app ? app->scaleFactor : 1.0f;
}

engine::Size winSize() {
    auto* app = GameApplication::sharedApplication();
    return app ? app->winSize : engine::Director::getInstance()->getWinSize();
}

engine::Rect safeArea() {
    auto* app = GameApplication::sharedApplication();
    return app ? app->safeAreaRect : engine::Director::getInstance()->getSafeAreaRect();
}

}  // namespace UiMetrics
