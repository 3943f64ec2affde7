// The island layer places a new object: the ghost on the first free place with its footprint
// marks, the "reset" and "set" bar, the drag of the ghost, and once a place is confirmed the rows,
// the charge, the goals and the live object. resetMove ends every placing and settles the grant
// that started it.
#include <algorithm>
#include <cmath>
#include <string>

#include "bridges/VELKFirebaseManager.h"
#include "bridges/ads/AdsPackChestUnit.h"
#include "challenges/Challenge.h"
#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/DBCategories.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/LostStep.h"
#include "core/db/Step.h"
#include "core/db/StepSettings.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "engine/sprite.h"
#include "goals/Goal.h"
#include "habitats/Habitat.h"
#include "island/GameHud.h"
#include "island/GameNode.h"
#include "island/GameNodeHooks.h"
#include "island/Objects.h"
#include "island/OuterDecor.h"
#include "island/VELKTiledMap.h"
#include "minigames/JigsawManager.h"
#include "ui/UiMetrics.h"
#include "ui/VELKMenu.h"
#include "ui/VELKScoreBar.h"

namespace {

// The ghost has this depth only while it is being built; createObjectInit ends by giving it
// ghostDepth on a valid place or kRedGhostDepth on any other.
constexpr int kGhostLayerDepth = 10000;
constexpr int kGhostPictureDepth = 1000;
constexpr int kRedGhostDepth = 100000;
// Equals both sides of underTileSprites, so an index kept below it stays inside that array.
constexpr int kMaxFootprint = 20;
const char* kMarkPicture = "Images/TiledMap/object-under-set.png";

const engine::Vec2 kNoTile(-1, -1);

bool isNoTile(const engine::Vec2& tile) {
    return tile.x == kNoTile.x && tile.y == kNoTile.y;
}

// The result and `first` answer different questions: true means that tutorial goals exist, while
// `first` can still be null. Callers must test both before they read the goal.
bool tutorialRunning(const DBGoals*& first) {
    Goal* goal = Goal::sharedManager();
    first = goal && !goal->tutorialGoals.empty() ? goal->currentTutorialGoal() : nullptr;
    return goal && !goal->tutorialGoals.empty();
}

// Drops the fraction and limits the side to 0 to 20, so a footprint of 25 gets 20 columns of
// marks. Only the marks are limited; isPlaceValid still checks the full size.
int footprintSide(float side) {
    return std::clamp(static_cast<int>(side), 0, kMaxFootprint);
}

// The goal a placed object reports, by main category.
int placingGoalType(int mainCategory, int state) {
    // The state matters for category 3 alone: in state 10 the goal is 21, in any other state, 14
    // included, it is 23.
    switch (mainCategory) {
        case 1:
            return 31;
        case 3:
            return state == 10 ? 21 : 23;
        case 4:
            return 3;
        case 5:
            return 11;
        case 8:
            return 2;
        default:
            return 1;
    }
}

// Main categories made as "other" objects.
bool isOtherObject(int mainCategory) {
    // Category 13 counts as "other" here although lastIndexOf gives it a list of its own.
    for (int own : {1, 2, 3, 5, 8, 9, 11, 12})
        if (mainCategory == own) return false;
    return true;
}

// The index of the last entry of a main category's catalogue-row list, -1 when it is empty.
int lastIndexOf(const GameApplication& app, int mainCategory) {
    // createObject takes the last entry as the object it has just stored, so this must be read
    // after the lists are rebuilt with the new row. A category without a case of its own falls to
    // the "other" list.
    const RowList<DBProduct>* list = nullptr;
    switch (mainCategory) {
        case 1:
            list = &app.farmProductInfos;
            break;
        case 2:
            list = &app.productionProductInfos;
            break;
        case 5:
            list = &app.habitatProductInfos;
            break;
        case 8:
            list = &app.decorProductInfos;
            break;
        case 9:
            list = &app.obstacleProductInfos;
            break;
        case 11:
            list = &app.nurseryProductInfos;
            break;
        case 12:
            list = &app.breedLabProductInfos;
            break;
        case 13:
            list = &app.specialProductInfos;
            break;
        default:
            list = &app.otherProductInfos;
            break;
    }
    return static_cast<int>(list->size()) - 1;
}

}  // namespace

// The order of the tests decides: main categories 8 and 5 win over category id 403, and that wins
// over 12, 9 and 1. Product 12 of main category 1 gives "Images/Farm/p12.png"; an unmatched
// product gets the bare file name without a folder.
std::string GameNode::ghostPictureFor(int mainCategory, int categoryId, int productId) {
    const std::string file = "p" + std::to_string(productId) + ".png";
    if (mainCategory == 8) return "Images/Decor/" + file;
    if (mainCategory == 5) return "Images/Habitat/" + file;
    if (categoryId == 403) return "Images/House/" + file;
    if (mainCategory == 12) return "Images/BreedLab/" + file;
    if (mainCategory == 9) return "Images/OuterDecor/" + file;
    if (mainCategory == 1) return "Images/Farm/" + file;
    return file;
}

bool GameNode::isPlaceValid(const engine::Vec2& tile, const engine::Size& size) const {
    VELKTiledMap* map = VELKTiledMap::sharedManager();
    // `tile` is the largest corner, so the smallest is found by going back size - 1: tile (10, 8)
    // with size 3 x 2 starts at (8, 7). Both corners are range checked before the tile contents
    // are asked for.
    const engine::Vec2 origin(tile.x - size.width + 1, tile.y - size.height + 1);
    return map->isTiledRangeOkAt(origin) && map->isTiledRangeOkAt(tile) && map->isTiledGIDOk(origin, size);
}

engine::Vec2 GameNode::getBlankPointForTileSize(const engine::Size& size) const {
    VELKTiledMap* map = VELKTiledMap::sharedManager();
    const engine::Size win = UiMetrics::winSize();
    const float s = UiMetrics::scale();
    engine::Vec2 centre = map->tilePosFromLocation(engine::Vec2(win.width * 0.5f, win.height * 0.5f));
    centre = engine::Vec2(std::trunc(centre.x), std::trunc(centre.y));
    const engine::Vec2 origin(64 * s, 0);
    const engine::Size area(win.width - 128 * s, win.height - 64 * s);
    // The margins put this point at half the width and 32 scaled points under half the height. A
    // 960 x 640 window at scale 1 gives (480, 288).
    const engine::Vec2 m(origin.x + area.width / 2, origin.y + area.height / 2);
    // Square k has 2k points a side, 32 apart, and contains all the smaller ones. For k = 1 the
    // rows are j = -4 and -3 and the columns x = -32 and 0; for k = 19 it is 38 by 38 points. The
    // rows centre on j = -3.5, so the search begins below m.
    for (int k = 1; k <= 19; ++k)
        for (int j = -3 - k; j <= k - 4; ++j)
            for (int x = -32 * k; x <= 32 * k - 32; x += 32) {
                const engine::Vec2 point(std::trunc(m.x + static_cast<float>(x)),
                                         std::trunc(m.y + 32 * static_cast<float>(j)));
                if (point.x < 0 || point.y < 0) continue;
                engine::Vec2 tile = map->tilePosFromLocation(point);
                tile = engine::Vec2(std::trunc(tile.x), std::trunc(tile.y));
                if (isPlaceValid(tile, size)) return tile;
            }
    // This tile was not found valid, so the caller has to check it again, as createObjectInit does
    // before it chooses the ghost's depth.
    return centre;
}

int GameNode::ghostDepth() const {
    // Adds the coordinates of the footprint's middle and drops the fraction: tile (10, 8) with
    // size 3 x 2 gives 10 - 1.5 + 8 - 1 = 15.5, so depth 15. It needs a real ghostTile, not
    // kNoTile.
    return static_cast<int>(std::trunc(ghostTile.x) - ghostSize.width / 2 + std::trunc(ghostTile.y) -
                            ghostSize.height / 2);
}

// Fills the pending fields from the first waiting product and then, depending on touchMode, stops
// or builds the ghost. The caller must set touchMode first, since it alone decides whether
// createObject may follow at once or the player has to confirm a place.
void GameNode::createObjectInit() {
    GameApplication* app = GameApplication::sharedApplication();
    if (!app) return;
    // Cleared before anything can fail, so that a row number left from an earlier placing is never
    // taken for success by resetMove or by a caller.
    newRowId_ = 0;
    if (app->pendingPlacementList.empty() || !app->pendingPlacementList.front()) {
        engine::log("GameNode: nothing to place");
        // With no product createObject returns without writing, and createObjectSentToInventory
        // drops its grant.
        pendingProduct = nullptr;
        return;
    }
    pendingProduct = app->pendingPlacementList.front();
    pendingProductId = pendingProduct->productid;
    pendingMainCategory = DBCategories::getMainCategory(pendingProduct->categoryid);
    ghostImageName = ghostPictureFor(pendingMainCategory, pendingProduct->categoryid, pendingProductId);
    ghostSize =
        engine::Size(static_cast<float>(pendingProduct->sizeX), static_cast<float>(pendingProduct->sizeY));
    const int state = app->touchMode;
    // State 14 skips the ghost only for category 3.
    if (state == 10 || state == 11 || state == 13 || (state == 14 && pendingMainCategory == 3)) {
        ghostTile = engine::Vec2(0, 0);
        return;
    }

    // A ghost still standing from an unfinished placing goes first. Its marks are its children, so
    // the array is emptied with it and keeps no pointers to removed sprites.
    if (ghostNode && ghostNode->getParent()) ghostNode->removeFromParentAndCleanup(true);
    underTileSprites = {};
    VELKTiledMap* map = VELKTiledMap::sharedManager();
    const float s = UiMetrics::scale();
    ghostTile = getBlankPointForTileSize(ghostSize);
    ghostNode = engine::Node::create();
    ghostNode->setName("ghostNode");
    ghostNode->setPosition(map->positionForTileLocation(ghostTile));
    addChild(ghostNode, kGhostLayerDepth);
    ghostSprite = engine::Sprite::create(ghostImageName);
    ghostSprite->setName("ghostSprite");
    ghostSprite->setScale(s);
    ghostSprite->setPosition(0, ghostSprite->getContentSize().height * s / 2);
    ghostSprite->setOpacity(128);
    ghostNode->addChild(ghostSprite, kGhostPictureDepth);
    // Saved before setCreateRedObject can tint the picture, so this is its own colour.
    ghostColor = ghostSprite->getColor();
    const int w = footprintSide(ghostSize.width);
    const int h = footprintSide(ghostSize.height);
    for (int i = 0; i < w; ++i)
        for (int j = 0; j < h; ++j) {
            auto* mark = engine::Sprite::create(kMarkPicture);
            mark->setName("ghostMark");
            mark->setScale(s);
            // Counts up from the smallest corner: with ghostTile (10, 8) and size 3 x 2, i = 0 and
            // j = 0 is tile (8, 7), and i = 2 and j = 1 is ghostTile itself.
            const engine::Vec2 tile(ghostTile.x - ghostSize.width + 1 + static_cast<float>(i),
                                    ghostTile.y - ghostSize.height + 1 + static_cast<float>(j));
            // Taken relative to the ghost node, the marks' parent, so they move with it when it is
            // dragged.
            engine::Vec2 p = map->positionForTileLocation(tile) - ghostNode->getPosition();
            p.y += mark->getContentSize().height * s / 2;
            mark->setPosition(p);
            mark->setColor(engine::Color3B::GREEN);
            ghostNode->addChild(mark, -1);
            underTileSprites[static_cast<size_t>(i)][static_cast<size_t>(j)] = mark;
        }
    // getBlankPointForTileSize may have returned its fallback, hence this second check. The marks
    // have to be in place by now, because the red branch overwrites ghostTile with (-1, -1), which
    // is also what the log line then prints.
    if (isPlaceValid(ghostTile, ghostSize))
        reorderChild(ghostNode, ghostDepth());
    else
        setCreateRedObject();
    engine::log("GameNode: ghost of product %d at (%g, %g)", pendingProductId,
                static_cast<double>(ghostTile.x), static_cast<double>(ghostTile.y));

    std::vector<std::unique_ptr<VELKButtonItem>> items;
    items.push_back(VELKButtonItem::create(GlobalConstants::ButtonPath + "btn-reset", "reset"));
    items.push_back(VELKButtonItem::create(GlobalConstants::ButtonPath + "btn-set", "set"));
    // The delegate brings the bar's "reset" and "set" to menuCallBack, which tells them apart by
    // these names.
    if (VELKMenu* bar = VELKMenu::create(items)) bar->delegate = this;

    const DBGoals* first = nullptr;
    // The tutorial's arrow is moved when its goal is to buy this very product, or for a goal of
    // type 31 whatever the product. The target is set before setAnimation is called.
    if (tutorialRunning(first) && first &&
        ((Goal::isGoalBuyProductType(first) && std::atoi(first->goal_target.c_str()) == pendingProductId) ||
         first->goal_type == 31)) {
        Goal::sharedManager()->arrowTarget = 2;
        Goal::sharedManager()->setAnimation();
    }
    if (VELKScoreBar* bar = VELKScoreBar::sharedManager()) bar->hideMovingScoreBar();
}

// Judges each tile alone as a 1 x 1 footprint, so despite the name only the blocked tiles turn red
// and free ones turn green. It works from ghostTile and must run before that is set to kNoTile.
void GameNode::setUnderSpriteRed() {
    VELKTiledMap* map = VELKTiledMap::sharedManager();
    const int w = footprintSide(ghostSize.width);
    const int h = footprintSide(ghostSize.height);
    for (int i = 0; i < w; ++i)
        for (int j = 0; j < h; ++j) {
            engine::Sprite* mark = underTileSprites[static_cast<size_t>(i)][static_cast<size_t>(j)];
            if (!mark) continue;
            const engine::Vec2 tile(ghostTile.x - ghostSize.width + 1 + static_cast<float>(i),
                                    ghostTile.y - ghostSize.height + 1 + static_cast<float>(j));
            const bool free = map->isTiledRangeOkAt(tile) && map->isTiledGIDOk(tile, engine::Size(1, 1));
            mark->setColor(free ? engine::Color3B::GREEN : engine::Color3B::RED);
        }
}

void GameNode::setUnderSpriteGreen() {
    // Walks all 400 slots; those outside the footprint are null and skipped.
    for (auto& column : underTileSprites)
        for (engine::Sprite* mark : column)
            if (mark) mark->setColor(engine::Color3B::GREEN);
}

// The marks are coloured first because they need the real tile. After that kNoTile makes setMove
// refuse the place, and the high depth lifts the ghost over the other objects.
void GameNode::setCreateRedObject() {
    setUnderSpriteRed();
    ghostTile = kNoTile;
    if (ghostSprite) ghostSprite->setColor(engine::Color3B::RED);
    if (ghostNode && ghostNode->getParent() == this) reorderChild(ghostNode, kRedGhostDepth);
}

bool GameNode::isTiledTouched(const engine::Vec2& tile) const {
    // The lower bound is excluded and the upper included: ghostTile (10, 8) with size 3 x 2
    // accepts x above 7 up to 10 and y above 6 up to 8. While ghostTile is kNoTile, no tile with
    // coordinates from 0 up matches.
    return tile.x > ghostTile.x - ghostSize.width && tile.x <= ghostTile.x &&
           tile.y > ghostTile.y - ghostSize.height && tile.y <= ghostTile.y;
}

void GameNode::menuCallBack(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    GameApplication* app = GameApplication::sharedApplication();
    const DBGoals* first = nullptr;
    if (tutorialRunning(first)) {
        // A running tutorial lets "set" through only in state 3 with a buying goal or one of type
        // 31. "reset" is refused throughout, so the player can't abandon the object the tutorial
        // waits for.
        const bool placing = first && (Goal::isGoalBuyProductType(first) || first->goal_type == 31) && app &&
                             app->touchMode == 3;
        if (!placing || node->getName() != "set") return;
    }
    if (node->getName() == "reset") resetMove();
    if (node->getName() == "set") setMove();
}

void GameNode::setMove() {
    // On an invalid place "set" does nothing at all: the ghost and the state stay, and the player
    // can drag on.
    if (isNoTile(ghostTile)) return;
    createObject();
    resetMove();
}

// Shows no ghost only if the caller has already set a touchMode that createObjectInit treats so.
// resetMove must come last, as it reads that mode and the new row number before it clears both.
void GameNode::createProductHabitat() {
    createObjectInit();
    createObject();
    resetMove();
}

// The steps match createProductHabitat; createObject picks nursery or habitat by touchMode, not by
// which of the two was called.
void GameNode::createProductNursery() {
    createObjectInit();
    createObject();
    resetMove();
}

// Stores everything in one step, then reports goals and shows the live object, so nothing is
// announced that was not kept. It leaves the grant flags for resetMove, except breedPending, and
// expects createObjectInit to have filled the pending fields.
void GameNode::createObject() {
    GameApplication* app = GameApplication::sharedApplication();
    if (!app || !pendingProduct) {
        engine::log("GameNode: nothing to create");
        return;
    }
    // Held while the object is made: the lists are rebuilt with new rows on the way.
    const std::shared_ptr<DBProduct> product = pendingProduct;
    const int cat = pendingMainCategory;
    const int state = app->touchMode;
    // The item taken out of the inventory, held: the lists are rebuilt before it leaves them.
    const std::shared_ptr<DBMyProduct> item =
        fromInventory && inventoryIndex >= 0 &&
                static_cast<size_t>(inventoryIndex) < app->inventoryProducts.size()
            ? app->inventoryProducts[static_cast<size_t>(inventoryIndex)]
            : nullptr;
    GameNodeHooks& hooks = GameNodeHooks::shared();
    // A hatched dragon placed from a nursery: the nursery's index, else -1.
    const int fromNursery =
        cat == 3 && state != 10 && state != 14 && !app->movingDragon.empty() ? app->movingDragon.front() : -1;
    bool lost = false;
    {
        // Rows, fighter, breeding, charge, experience, the hut's worker, the item leaving the
        // inventory and the egg leaving the nursery: all of it or none of it, so that the egg of a
        // placed dragon can never give it twice.
        lost = !db::runStep([&] {
            // The rows come first because they set newRowId_, which the egg's deletion and
            // recordGrantInStep both test: without a row the egg stays and the grant is not
            // recorded.
            createObjectDatabase();
            createObjectResource();
            if (product->categoryid == 403 && isOtherObject(cat)) createBuilder();
            if (item) DBMyProduct::deleteProduct(item->my_productid);
            if (fromNursery >= 0 && newRowId_ != 0 && hooks.deleteEggFromNursery)
                hooks.deleteEggFromNursery(fromNursery);
            recordGrantInStep();
        });
    }
    if (lost) {
        // Nothing of it is stored: the lists, the amounts and the player are read back, and
        // nothing is shown or reported.
        newRowId_ = 0;
        engine::log("GameNode: product %d was not stored", product->productid);
        app->reloadObjects();
        Challenge::reloadStoredRows();
        return;
    }

    const std::string id = std::to_string(product->productid);
    if (cat == 3) {
        if (breedPending) {
            // A bred egg reports two goals, 54 here and then its placing goal below. The flag is
            // cleared once the egg is stored, so resetMove calls showBreedAction only if it is
            // still set, as after a lost step.
            Goal::checkGoalCompletion(54, id, 1);
            breedPending = false;
            VELKFirebaseManager::sharedManager()->sendAnalyticsEvent("gaeDragonPlace", "Breed",
                                                                     product->name + "," + id, 1);
        } else if (state == 10) {
            VELKFirebaseManager::sharedManager()->sendAnalyticsEvent("gaeDragonPlace", "ProductList",
                                                                     product->name + "," + id, 1);
        }
    }
    Goal::checkGoalCompletion(placingGoalType(cat, state), id, 1);

    if (cat != 3) {
        // The lists were rebuilt inside the step, so the last entry stands for the new row. An
        // index of -1 means that the list is empty and no live object is made.
        const int index = lastIndexOf(*app, cat);
        Objects* object = nullptr;
        if (index < 0)
            engine::log("GameNode: the new object of product %d is in no list", product->productid);
        else if (cat == 5)
            object = Habitat::create(index);
        else if (cat == 9)
            object = OuterDecor::create(index);
        else if (hooks.createObject)
            object = hooks.createObject(cat, index);
        else
            engine::log(
                "GameNode: no live object of main category %d yet; product %d shows from the next start", cat,
                product->productid);
        if (object) {
            // A maker may already have added its object, so it is added only when it has no
            // parent.
            if (!object->getParent()) addChild(object);
            object->setObjectZOrder();
        }
    } else {
        // The second number is the index of the nursery or habitat that takes the dragon:
        // createNurseryOption sets {11, nursery}. With fewer than two numbers it is -1.
        const int selected = app->selectedObjectIds.size() >= 2 ? app->selectedObjectIds[1] : -1;
        const int lastEgg = static_cast<int>(app->eggProducts.size()) - 1;
        if (state == 10 || state == 14) {
            // State 10 always brings an egg, and one marked as new. In state 14 the inventory item
            // must be at level 0, and its egg is passed on as not new.
            const bool egg = state == 10 || (item && Objects::getProductLevel(item.get()) == 0);
            if (egg) {
                if (hooks.addEggToNursery)
                    hooks.addEggToNursery(selected, lastEgg, state == 10);
                else
                    engine::log("GameNode: nursery %d shows its new egg from the next start", selected);
            }
        } else {
            const int lastDragon = static_cast<int>(app->dragonProducts.size()) - 1;
            // The nursery gives up its dragon before the habitat takes it.
            if (hooks.removeProductFromNursery) hooks.removeProductFromNursery(fromNursery);
            if (hooks.addDragonToHabitat)
                hooks.addDragonToHabitat(selected, lastDragon);
            else
                engine::log("GameNode: habitat %d shows its new dragon from the next start", selected);
        }
    }

    // The item leaves both inventory lists, found again by its key.
    for (size_t i = 0; item && i < app->inventoryProducts.size(); ++i)
        if (app->inventoryProducts[i] && app->inventoryProducts[i]->my_productid == item->my_productid) {
            // The two lists run in parallel, so the same index is erased from both, the second
            // only if it reaches that far. The loop stops there because the erase has shifted the
            // later entries.
            app->inventoryProducts.erase(app->inventoryProducts.begin() + static_cast<std::ptrdiff_t>(i));
            if (i < app->inventoryProductInfos.size())
                app->inventoryProductInfos.erase(app->inventoryProductInfos.begin() +
                                                 static_cast<std::ptrdiff_t>(i));
            break;
        }
}

// Call it before resetMove, which would otherwise act on the flags. The indexes and ids stay as
// they were; they are read only while their flag is set.
void GameNode::dropGrant() {
    breedPending = todaysOfferPending = todaysOfferFreePending = campaignOfferPending = false;
    fromInventory = freeProductPending = adsPackChestPending = jigsawPending = challengePending = false;
}

void GameNode::recordGrantInStep() {
    // Must run inside the step and after createObjectDatabase; before that the number is still 0
    // and nothing would be recorded. The campaign offer has no record here and is completed in
    // resetMove alone.
    if (newRowId_ == 0) return;
    GameNodeHooks& hooks = GameNodeHooks::shared();
    if ((todaysOfferPending || todaysOfferFreePending) && hooks.recordTodaysOffer) hooks.recordTodaysOffer();
    // A component or a puzzle settled apart from its dragon would offer the dragon again, or keep
    // it from being given.
    if (challengePending)
        challengeCompleted_ = Challenge::storeChallengeStatus(challengeIndex, challengeComponentIndex);
    if (jigsawPending) JigsawManager::sharedManager()->completeSingleJigsaw(jigsawId);
    // The chest's videos start again with the dragon they paid for.
    if (adsPackChestPending)
        if (const AdsPackChestUnit* unit = AdsPackChestUnit::getAdsPackChestUnit(adsPackChestId))
            db::StepSettings::setIntegerForKey(unit->unitId, 0);
}

// Also serves as the cancel: with newRowId_ at 0 it only clears up and leaves the offers open. The
// state and the row number are read before they are cleared, so the order of the parts matters.
void GameNode::resetMove() {
    GameApplication* app = GameApplication::sharedApplication();
    if (ghostNode) {
        if (ghostNode->getParent() == this) ghostNode->removeFromParentAndCleanup(true);
        ghostNode = nullptr;
        ghostSprite = nullptr;
        underTileSprites = {};
    }
    // Kept because touchMode becomes 1 below, while the highlights to remove depend on the mode
    // the placing ran in. Without an application root, 1 matches neither branch.
    const int state = app ? app->touchMode : 1;
    GameNodeHooks& hooks = GameNodeHooks::shared();
    if (state == 10 || (state == 14 && pendingMainCategory == 3)) {
        if (hooks.resetAllPossibleNursery) hooks.resetAllPossibleNursery();
    } else if (state == 11 || state == 12) {
        if (hooks.resetAllPossibleProHabitat) hooks.resetAllPossibleProHabitat();
    }
    if (breedPending && hooks.showBreedAction) hooks.showBreedAction(breedLabIndex);
    ghostTile = kNoTile;
    if (app) {
        app->touchMode = 1;
        if (app->currentHud) app->currentHud->resetScoreBar();
    }

    // An offer is done only when its dragon's row was stored; otherwise it is still on offer.
    const bool stored = newRowId_ != 0;
    if (todaysOfferPending || todaysOfferFreePending) {
        // Cleared before the hook runs, so a resetMove reached from inside it would not complete
        // the offer a second time.
        todaysOfferPending = todaysOfferFreePending = false;
        if (stored && hooks.completeTodaysOffer) hooks.completeTodaysOffer();
    }
    if (campaignOfferPending) {
        campaignOfferPending = false;
        if (stored && hooks.completeCampaignOffer) hooks.completeCampaignOffer();
    }
    if (challengePending) {
        challengePending = false;
        // The component's status went with the dragon's step (recordGrantInStep); a step that was
        // not stored leaves memory as the tables are.
        if (!stored) {
            Challenge::reloadStoredRows();
        } else if (challengeCompleted_) {
            // The rebuild removes the challenge's object; nothing of it is touched afterwards.
            Challenge::restoreAllChallenge();
            // The selection could still name an object that the rebuild has removed.
            if (app) app->selectedObjectIds.clear();
        }
    }
    challengeCompleted_ = false;
    // The chest's count went with the dragon's step (recordGrantInStep).
    adsPackChestPending = false;
    if (jigsawPending) {
        jigsawPending = false;
        // Completed in the dragon's step; without it the puzzles show what the store holds.
        if (!stored) JigsawManager::sharedManager()->reloadPuzzles();
    }
    breedPending = false;
    fromInventory = false;
    freeProductPending = false;
    // Cleared last, since the settling above depends on it. A caller that needs the outcome has to
    // read it before resetMove, as createNurseryOption and createObjectSentToInventory do.
    newRowId_ = 0;
}
