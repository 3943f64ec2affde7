#include "store/StoreShell.h"

#include "engine/log.h"
#include "island/GameHud.h"
#include "panels/StandInsCatalogue.h"
#include "store/InAppPurchasePanel.h"
#include "ui/StorePanel.h"

namespace {

constexpr char kTabName[] = "InAppPurchasePanel";
constexpr int kCurrencyTab = 2;

void refreshAmounts(engine::Node* node) {
    for (engine::Node* child : node->getChildren()) {
        if (child->getChildByName("lblAmountResource")) StorePanel::updateResourceNode(child);
        refreshAmounts(child);
    }
}

}  // namespace

engine::Node* StoreShell::shell() {
    MainStorePanel* shell = MainStorePanel::getInstance();
    return shell && shell->getParent() ? shell : nullptr;
}

void StoreShell::setTitle(const std::string& text) {
    auto* frame = dynamic_cast<StorePanel*>(shell());
    if (!frame) {
        engine::log("StoreShell: no store shell to take the title \"%s\"", text.c_str());
        return;
    }
    frame->loadTitle(text);
}

void StoreShell::updateScoreBar() {
    MainStorePanel* frame = MainStorePanel::getInstance();
    if (!frame) return;
    frame->updateScoreBar();
    refreshAmounts(frame);
}

void StoreShell::openCurrencyTab(GameHud* hud) {
    if (!hud) return;
    // The router's shell, opened or reused.
    hud->loadStorePanel(1);
    MainStorePanel* frame = MainStorePanel::getInstance();
    if (!frame || !frame->getParent()) return;
    frame->loadSelectedPanel(kCurrencyTab);
    // One tab at a time.
    while (engine::Node* old = frame->getChildByName(kTabName))
        old->removeFromParentAndCleanup(true);
    if (InAppPurchasePanel* tab = InAppPurchasePanel::create()) frame->addChild(tab, 5);
}
