// The window sizes a screen is played in: the common landscape phone, a tall wide one and a small
// one. A test that depends on the layout plays in each.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/types.h"

inline const engine::Size kPlayWindows[] = {engine::Size(1920, 1080), engine::Size(2960, 1440),
                                            engine::Size(1280, 720)};

// A parameterised test's name for its window ("1920x1080").
inline std::string playWindowName(const ::testing::TestParamInfo<engine::Size>& info) {
    return std::to_string(int(info.param.width)) + "x" + std::to_string(int(info.param.height));
}
