/*
 * Gives the island layer its callbacks into nurseries and habitats, and moves a levelled dragon
 * from the inventory into a habitat. That move takes two steps: createObjectFromInventory
 * highlights the habitats that fit and remembers the inventory index, and a later
 * createProductHabitat either moves that dragon in or lets the island place a hatched one. Between
 * the steps the state sits in the remembered index and in the application's touchMode,
 * pendingPlacementList, habitatOptions and selectedObjectIds. endPlacing forgets the index; left
 * set, it would make the next hatched dragon look like an inventory one.
 */
#include "habitats/DragonPlacement.h"

#include <memory>
#include <string>

#include "battle/DBMyFighter.h"
#include "core/GameApplication.h"
#include "core/SpareTexts.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "habitats/Habitat.h"
#include "habitats/Nursery.h"
#include "habitats/ProductHabitat.h"
#include "island/GameNode.h"
#include "island/GameNodeHooks.h"
#include "island/Objects.h"

namespace {

GameApplication* app() {
    return GameApplication::sharedApplication();
}

// The inventory item being placed, -1 for a hatched dragon.
int& inventoryItem() {
    // The registered reset clears armed along with the index, so the first use after a reset
    // registers it again.
    static int index = -1;
    static bool armed = false;
    if (!armed) {
        armed = true;
        engine::Registry::add("DragonPlacement inventory", [] {
            index = -1;
            armed = false;
        });
    }
    return index;
}

// The dragon at that index of the dragon lists, made unseen and taken in by its habitat (or kept,
// unseen, on the island when it has none).
void showNewDragon(Habitat* home, int index) {
    GameApplication* a = app();
    if (!a) return;
    ProductHabitat* dragon = ProductHabitat::create(index);
    if (!dragon) return;
    // A habitat finds this node through dragonObjects under the same index and makes it visible
    // again, so the dragon stays hidden only where no habitat takes it.
    dragon->setVisible(false);
    if (home)
        home->addProHabitatObjectAtIndex(index);
    else if (a->currentGameNode)
        a->currentGameNode->addChild(dragon);
}

}  // namespace

void DragonPlacement::installIslandHooks() {
    GameNodeHooks& hooks = GameNodeHooks::shared();
    // An index out of range or an object of another class gives null, and the egg hooks below then
    // do nothing.
    const auto nurseryAt = [](int index) -> Nursery* {
        GameApplication* a = app();
        if (!a || index < 0 || static_cast<size_t>(index) >= a->nurseryObjects.size()) return nullptr;
        return dynamic_cast<Nursery*>(a->nurseryObjects[static_cast<size_t>(index)]);
    };
    // The live objects of the other kinds stay with whoever answers for them.
    hooks.answerCategory(11, [](int index) -> Objects* { return Nursery::create(index); });
    hooks.addEggToNursery = [nurseryAt](int nurseryIndex, int eggIndex, bool newEgg) {
        if (Nursery* nursery = nurseryAt(nurseryIndex)) {
            nursery->addNurseryObjectAtIndex(eggIndex);
            if (newEgg) nursery->newEggPending = true;
        }
    };
    hooks.deleteEggFromNursery = [nurseryAt](int nurseryIndex) {
        if (Nursery* nursery = nurseryAt(nurseryIndex)) nursery->deleteHatchedEgg();
    };
    hooks.removeProductFromNursery = [nurseryAt](int nurseryIndex) {
        if (Nursery* nursery = nurseryAt(nurseryIndex)) nursery->showEggRemoved();
    };
    hooks.resetAllPossibleNursery = [] { Nursery::resetAllPossibleNursery(); };
    // A bad habitat index gives a null home, and showNewDragon then keeps the dragon hidden on the
    // island layer.
    hooks.addDragonToHabitat = [](int habitatIndex, int dragonIndex) {
        GameApplication* a = app();
        Habitat* home = a && habitatIndex >= 0 && static_cast<size_t>(habitatIndex) < a->habitatObjects.size()
                            ? dynamic_cast<Habitat*>(a->habitatObjects[static_cast<size_t>(habitatIndex)])
                            : nullptr;
        showNewDragon(home, dragonIndex);
    };
    hooks.setAllPossibleProHabitat = [] {
        Habitat::setAllPossibleProHabitat();
        GameApplication* a = app();
        return a ? static_cast<int>(a->habitatOptions.size()) : 0;
    };
    hooks.resetAllPossibleProHabitat = [] { Habitat::resetAllPossibleProHabitat(); };
}

void DragonPlacement::createProHabitatOption() {
    GameApplication* a = app();
    if (a && a->currentGameNode)
        a->currentGameNode->createProHabitatOption();
    else
        Habitat::setAllPossibleProHabitat();
}

bool DragonPlacement::createObjectFromInventory(int inventoryIndex) {
    GameApplication* a = app();
    if (!a || inventoryIndex < 0 || static_cast<size_t>(inventoryIndex) >= a->inventoryProducts.size() ||
        static_cast<size_t>(inventoryIndex) >= a->inventoryProductInfos.size())
        return false;
    const DBMyProduct* item = a->inventoryProducts[static_cast<size_t>(inventoryIndex)].get();
    const std::shared_ptr<DBProduct> kind = a->inventoryProductInfos[static_cast<size_t>(inventoryIndex)];
    if (!item || !kind || Objects::getProductLevel(item) < 1) return false;
    // The habitats test themselves against touchMode and the front of pendingPlacementList, so
    // both are set before the highlight is asked for.
    a->touchMode = 11;
    a->pendingPlacementList = {kind};
    a->movingDragon.clear();
    createProHabitatOption();
    if (a->habitatOptions.empty()) {
        engine::log("DragonPlacement: no habitat takes the %s from the inventory; it stays there",
                    kind->name.c_str());
        a->touchMode = 1;
        return false;
    }
    // Remembered only once a habitat can take the dragon, because createProductHabitat reads any
    // index of 0 or more as an inventory placing.
    inventoryItem() = inventoryIndex;
    return true;
}

void DragonPlacement::placeInventoryDragon() {
    GameApplication* a = app();
    // The index is taken and cleared before the checks, so no early return leaves an inventory
    // dragon pending.
    const int index = inventoryItem();
    inventoryItem() = -1;
    if (!a || a->selectedObjectIds.size() < 2 || index < 0 ||
        static_cast<size_t>(index) >= a->inventoryProducts.size()) {
        endPlacing();
        return;
    }
    // Habitat::onTouchEnded writes {3, habitat index}, hence element 1. A negative index becomes a
    // huge size_t here and fails the range check below.
    const size_t habitatIndex = static_cast<size_t>(a->selectedObjectIds[1]);
    if (habitatIndex >= a->habitatObjects.size() || habitatIndex >= a->habitatProducts.size()) {
        endPlacing();
        return;
    }
    auto* home = dynamic_cast<Habitat*>(a->habitatObjects[habitatIndex]);
    const std::shared_ptr<DBMyProduct> item = a->inventoryProducts[static_cast<size_t>(index)];
    // The dragon keeps its levels and its fighter: a new row in the habitat takes both, then the
    // inventory row goes.
    bool placed = true;
    db::runStep([&] {
        auto row = DBMyProduct::create();
        setTextsToZero(*row);
        row->productid = item->productid;
        row->my_level = item->my_level;
        row->my_product_id = std::to_string(a->habitatProducts[habitatIndex]->my_productid);
        row->insertIntoDatabase();
        // A key still 0 after the insert means no row was stored. The return leaves only the step,
        // so placed tells the method itself to stop.
        if (row->my_productid == 0) {
            engine::log(
                "DragonPlacement: the dragon of product %d could not be stored; it stays in the inventory",
                item->productid);
            endPlacing();
            placed = false;
            return;
        }
        // The fighter is looked up by the inventory row's key and pointed at the new row before
        // the inventory row is deleted.
        auto fighter = DBMyFighter::createWithActiveProductId(item->my_productid);
        if (fighter && fighter->my_fighterid != 0) {
            fighter->my_productid = row->my_productid;
            fighter->updateDatabase();
        }
        DBMyProduct::deleteProduct(item->my_productid);
        a->reloadObjects();
    });
    if (!placed) return;
    // Read after the reload: the new dragon is taken to be the last entry, which relies on the
    // reloaded list ending with the newest row.
    showNewDragon(home, static_cast<int>(a->dragonProducts.size()) - 1);
    endPlacing();
}

void DragonPlacement::createProductHabitat() {
    if (inventoryItem() >= 0) {
        placeInventoryDragon();
        return;
    }
    GameApplication* a = app();
    if (a && a->currentGameNode) a->currentGameNode->createProductHabitat();
}

void DragonPlacement::endPlacing() {
    GameApplication* a = app();
    inventoryItem() = -1;
    if (a && a->currentGameNode) {
        a->currentGameNode->resetMove();
    } else {
        // Without an island layer there is no resetMove to call, so the highlights and touchMode
        // are put back here.
        Habitat::resetAllPossibleProHabitat();
        if (a) a->touchMode = 1;
    }
}
