// The in-app store's panels in the HUD's router: 2 the store shell on its currency tab, 602 the
// reward chest (one at a time), 603 the small offer, 604 the timed pack offer, each added to the
// HUD at depth 1.
// The island installs them each time it builds its HUD, since a restart drops them.
#pragma once

namespace InAppPanels {

void registerAll();

}  // namespace InAppPanels
