// The answers the toolkit's panels get from the HUD, the goals, the battle result panel and the
// score bar's fly-in. The HUD installs them each time it is made, since a restart drops them.
#pragma once

namespace HudPanels {

void registerAll();

}  // namespace HudPanels
