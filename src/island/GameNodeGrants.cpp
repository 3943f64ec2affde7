// The island layer's grants of objects that come from outside the store: today's and the campaign
// offer, challenge rewards, a finished breeding's egg, jigsaw dragons, the in-app collection, the
// watch-ads chests and the inventory. Each marks its source in a grant flag, so that the price and
// resetMove know it, and sends the object down one of three roads: into a nursery, into the
// inventory, or onto the map with a ghost.
#include <memory>
#include <string>
#include <vector>

#include "bridges/ads/AdsPackChestUnit.h"
#include "challenges/ChallengePanelParts.h"
#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/DBCategories.h"
#include "core/db/DBProduct.h"
#include "core/db/LostStep.h"
#include "core/db/Step.h"
#include "engine/log.h"
#include "habitats/DragonPlacement.h"
#include "habitats/Nursery.h"
#include "island/GameHud.h"
#include "island/GameNode.h"
#include "island/GameNodeHooks.h"
#include "island/Objects.h"
#include "ui/AlertView.h"
#include "ui/VELKMenu.h"
#include "ui/VELKScoreBar.h"

namespace {

constexpr int kInventoryNoticeTag = 1;
constexpr int kNurseryNoticeTag = 2;

GameApplication* app() {
    return GameApplication::sharedApplication();
}

}  // namespace

bool GameNode::createNurseryOption() {
    GameApplication* a = app();
    const int nursery = Nursery::getNurseryIndex();
    if (!a || a->pendingPlacementList.empty() || !a->pendingPlacementList.front() || nursery < 0) {
        // Nothing was given, so the grant must not count as settled.
        engine::log("GameNode: no egg to place or no nursery with a free slot; the grant waits");
        dropGrant();
        resetMove();
        return false;
    }
    Objects* home = static_cast<size_t>(nursery) < a->nurseryObjects.size()
                        ? a->nurseryObjects[static_cast<size_t>(nursery)]
                        : nullptr;
    if (home) {
        if (a->currentHud) a->currentHud->resetScoreBar();
        home->setFocus(true);
        home->setObjectSelected();
    }
    // The nursery is the selection while the egg goes in.
    a->selectedObjectIds = {11, nursery};
    createObjectInit();
    createObject();
    const bool placed = newRowId_ != 0;
    if (placed) engine::log("GameNode: product %d placed in nursery %d", pendingProductId, nursery);
    resetMove();
    return placed;
}

void GameNode::createObjectSentToInventory() {
    GameApplication* a = app();
    if (!a) return;
    a->touchMode = 13;
    createObjectInit();
    if (!pendingProduct) {
        dropGrant();
        resetMove();
        return;
    }
    // Nothing of a lost step is kept: the amounts and the player are read back.
    if (!db::runStep([&] {
            createObjectResource();
            createObjectDatabase();
            recordGrantInStep();
        }))
        newRowId_ = 0;
    const std::shared_ptr<DBProduct> product = pendingProduct;
    const bool stored = newRowId_ != 0;
    resetMove();
    if (stored && a->inventoryNoticePending) {
        a->inventoryNoticePending = false;
        // The creature word names a dragon only: a tower or a fruit press keeps its own name.
        AlertView* notice = AlertView::create(
            "Inventory", ChallengePanelParts::dragonName(product.get()) + " is sent to inventory.", this);
        notice->addButtonWithTitle("Go To Inventory");
        notice->alertTag = kInventoryNoticeTag;
        notice->show();
    }
}

void GameNode::createTodaysOfferOption(bool toInventory) {
    todaysOfferPending = true;
    toInventory ? createObjectSentToInventory() : (void)createNurseryOption();
}

void GameNode::createTodaysOfferOptionFree(bool toInventory) {
    todaysOfferFreePending = true;
    toInventory ? createObjectSentToInventory() : (void)createNurseryOption();
}

void GameNode::createCampaignOfferOption(bool toInventory) {
    campaignOfferPending = true;
    toInventory ? createObjectSentToInventory() : (void)createNurseryOption();
}

void GameNode::createChallengeOption(int challenge, int component, int extra, bool toInventory) {
    challengeIndex = challenge;
    challengeComponentIndex = component;
    challengeExtra = extra;
    challengePending = true;
    toInventory ? createObjectSentToInventory() : (void)createNurseryOption();
}

void GameNode::createBreedOption(int labIndex) {
    breedLabIndex = labIndex;
    breedPending = true;
    createNurseryOption();
}

void GameNode::createObjectFromJigsaw(int index) {
    jigsawId = index;
    jigsawPending = true;
    createNurseryOption();
}

void GameNode::createFreeProduct(int productId) {
    freeProductPending = true;
    grantProduct(productId);
}

void GameNode::createObjectFromAdsPackChest(const std::string& chestId) {
    const AdsPackChestUnit* unit = AdsPackChestUnit::getAdsPackChestUnit(chestId);
    if (!unit) {
        engine::log("GameNode: there is no watch-ads chest \"%s\"; nothing is granted", chestId.c_str());
        return;
    }
    adsPackChestId = chestId;
    adsPackChestPending = true;
    grantProduct(unit->productId);
}

void GameNode::grantProduct(int productId) {
    GameApplication* a = app();
    std::shared_ptr<DBProduct> product = DBProduct::getProductInfo(productId);
    if (!a || !product || product->productid == 0) {
        engine::log("GameNode: product %d is not in the catalogue; nothing is granted", productId);
        dropGrant();
        return;
    }
    a->pendingPlacementList.clear();
    a->pendingPlacementList.push_back(product);
    // Only eggs go into a nursery; anything else waits in the inventory for the player to place.
    const bool egg = DBCategories::getMainCategory(product->categoryid) == 3;
    if (!egg || Nursery::getNurseryIndex() == -1) {
        a->touchMode = 13;
        createObjectSentToInventory();
        return;
    }
    a->touchMode = 10;
    if (!createNurseryOption()) return;
    AlertView* notice = AlertView::create(
        "Placed", "Your " + product->name + " " + a->themeWord + " placed in nursery.", this);
    notice->addButtonWithTitle("OK");
    notice->alertTag = kNurseryNoticeTag;
    notice->show();
}

void GameNode::createObjectFromInventory(int index) {
    GameApplication* a = app();
    if (!a || index < 0 || static_cast<size_t>(index) >= a->inventoryProductInfos.size() ||
        !a->inventoryProductInfos[static_cast<size_t>(index)]) {
        engine::log("GameNode: the inventory has no item %d", index);
        return;
    }
    inventoryIndex = index;
    fromInventory = true;
    a->touchMode = 14;
    const std::shared_ptr<DBProduct> product = a->inventoryProductInfos[static_cast<size_t>(index)];
    a->pendingPlacementList.clear();
    a->pendingPlacementList.push_back(product);
    if (DBCategories::getMainCategory(product->categoryid) == 3) {
        // A dragon that has hatched goes into a habitat that takes it, as a hatched one does.
        const DBMyProduct* item = index < static_cast<int>(a->inventoryProducts.size())
                                      ? a->inventoryProducts[static_cast<size_t>(index)].get()
                                      : nullptr;
        if (item && Objects::getProductLevel(item) >= 1) {
            fromInventory = false;
            a->touchMode = 1;
            DragonPlacement::createObjectFromInventory(index);
            return;
        }
        createNurseryOption();
        return;
    }
    a->touchMode = 3;
    createObjectInit();
}

void GameNode::showSingleResetBar() {
    std::vector<std::unique_ptr<VELKButtonItem>> items;
    items.push_back(VELKButtonItem::create(GlobalConstants::ButtonPath + "btn-reset", "reset"));
    if (VELKMenu* bar = VELKMenu::create(items)) bar->delegate = this;
    if (VELKScoreBar* bar = VELKScoreBar::sharedManager()) bar->hideMovingScoreBar();
}

void GameNode::createProHabitatOption() {
    GameNodeHooks& hooks = GameNodeHooks::shared();
    const int highlighted = hooks.setAllPossibleProHabitat ? hooks.setAllPossibleProHabitat() : 0;
    if (highlighted > 0) showSingleResetBar();
}

void GameNode::createCropOption() {
    showSingleResetBar();
}

void GameNode::createProHabitatFeedOption() {
    showSingleResetBar();
}
