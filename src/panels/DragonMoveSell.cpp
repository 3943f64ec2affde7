/*
 * Carries out a dragon's move out of its habitat or its sale, starting from list indices into the
 * application's objects. startMove and askSell raise alerts under two different tags, and the
 * delegate passed to them is meant to hand the tag and button back to answer, which does the
 * follow-up. The state shared with the rest of the island is the application's touchMode, pending
 * placement list and movingDragon. An index outside its list yields null, and each caller checks
 * for that.
 */
#include "panels/DragonMoveSell.h"

#include <cstdlib>
#include <memory>

#include "battle/Elements.h"
#include "core/GameApplication.h"
#include "core/db/DBProduct.h"
#include "habitats/DragonPlacement.h"
#include "habitats/Habitat.h"
#include "habitats/ProductHabitat.h"
#include "island/GameHud.h"
#include "island/Objects.h"
#include "ui/AlertView.h"

namespace {

GameApplication* app() {
    return GameApplication::sharedApplication();
}

Habitat* habitatAt(int index) {
    GameApplication* a = app();
    if (!a || index < 0 || static_cast<size_t>(index) >= a->habitatObjects.size()) return nullptr;
    return dynamic_cast<Habitat*>(a->habitatObjects[static_cast<size_t>(index)]);
}

ProductHabitat* dragonAt(int index) {
    GameApplication* a = app();
    if (!a || index < 0 || static_cast<size_t>(index) >= a->dragonObjects.size()) return nullptr;
    return dynamic_cast<ProductHabitat*>(a->dragonObjects[static_cast<size_t>(index)]);
}

std::string elementName(int id) {
    const DBElements* element = Elements::sharedManager()->elementForElementId(id);
    return element ? element->element_name : "";
}

}  // namespace

namespace DragonMoveSell {

std::string noHabitatText(const DBProduct* product) {
    std::string text = "You need ";
    if (product) {
        text += elementName(product->element);
        // An id that has no element adds nothing: for "2,99" where only 2 exists, a single " or
        // NAME" is appended.
        for (const std::string& id : GameApplication::componentSeparatedByString(product->extraElements, ","))
            if (Elements::sharedManager()->elementForElementId(std::atoi(id.c_str())))
                text += " or " + elementName(std::atoi(id.c_str()));
    }
    return text + " habitat to place this Dragon";
}

std::string sellText(const DBProduct* product) {
    if (!product) return "";
    const auto parts = GameApplication::componentSeparatedByString(product->sellPrice, ",");
    // "1,500" reads as type 1 and 500 coins, "2,5" as 5 bucks. A lone "500" has one part and gives
    // the empty text, which askSell takes as no question.
    if (parts.size() < 2) return "";
    const int type = std::atoi(parts[0].c_str());
    return "Do you want to sell " + product->name + " for " + std::to_string(std::atoi(parts[1].c_str())) +
           (type == 1 ? " coins" : " bucks");
}

bool startMove(int dragonIndex, int habitatIndex, AlertViewDelegate* delegate) {
    GameApplication* a = app();
    ProductHabitat* dragon = dragonAt(dragonIndex);
    if (!a || !dragon || !dragon->info()) return false;
    a->touchMode = 12;
    // The pending list owns a copy of the row, so it does not depend on the dragon node keeping
    // its own.
    a->pendingPlacementList = {std::make_shared<DBProduct>(*dragon->info())};
    DragonPlacement::createProHabitatOption();
    if (Habitat* home = habitatAt(habitatIndex)) home->resetHighLightSelf();
    // movingDragon is written only when some habitat can take the dragon; otherwise touchMode goes
    // back from 12 to 1 before the alert shows.
    if (!a->habitatOptions.empty()) {
        a->movingDragon = {dragonIndex, habitatIndex};
        return true;
    }
    a->touchMode = 1;
    AlertView* alert = AlertView::create("Can't Place!", noHabitatText(dragon->info()), delegate);
    alert->addButtonWithTitle("Later");
    alert->addButtonWithTitle("Buy Habitat");
    alert->alertTag = kNoHabitatAlertTag;
    alert->show();
    return false;
}

void askSell(const DBProduct* product, AlertViewDelegate* delegate) {
    const std::string text = sellText(product);
    if (text.empty()) return;
    AlertView* alert = AlertView::create("Sell???", text, delegate);
    alert->addButtonWithTitle("NO");
    alert->addButtonWithTitle("YES");
    alert->alertTag = kSellAlertTag;
    alert->show();
}

bool answer(int alertTag, int buttonIndex, int dragonIndex, int habitatIndex,
            const std::function<void()>& removePanel) {
    if (alertTag != kNoHabitatAlertTag && alertTag != kSellAlertTag) return false;
    // Button 1 is the second one added, "Buy Habitat" or "YES". The other answer needs no action
    // but still returns true, because the tag was one of ours.
    if (buttonIndex != 1) return true;
    GameApplication* a = app();
    if (!a) return true;
    if (Habitat* home = habitatAt(habitatIndex)) home->resetHighLightSelf();
    if (alertTag == kNoHabitatAlertTag) {
        removePanel();
        if (a->currentHud) a->currentHud->resetScoreBar();
        Objects::callFunctionSelectedObject(ObjectProtocolCode::Deselect);
        a->selectedObjectIds.clear();
        if (a->currentHud) a->currentHud->loadStorePanel(9);
        return true;
    }
    ProductHabitat* dragon = dragonAt(dragonIndex);
    a->touchMode = 8;
    // The extra reference keeps the node alive through the panel's removal and its own sale; the
    // release below balances it.
    if (dragon) dragon->retain();
    removePanel();
    if (dragon) {
        dragon->sellMySelf();
        dragon->release();
    }
    return true;
}

}  // namespace DragonMoveSell
