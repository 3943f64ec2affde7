// The island layer's records of a new object and its price: the my_product row (with a hatched
// dragon's fighter, and the end of the breeding that made an egg), the price by the first rule that
// applies with its charge and experience, and the worker of a builder's hut.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "battle/DBFighterAttributes.h"
#include "battle/DBMyFighter.h"
#include "battle/DBPowerInfo.h"
#include "bridges/VELKFirebaseManager.h"
#include "challenges/Challenge.h"
#include "core/GameApplication.h"
#include "core/SpareTexts.h"
#include "core/db/DBMyBreed.h"
#include "core/db/DBMyHuman.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/DBProductsLevel.h"
#include "core/db/DBResources.h"
#include "core/db/DBUserInfo.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "engine/log.h"
#include "habitats/Nursery.h"
#include "island/GameNode.h"
#include "island/GameNodeHooks.h"
#include "island/Objects.h"
#include "ui/VELKScoreBar.h"

namespace {

constexpr int kBuilderHutCategory = 403;
constexpr int kBuilder = 1201;
constexpr int kBuilderWorkType = 3;
// Gems for the hut after 0, 1, 2, 3 or 4 owned; every later one costs the last price.
constexpr int kHutGems[] = {0, 250, 500, 1000, 2000};
constexpr int kLaterHutGems = 5000;

// The my_productid of the nursery or habitat the selection names, 0 when it names none of that
// type's rows.
int selectedHome(const GameApplication& app, const RowList<DBMyProduct>& rows, int type, int& index) {
    index = -1;
    if (app.selectedObjectIds.size() < 2 || app.selectedObjectIds[0] != type) return 0;
    index = app.selectedObjectIds[1];
    if (index < 0 || static_cast<size_t>(index) >= rows.size() || !rows[static_cast<size_t>(index)]) return 0;
    return rows[static_cast<size_t>(index)]->my_productid;
}

// The row of the egg that hatches into this dragon: it is still in the nursery while the dragon
// is written, and is no copy the player owns. 0 when the dragon comes from no nursery egg.
int hatchingEggRow(const GameApplication& app, int productId) {
    if (app.movingDragon.empty()) return 0;
    const int index = app.movingDragon.front();
    if (index < 0 || static_cast<size_t>(index) >= app.nurseryObjects.size()) return 0;
    const auto* nursery = dynamic_cast<const Nursery*>(app.nurseryObjects[static_cast<size_t>(index)]);
    const DBMyProduct* egg = nursery ? nursery->eggAt(nursery->placeEggPosition) : nullptr;
    return egg && egg->productid == productId ? egg->my_productid : 0;
}

std::string fighterPowers(const std::vector<std::unique_ptr<DBPowerInfo>>& powers) {
    std::string text;
    for (size_t i = 0; i < powers.size(); ++i)
        text += (i == 0 ? "" : ";") + std::to_string(powers[i]->powerid) + (i == 0 ? "-1" : "-0");
    return text;
}

// Whether a row other than `newRow` holds a dragon or an egg of the product, wherever it lies:
// the dragon book's count of kinds owned then stays as it is.
bool ownsAnotherOfKind(const GameApplication& app, int productId, int newRow) {
    for (const auto* list : {&app.dragonProducts, &app.eggProducts, &app.inventoryProducts})
        for (const auto& owned : *list)
            if (owned && owned->productid == productId && owned->my_productid != newRow) return true;
    return false;
}

}  // namespace

const std::vector<std::string>& GameNode::nicknames() {
    static const std::vector<std::string> names = {"Soi", "NuBo", "Gigi", "Furu", "Kuku", "Zoppee"};
    return names;
}

void GameNode::createObjectDatabase() {
    // Inside the placing's step, or one of its own.
    db::runStep([&] {
        GameApplication* app = GameApplication::sharedApplication();
        if (!app || !pendingProduct) {
            engine::log("GameNode: no pending object to store");
            return;
        }
        const DBProduct& product = *pendingProduct;
        const int64_t now = GameApplication::getTime();
        const int cat = pendingMainCategory;
        const int cid = product.categoryid;
        const int s = app->touchMode;
        const bool habitatFromInventory = cid == 5 && fromInventory;

        auto row = DBMyProduct::create();
        setTextsToZero(*row);
        row->productid = product.productid;
        row->seedid = 0;
        row->my_level = s == 11 || (s != 13 && (cid == 1 || cid == 12)) || habitatFromInventory
                            ? Objects::getLevelFactor(1)
                            : 0;
        // An object back from the inventory keeps the level it was stored at (eggs and dragons are
        // the nursery's and the habitats' business).
        if (fromInventory && cat != 3 && inventoryIndex >= 0 &&
            static_cast<size_t>(inventoryIndex) < app->inventoryProducts.size() &&
            app->inventoryProducts[static_cast<size_t>(inventoryIndex)]) {
            const int stored = app->inventoryProducts[static_cast<size_t>(inventoryIndex)]->my_level;
            if (stored > row->my_level) row->my_level = stored;
        }
        row->createat = 0;
        row->collect_time_stamp = habitatFromInventory ? now : 0;
        row->tileposx = static_cast<int>(ghostTile.x);
        row->tileposy = static_cast<int>(ghostTile.y);
        row->prd_view = 0;
        row->is_rotate = 0;
        const bool timed = cat == 2 || cat == 5 || (cat == 3 && (s == 10 || s == 14));
        row->time_stamp = timed && !habitatFromInventory ? now : 0;
        row->my_product_id = "0";
        if (cat == 3 && (s == 10 || s == 14)) {
            int nursery = -1;
            const int home = selectedHome(*app, app->nurseryProducts, 11, nursery);
            const int slot = Nursery::freeSlotIndex(nursery);
            if (home == 0 || slot < 0)
                engine::log("GameNode: the egg of product %d has no nursery slot to name", product.productid);
            else
                row->my_product_id = std::to_string(home) + "," + std::to_string(slot);
        } else if (cat == 3 && s == 11) {
            int habitat = -1;
            const int home = selectedHome(*app, app->habitatProducts, 3, habitat);
            if (home == 0)
                engine::log("GameNode: the dragon of product %d has no habitat to name", product.productid);
            else
                row->my_product_id = std::to_string(home);
        }
        const bool levelTimed = cat == 5 || cat == 6 || cat == 7 || (cat == 4 && cid != kBuilderHutCategory);
        row->level_time_stamp = levelTimed && !habitatFromInventory ? now : 0;
        row->ext1 = s == 13 ? "1" : "0";
        row->insertIntoDatabase();
        newRowId_ = row->my_productid;

        if (cat == 3) {
            if (breedPending) {
                const int i = GameNodeHooks::shared().getActiveBreedIndex
                                  ? GameNodeHooks::shared().getActiveBreedIndex(breedLabIndex)
                                  : -1;
                if (i >= 0 && static_cast<size_t>(i) < app->activeBreeds.size() &&
                    app->activeBreeds[static_cast<size_t>(i)]) {
                    if (breedLabIndex >= 0 &&
                        static_cast<size_t>(breedLabIndex) < app->breedLabObjects.size() &&
                        app->breedLabObjects[static_cast<size_t>(breedLabIndex)])
                        app->breedLabObjects[static_cast<size_t>(breedLabIndex)]->removeAction();
                    DBMyBreed::deleteMyBreed(app->activeBreeds[static_cast<size_t>(i)]->my_breedid);
                } else {
                    engine::log("GameNode: breeding lab %d shows no breeding to end", breedLabIndex);
                }
                app->reloadActiveBreed();
            }
            if (s == 11) {
                int copies = DBMyProduct::numberOfProduct(product.productid);
                const int egg = hatchingEggRow(*app, product.productid);
                if (egg != 0 && DBMyProduct(egg).isProductExist()) --copies;
                auto attributes = DBFighterAttributes::getFighterAttributes(product.productid);
                auto fighter = DBMyFighter::create();
                setTextsToZero(*fighter);
                fighter->my_productid = row->my_productid;
                fighter->productid = product.productid;
                if (copies > 1) {
                    const auto& names = nicknames();
                    fighter->fighter_name = names[static_cast<size_t>(
                        GameApplication::randomIntBetween(0, static_cast<int>(names.size()) - 1))];
                } else {
                    fighter->fighter_name =
                        attributes && !attributes->fighter_name.empty() && attributes->fighter_name != "0"
                            ? attributes->fighter_name
                            : product.name;
                }
                fighter->fighter_level = attributes ? attributes->start_level : 0;
                fighter->powers = fighterPowers(DBPowerInfo::powerListForProduct(product.productid));
                fighter->ownership = 1;
                fighter->battleid = 0;
                fighter->insertIntoDatabase();
            }
        }
        // A stored row has the table's highest key, so it goes last in its list, as a fresh read of
        // the whole table would file it; only a row that was not stored sends the lists back to the
        // table.
        if (row->my_productid != 0)
            app->addProductInArray(std::shared_ptr<DBMyProduct>(std::move(row)));
        else
            app->reloadObjects();
        // The dragon book counts the kinds of dragon owned: only a dragon of a kind not owned before
        // can change it, and its count reads every owned row.
        if (cid == 3 && !ownsAnotherOfKind(*app, product.productid, newRowId_))
            if (VELKScoreBar* bar = VELKScoreBar::sharedManager()) bar->updateDragonBookHud();
    });
}

std::string GameNode::priceForPendingObject(bool& free) const {
    free = false;
    if (!pendingProduct) return "";
    const DBProduct& product = *pendingProduct;
    GameApplication* app = GameApplication::sharedApplication();
    // Whatever comes out of the inventory was paid for when it went in, builder's huts included.
    if (product.categoryid == kBuilderHutCategory && !fromInventory) {
        // The rows owned before this hut: placing has written the new row already.
        int owned = DBMyProduct::numberOfProduct(product.productid);
        if (newRowId_ != 0) --owned;
        const int gems = owned > 4 ? kLaterHutGems : kHutGems[owned < 0 ? 0 : owned];
        return "2," + std::to_string(gems);
    }
    if (todaysOfferPending) {
        if (GameNodeHooks::shared().todaysOfferReducePrice)
            return GameNodeHooks::shared().todaysOfferReducePrice();
        engine::log("GameNode: today's offer gives no reduced price; the catalogue price stands");
        return product.price;
    }
    if (todaysOfferFreePending) {
        free = true;
        return product.price;
    }
    if (challengePending) {
        const Challenge* challenge =
            app && challengeIndex >= 0 && static_cast<size_t>(challengeIndex) < app->challengeObjects.size()
                ? app->challengeObjects[static_cast<size_t>(challengeIndex)]
                : nullptr;
        if (!challenge) {
            engine::log("GameNode: challenge %d is not running; the catalogue price stands", challengeIndex);
            return product.price;
        }
        if (challenge->challengeType == 1) return challenge->getComponentPrice(challengeComponentIndex);
        if (challenge->challengeType == 2 || challenge->challengeType == 4) free = true;
        return product.price;
    }
    if (fromInventory || freeProductPending) {
        free = true;
        return product.price;
    }
    if (campaignOfferPending) return product.price;
    if (adsPackChestPending || jigsawPending) {
        free = true;
        return product.price;
    }
    const auto levels = DBProductsLevel::levelsForProductId(product.productid);
    return levels.empty() || !levels.front() ? product.price : levels.front()->price;
}

void GameNode::createObjectResource() {
    // The price and the experience are one step, inside the placing's when there is one.
    db::runStep([&] {
        GameApplication* app = GameApplication::sharedApplication();
        if (!app || !pendingProduct) return;
        const DBProduct& product = *pendingProduct;
        const int cat = pendingMainCategory;
        bool free = false;
        const std::string price = priceForPendingObject(free);
        const bool neverCharged = cat == 9 || cat == 12;
        if (!neverCharged && !free && app->touchMode != 11 && !(cat == 3 && breedPending)) {
            for (const std::string& item : GameApplication::componentSeparatedByString(price, ";")) {
                const auto parts = GameApplication::componentSeparatedByString(item, ",");
                if (parts.size() < 2) continue;
                const int type = std::atoi(parts[0].c_str());
                const int amount = std::atoi(parts[1].c_str());
                const auto resource = DBResources::resourceForType(type);
                VELKFirebaseManager::sharedManager()->sendAnalyticsEvent(
                    "gae" + GameApplication::capitalize(resource ? resource->resource_name : "") + "Spent",
                    "ProductBuy",
                    product.name + "," + std::to_string(product.productid) + "," + std::to_string(amount),
                    amount);
            }
            DBResources::updateResourceFromBuy(price);
        }
        // A habitat's experience comes with its construction. An object back from the inventory was
        // credited when it was granted or bought into it; a round trip must not pay it again.
        if (cat == 5 || fromInventory) return;
        DBUserInfo* user = DBUserInfo::sharedManager();
        user->experience += product.experience;
        user->updateUserDatabase(user->uid);
    });
}

void GameNode::createBuilder() {
    GameApplication* app = GameApplication::sharedApplication();
    DBMyHuman builder;
    setTextsToZero(builder);
    builder.humanid = kBuilder;
    builder.work_type = kBuilderWorkType;
    builder.insertIntoDatabase();
    if (app) app->reloadHumans();
}
