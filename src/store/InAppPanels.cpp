#include "store/InAppPanels.h"

#include "island/GameHud.h"
#include "store/InAppCollection.h"
#include "store/StoreShell.h"

void InAppPanels::registerAll() {
    GameHud::registerPanel(2, [](GameHud* hud) { StoreShell::openCurrencyTab(hud); });
    GameHud::registerPanel(602, [](GameHud* hud) {
        // One chest at a time: its "Collect" pays whatever waits by then.
        if (hud->getChildByName("InAppCollection")) return;
        if (InAppCollection* chest = InAppCollection::create()) hud->addChild(chest, 1);
    });
}
