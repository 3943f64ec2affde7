/*
 * Finds the store shell through MainStorePanel's instance and passes titles, score bar updates and
 * tab choices on to it. An instance without a parent counts as closed for the title and the tab.
 */
#include "store/StoreShell.h"

#include "engine/log.h"
#include "island/GameHud.h"
#include "panels/StandInsCatalogue.h"
#include "ui/StorePanel.h"

namespace {

constexpr int kCurrencyTab = 2;

}  // namespace

engine::Node* StoreShell::shell() {
    MainStorePanel* shell = MainStorePanel::getInstance();
    return shell && shell->getParent() ? shell : nullptr;
}

void StoreShell::setTitle(const std::string& text) {
    // The cast of a null node is null, so a closed shell ends in the logged return too.
    auto* frame = dynamic_cast<StorePanel*>(shell());
    if (!frame) {
        engine::log("StoreShell: no store shell to take the title \"%s\"", text.c_str());
        return;
    }
    frame->loadTitle(text);
}

void StoreShell::updateScoreBar() {
    MainStorePanel* frame = MainStorePanel::getInstance();
    if (frame) frame->updateScoreBar();
}

void StoreShell::openCurrencyTab(GameHud* hud) {
    if (!hud) return;
    // The router's shell, opened or reused.
    hud->loadStorePanel(1);
    MainStorePanel* frame = MainStorePanel::getInstance();
    if (!frame || !frame->getParent()) return;
    // The shell builds the tab's page itself, one page at a time.
    frame->loadSelectedPanel(kCurrencyTab);
}
