// Where the currency tab meets the store shell that hosts it (panel 1, "MainStorePanel").
//
// The tab reaches the shell only through here: the open shell, its title and its resource
// header. The HUD's tab 2 opens the shell through the panel router and selects its currency tab,
// whose page the shell builds on the HUD above itself; opening tab 2 twice leaves one shell on
// that tab with one page.
#pragma once

#include <string>

namespace engine {
class Node;
}
class GameHud;

namespace StoreShell {

// The open store shell on the current HUD, or null.
engine::Node* shell();
// Writes the shell's title; nothing when no shell is open.
void setTitle(const std::string& text);
// Shows the current amounts in the shell's resource header.
void updateScoreBar();
// Tab 2: the shell with a new currency tab inside.
void openCurrencyTab(GameHud* hud);

}  // namespace StoreShell
