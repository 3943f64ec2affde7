/*
 * Builds the claim and double-claim buttons with the caller's callbacks and places them in one
 * menu below a prize popup. The returned struct holds references to both buttons, while the menu
 * is a plain pointer the caller has to add to its own node.
 */
#include "rewards/ClaimButtons.h"

#include "core/GlobalConstants.h"
#include "engine/menu.h"
#include "ui/StorePanel.h"
#include "ui/UiMetrics.h"

namespace {

engine::MenuItemSprite* claimButton(const char* image, const char* name,
                                    std::function<void(engine::Ref*)> callback) {
    engine::MenuItemSprite* button = StorePanel::createButton(GlobalConstants::FightWinLoosePath + image);
    button->setScale(UiMetrics::scale());
    button->setTag(0);
    button->setName(name);
    button->setCallback(std::move(callback));
    return button;
}

}  // namespace

ClaimButtons createClaimButtons(bool withDouble, float drop, std::function<void(engine::Ref*)> onClaim,
                                std::function<void(engine::Ref*)> onDouble) {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    ClaimButtons buttons;
    buttons.claim = claimButton("btn-claim.png", "btnClaim", std::move(onClaim));
    // Created even when `withDouble` is false, so a caller can hide it without a null check; it
    // then simply stays out of the menu.
    buttons.doubleClaim = claimButton("btn-claim-double.png", "btnClaimDouble", std::move(onDouble));
    buttons.menu = withDouble ? engine::Menu::create(buttons.claim.get(), buttons.doubleClaim.get())
                              : engine::Menu::create(buttons.claim.get());
    buttons.menu->alignItemsHorizontallyWithPadding(10 * s);
    // Half the button's scaled height is taken off so that `drop` measures to its top edge. At
    // scale 1, with a window 640 high, a button 60 high and a drop of 280, the menu stands at 320
    // + 120 - 30 - 280 = 130.
    buttons.menu->setPosition(
        win.width / 2, win.height / 2 + 120 * s -
                           buttons.claim->getScale() * buttons.claim->getContentSize().height / 2 - drop * s);
    return buttons;
}
