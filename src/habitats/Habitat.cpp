/*
 * Runs a habitat on the island from its stored row: footprint and picture, the coins its dragons
 * earn, timed level-ups, the button bar, and the dragons living in it. The habitat reaches its row
 * and product through objectIndex into GameApplication's lists, and dragonList holds indices into
 * the dragon lists, so both must follow when those lists change. Touches, button names and
 * protocol codes are passed on to worker methods, and purchases, collections and level-ups are
 * stored inside db::runStep. While the island is built, habitats come first, then dragons, and
 * coins are judged last.
 */
#include "habitats/Habitat.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "battle/DBMyFighter.h"
#include "bridges/VELKFirebaseManager.h"
#include "challenges/Challenge.h"
#include "core/GameApplication.h"
#include "core/ResourceString.h"
#include "core/db/DBCategories.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/DBResources.h"
#include "core/db/DBUserInfo.h"
#include "core/db/ReadTransaction.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "core/db/StoredNumbers.h"
#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/random.h"
#include "engine/sprite.h"
#include "goals/Goal.h"
#include "goals/GoalAssistAnimation.h"
#include "habitats/DragonPlacement.h"
#include "habitats/HabitatShared.h"
#include "habitats/ProductHabitat.h"
#include "island/GameHud.h"
#include "island/VELKTiledMap.h"
#include "ui/CollectResource.h"
#include "ui/StorePanel.h"
#include "ui/UiMetrics.h"

namespace {

GameApplication* app() {
    return GameApplication::sharedApplication();
}

const char* kHabitatFolder = "Images/Habitat/";

}  // namespace

Habitat* Habitat::create(int index) {
    return engine::createWith<Habitat>(index);
}

void Habitat::createAll(engine::Node* layer) {
    size_t made = 0;
    // An unlimited budget builds all habitats and dragons in one call.
    createSome(layer, made, SIZE_MAX);
}

// Builds the island's habitats and dragons in parts. The counter made runs over both lists in a
// row: with 10 habitats, made == 13 means dragon 3 is next. The caller passes the same counter
// back until the result is true; at most budget objects are tried in each call.
bool Habitat::createSome(engine::Node* layer, size_t& made, size_t budget) {
    GameApplication* a = app();
    if (!a || !layer) return true;
    // Only the first part has made == 0, so the hooks are in place before the first habitat of a
    // build exists.
    if (made == 0) DragonPlacement::installIslandHooks();
    // Hundreds of objects read the same few rows: one snapshot of each database, and each
    // category's main category read once, for this part alone (a part ends with its frame).
    db::ReadTransaction reference(db::referenceDatabase());
    db::ReadTransaction player(db::userDatabase());
    DBCategories::MainCategoryMemo categories;
    const size_t habitats = a->habitatProducts.size();
    for (; made < habitats && budget > 0; ++made, --budget) {
        Habitat* habitat = create(static_cast<int>(made));
        if (!habitat) {
            engine::logLine("Habitat: the habitat at " + std::to_string(made) + " could not be made");
            // The loop still advances made, so a row that cannot be built is passed over rather
            // than tried again in the next part.
            continue;
        }
        layer->addChild(habitat);
        habitat->setObjectZOrder();
    }
    if (made < habitats) return false;
    // Then the dragons, each into the first habitat whose key its row names.
    const size_t dragons = a->dragonProductInfos.size();
    // The map from row key to habitat is local, so each part that reaches the dragons builds it
    // again. emplace ignores a key already present, which keeps the first habitat.
    if (made - habitats < dragons && budget > 0) {
        std::map<int, Habitat*> homes;
        for (Objects* object : a->habitatObjects) {
            auto* habitat = dynamic_cast<Habitat*>(object);
            if (habitat && habitat->owned()) homes.emplace(habitat->owned()->my_productid, habitat);
        }
        for (; made - habitats < dragons && budget > 0; ++made, --budget) {
            const size_t d = made - habitats;
            ProductHabitat* dragon = ProductHabitat::create(static_cast<int>(d));
            if (!dragon) {
                engine::logLine("Habitat: the dragon at " + std::to_string(d) + " could not be made");
                continue;
            }
            dragon->setVisible(false);
            // A dragon's my_product_id holds the my_productid of its home as text. Text that is no
            // number becomes 0.
            const int key = std::atoi(a->dragonProducts[d]->my_product_id.c_str());
            const auto found = homes.find(key);
            Habitat* home = found == homes.end() ? nullptr : found->second;
            if (home) {
                home->addProHabitatObjectAtIndex(static_cast<int>(d));
            } else {
                // Kept on the layer, unseen, so the dragon lists still hold a live object.
                engine::logLine("Habitat: dragon " + std::to_string(a->dragonProducts[d]->my_productid) +
                                " names no habitat (" + a->dragonProducts[d]->my_product_id + ")");
                layer->addChild(dragon);
            }
        }
    }
    // A budget used up exactly on the last dragon also returns false, so the coin pass below waits
    // for one more call with a budget above 0.
    if (made - habitats < dragons || budget == 0) return false;
    // init already looked at the coins, but dragonList was empty then and the rate was 0. Only
    // now, with the dragons housed, can a full habitat show its icon.
    for (Objects* object : a->habitatObjects)
        if (auto* habitat = dynamic_cast<Habitat*>(object)) habitat->loadCollectCoin();
    return true;
}

// May be null, as may info(), so callers test the result before using the row.
DBMyProduct* Habitat::owned() const {
    GameApplication* a = app();
    return a ? rowAtIndex(a->habitatProducts) : nullptr;
}

DBProduct* Habitat::info() const {
    GameApplication* a = app();
    return a ? rowAtIndex(a->habitatProductInfos) : nullptr;
}

// Fails when the row or its product is absent. The levels are loaded before the footprint, since
// getExpandSize adds them up, and the footprint before the picture, since addSprite takes its
// width from tileRect.
bool Habitat::init(int index) {
    if (!Objects::init(index)) return false;
    DBMyProduct* row = owned();
    DBProduct* product = info();
    if (!row || !product) {
        engine::logLine("Habitat: no habitat row at " + std::to_string(index));
        return false;
    }
    setName("Habitat");
    productId = product->productid;
    categoryId = product->categoryid;
    mainCategoryId = DBCategories::getMainCategory(categoryId);
    // The row stores four units a level: 8 is level 2, and anything below 4 is level 0, a habitat
    // still being built.
    currentLevel = row->my_level / 4;
    levelRows = DBProductsLevel::levelsForProductId(productId);
    imageName.clear();
    objectType = 3;
    setObjectTileRect();
    makeRed();
    addSprite();
    installTouchListener();
    possibleTarget = false;
    dragonList.clear();
    // The bar starts from the stored time stamp, so an upgrade begun in an earlier session goes on
    // from where it should be by now.
    if (row->level_time_stamp != 0)
        setProgressBar(static_cast<int>(row->level_time_stamp), getUpdateTime(), 0, true);
    loadCollectCoin();
    // Joins the list last, so the failure returns above add nothing to habitatObjects.
    if (GameApplication* a = app()) a->habitatObjects.push_back(this);
    return true;
}

void Habitat::removeFromParentAndCleanup(bool cleanup) {
    dropPicture(mainSprite);
    Objects::removeFromParentAndCleanup(cleanup);
}

bool Habitat::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    GameApplication* a = app();
    if (!a || !touch) return false;
    // A touch the base class refuses still goes on in state 11, where an inventory or hatched
    // dragon is being placed, and on a habitat the tutorial points to.
    if (!Objects::onTouchBegan(touch, event) && a->touchMode != 11 && !isGoalProductFound()) return false;
    // One object takes a touch: the flag set further down keeps later habitats from answering the
    // same one.
    if (a->objectTouchTaken) return false;
    const int mode = a->touchMode;
    const engine::Vec2 world = touch->getLocation();
    const engine::Vec2 tile = VELKTiledMap::sharedManager()->tilePosFromLocation(world);
    // The touch must lie in the picture's box and also either on the habitat's own tiles or on the
    // part of the picture detect_alpha accepts, so empty corners do not count.
    if (mainSprite && checkSpriteTouch(mainSprite, world) &&
        (isTiledTouched(tile) || detect_alpha(mainSprite, world, imageName))) {
        // In the idle state 1 any habitat takes the touch; in state 7 only the selected one or a
        // highlighted target; in the other states only a highlighted target. In state 11, then, a
        // tap on a habitat that cannot house the dragon is refused.
        const bool take = mode == 1 || (mode == 7 && (isSelectObjectSelf() || possibleTarget)) ||
                          (mode != 7 && possibleTarget);
        if (take) a->objectTouchTaken = true;
        return take;
    }
    // The action icon is tested on its own, since it can reach outside the picture.
    if (actionKind != 0 && actionSprite && actionSprite->getParent() == this &&
        checkSpriteTouch(actionSprite, world)) {
        a->objectTouchTaken = true;
        return true;
    }
    // In state 7 the selected habitat without an action icon also accepts a touch that missed it,
    // but leaves objectTouchTaken unset.
    return actionKind == 0 && mode == 7 && isSelectObjectSelf();
}

// ---- footprint and picture

int Habitat::getExpandSize() const {
    // Level 0 has no growth. Above it, the growth of the levels reached is summed: with expandSize
    // 0, 1 and 1 for levels 1 to 3, a level 3 habitat is 2 tiles longer on each side than its
    // product's size.
    if (currentLevel < 1) return 0;
    int size = 0;
    // Each level's first row once, up to the current level: walking the levels themselves would
    // take seconds for the level a damaged file holds.
    std::set<int> counted;
    for (const auto& level : levelRows)
        if (level && level->levelid >= 1 && level->levelid <= currentLevel &&
            counted.insert(level->levelid).second)
            size += level->expandSize;
    // A running upgrade counts the next level's growth from its start, so the larger ground is
    // held during the wait and finishing needs no new space.
    const DBMyProduct* row = owned();
    if (row && row->level_time_stamp != 0) size += getUdateExpandSize();
    return size;
}

int Habitat::getUdateExpandSize() const {
    // With no next level there is nothing to grow.
    const DBProductsLevel* next = getLevelForLevel(currentLevel + 1);
    return next ? next->expandSize : 0;
}

void Habitat::setObjectTileRect() {
    const DBMyProduct* row = owned();
    const DBProduct* product = info();
    if (!row || !product) return;
    const int expand = getExpandSize();
    int w = product->sizeX;
    int h = product->sizeY;
    // Rotation swaps the product's sides, while the growth goes on both alike: a rotated 3 by 2
    // product with a growth of 1 covers 3 by 4 tiles.
    if (row->is_rotate == 1) std::swap(w, h);
    tileRect = engine::Rect(static_cast<float>(row->tileposx), static_cast<float>(row->tileposy),
                            static_cast<float>(expand + w), static_cast<float>(expand + h));
    setObjectPosition();
    setPreMoveComponent();
}

void Habitat::addSprite() {
    // Below level 1 the common building picture is shown; from level 1 on the picture depends on
    // the product alone, not on the level.
    const std::string name = currentLevel < 1
                                 ? std::string(kHabitatFolder) + "default-habitat.png"
                                 : std::string(kHabitatFolder) + "p" + std::to_string(productId) + ".png";
    // The sprite is replaced only when the name changes. imageName has to follow it, since the
    // touch test passes that name to detect_alpha.
    if (name != imageName || !mainSprite) {
        if (mainSprite) mainSprite->removeFromParentAndCleanup(true);
        mainSprite = engine::Sprite::create(name);
        addChild(mainSprite);
        imageName = name;
    }
    const float s = UiMetrics::scale();
    mainSprite->setScale(s);
    const float tileWidth = VELKTiledMap::sharedManager()->tileWidth;
    // The width is that of the tile diamond, half the sum of both sides: 4 by 4 tiles of width 64
    // give 256. The sprite is scaled first because the height uses its scale.
    setContentSize(engine::Size(tileWidth * (tileRect.size.width + tileRect.size.height) / 2,
                                mainSprite->getContentSize().height * mainSprite->getScaleY()));
    mainSprite->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    // Kept so that the highlight and the red colour can be undone later.
    baseColor = mainSprite->getColor();
    touchPlaceChanged();
}

// ---- coins

int Habitat::earnedCoins(int32_t coinsPerMinute, int64_t seconds) {
    // The rate is per minute and the fraction of a coin is dropped: 30 a minute over 45 seconds is
    // 22.5, paid as 22.
    const float perSecond = static_cast<float>(coinsPerMinute) / 60.0f;
    return static_cast<int32_t>(static_cast<double>(perSecond) * static_cast<double>(seconds));
}

// Adds up the rates of the housed dragons, multiplies by the time since the last collection and
// keeps the result between 0 and the capacity. Nothing is stored, so it can be asked at any time.
int Habitat::calculateCollectCoin() const {
    const int64_t now = GameApplication::getTime();
    GameApplication* a = app();
    const DBMyProduct* row = owned();
    if (!a || !row) return 0;
    int32_t rate = 0;
    // Indices that no longer fit the dragon lists are passed over.
    for (int d : dragonList) {
        if (d < 0 || static_cast<size_t>(d) >= a->dragonProducts.size() ||
            static_cast<size_t>(d) >= a->dragonProductInfos.size())
            continue;
        const DBMyProduct* dragon = a->dragonProducts[static_cast<size_t>(d)].get();
        const DBProduct* kind = a->dragonProductInfos[static_cast<size_t>(d)].get();
        // A dragon earns its kind's coinRate once per level: my_level 8 with a coinRate of 5 adds
        // 10 a minute. The sum is made unsigned so that an overflow wraps instead of being
        // undefined.
        if (dragon && kind)
            rate = static_cast<int32_t>(static_cast<uint32_t>(rate) +
                                        static_cast<uint32_t>((dragon->my_level / 4) * kind->coinRate));
    }
    // A clock set back before the last collection earns nothing rather than a debt.
    const int earned = std::max(0, earnedCoins(rate, now - row->collect_time_stamp));
    // Time beyond a full habitat earns nothing more, and below level 1 the capacity is 0, so a
    // habitat being built yields nothing.
    return std::min(earned, habitatCapacity());
}

int Habitat::habitatCapacity() const {
    if (currentLevel < 1) return 0;
    const DBProductsLevel* row = getLevelForLevel(currentLevel);
    return row ? row->capacity : 0;
}

int Habitat::getNumberOfSlot() const {
    const DBProductsLevel* row = getLevelForLevel(currentLevel);
    return row ? row->dragonSlots : 0;
}

void Habitat::loadCollectCoin() {
    GameApplication* a = app();
    if (currentLevel < 1 || (a && a->touchMode == 8)) return;
    const int capacity = habitatCapacity();
    // The icon appears only when the habitat is full. This runs again at each coin tick, and the
    // actionSprite test prevents a second icon, or one over an icon of another kind.
    if (capacity > 0 && calculateCollectCoin() >= capacity && !actionSprite) {
        addAction(9);
        if (actionSprite) {
            const float s = UiMetrics::scale();
            auto* coin = engine::Sprite::create("Images/Resources/r-1.png");
            coin->setName("imgResource");
            const float width = coin->getContentSize().width;
            if (width > 0) coin->setScale(24 * s / width);
            const engine::Size icon = actionSprite->getContentSize();
            coin->setPosition(icon.width / 2, icon.height / 2 + 5 * s);
            actionSprite->addChild(coin);
            // The icon turns about the middle of its lower edge, so it rocks on its foot.
            actionSprite->setAnchorPoint(engine::Vec2(0.5f, 0));
            // The random part is 0 to 7, so the pause lasts 4.5 to 11.5 seconds and full habitats
            // do not rock in step.
            const float rest = 4.5f + static_cast<float>(engine::rand() & 7);
            actionSprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
                {engine::RotateTo::create(0.25f, 15), engine::RotateTo::create(0.25f, -15),
                 engine::RotateTo::create(0.25f, 0), engine::DelayTime::create(rest)})));
        }
    }
    // Runs with or without an icon, so the amount shown for the selected habitat keeps rising
    // while it fills.
    updateCoinCollection();
}

void Habitat::updateCoinCollection() {
    GameApplication* a = app();
    // The caption hangs on the HUD, not on this node, so it is updated only by the selected
    // habitat that put it there, and only in the idle state.
    if (!a || !a->currentHud || a->touchMode != 1 || !coinCaptionShown || !isSelectObjectSelf()) return;
    if (auto* caption = dynamic_cast<engine::Label*>(a->currentHud->getChildByName("lblResourceAmount")))
        caption->setString("+" + StorePanel::getStringFromValue(calculateCollectCoin()));
}

void Habitat::removeCoinCaption() {
    GameApplication* a = app();
    // Every habitat's caption has the same name on the HUD. The flag keeps one habitat from
    // removing a caption that another one put up.
    if (coinCaptionShown && a && a->currentHud)
        if (engine::Node* caption = a->currentHud->getChildByName("lblResourceAmount"))
            caption->removeFromParentAndCleanup(true);
    coinCaptionShown = false;
}

void Habitat::collectCoin() {
    // Counted before the time stamp moves: once collect_time_stamp is now, the amount is 0 again.
    const int coins = calculateCollectCoin();
    if (coins <= 0) return;
    DBMyProduct* row = owned();
    if (!row) return;
    // The step changes the row in memory as well, so the old stamp is kept for the undo function
    // to put back when storing fails.
    const int64_t collectedBefore = row->collect_time_stamp;
    // When nothing of it is kept, the coins wait in the habitat and no goal counts them.
    const bool stored = db::runStep(
        [&] {
            if (actionSprite) removeAction();
            engine::AudioEngine::getInstance()->playEffect("Sound/collect-coin.wav");
            row->collect_time_stamp = GameApplication::getTime();
            row->updateDatabase(row->my_productid);
            DBResources::addResource(1, coins);
        },
        [row, collectedBefore] { row->collect_time_stamp = collectedBefore; });
    actionKind = 0;
    // The icon is gone by now even on failure; a later loadCollectCoin can bring it back while the
    // habitat is full.
    if (!stored) {
        engine::log("Habitat: the collection of %d coins was not stored", coins);
        updateCoinCollection();
        return;
    }
    updateCoinCollection();
    GameApplication* a = app();
    if (a && a->currentHud) {
        const engine::Vec2 centre =
            convertToWorldSpace(engine::Vec2(getContentSize().width / 2, getContentSize().height / 2));
        if (CollectResource* fly = CollectResource::create(1, centre)) a->currentHud->addChild(fly, 10000);
    }
    // Goals hear of the coins only after they are stored. Type 15 is reported with this habitat's
    // product, type 14 with a plain "0".
    Goal::checkGoalCompletion(14, "0", coins);
    Goal::checkGoalCompletion(15, std::to_string(productId), coins);
    removeArrowSprite();
    const float s = UiMetrics::scale();
    Challenge::addRewardValueIndex(
        2, this, engine::Vec2(getContentSize().width / 2, getContentSize().height / 2 + 16 * s), coins);
}

// ---- upgrades

void Habitat::progressBarFinished() {
    const DBMyProduct* row = owned();
    // A stamp of 0 means no upgrade is running, so a timer end that arrives after the level was
    // already raised does not raise it again.
    if (!row || row->level_time_stamp == 0) return;
    GameApplication* a = app();
    if (isSelectObjectSelf() && a && a->touchMode == 1) {
        subClassFunction(ObjectProtocolCode::Deselect);
        if (a->currentHud) a->currentHud->resetScoreBar();
    }
    addAction(8);
    finishLevelUpdate();
}

// Raises the level by one, whether the timer ran out or the player tapped the finished icon. The
// row is stored first; picture, menu and goals then follow from the new level.
void Habitat::finishLevelUpdate() {
    DBMyProduct* row = owned();
    const DBProduct* product = info();
    if (!row || !product) return;
    const int oldLevel = currentLevel;
    removeCoinCaption();
    db::runStep([&] {
        // Back to four units a level: from level 2 it writes 12. The sum is made in 64 bits so
        // that a huge stored level cannot overflow before the clamp.
        row->my_level = db::clampedProduct(4, int64_t{oldLevel} + 1);
        row->level_time_stamp = 0;
        // The first completion starts the coin clock; without it, the time before the habitat
        // stood would count as earning time. Experience too is given only for this first
        // completion.
        if (oldLevel == 0) row->collect_time_stamp = GameApplication::getTime();
        row->updateDatabase(row->my_productid);
        if (oldLevel == 0) {
            if (DBUserInfo* user = DBUserInfo::sharedManager()) {
                user->experience += product->experience;
                user->updateUserDatabase(user->uid);
            }
        }
    });
    removeAction();
    currentLevel = row->my_level / 4;
    // Only the step from 0 to 1 changes the picture.
    if (currentLevel == 1) addSprite();
    GameApplication* a = app();
    // Deselecting and selecting again rebuilds the caption and the buttons, which still show the
    // old level.
    if (isSelectObjectSelf() && a && a->touchMode == 1) {
        subClassFunction(ObjectProtocolCode::Deselect);
        setObjectSelected();
    }
    // Level 1 is a finished building, anything higher an upgrade. For product 40 reaching level 3
    // the goal receives "40,3", while the analytics event carries the level left behind, "40,2".
    if (currentLevel == 1) {
        Goal::checkGoalCompletion(12, std::to_string(productId), 1);
        VELKFirebaseManager::sharedManager()->sendAnalyticsEvent(
            "gaeProductBuyComplete", std::to_string(productId) + "," + std::to_string(currentLevel - 1), "0",
            1);
    } else {
        Goal::checkGoalCompletion(13, std::to_string(productId) + "," + std::to_string(currentLevel), 1);
        VELKFirebaseManager::sharedManager()->sendAnalyticsEvent(
            "gaeProductUpdateComplete", std::to_string(productId) + "," + std::to_string(currentLevel - 1),
            "0", 1);
    }
}

// Starts an upgrade or tells the player why it cannot start. The level itself does not change
// here: the row gets a start time and a larger footprint, and finishLevelUpdate does the rest
// later.
void Habitat::updateLevelCallBack() {
    DBMyProduct* row = owned();
    if (!row) return;
    if (!isUpdatePossible()) {
        AlertView* alert = nullptr;
        const DBProductsLevel* next = getLevelForLevel(currentLevel + 1);
        // Comparing with the row count assumes one row per level. The test for next also covers a
        // gap in the rows, and the other branch needs next for its text.
        if (currentLevel == static_cast<int>(levelRows.size()) || !next) {
            alert = AlertView::create("Max Level???", "You have reached max level.", this);
            alert->alertTag = 103;
        } else {
            alert = AlertView::create("Can't update???",
                                      "Town Hall Level " + std::to_string(next->requiredLevel) + " Requried.",
                                      this);
            alert->alertTag = 104;
        }
        alert->addButtonWithTitle("OK");
        alert->show();
        return;
    }
    const std::string price = getUpdatePrice();
    const int grow = getUdateExpandSize();
    // The habitat's own tiles are turned green before the free-space test and red again at the end
    // on both outcomes, so its present footprint does not stand in its own way.
    makeGreen();
    // The origin is the corner with the highest tile numbers, and half the growth, rounded down,
    // moves it outward. From origin 10 and size 3 (tiles 8 to 10), a growth of 2 gives far 11,
    // size 5 and near 7, one tile more on each side. A growth of 1 leaves far at 10 and puts near
    // at 7.
    const engine::Vec2 far(tileRect.origin.x + static_cast<float>(grow / 2),
                           tileRect.origin.y + static_cast<float>(grow / 2));
    const engine::Size size(tileRect.size.width + static_cast<float>(grow),
                            tileRect.size.height + static_cast<float>(grow));
    const engine::Vec2 near(far.x - size.width + 1, far.y - size.height + 1);
    VELKTiledMap* map = VELKTiledMap::sharedManager();
    const bool free =
        map->isTiledRangeOkAt(near) && map->isTiledRangeOkAt(far) && map->isTiledGIDOk(near, size);
    // The resources are asked about only when the ground is free, and a price that is not met
    // brings up no alert from this method.
    if (free && DBResources::isResourcesAvailable(price, true)) {
        // Payment, start time and moved origin are stored in one step, so a charge and the upgrade
        // it pays for belong together.
        db::runStep([&] {
            DBResources::updateResourceFromBuy(price);
            const auto items = ResourceString::items(price);
            if (!items.empty())
                HabitatShared::reportSpent(items.front().type, items.front().amount, "UpdateStart", info());
            row->level_time_stamp = GameApplication::getTime();
            row->tileposx = static_cast<int>(far.x);
            row->tileposy = static_cast<int>(far.y);
            row->updateDatabase(row->my_productid);
        });
        // Must follow the new time stamp: getExpandSize counts the next level's growth only while
        // the stamp is not 0.
        setObjectTileRect();
        addSprite();
        setProgressBar(static_cast<int>(row->level_time_stamp), getUpdateTime(), 0, true);
        if (isSelectObjectSelf()) setObjectMenu();
    } else if (!free) {
        AlertView* alert = AlertView::create("Can't Update???", "Not enough space", this);
        alert->addButtonWithTitle("OK");
        alert->alertTag = 106;
        alert->show();
    }
    makeRed();
}

void Habitat::instantLevelFinish() {
    DBMyProduct* row = owned();
    if (!row || row->level_time_stamp == 0) return;
    // The price follows the seconds left on timer slot 0, so it is worked out afresh at the moment
    // of paying.
    const int price = bucksValueOfTime(slots[0].secondsLeft);
    if (!DBResources::isResourcesAvailable("2," + std::to_string(price), true)) return;
    engine::AudioEngine::getInstance()->playEffect("Sound/instant.wav");
    HabitatShared::reportSpent(2, price, "UpdateInstant", info());
    db::runStep([&] {
        DBResources::addResource(2, -price);
        // The start is moved back by the whole upgrade time and 5 seconds more, so the upgrade
        // counts as over: at time 10000 with 600 seconds to build, the stamp becomes 9395. The
        // level is not raised here; the bar's animation is started next.
        row->level_time_stamp = GameApplication::getTime() - getUpdateTime() - 5;
        row->updateDatabase(row->my_productid);
    });
    removeCoinCaption();
    instantProgressBarAnimation(0);
}

void Habitat::instantLevelAds() {
    VideoAdsManager* ads = VideoAdsManager::sharedManager();
    if (!ads) return;
    ads->placementTag = currentLevel >= 1 ? "Habitat_Instance_Level" : "Habitat_Create";
    ads->showVideoAds(this);
}

void Habitat::provideContentForViewAdd(std::string text) {
    (void)text;
    DBMyProduct* row = owned();
    if (!row) return;
    db::runStep([&] {
        // The stamp goes in together with a function that stores this row, so the cut in waiting
        // time and its saving share one step.
        videoCutInstantSlot(row->level_time_stamp, getUpdateTime(),
                            [row] { row->updateDatabase(row->my_productid); });
    });
}

void Habitat::instantLevelAlert() {
    const int price = bucksValueOfTime(slots[0].secondsLeft);
    AlertView* alert = AlertView::create(
        "Instant Finish???", "Do you want to instant level for " + std::to_string(price) + " bucks", this);
    // The order of the buttons matters: alertViewCallBack finishes the upgrade on index 1, which
    // is YES.
    alert->addButtonWithTitle("NO");
    alert->addButtonWithTitle("YES");
    alert->alertTag = 102;
    alert->show();
}

void Habitat::alertViewCallBack(int alertTag, int buttonIndex) {
    // 103 to 106 only tell the player why nothing happened.
    if (alertTag == 102) {
        if (buttonIndex == 1) instantLevelFinish();
    } else if (alertTag < 103 || alertTag > 106) {
        // Tags outside 102 to 106 are not this class's own and go to the base class.
        Objects::alertViewCallBack(alertTag, buttonIndex);
    }
}

// ---- selection, moving and leaving the island

void Habitat::highLightSelf() {
    setObjectMenu();
    if (mainSprite) hightLightSprite(mainSprite);
    // The caption is built only when none hangs on this habitat, so highlighting twice does not
    // stack two of them.
    if (!captionNode || captionNode->getParent() != this) {
        loadObjectInfo();
        if (captionNameLabel && info()) captionNameLabel->setString(info()->name);
        if (captionLevelLabel) captionLevelLabel->setString("Level " + std::to_string(currentLevel));
    }
}

void Habitat::resetHighLightSelf() {
    if (mainSprite) {
        // The highlight's running action is stopped first; otherwise it could go on changing the
        // colour restored in the next line.
        mainSprite->stopAllActions();
        mainSprite->setColor(baseColor);
    }
    for (TimerSlot& slot : slots)
        slot.menuShown = false;
    if (captionNode && captionNode->getParent() == this) removeChild(captionNode, true);
    // Cleared with the node so that highLightSelf builds a new caption and nothing writes to
    // labels that are gone.
    captionNode = nullptr;
    captionNameLabel = nullptr;
    captionLevelLabel = nullptr;
    removeCoinCaption();
    // This empties the selection of the whole island, not just this habitat's part. Code that
    // needs the selected ids has to read them before a reset, as placeInventoryDragon does before
    // endPlacing.
    if (GameApplication* a = app()) a->selectedObjectIds.clear();
}

void Habitat::setMove() {
    DBMyProduct* row = owned();
    // A negative dropTile is no place to drop on: the method returns before resetMove, so the move
    // goes on.
    if (!row || dropTile.x < 0 || dropTile.y < 0) return;
    row->tileposx = static_cast<int>(dropTile.x);
    row->tileposy = static_cast<int>(dropTile.y);
    row->updateDatabase(row->my_productid);
    // The footprint is worked out from the row, so the new position has to be written there first.
    setObjectTileRect();
    resetMove();
}

void Habitat::sellMySelf() {
    const DBProduct* product = info();
    if (!product) return;
    db::runStep([&] {
        // Paid before the removal, which erases the product entry that sellPrice is read from.
        // Both share one step, so the price and the loss of the habitat go together.
        DBResources::addResource(product->sellPrice);
        removeObjectMySelf();
    });
}

void Habitat::removeObjectMySelf() {
    GameApplication* a = app();
    DBMyProduct* row = owned();
    if (!a || !row) return;
    // Kept in a local because the lists below are still cut at this position after the habitat has
    // left the object list.
    const size_t index = static_cast<size_t>(objectIndex);
    // Its dragons keep their rows and stay in the dragon lists: their nodes wait, unseen, on the
    // island instead of going with the habitat's.
    if (engine::Node* layer = getParent())
        for (int d : dragonList)
            if (d >= 0 && static_cast<size_t>(d) < a->dragonObjects.size())
                if (Objects* dragon = a->dragonObjects[static_cast<size_t>(d)];
                    dragon && dragon->getParent() == this) {
                    // The extra reference keeps the dragon alive between its two parents, when
                    // removal could drop the last one.
                    dragon->retain();
                    dragon->removeFromParentAndCleanup(false);
                    dragon->setVisible(false);
                    layer->addChild(dragon);
                    dragon->release();
                }
    makeGreen();
    DBMyProduct::deleteProduct(row->my_productid);
    removeFromObjectList();
    // The row and product lists lose the same position, as habitatObjects does, so one index keeps
    // naming the same habitat in all of them.
    a->habitatProducts.erase(a->habitatProducts.begin() + static_cast<std::ptrdiff_t>(index));
    if (index < a->habitatProductInfos.size())
        a->habitatProductInfos.erase(a->habitatProductInfos.begin() + static_cast<std::ptrdiff_t>(index));
    if (a->currentHud) a->currentHud->resetScoreBar();
    // Comes last, since leaving the parent may free this habitat.
    removeFromParentAndCleanup(true);
}

// ---- protocol

void Habitat::subClassFunction(ObjectProtocolCode code) {
    // The shared object code reaches what is special to habitats through these codes; a code
    // without a case is ignored.
    switch (code) {
        case ObjectProtocolCode::Select:
            highLightSelf();
            break;
        case ObjectProtocolCode::Deselect:
            resetHighLightSelf();
            break;
        case ObjectProtocolCode::Opacity:
            if (mainSprite) mainSprite->setOpacity(static_cast<uint8_t>(objectOpacity));
            break;
        case ObjectProtocolCode::RebuildButtonBar:
            setObjectMenu();
            break;
        case ObjectProtocolCode::NormalColour:
            if (mainSprite) mainSprite->setColor(baseColor);
            break;
        case ObjectProtocolCode::Red:
            if (mainSprite) mainSprite->setColor(engine::Color3B(255, 0, 0));
            break;
        case ObjectProtocolCode::TimerFinished:
            progressBarFinished();
            break;
        case ObjectProtocolCode::ActionIconTapped:
            // The kind of icon decides what a tap does: 8 completes an upgrade, 9 collects the
            // coins of a full habitat.
            if (actionKind == 8) {
                finishLevelUpdate();
            } else if (actionKind == 9) {
                collectCoin();
                setObjectSelected();
            } else if (actionKind == 11) {
                loadMovieTheater();
            }
            break;
        case ObjectProtocolCode::Sell:
            sellMySelf();
            break;
        case ObjectProtocolCode::Remove:
            removeObjectMySelf();
            break;
        case ObjectProtocolCode::DropAfterMoving:
            setMove();
            break;
        case ObjectProtocolCode::HabitatCoinTick:
            loadCollectCoin();
            break;
        default:
            break;
    }
}

// ---- the button bar and the dragon slots

void Habitat::setObjectMenu() {
    // The old caption belongs to the bar about to be replaced.
    removeCoinCaption();
    GameApplication* a = app();
    if (!a) return;
    const int mode = a->touchMode;
    const char* folder = "Images/Button/";
    const auto item = [folder](const std::string& image, const std::string& name) {
        return VELKButtonItem::create(folder + image, name);
    };
    std::vector<std::unique_ptr<VELKButtonItem>> items;
    const DBMyProduct* row = owned();
    const bool running = row && row->level_time_stamp != 0;
    const int slotCount = getNumberOfSlot();
    // The number of slot buttons varies, so these positions are noted as the bar is filled: with 3
    // slots, collect is button 3 and the upgrade button 4. Slots come first so that slot n is also
    // button n.
    int collectIndex = -1;
    int upgradeIndex = -1;
    enum { kNone, kPrice, kRequired } upgrade = kNone;
    if (mode == 7) {
        items.push_back(item("btn-reset", "reset"));
        items.push_back(item("btn-set", "set"));
    } else if (mode == 1 && currentLevel < 1) {
        items.push_back(item("btn-instant", "instant-level"));
        items.push_back(item("btn-instant-ads", "instant-level-ads"));
        items.push_back(item("btn-move", "move"));
    } else if (mode == 1) {
        for (int n = 0; n < slotCount; ++n)
            items.push_back(item("btn-habitat-slot", "habitat-slot-" + std::to_string(n)));
        collectIndex = static_cast<int>(items.size());
        items.push_back(item("btn-collect-coin", "collect-resource"));
        if (running) {
            upgradeIndex = static_cast<int>(items.size());
            items.push_back(item("btn-instant", "instant-level"));
            items.push_back(item("btn-instant-ads", "instant-level-ads"));
        } else if (isUpdatePossible()) {
            upgradeIndex = static_cast<int>(items.size());
            upgrade = kPrice;
            items.push_back(item("btn-update-level", "update-level"));
        } else if (currentLevel < static_cast<int>(levelRows.size()) && getLevelForLevel(currentLevel + 1)) {
            // The upgrade button stays on the bar when the level required is not reached; it then
            // shows that level, and pressing it leads to the alert in updateLevelCallBack.
            upgradeIndex = static_cast<int>(items.size());
            upgrade = kRequired;
            items.push_back(item("btn-update-level", "update-level"));
        }
        items.push_back(item("btn-move", "move"));
    }
    VELKMenu* menu = VELKMenu::create(items);
    if (!menu) return;
    menu->delegate = this;
    // In state 7 the bar has only reset and set, which carry no further labels.
    if (mode != 1) return;
    if (currentLevel < 1) {
        // While the habitat is being built, the instant button is the first on the bar, hence
        // index 0.
        loadProgressBarMenuItemInfo(0, 0, true);
        return;
    }
    if (running) {
        loadProgressBarMenuItemInfo(upgradeIndex, 0, true);
    } else if (upgrade == kPrice) {
        loadPriceMenuItemInfo(upgradeIndex, getUpdatePrice());
    } else if (upgrade == kRequired) {
        // The next level's row is known to exist here, because kRequired is chosen only after
        // finding it.
        loadCentreTextMenuButton(
            upgradeIndex,
            "Level " + std::to_string(getLevelForLevel(currentLevel + 1)->requiredLevel) + " Requried");
    }
    for (int n = 0; n < slotCount; ++n) {
        engine::Node* button = menu->buttonAtIndex(n);
        if (n < static_cast<int>(dragonList.size())) {
            const int d = dragonList[static_cast<size_t>(n)];
            const DBMyProduct* dragon = d >= 0 && static_cast<size_t>(d) < a->dragonProducts.size()
                                            ? a->dragonProducts[d].get()
                                            : nullptr;
            const DBProduct* kind = d >= 0 && static_cast<size_t>(d) < a->dragonProductInfos.size()
                                        ? a->dragonProductInfos[d].get()
                                        : nullptr;
            const DBMyFighter* fighter = d >= 0 && static_cast<size_t>(d) < a->dragonFighters.size()
                                             ? a->dragonFighters[d].get()
                                             : nullptr;
            loadUpperTextMenuButtonForProduct(n, std::to_string(getProductLevel(dragon)));
            // Loaded between the two texts on purpose: the scaling below takes the button's last
            // child for the icon, which holds only until the lower text is added.
            loadCenterImageMenuButton(n, getIconName(kind, dragon));
            // The icon is shown 64 points wide, in the button's own units.
            if (button && !button->getChildren().empty())
                if (auto* icon = dynamic_cast<engine::Sprite*>(button->getChildren().back()))
                    if (icon->getContentSize().width > 0) icon->setScale(64 / icon->getContentSize().width);
            // A fighter's own name is preferred to the name of its kind, and with neither the text
            // is empty.
            loadLowerTextMenuButton(n, fighter ? fighter->fighter_name : (kind ? kind->name : ""));
        } else {
            loadLowerTextMenuButton(n, "BUY EGGS");
            loadCenterImageMenuButton(n, "Images/Button/btn-buy-egg.png");
        }
    }
    loadResourceCollectionMenuItemInfo(collectIndex);
}

void Habitat::loadResourceCollectionMenuItemInfo(int buttonIndex) {
    GameApplication* a = app();
    VELKMenu* menu = VELKMenu::sharedManager();
    engine::Node* button = menu ? menu->buttonAtIndex(buttonIndex) : nullptr;
    if (!a || !button) return;
    const float s = UiMetrics::scale();
    auto* coin = engine::Sprite::create("Images/Resources/r-1.png");
    coin->setName("imgResource");
    // In the button's own units, as its other labels.
    if (coin->getContentSize().width > 0) coin->setScale(24 / coin->getContentSize().width);
    const float coinWidth = coin->getContentSize().width * coin->getScaleX();
    const float coinHeight = coin->getContentSize().height * coin->getScaleY();
    coin->setPosition(coinWidth / 2 + 20, button->getContentSize().height / 2 + 7.5f);
    button->addChild(coin);
    if (!a->currentHud) return;
    // Removed before a new one is made, since captions are found by name and a second one would
    // make that lookup unclear.
    removeCoinCaption();
    engine::Label* caption =
        StorePanel::createBattleLabel("+" + StorePanel::getStringFromValue(calculateCollectCoin()), 15 * s);
    caption->setName("lblResourceAmount");
    caption->setDimensions(150 * s, button->getContentSize().height);
    caption->setAlignment(engine::TextHAlignment::Left, engine::TextVAlignment::Center);
    const engine::Size win = UiMetrics::winSize();
    const engine::Vec2 bar = menu->getPosition();
    // The bar's row of buttons, 113 points a button, is centred on the window.
    const float rowWidth = static_cast<float>(menu->buttonCount()) * 113 * s;
    // The x position is the button's place in the centred row plus 117 points. With 6 buttons,
    // index 3 and a scale of 1, that is 339 - 339 + 117, so 117 points right of the bar's centre.
    caption->setPosition(
        win.width / 2 + bar.x + static_cast<float>(buttonIndex) * 113 * s - rowWidth / 2 + 117 * s,
        win.height / 2 + bar.y + coinHeight / 2);
    a->currentHud->addChild(caption, 1);
    // Set only once the caption is on the HUD; updateCoinCollection and removeCoinCaption rely on
    // it.
    coinCaptionShown = true;
}

int Habitat::goalSlot(const DBGoals* step) const {
    if (!step) return -1;
    // The part of the target before the first comma is a dragon's product id: "57,2" looks for
    // product 57. The result is the slot it lives in, or -1.
    const auto parts = GameApplication::componentSeparatedByString(step->goal_target, ",");
    return getProHabitatIndex(std::atoi(parts[0].c_str()));
}

void Habitat::menuCallBack(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    const std::string name = node->getName();
    // Reads the slot from the button's name: "habitat-slot-2" splits into three parts and gives 2,
    // any other name gives -1.
    const auto slotOf = [&name]() {
        if (name.find("habitat-slot-") == std::string::npos) return -1;
        const auto parts = GameApplication::componentSeparatedByString(name, "-");
        return parts.size() == 3 ? std::atoi(parts[2].c_str()) : -1;
    };
    Goal* goal = Goal::sharedManager();
    if (goal && !goal->tutorialGoals.empty()) {
        const DBGoals* first = goal->currentTutorialGoal();
        const int type = first ? first->goal_type : 0;
        // During the tutorial only the button the current step asks for works: for type 41 the
        // slot of the wanted dragon, for type 12 the instant finish. The test for 0 or more
        // matters, since two results of -1 would otherwise be equal.
        const bool allowed = (type == 41 && slotOf() >= 0 && slotOf() == goalSlot(first)) ||
                             (type == 12 && name == "instant-level");
        if (!allowed) return;
    } else if (goal && goal->assistArrowShown) {
        // Any button press takes the goal arrow away, but the goal goes on to its next stage only
        // when the press was on the slot it names.
        goal->assistArrowShown = false;
        GoalAssistAnimation::sharedManager()->removeAnimation();
        if (goal->listGoal && goal->listGoal->goalInfo->goal_type == 41 && slotOf() >= 0 &&
            slotOf() == goalSlot((goal->listGoal ? goal->listGoal->goalInfo.get() : nullptr)))
            goal->listGoalPending = true;
    }
    if (name == "set") {
        setMove();
    } else if (name == "reset" || name == "move") {
        Objects::menuCallBack(sender);
    } else if (name == "sell") {
        setSellComponent();
    } else if (name == "info") {
    } else if (name.find("habitat-slot-") != std::string::npos) {
        if (slotOf() >= 0) activeProductCallBack(slotOf());
    } else if (name == "update-level") {
        updateLevelCallBack();
    } else if (name == "instant-level") {
        instantLevelFinish();
    } else if (name == "instant-level-ads") {
        instantLevelAds();
    } else if (name == "collect-resource") {
        collectCoin();
    }
}

void Habitat::activeProductCallBack(int slot) {
    GameApplication* a = app();
    if (!a) return;
    if (slot >= 0 && slot < static_cast<int>(dragonList.size())) {
        removeCoinCaption();
        // The panel of an occupied slot works from these ids: the dragon's index, then its
        // habitat's. In state 12 isAddProHabitatPossible compares the third id with each habitat.
        a->selectedObjectIds = {5, dragonList[static_cast<size_t>(slot)], objectIndex};
        if (a->currentHud) a->currentHud->loadStorePanel(105);
        return;
    }
    // An empty slot leads to the store, so the habitat is deselected before its bar is reset and
    // the panel opens.
    subClassFunction(ObjectProtocolCode::Deselect);
    if (a->currentHud) {
        a->currentHud->resetScoreBar();
        a->currentHud->loadStorePanel(8);
    }
}

void Habitat::setSellComponent() {
    HabitatShared::showSellQuestion(info(), this);
}

// Finds a dragon by kind, so of two dragons of the same product the one in the lower slot is
// returned; -1 when there is none.
int Habitat::getProHabitatIndex(int id) const {
    GameApplication* a = app();
    if (!a) return -1;
    for (size_t n = 0; n < dragonList.size(); ++n) {
        const int d = dragonList[n];
        if (d >= 0 && static_cast<size_t>(d) < a->dragonProducts.size() && a->dragonProducts[d] &&
            a->dragonProducts[d]->productid == id)
            return static_cast<int>(n);
    }
    return -1;
}

// Finds one particular dragon by the key of its row, where getProHabitatIndex would stop at any of
// its kind.
int Habitat::getProHabitatIndexForMyProduct(const DBMyProduct* dragon) const {
    GameApplication* a = app();
    if (!a || !dragon) return -1;
    for (size_t n = 0; n < dragonList.size(); ++n) {
        const int d = dragonList[n];
        if (d >= 0 && static_cast<size_t>(d) < a->dragonProducts.size() && a->dragonProducts[d] &&
            a->dragonProducts[d]->my_productid == dragon->my_productid)
            return static_cast<int>(n);
    }
    return -1;
}

// Gives the first slot whose dragon is below the given level, or -1 when none is.
int Habitat::getProHabitatIndexForLevel(int level) const {
    GameApplication* a = app();
    if (!a) return -1;
    for (size_t n = 0; n < dragonList.size(); ++n) {
        const int d = dragonList[n];
        if (d >= 0 && static_cast<size_t>(d) < a->dragonProducts.size() &&
            getProductLevel(a->dragonProducts[d].get()) < level)
            return static_cast<int>(n);
    }
    return -1;
}

bool Habitat::checkGoalTutorial(const DBGoals* step) const {
    if (!step) return false;
    const auto parts = GameApplication::componentSeparatedByString(step->goal_target, ",");
    // Type 12 fits only while the habitat is still at level 0, and type 13 fits its product at any
    // level. Type 14 fits the first habitat of the list alone, so a single habitat is pointed out.
    switch (step->goal_type) {
        case 12:
            return productId == std::atoi(step->goal_target.c_str()) && currentLevel == 0;
        case 13:
            return std::atoi(parts[0].c_str()) == productId;
        case 14:
            return objectIndex == 0;
        case 41:
            return goalSlot(step) >= 0;
        default:
            return false;
    }
}

// Also used by onTouchBegan, where it lets a tutorial habitat take a touch the base class refused.
bool Habitat::isGoalProductFound() {
    return isTutorialStep([this](const DBGoals* step) { return checkGoalTutorial(step); });
}

bool Habitat::isGoalListProductFound() {
    return isGoalListStep([this](const DBGoals* step) { return checkGoalTutorial(step); });
}

// ---- placing and moving dragons

bool Habitat::isAddProHabitatPossible() const {
    GameApplication* a = app();
    const DBProduct* home = info();
    // A habitat still being built cannot house a dragon.
    if (!a || !home || currentLevel == 0) return false;
    if (static_cast<int>(dragonList.size()) >= getNumberOfSlot()) return false;
    // In state 12 a dragon is moving house, and the habitat it lives in is no target.
    if (a->touchMode == 12 && a->selectedObjectIds.size() > 2 && a->selectedObjectIds[2] == objectIndex)
        return false;
    if (a->pendingPlacementList.empty() || !a->pendingPlacementList.front()) return false;
    const DBProduct* dragon = a->pendingPlacementList.front().get();
    // One shared element is enough. A dragon with the extra elements "3,5" may enter a habitat of
    // element 5. Empty parts are skipped because atoi would read them as element 0.
    if (dragon->element == home->element) return true;
    for (const std::string& part : GameApplication::componentSeparatedByString(dragon->extraElements, ","))
        if (!part.empty() && std::atoi(part.c_str()) == home->element) return true;
    return false;
}

void Habitat::setAllPossibleProHabitat() {
    GameApplication* a = app();
    if (!a) return;
    a->habitatOptions.clear();
    for (Objects* object : a->habitatObjects) {
        auto* habitat = dynamic_cast<Habitat*>(object);
        if (!habitat || !habitat->isAddProHabitatPossible()) continue;
        a->habitatOptions.push_back(habitat);
        habitat->showArrowSprite();
        habitat->highLightSelf();
        // This flag lets onTouchBegan take a touch, and onTouchEnded act on it, while a dragon is
        // waiting for its place.
        habitat->possibleTarget = true;
    }
    if (!a->habitatOptions.empty())
        if (auto* first = dynamic_cast<Habitat*>(a->habitatOptions.front())) first->setFocus(true);
}

void Habitat::resetAllPossibleProHabitat() {
    GameApplication* a = app();
    if (!a) return;
    // Only the habitats listed as options were marked, so undoing those is enough; the list is
    // emptied after the walk.
    for (engine::Node* node : a->habitatOptions)
        if (auto* habitat = dynamic_cast<Habitat*>(node)) {
            habitat->removeArrowSprite();
            habitat->resetHighLightSelf();
            habitat->possibleTarget = false;
        }
    a->habitatOptions.clear();
}

void Habitat::addProHabitatObjectAtIndex(int dragonIndex) {
    GameApplication* a = app();
    if (!a || dragonIndex < 0 || static_cast<size_t>(dragonIndex) >= a->dragonObjects.size()) return;
    // The dragon takes its slot even when it has no live node, so the slot count and the coins
    // still include it.
    dragonList.push_back(dragonIndex);
    Objects* dragon = a->dragonObjects[static_cast<size_t>(dragonIndex)];
    if (!dragon) return;
    dragon->setVisible(true);
    if (dragon->getParent() != this) {
        // Held across the change of parent, as removal could otherwise free it. The false keeps
        // its actions for the new parent.
        dragon->retain();
        if (dragon->getParent()) dragon->removeFromParentAndCleanup(false);
        addChild(dragon, 9);
        dragon->release();
    }
}

void Habitat::removeMoveProHabitat(int dragonIndex) {
    dragonList.erase(std::remove(dragonList.begin(), dragonList.end(), dragonIndex), dragonList.end());
}

void Habitat::layoutDragons() {
    GameApplication* a = app();
    if (!a) return;
    const float s = UiMetrics::scale();
    // Dragons stand 64 points apart, starting at -32: slots 0, 1 and 2 are at -32, 32 and 96
    // before scaling.
    for (size_t p = 0; p < dragonList.size(); ++p) {
        const int d = dragonList[p];
        if (d >= 0 && static_cast<size_t>(d) < a->dragonObjects.size() && a->dragonObjects[d])
            a->dragonObjects[d]->setPosition((64 * static_cast<float>(p) - 32) * s, 48 * s);
    }
}

void Habitat::addMoveProHabitat() {
    GameApplication* a = app();
    DBMyProduct* row = owned();
    // movingDragon holds the dragon's index and then the index of the habitat it leaves.
    if (!a || !row || a->movingDragon.size() < 2) return;
    const int d = a->movingDragon[0];
    const int source = a->movingDragon[1];
    if (d < 0 || static_cast<size_t>(d) >= a->dragonProducts.size()) return;
    // Taken out of the old habitat before it is added here, so the dragon is listed once even when
    // both are the same habitat.
    if (source >= 0 && static_cast<size_t>(source) < a->habitatObjects.size())
        if (auto* from = dynamic_cast<Habitat*>(a->habitatObjects[static_cast<size_t>(source)]))
            from->removeMoveProHabitat(d);
    DBMyProduct* dragon = a->dragonProducts[static_cast<size_t>(d)].get();
    // The dragon's new home, inside the move's step when there is one.
    db::runStep([&] {
        dragon->my_product_id = std::to_string(row->my_productid);
        dragon->updateDatabase(dragon->my_productid);
    });
    dragonList.push_back(d);
    if (static_cast<size_t>(d) < a->dragonObjects.size())
        if (Objects* node = a->dragonObjects[static_cast<size_t>(d)]) {
            node->retain();
            if (node->getParent()) node->removeFromParentAndCleanup(false);
            addChild(node, 9);
            node->setVisible(true);
            node->release();
        }
    layoutDragons();
    // Ending the move takes the highlights off and can clear the selection with them, so this
    // habitat is selected only afterwards.
    DragonPlacement::endPlacing();
    setObjectSelected();
}

void Habitat::updateSellProHabitat() {
    GameApplication* a = app();
    const DBMyProduct* row = owned();
    if (!a || !row) return;
    // Rebuilt from the stored rows rather than patched: when a dragon leaves the lists, the
    // indices of those behind it shift, and the old entries would name the wrong dragons.
    dragonList.clear();
    for (size_t d = 0; d < a->dragonProducts.size(); ++d)
        if (a->dragonProducts[d] &&
            std::atoi(a->dragonProducts[d]->my_product_id.c_str()) == row->my_productid)
            dragonList.push_back(static_cast<int>(d));
    layoutDragons();
}

void Habitat::updateAllSellProHabitat() {
    GameApplication* a = app();
    if (!a) return;
    // Dragons are grouped by home in one pass, so each habitat needs a single lookup instead of a
    // walk over all dragons. A habitat missing from the map has none left, and its list is
    // emptied.
    std::map<int, std::vector<int>> byHome;
    for (size_t d = 0; d < a->dragonProducts.size(); ++d)
        if (a->dragonProducts[d])
            byHome[std::atoi(a->dragonProducts[d]->my_product_id.c_str())].push_back(static_cast<int>(d));
    for (Objects* object : a->habitatObjects) {
        auto* habitat = dynamic_cast<Habitat*>(object);
        const DBMyProduct* row = habitat ? habitat->owned() : nullptr;
        if (!row) continue;
        const auto home = byHome.find(row->my_productid);
        if (home == byHome.end())
            habitat->dragonList.clear();
        else
            habitat->dragonList = home->second;
        habitat->layoutDragons();
    }
}

void Habitat::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    Objects::onTouchEnded(touch, event);
    GameApplication* a = app();
    // The state is read after the base class has handled the touch, since that may have changed
    // it.
    if (!a || a->touchMode == 1 || !possibleTarget) return;
    if (a->touchMode == 11) {
        // createProductHabitat is called right after, and its inventory road reads the habitat's
        // index from the second id.
        a->selectedObjectIds = {3, objectIndex};
        DragonPlacement::createProductHabitat();
    } else if (a->touchMode == 12) {
        addMoveProHabitat();
    }
}

// Overridden to do nothing, so a cancelled touch neither places nor moves a dragon.
void Habitat::onTouchCancelled(engine::Touch*, engine::Event*) {}
