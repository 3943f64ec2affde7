#include "battle/FightWinLoosePanel.h"

#include "ui/PanelButtons.h"

namespace {

FightWinLoosePanel*& onScreen() {
    return PanelButtons::shownPanel<FightWinLoosePanel>("FightWinLoosePanel");
}

}  // namespace

FightWinLoosePanel* FightWinLoosePanel::create() {
    return engine::createWith<FightWinLoosePanel>();
}

FightWinLoosePanel* FightWinLoosePanel::sharedManager() {
    return onScreen();
}

FightWinLoosePanel::~FightWinLoosePanel() {
    if (onScreen() == this) onScreen() = nullptr;
}

bool FightWinLoosePanel::init() {
    if (!StorePanel::init()) return false;
    setName("FightWinLoosePanel");
    onScreen() = this;
    return true;
}

void FightWinLoosePanel::removeFromParentAndCleanup(bool cleanup) {
    if (onScreen() == this) onScreen() = nullptr;
    StorePanel::removeFromParentAndCleanup(cleanup);
}
