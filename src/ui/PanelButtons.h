// Small pieces the HUD's panels share: the slot of the one panel of a kind on screen, and a button
// alone in a menu of its own.
#pragma once

#include <functional>
#include <string>

#include "engine/registry.h"

namespace engine {
class Menu;
class MenuItemSprite;
class Ref;
}  // namespace engine

namespace PanelButtons {

// The panel of this kind on screen, or null; a restart forgets it.
template <class T>
T*& shownPanel(const char* name) {
    static T* panel = nullptr;
    static bool armed = false;
    if (!armed) {
        armed = true;
        engine::Registry::add(name, [] { panel = nullptr; });
    }
    return panel;
}

// A button of `image` at the UI scale, with tag 0, calling `callback`, alone in a menu with no
// spacing; the caller places the menu. `button`, when given, receives the button.
engine::Menu* menuWithButton(const std::string& image, const std::string& buttonName,
                             std::function<void(engine::Ref*)> callback,
                             engine::MenuItemSprite** button = nullptr);

}  // namespace PanelButtons
