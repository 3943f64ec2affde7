// The screen measures every widget is laid out with: the UI scale, the window and its safe area,
// as the application root chose them at launch. Without a root (a tool, a test of a single
// widget) the scale is 1 and the window is the director's.
#pragma once

#include "engine/types.h"

namespace UiMetrics {

float scale();
engine::Size winSize();
engine::Rect safeArea();

}  // namespace UiMetrics
