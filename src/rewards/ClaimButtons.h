// The claim and double-claim buttons under the prize of the reward features' prize popups:
// "btnClaim" and "btnClaimDouble" at the UI scale in one menu (the claim alone when the prize
// cannot be doubled), centred on the window, `drop` points (scaled) below the popup's top row.
#pragma once

#include <functional>

#include "engine/ref.h"

namespace engine {
class Menu;
class MenuItemSprite;
}  // namespace engine

struct ClaimButtons {
    engine::RefPtr<engine::MenuItemSprite> claim;
    engine::RefPtr<engine::MenuItemSprite> doubleClaim;
    engine::Menu* menu = nullptr;
};

ClaimButtons createClaimButtons(bool withDouble, float drop, std::function<void(engine::Ref*)> onClaim,
                                std::function<void(engine::Ref*)> onDouble);
