#include "store/InAppPanels.h"

#include "island/GameHud.h"
#include "store/InAppCollection.h"
#include "store/InAppPack2.h"
#include "store/InAppSmallPanel.h"
#include "store/StoreShell.h"

namespace {

template <class Panel>
GameHud::PanelOpener opener() {
    return [](GameHud* hud) {
        if (Panel* panel = Panel::create()) hud->addChild(panel, 1);
    };
}

}  // namespace

void InAppPanels::registerAll() {
    GameHud::registerPanel(2, [](GameHud* hud) { StoreShell::openCurrencyTab(hud); });
    GameHud::registerPanel(602, [](GameHud* hud) {
        // One chest at a time: its "Collect" pays whatever waits by then.
        if (hud->getChildByName("InAppCollection")) return;
        if (InAppCollection* chest = InAppCollection::create()) hud->addChild(chest, 1);
    });
    GameHud::registerPanel(603, opener<InAppSmallPanel>());
    GameHud::registerPanel(604, opener<InAppPack2>());
}
