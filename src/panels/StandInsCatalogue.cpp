/*
 * Runs the store shell and the inventory panel. The shell lives in one shared slot, remembers its
 * selected tab and can leave the HUD without being destroyed. The inventory lays out one button
 * per stored product, tagged with its index; a tap checks that index and the nursery, closes the
 * panel, and only then hands the index to `takeOut` or, when that is unset, to the current game
 * node.
 */
#include "panels/StandInsCatalogue.h"

#include <vector>

#include "core/GameApplication.h"
#include "core/db/DBCategories.h"
#include "core/db/DBProduct.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/registry.h"
#include "habitats/Nursery.h"
#include "island/GameHud.h"
#include "island/GameNode.h"
#include "ui/HudFeatureNode.h"
#include "ui/UiMetrics.h"

namespace {

HudFeatureSlot<MainStorePanel>& shell() {
    static HudFeatureSlot<MainStorePanel> slot("MainStorePanel");
    return slot;
}

GameApplication* app() {
    return GameApplication::sharedApplication();
}

}  // namespace

// ---- the store shell

bool MainStorePanel::init() {
    if (!StandInPanelOf::init()) return false;
    crossButton->setCallback([this](engine::Ref* sender) { crossCallBack(sender); });
    return true;
}

MainStorePanel* MainStorePanel::sharedManager() {
    return shell().get();
}

MainStorePanel* MainStorePanel::getInstance() {
    return shell().peek();
}

void MainStorePanel::loadSelectedPanel(int id) {
    static const int kTabs[] = {8, 9, 4, 10, 2};
    bool known = false;
    for (int tab : kTabs)
        known = known || tab == id;
    // An id outside the list, or the tab already selected, leaves the state as it is and logs
    // nothing.
    if (!known || id == selectedTab) return;
    selectedTab = id;
    engine::log("MainStorePanel: tab %d", id);
}

void MainStorePanel::updateScoreBar() {
    ++scoreBarUpdates;
    engine::log("MainStorePanel: header refreshed");
}

void MainStorePanel::crossCallBack(engine::Ref*) {
    // The shell stays alive in its slot; only its place on the HUD goes.
    removeFromParentAndCleanup(true);
    GameApplication* a = app();
    if (a && a->currentHud) a->currentHud->showInterstitialAd(false);
}

// ---- the inventory

std::function<void(int index)> InventoryPanel::takeOut;

bool InventoryPanel::init() {
    if (!StandInPanelOf::init()) return false;
    // The reset is registered once per arming, however many panels open. When it runs it also
    // clears `armed`, so the next init registers it again.
    static bool armed = false;
    if (!armed) {
        armed = true;
        engine::Registry::add("InventoryPanel::takeOut", [] {
            takeOut = nullptr;
            armed = false;
        });
    }
    GameApplication* a = app();
    const size_t count = a ? a->inventoryProducts.size() : 0;
    auto* menu = engine::Menu::create();
    menu->setName("menuInventory");
    const float s = UiMetrics::scale();
    for (size_t i = 0; i < count; ++i) {
        auto* button = createButton("Images/Store/InventoryPanel/btn-inventory-use.png");
        button->setName("use-" + std::to_string(i));
        button->setTag(static_cast<int>(i));
        button->setScale(s);
        // Centres the row on the menu's origin, 140 scaled points apart: three products at scale 1
        // stand at -140, 0 and 140, two at -70 and 70.
        button->setPosition((static_cast<float>(i) - static_cast<float>(count - 1) / 2) * 140 * s, 0);
        button->setCallback([this](engine::Ref* sender) { useCallBack(sender); });
        menu->addChild(button);
    }
    addChild(menu, 1);
    return true;
}

void InventoryPanel::useCallBack(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    // A sender that is not a node gives -1, which the range check below turns away along with
    // stale indexes and empty rows.
    const int index = node ? node->getTag() : -1;
    GameApplication* a = app();
    if (!a || index < 0 || static_cast<size_t>(index) >= a->inventoryProductInfos.size() ||
        !a->inventoryProductInfos[static_cast<size_t>(index)]) {
        engine::log("InventoryPanel: no stored product %d", index);
        return;
    }
    selectedIndex = index;
    const int category =
        DBCategories::getMainCategory(a->inventoryProductInfos[static_cast<size_t>(index)]->categoryid);
    // Category 3 needs a nursery, and an index of -1 means none can take it. The alert is shown
    // and the panel stays open, with nothing taken out.
    if (category == 3 && Nursery::getNurseryIndex() == -1) {
        AlertView* alert = AlertView::create("Can't Buy???", "Your nursery is Full.", this);
        alert->addButtonWithTitle("OK");
        alert->alertTag = kNurseryFullAlertTag;
        alert->show();
        return;
    }
    // The panel goes before the placing starts; nothing of it is read afterwards.
    std::function<void(int)> use = takeOut;
    removeFromParentAndCleanup(true);
    // `use`, `a` and `index` are locals, so they stay valid even if the removal above destroyed
    // the panel. The static callback, when set, takes the place of the island's own placing.
    if (use)
        use(index);
    else if (a->currentGameNode)
        a->currentGameNode->createObjectFromInventory(index);
    else
        engine::log("InventoryPanel: no island to take product %d out onto", index);
}
