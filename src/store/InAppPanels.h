// The in-app store's answers to the HUD's router where the router's own opening is not enough:
// tab 2 shows the currency tab inside the store shell, and the reward chest (602) opens once at a
// time. The island installs them each time it builds its HUD, since a restart drops them.
#pragma once

namespace InAppPanels {

void registerAll();

}  // namespace InAppPanels
