// A small window with facts about one of the player's dragons: its fighter name as the title, its
// catalogue name and its icon. No panel number opens it; the older dragon panel fills
// `infoSelection` with the dragon's index and adds InfoPanel::create(1) to the HUD. Any other kind
// shows the window with its title "Info Panel" only. It shows the dragon as it was when it opened.
#pragma once

#include <string>

#include "ui/StorePanel.h"

class InfoPanel : public StorePanel {
  public:
    static constexpr const char* kName = "InfoPanel";
    static InfoPanel* create(int kind);
    using StorePanel::init;
    bool init(int kind);
    std::string getTypeName() const override { return kName; }
    void loadMyProductInfo();

    int kind = 0;
    int dragonIndex = -1;
};
