// What the campaign's panels share: the HUD they open on, the fight tutorial's test, the
// interstitial they offer when a battle's results bring the player back, and the "map,battle"
// index texts of their battle buttons.
#pragma once

#include <string>

class GameHud;

namespace CampaignPanels {

GameHud* hud();
// The first pending goal is a fight goal.
bool fightTutorialRunning();
// With no goal pending, a set interstitialOnReturn is cleared and an interstitial is forced.
void offerInterstitialOnReturn();
// Two integers joined by ","; false when the text is not that.
bool readIndices(const std::string& text, int& first, int& second);

}  // namespace CampaignPanels
