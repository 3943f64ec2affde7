// The toolkit's panels in the HUD: their ids in the HUD's router (110 settings at z 2, 111
// level-up, 114 rate prompt, 901 cross-promotion, 902 profile, 903 avatar chooser, all others at
// z 1), and the answers those panels get from the HUD, the goals, the battle result panel and the
// score bar's fly-in. The HUD installs them each time it is made, since a restart drops them.
#pragma once

namespace HudPanels {

void registerAll();

}  // namespace HudPanels
