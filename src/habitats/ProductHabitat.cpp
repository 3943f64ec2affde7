/*
 * Builds one dragon's node from the rows at its list index, then prices and stores its feeds,
 * bought levels and sale. init refuses to build without an owned row and a catalogue row, and
 * lists the node in dragonObjects as its last step. feedCallBack and updateLevelBucks follow one
 * path: they take foodActionReady, pay, raise my_level, let levelGained bring the fighter and
 * actor up to date, and armAgain gives the flag back. A sale credits the price, then takes the
 * dragon out of the database, the parallel lists and the scene, in that order, because the index
 * is what finds its rows.
 */
#include "habitats/ProductHabitat.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "battle/DBFighterAttributes.h"
#include "battle/DBMyFighter.h"
#include "battle/Elements.h"
#include "core/GameApplication.h"
#include "core/db/DBCategories.h"
#include "core/db/DBMyBreed.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/DBResources.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "core/db/StoredNumbers.h"
#include "engine/actions.h"
#include "engine/event.h"
#include "engine/log.h"
#include "habitats/Habitat.h"
#include "habitats/HabitatShared.h"
#include "island/GameHud.h"
#include "orbs/DBMyOrb.h"
#include "ui/SpineObject.h"
#include "ui/VELKScoreBar.h"

namespace {

GameApplication* app() {
    return GameApplication::sharedApplication();
}

}  // namespace

ProductHabitat* ProductHabitat::create(int index) {
    return engine::createWith<ProductHabitat>(index);
}

ProductHabitat::~ProductHabitat() {
    if (GameApplication* a = app())
        for (Objects*& entry : a->dragonObjects)
            if (entry == this) entry = nullptr;
}

// The list entry owns the row, so the pointer is good only until the entry is erased, as
// removeObjectMySelf does. Fetch it again instead of keeping it.
DBMyProduct* ProductHabitat::owned() const {
    return app() ? rowAtIndex(app()->dragonProducts) : nullptr;
}

DBProduct* ProductHabitat::info() const {
    return app() ? rowAtIndex(app()->dragonProductInfos) : nullptr;
}

DBMyFighter* ProductHabitat::fighter() const {
    return app() ? rowAtIndex(app()->dragonFighters) : nullptr;
}

DBFighterAttributes* ProductHabitat::attributes() const {
    return app() ? rowAtIndex(app()->dragonFighterAttributes) : nullptr;
}

bool ProductHabitat::init(int index) {
    if (!Objects::init(index)) return false;
    const DBMyProduct* row = owned();
    const DBProduct* product = info();
    if (!row || !product) {
        engine::logLine("ProductHabitat: no dragon row at " + std::to_string(index));
        return false;
    }
    setName("ProductHabitat");
    productId = product->productid;
    categoryId = product->categoryid;
    mainCategoryId = DBCategories::getMainCategory(categoryId);
    currentLevel = getProductLevel(row);
    imageName = "p" + std::to_string(productId) + ".png";
    addAnimation();
    objectType = 5;
    // A zero time_stamp means no coin timer is running, so no bar is made.
    if (row->time_stamp != 0)
        setProgressBar(static_cast<int>(row->time_stamp), getCollectCoinTime(), 0, false);
    installTouchListener();
    foodActionReady = true;
    // A dragon away with an orb still gets its node and its list entry, so that the indexes match;
    // it is only hidden.
    if (getWorkStatus() == 2) setVisible(false);
    if (GameApplication* a = app()) a->dragonObjects.push_back(this);
    return true;
}

void ProductHabitat::removeFromParentAndCleanup(bool cleanup) {
    // The delayed calls of armAgain and addAnimation capture this object, so they are stopped
    // before the node leaves its parent.
    unscheduleAllCallbacks();
    stopAllActions();
    Objects::removeFromParentAndCleanup(cleanup);
}

bool ProductHabitat::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (!touch || !Objects::onTouchBegan(touch, event)) return false;
    const engine::Vec2 p = convertToNodeSpace(touch->getLocation());
    const engine::Size size = getContentSize();
    if (!(p.x > 0 && p.x < size.width && p.y > 0 && p.y < size.height)) return false;
    if (app() && app()->touchMode == 1) app()->objectTouchTaken = true;
    return true;
}

void ProductHabitat::onTouchCancelled(engine::Touch*, engine::Event*) {}

int ProductHabitat::getWorkStatus() const {
    GameApplication* a = app();
    const DBMyProduct* row = owned();
    if (!a || !row) return 0;
    // A dragon may be either parent, so both ids are compared. A missing row also gives 0, which
    // callers cannot tell from a free dragon.
    for (const auto& breed : a->activeBreeds)
        if (breed &&
            (breed->my_productid_1 == row->my_productid || breed->my_productid_2 == row->my_productid))
            return 1;
    for (const auto& orb : a->ownedOrbs)
        if (orb && orb->my_productid == row->my_productid) return 2;
    return 0;
}

int ProductHabitat::getCollectCoinAmount() const {
    return Objects::getCollectCoinAmount(info(), getProductLevel(owned()));
}

int ProductHabitat::getCollectCoinTime() const {
    const DBProduct* product = info();
    return product ? getStringTimeInSecond(product->coinTime) : 0;
}

int ProductHabitat::productFeedValue(int level, const DBProduct* product) {
    double base = 0;
    // Each band starts from the last value of the band before: level 9 gives 5 * 256 = 1280, level
    // 15 about 6178, level 20 about 15372. Changing one constant alone makes the price jump at the
    // border.
    if (level >= 21)
        base = 15372 * std::pow(1.1, level - 20);
    else if (level >= 16)
        base = 6178 * std::pow(1.2, level - 15);
    else if (level >= 10)
        base = 1280 * std::pow(1.3, level - 9);
    else
        base = 5 * std::pow(2.0, level - 1);
    const double factor =
        product ? Elements::sharedManager()->factorForElement(product->element, product->extraElements) : 1.0;
    // The fraction is cut twice, before and after the element factor, and the multiplication by 4
    // comes last, so the price is a multiple of 4. Level 16 has base 7413.6, cut to 7413, and
    // costs 29652 at factor 1. Level 1 at factor 1.5 gives 7.5, cut to 7, and costs 28, not 30.
    const auto whole = static_cast<int32_t>(base);
    return 4 * static_cast<int32_t>(factor * static_cast<double>(whole));
}

int ProductHabitat::productFeedValue(const DBMyProduct* owned, const DBProduct* product) {
    return productFeedValue(getProductLevel(owned), product);
}

int ProductHabitat::feedBucksValue(const DBMyProduct* owned, const DBProduct*) {
    if (!owned) return 0;
    // Pays for the steps still missing to the next level, at 5 gems a step: at level 3 with
    // my_level 13, 4 * 4 - 13 = 3 steps cost 15. Food already given therefore lowers the price.
    return db::clampedProduct(5, int64_t{4} * (getProductLevel(owned) + 1) - owned->my_level);
}

void ProductHabitat::armAgain() {
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.2f), engine::CallFunc::create([this] { resetFoodActionDone(); })}));
}

void ProductHabitat::levelGained(int oldLevel) {
    DBMyProduct* row = owned();
    if (!row) return;
    // The row must already hold the raised my_level here, because both the cached level and a
    // rebuilt actor are read from it.
    currentLevel = getProductLevel(row);
    if (row->my_level % 4 != 0) return;
    if (getAgeValue(oldLevel) != getAgeValue(currentLevel) && (currentLevel == 4 || currentLevel == 7))
        addAnimation();
    if (DBMyFighter* f = fighter()) {
        f->fighter_level += 1;
        f->updateDatabase();
    }
}

void ProductHabitat::feedCallBack() {
    if (!foodActionReady) return;
    foodActionReady = false;
    DBMyProduct* row = owned();
    const DBProduct* product = info();
    if (row && product) {
        const int price = productFeedValue(row, product);
        if (DBResources::isResourcesAvailable("3," + std::to_string(price), true)) {
            // The old level has to be taken before my_level changes, since levelGained compares
            // the ages of the two levels.
            const int oldLevel = getProductLevel(row);
            db::runStep([&] {
                DBResources::addResource(3, -price);
                // One press buys four steps at once, which matches the factor 4 in
                // productFeedValue.
                row->my_level += 4;
                row->updateDatabase(row->my_productid);
                levelGained(oldLevel);
            });
        }
    }
    // Reached also when a row is missing or the food is short; otherwise the flag would stay down
    // and the dragon could not be fed again.
    armAgain();
}

void ProductHabitat::updateLevelBucks() {
    if (!foodActionReady) return;
    foodActionReady = false;
    DBMyProduct* row = owned();
    if (row) {
        // The price depends on my_level, so it is worked out before the step below overwrites it.
        const int price = feedBucksValue(row, info());
        const int oldLevel = getProductLevel(row);
        db::runStep([&] {
            DBResources::addResource(2, -price);
            // Sets the level's exact start instead of adding 4, so steps already fed are used up:
            // level 3 with my_level 13 goes to 16, not 17. The result is a multiple of 4, which
            // levelGained needs to raise the fighter.
            row->my_level = db::clampedProduct(4, int64_t{oldLevel} + 1);
            row->updateDatabase(row->my_productid);
            levelGained(oldLevel);
        });
    }
    armAgain();
}

void ProductHabitat::addAnimation() {
    if (actor) {
        actor->removeFromParentAndCleanup(true);
        actor = nullptr;
    }
    actor = SpineObject::create(info(), owned());
    if (!actor) return;
    actor->setName("actor");
    addChild(actor, 1000);
    actor->addShadow();
    // The actor stays hidden until its walk starts. During init this node has no parent yet, and
    // the walking area is taken from the parent's size, hence the short delay.
    actor->setVisible(false);
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.1f), engine::CallFunc::create([this] { startSpineObjectMove(); })}));
}

void ProductHabitat::startSpineObjectMove() {
    if (!actor) return;
    actor->setVisible(true);
    const engine::Node* home = getParent();
    const engine::Size area = home ? home->getContentSize() : engine::Size();
    const DBProduct* product = info();
    // The walk covers the parent's full width but half its height: a 300 by 200 parent gives an
    // area of 300 by 100.
    actor->setSpineObjectMove(engine::Rect(0, 0, area.width, area.height / 2),
                              product ? product->walkSpeed : "0");
}

void ProductHabitat::sellMySelf() {
    const DBProduct* product = info();
    if (!product) return;
    db::runStep([&] {
        // The price is read before the removal, which erases this dragon's entry in the catalogue
        // list. Nothing here may use the object after removeObjectMySelf, as its release can free
        // it.
        DBResources::addResource(product->sellPrice);
        removeObjectMySelf();
    });
}

void ProductHabitat::removeObjectMySelf() {
    GameApplication* a = app();
    DBMyProduct* row = owned();
    if (!a || !row) return;
    // Leaving the parent may drop the last reference, so one is held until the method has finished
    // with its members.
    retain();
    // The habitat's id and the list index are copied now, because the row is erased before the
    // habitat is looked up. A negative objectIndex turns into a huge size_t, which the bound check
    // in drop rejects.
    const int key = std::atoi(row->my_product_id.c_str());
    const size_t index = static_cast<size_t>(objectIndex);
    DBMyProduct::deleteProduct(row->my_productid);
    if (const DBMyFighter* f = fighter()) DBMyFighter::deleteDatabase(f->my_fighterid);
    removeFromObjectList();
    const auto drop = [index](auto& list) {
        if (index < list.size()) list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    };
    // The four lists are parallel, so the same index goes from each; skipping one would pair later
    // dragons with another dragon's rows.
    drop(a->dragonProducts);
    drop(a->dragonProductInfos);
    drop(a->dragonFighters);
    drop(a->dragonFighterAttributes);
    // Cleared before resetScoreBar, which sends Deselect to the selected object; the dragon being
    // sold should no longer be that object.
    a->selectedObjectIds.clear();
    // The last of its kind leaves the dragon book's count of kinds owned.
    if (VELKScoreBar* bar = VELKScoreBar::sharedManager()) bar->updateDragonBookHud();
    if (a->currentHud) a->currentHud->resetScoreBar();
    removeFromParentAndCleanup(true);
    a->touchMode = 1;
    Habitat::updateAllSellProHabitat();
    Habitat* home = nullptr;
    for (Objects* object : a->habitatObjects)
        if (auto* habitat = dynamic_cast<Habitat*>(object))
            if (!home && habitat->owned() && habitat->owned()->my_productid == key) home = habitat;
    if (home) home->setObjectSelected();
    release();
}

void ProductHabitat::setSellComponent() {
    HabitatShared::showSellQuestion(info(), this);
}

void ProductHabitat::showBusyAlert() {
    const DBMyFighter* f = fighter();
    // The fighter's own name comes first, then the catalogue name, then an empty text.
    const std::string name = f ? f->fighter_name : (info() ? info()->name : "");
    GameApplication* a = app();
    const std::string theme = a && !a->themeWord.empty() ? a->themeWord : "Dragon";
    std::string message;
    switch (getWorkStatus()) {
        case 1:
            message = name + " " + theme + " is busy in breed lab. Instant breed to available " + name + " " +
                      theme + ".";
            break;
        case 2:
            message = name + " " + theme + " is sent to collect orb. Instant collect orb to available " +
                      name + " " + theme + ".";
            break;
        default:
            message = name + " is busy.";
            break;
    }
    AlertView* alert = AlertView::create("BUSY!!!", message, this);
    alert->addButtonWithTitle("OK");
    alert->alertTag = 101;
    alert->show();
}

void ProductHabitat::alertViewCallBack(int alertTag, int buttonIndex) {
    Objects::alertViewCallBack(alertTag, buttonIndex);
}

void ProductHabitat::subClassFunction(ObjectProtocolCode code) {
    if (code == ObjectProtocolCode::TimerFinished) addAction();
}
