/*
 * Makes a scaled button and wraps it in its own menu, handing back the menu and, on request, the
 * button.
 */
#include "ui/PanelButtons.h"

#include <utility>

#include "engine/menu.h"
#include "ui/StorePanel.h"
#include "ui/UiMetrics.h"

engine::Menu* PanelButtons::menuWithButton(const std::string& image, const std::string& buttonName,
                                           std::function<void(engine::Ref*)> callback,
                                           engine::MenuItemSprite** button) {
    engine::MenuItemSprite* item = StorePanel::createButton(image);
    item->setName(buttonName);
    item->setScale(UiMetrics::scale());
    item->setTag(0);
    item->setCallback(std::move(callback));
    auto* menu = engine::Menu::create(item);
    // The first three letters give way to "menu": "btnPromo" becomes "menuPromo". PlayerProfile
    // looks a menu up by such a name.
    menu->setName("menu" + (buttonName.size() > 3 ? buttonName.substr(3) : buttonName));
    menu->alignItemsHorizontallyWithPadding(0);
    if (button) *button = item;
    return menu;
}
