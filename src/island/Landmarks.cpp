/*
 * Runs the special buildings, with productId choosing the picture, the panel a tap opens and any
 * extra behaviour. Rows are found by objectIndex in two parallel lists, and readRows refreshes the
 * cached pointers before they are used. The movie theater looks for a habitat or farm to carry its
 * offer. The ship yard is a cycle driven by slot 0 and currentOrder: the dock time ends in a
 * cast-off, the voyage's end brings the ship back, and its arrival fetches the next order. Status
 * changes are stored before the ship starts to move, so the animation only follows the database.
 */
#include "island/Landmarks.h"

#include <utility>

#include "battle/TowerOblivion.h"
#include "bridges/VELKFirebaseManager.h"
#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/DBCategories.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/DBResources.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/sprite.h"
#include "farm/Farm.h"
#include "goals/Goal.h"
#include "habitats/Habitat.h"
#include "island/GameHud.h"
#include "island/GameNode.h"
#include "island/VELKTiledMap.h"
#include "orbs/DBOrders.h"
#include "skeleton/skeleton.h"
#include "ui/SpineObject.h"
#include "ui/UiMetrics.h"

namespace {

GameApplication* app() {
    return GameApplication::sharedApplication();
}

std::string gemsName() {
    std::shared_ptr<DBResources> gems = DBResources::resourceForType(2);
    return gems ? gems->resource_name : "";
}

const char* kMovieKey = "loadMovieTheaterIcon";
constexpr int kComingSoonTag = 101;
constexpr int kShipReturnTag = 102;

}  // namespace

SpecialObjects* SpecialObjects::create(int index) {
    return engine::createWith<SpecialObjects>(index);
}

// A building that cannot be created is skipped. The drawing order is set only after the building
// has joined the layer.
void SpecialObjects::createAll(engine::Node* layer) {
    GameApplication* a = app();
    if (!a || !layer) return;
    for (size_t i = 0; i < a->specialProducts.size(); ++i)
        if (SpecialObjects* building = create(static_cast<int>(i))) {
            layer->addChild(building);
            building->setObjectZOrder();
        }
}

SpecialObjects::~SpecialObjects() = default;

DBMyProduct* SpecialObjects::ownedRow() const {
    GameApplication* a = app();
    if (a && objectIndex >= 0 && static_cast<size_t>(objectIndex) < a->specialProducts.size() &&
        a->specialProducts[static_cast<size_t>(objectIndex)])
        return a->specialProducts[static_cast<size_t>(objectIndex)].get();
    return missingOwned_.get();
}

DBProduct* SpecialObjects::catalogueRow() const {
    GameApplication* a = app();
    if (a && objectIndex >= 0 && static_cast<size_t>(objectIndex) < a->specialProductInfos.size() &&
        a->specialProductInfos[static_cast<size_t>(objectIndex)])
        return a->specialProductInfos[static_cast<size_t>(objectIndex)].get();
    return missingInfo_.get();
}

// The cached pointers are plain ones and go stale when a removal shifts the lists, so methods call
// this before they read them.
void SpecialObjects::readRows() {
    activeSpecialObjects = ownedRow();
    productInfo = catalogueRow();
}

bool SpecialObjects::init(int index) {
    if (!Objects::init(index)) return false;
    setName("SpecialObjects");
    // A row out of step with the lists reads as zeros.
    missingOwned_ = std::make_unique<DBMyProduct>();
    missingInfo_ = std::make_unique<DBProduct>();
    readRows();
    engine::log("SpecialObjects objectAtIndex %d", index);
    engine::log("SpecialObjects activeSpecialObjects->productid %d", activeSpecialObjects->productid);
    productId = productInfo->productid;
    categoryId = productInfo->categoryid;
    mainCategoryId = DBCategories::getMainCategory(categoryId);
    objectType = 13;
    float w = static_cast<float>(productInfo->sizeX);
    float h = static_cast<float>(productInfo->sizeY);
    // A turned building swaps its sides: a 4 by 6 product covers 6 by 4 tiles.
    if (activeSpecialObjects->is_rotate != 0) std::swap(w, h);
    tileRect = engine::Rect(static_cast<float>(activeSpecialObjects->tileposx),
                            static_cast<float>(activeSpecialObjects->tileposy), w, h);

    const std::string id = std::to_string(productId);
    switch (productId) {
        case kMovieTheater:
            imageName = GlobalConstants::SpecialObjectsMovieTheaterPath + "p" + id + ".png";
            break;
        case kShipYard:
            // The yard's building uses the "-1" picture; "-2" is the ship, which shipImageName
            // names.
            imageName = GlobalConstants::SpecialObjectsShipPath + "p" + id + "-1.png";
            break;
        case kPortal:
            imageName = GlobalConstants::SpecialObjectsPortalPath + "p" + id + ".png";
            break;
        case kTower:
            imageName = GlobalConstants::SpecialObjectsTowerOblivionPath + "p" + id + ".png";
            break;
        default:
            imageName = "p" + id + ".png";
            break;
    }
    // addSprite reads both imageName and tileRect, so it has to come after them.
    addSprite();
    setObjectPosition();
    setTouchEnable();
    setPreMoveComponent();

    if (productId == kMovieTheater) scheduleMovieTheaterIcon(3.0f);
    if (productId == kShipYard) loadShipYard();
    if (GameApplication* a = app()) a->specialObjects.push_back(this);
    return true;
}

void SpecialObjects::addSprite() {
    const float s = UiMetrics::scale();
    objectSprite = engine::Sprite::create(imageName);
    mainSprite = objectSprite;
    objectSprite->setScale(s);
    addChild(objectSprite);
    const float tw = VELKTiledMap::sharedManager()->tileWidth;
    // The width is that of the footprint's diamond on the map: with tiles 100 wide, 4 by 6 tiles
    // give 100 * 10 / 2 = 500. The height comes from the scaled picture.
    setContentSize(engine::Size(tw * (tileRect.size.width + tileRect.size.height) / 2,
                                objectSprite->getScaleY() * objectSprite->getContentSize().height));
    objectSprite->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    if (productId == kMovieTheater) {
        // The animation replaces the still picture on screen, but the picture stays as a hidden
        // child because the touch tests and the content size rely on it.
        objectSprite->setVisible(false);
        SpineObject* theater =
            SpineObject::create(GlobalConstants::SpecialObjectsMovieTheaterPath + "p131-1", 1.0f);
        theater->setName("spineMovieTheater");
        addChild(theater);
        theater->startAnimation(10, true);
        // A theater whose skeleton did not load counts as 0 wide, so only the fixed offset is left
        // in its position.
        const float width = theater->skeleton ? theater->skeleton->getBoundingBox().size.width : 0;
        theater->setPosition(30 * s + width / 2, 0);
        theaterSkeleton = theater;
    }
    // Kept so that resetHighLightSelf can restore the colour after the highlight.
    baseColor = objectSprite->getColor();
}

void SpecialObjects::setTouchEnable() {
    if (GameNode::isTouchEnable()) installTouchListener();
}

bool SpecialObjects::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    GameApplication* a = app();
    if (!a || !Objects::onTouchBegan(touch, event) || a->objectTouchTaken) return false;
    const engine::Vec2 point = touch->getLocation();
    const engine::Vec2 tile = VELKTiledMap::sharedManager()->tilePosFromLocation(point);
    bool shipRect = false;
    bool shipPixel = false;
    // The ship lies outside the building's picture, so it gets its own test; its pixels are read
    // only when the touch is inside its rectangle.
    if (productId == kShipYard && shipSprite) {
        shipRect = checkSpriteTouch(shipSprite, point);
        shipPixel = shipRect && detect_alpha(shipSprite, point, shipImageName());
    }
    const bool buildingRect = checkSpriteTouch(objectSprite, point);
    const bool selectedMoving = a->touchMode == 7 && isSelectObjectSelf();
    // Being inside a rectangle is not enough, because pictures have transparent corners: the touch
    // must also hit one of the building's tiles, a solid pixel of the building or a solid pixel of
    // the ship.
    if ((shipRect || buildingRect) &&
        (isTiledTouched(tile) || detect_alpha(objectSprite, point, imageName) || shipPixel)) {
        // In any other island state (placing, moving another object) the touch is not ours.
        if (a->touchMode != 1 && !selectedMoving) return false;
        a->objectTouchTaken = true;
        return true;
    }
    // While this building is selected in mode 7 it also follows touches that start beside it,
    // without claiming them through objectTouchTaken.
    return selectedMoving;
}

void SpecialObjects::onTouchCancelled(engine::Touch*, engine::Event*) {}

void SpecialObjects::subClassFunction(ObjectProtocolCode code) {
    switch (code) {
        case ObjectProtocolCode::Select:
            highLightSelf();
            break;
        case ObjectProtocolCode::Deselect:
            resetHighLightSelf();
            break;
        case ObjectProtocolCode::Opacity:
        case ObjectProtocolCode::NormalColour:
        case ObjectProtocolCode::Red:
            answerPictureCode(objectSprite, code);
            break;
        case ObjectProtocolCode::RebuildButtonBar:
            setObjectMenu();
            break;
        case ObjectProtocolCode::Sell:
            sellMySelf();
            break;
        case ObjectProtocolCode::TimerFinished:
            if (productId != kShipYard || !currentOrder) break;
            // castOffStored is tested first because a cast-off from the panel has already set the
            // status to sailing. Going by the status alone, the end of the dock's bar would pass
            // for the end of the voyage and bring the ship straight back.
            if (castOffStored || currentOrder->order_status == DBOrders::kDocked ||
                currentOrder->order_status == DBOrders::kFilled)
                shipCastOffStart();
            else if (currentOrder->order_status == DBOrders::kSailing)
                shipReturnStart();
            break;
        case ObjectProtocolCode::Remove:
            removeObjectMySelf();
            break;
        case ObjectProtocolCode::DropAfterMoving:
            setMove();
            break;
        default:
            break;
    }
}

// ---- selection and the door

void SpecialObjects::highLightSelf() {
    readRows();
    setObjectMenu();
    hightLightSprite(objectSprite);
    if (productId == kShipYard) hightLightSprite(shipSprite);
    // The bar takes the caption's place while slot 0 shows it.
    if (slots[0].barShown) return;
    loadObjectInfo();
    captionNameLabel->setString(productInfo->name);
    captionLevelLabel->setString("");
}

void SpecialObjects::resetHighLightSelf() {
    if (objectSprite) {
        objectSprite->stopAllActions();
        objectSprite->setColor(baseColor);
    }
    // A moving ship is left alone: stopAllActions would also drop the move and the callback after
    // it, leaving isShipMoving set and the ship's menu blocked.
    if (productId == kShipYard && shipSprite && !isShipMoving) {
        shipSprite->stopAllActions();
        shipSprite->setColor(shipOriginalColor);
    }
    // The caption is removed only if it hangs on this building; the pointer is cleared either way.
    if (captionNode && captionNode->getParent() == this) removeChild(captionNode, true);
    captionNode = nullptr;
    if (GameApplication* a = app()) a->selectedObjectIds.clear();
}

void SpecialObjects::setObjectMenu() {
    readRows();
    // An unreleased product shows its notice and stops here, before any panel can open.
    if (productInfo->comingSoon != 0) {
        AlertView* alert = AlertView::create(
            "", "We are working on somthing very exciting! Stay With us, It will be available very soon.",
            this);
        alert->addButtonWithTitle("OK");
        alert->alertTag = kComingSoonTag;
        alert->show();
        return;
    }
    GameApplication* a = app();
    GameHud* hud = a ? a->currentHud : nullptr;
    switch (productId) {
        case kMovieTheater:
            if (hud) hud->loadStorePanel(301);
            break;
        case kShipYard:
            loadShipMenu();
            break;
        case kPortal:
            if (hud) hud->loadStorePanel(302);
            break;
        case kTower:
            TowerOblivion::sharedManager()->loadTowerOblivionPanel();
            break;
        default:
            break;
    }
}

void SpecialObjects::alertViewCallBack(int alertTag, int buttonIndex) {
    if (alertTag == kComingSoonTag) return;
    if (alertTag == kShipReturnTag) {
        // Buttons count from 0 in the order they were added, so 1 is YES and NO changes nothing.
        if (buttonIndex == 1) instantShipReturn();
        return;
    }
    Objects::alertViewCallBack(alertTag, buttonIndex);
}

void SpecialObjects::menuCallBack(engine::Ref* sender) {
    if (tutorialPending()) return;
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    const std::string& name = node->getName();
    // Starting and undoing a move are left to the base class; setting the building down and
    // selling it need this class's own rows.
    if (name == "move" || name == "reset")
        Objects::menuCallBack(sender);
    else if (name == "set")
        setMove();
    else if (name == "sell")
        setSellComponent();
}

// ---- selling, removing and moving

void SpecialObjects::setSellComponent() {
    readRows();
    // The price is "type,amount": "1,500" reads as 500 coins, and any other type is shown as
    // bucks. A missing amount is shown as 0.
    const auto items = GameApplication::componentSeparatedByString(productInfo->sellPrice, ",");
    const std::string amount = items.size() > 1 ? items[1] : "0";
    const bool coins = !items.empty() && items[0] == "1";
    AlertView* alert = AlertView::create(
        "Sell???",
        "Do you want to sell " + productInfo->name + " for " + amount + (coins ? " coins" : " bucks"), this);
    alert->addButtonWithTitle("NO");
    alert->addButtonWithTitle("YES");
    // This tag is not handled in alertViewCallBack here, so the answer goes on to the base class.
    alert->alertTag = 1;
    alert->show();
}

void SpecialObjects::sellMySelf() {
    readRows();
    // The payment and the deletion succeed or fail together. The price is credited first because
    // removeObjectMySelf clears productInfo.
    db::runStep([&] {
        DBResources::addResource(productInfo->sellPrice);
        removeObjectMySelf();
    });
}

void SpecialObjects::removeObjectMySelf() {
    GameApplication* a = app();
    if (!a) return;
    readRows();
    // Held until the release at the end, since leaving the parent could otherwise destroy the
    // building halfway through.
    retain();
    makeGreen();
    if (activeSpecialObjects != missingOwned_.get()) {
        // Inside the sale's step when there is one.
        db::runStep([&] { DBMyProduct::deleteProduct(activeSpecialObjects->my_productid); });
    }
    const size_t index = static_cast<size_t>(objectIndex);
    // Every later building moves down one index with its rows.
    removeFromObjectList();
    // The erasures still use objectIndex, so removeFromObjectList has to leave this building's own
    // index unchanged.
    if (index < a->specialProducts.size()) a->specialProducts.erase(a->specialProducts.begin() + objectIndex);
    if (index < a->specialProductInfos.size())
        a->specialProductInfos.erase(a->specialProductInfos.begin() + objectIndex);
    // The rows may have been freed with their list entries, so the cached pointers must not
    // outlive them.
    activeSpecialObjects = nullptr;
    productInfo = nullptr;
    if (a->currentHud) a->currentHud->resetScoreBar();
    removeFromParentAndCleanup(true);
    release();
}

void SpecialObjects::setMove() {
    // A negative coordinate means there is no tile to drop on; the row and the rectangle then stay
    // as they were.
    if (dropTile.x < 0 || dropTile.y < 0) return;
    readRows();
    activeSpecialObjects->tileposx = static_cast<int>(dropTile.x);
    activeSpecialObjects->tileposy = static_cast<int>(dropTile.y);
    activeSpecialObjects->updateDatabase(activeSpecialObjects->my_productid);
    // The rectangle follows the stored position before resetMove runs, so the two agree when the
    // move ends.
    tileRect.origin = engine::Vec2(static_cast<float>(activeSpecialObjects->tileposx),
                                   static_cast<float>(activeSpecialObjects->tileposy));
    resetMove();
}

void SpecialObjects::removeFromParentAndCleanup(bool cleanup) {
    // The movie timer's callback holds a plain pointer to this object, so it is cancelled before
    // the building goes.
    unscheduleAllCallbacks();
    stopAllActions();
    if (objectSprite && objectSprite->getParent() == this) removeChild(objectSprite, true);
    objectSprite = nullptr;
    // mainSprite points to the same sprite as objectSprite and has to be cleared with it.
    mainSprite = nullptr;
    Objects::removeFromParentAndCleanup(cleanup);
}

// ---- the movie offer

void SpecialObjects::scheduleMovieTheaterIcon(float delay) {
    scheduleOnce([this](float dt) { loadMovieTheaterIcon(dt); }, delay, kMovieKey);
}

void SpecialObjects::loadMovieTheaterIcon(float) {
    if (tutorialPending()) return;
    GameApplication* a = app();
    if (!a) return;
    // Candidates are gathered afresh each time, because which habitats and farms qualify can
    // change between attempts.
    std::vector<Objects*> habitats;
    std::vector<Objects*> farms;
    for (Objects* o : a->habitatObjects)
        if (auto* habitat = dynamic_cast<Habitat*>(o); habitat && habitat->isEnableForMovieTheater())
            habitats.push_back(habitat);
    for (Objects* o : a->farmObjects)
        if (auto* farm = dynamic_cast<Farm*>(o); farm && farm->isEnableForMovieTheater())
            farms.push_back(farm);
    const size_t count = habitats.size() + farms.size();
    // With no candidate it tries again in 300 seconds. Returning here also keeps the modulo below
    // from dividing by zero.
    if (count == 0) {
        scheduleMovieTheaterIcon(300.0f);
        return;
    }
    // One number covers both lists, giving each candidate about the same chance. With 3 habitats
    // and 2 farms, r runs from 0 to 4: 1 picks the second habitat and 4 picks farms[1].
    const size_t r = engine::arc4random() % count;
    Objects* chosen = r < habitats.size() ? habitats[r] : farms[r - habitats.size()];
    chosen->addAction(11);
}

// ---- the ship yard

std::string SpecialObjects::shipImageName() const {
    // The sprite and its pixel test both take the name from here, so the test reads the picture
    // that is drawn.
    return GlobalConstants::SpecialObjectsShipPath + "p" + std::to_string(productId) + "-2.png";
}

// Relative to the building, because the ship is its child; the offsets grow with the interface
// scale.
engine::Vec2 SpecialObjects::dockPosition() const {
    const float s = UiMetrics::scale();
    return {-45 * s, 120 * s};
}

// Changes a map position into one relative to the building: a far point at (900, 500) seen from a
// building at (300, 200) is (600, 300).
engine::Vec2 SpecialObjects::farPosition() const {
    const engine::Vec2 far =
        VELKTiledMap::sharedManager()->positionForTileLocation(engine::Vec2(kFarTileX, kFarTileY));
    // The building and the map share the island layer's space.
    return far - getPosition();
}

void SpecialObjects::loadShipYard() {
    isShipMoving = false;
    // A new order and its docking time are stored as one step.
    db::runStep([&] {
        // The order is fetched first because the sprite's visibility and the timer both depend on
        // its status.
        currentOrder = DBOrders::getCurrentOrder();
        addShipSprite();
        addShipInfo();
    });
}

void SpecialObjects::addShipSprite() {
    shipSprite = engine::Sprite::create(shipImageName());
    shipSprite->setName("imgShip");
    shipSprite->setScale(UiMetrics::scale());
    shipSprite->setPosition(dockPosition());
    addChild(shipSprite, 1);
    shipOriginalColor = shipSprite->getColor();
    // If the game starts during a voyage, the ship stays hidden until shipReturnStart shows it.
    if (currentOrder && currentOrder->order_status == DBOrders::kSailing) shipSprite->setVisible(false);
}

void SpecialObjects::addShipInfo() {
    if (!currentOrder) return;
    // A start time of 0 marks an order that has not begun: it is docked now and stored, so the
    // next launch continues the same dock time.
    if (currentOrder->order_start_time == 0) {
        currentOrder->order_status = DBOrders::kDocked;
        currentOrder->order_start_time = GameApplication::getTime();
        currentOrder->updateDatabase(currentOrder->orderid);
    }
    const int start = static_cast<int>(currentOrder->order_start_time);
    // Docked and filled orders share the dock's countdown and a sailing one counts the voyage. Any
    // other status starts no timer.
    switch (currentOrder->order_status) {
        case DBOrders::kDocked:
        case DBOrders::kFilled:
            setProgressBar(start, getStringTimeInSecond(currentOrder->order_fill_time), 0, true);
            break;
        case DBOrders::kSailing:
            setProgressBar(start, getStringTimeInSecond(kVoyage), 0, true);
            break;
        default:
            break;
    }
}

void SpecialObjects::shipCastOffStart() {
    if (!currentOrder || !shipSprite) return;
    // While this is set, loadShipMenu does nothing and clearing the highlight does not stop the
    // ship.
    isShipMoving = true;
    // A cast-off from the ship panel stored the sailing with its chest; the bar's end only
    // shows it. The dock's own time running out casts off here.
    if (!castOffStored) {
        db::runStep([&] {
            currentOrder->order_status = DBOrders::kSailing;
            currentOrder->order_start_time = GameApplication::getTime();
            currentOrder->updateDatabase(currentOrder->orderid);
        });
    }
    // Cleared after one use, so that the next dock time to run out stores its sailing itself.
    castOffStored = false;
    shipSprite->runAction(
        engine::Sequence::create({engine::MoveTo::create(kShipMoveSeconds, farPosition()),
                                  engine::CallFunc::create([this] { shipCastOffFinish(); })}));
    // The voyage counts from the stored start, not from the ship's arrival at the far point, so
    // the time spent moving is part of it.
    setProgressBar(static_cast<int>(currentOrder->order_start_time), getStringTimeInSecond(kVoyage), 0, true);
}

void SpecialObjects::shipCastOffFinish() {
    // The ship disappears only once it has reached the far point.
    if (shipSprite) shipSprite->setVisible(false);
    isShipMoving = false;
}

void SpecialObjects::shipReturnStart() {
    if (!currentOrder || !shipSprite) return;
    shipSprite->setVisible(true);
    hightLightSprite(shipSprite);
    isShipMoving = true;
    db::runStep([&] {
        currentOrder->order_status = DBOrders::kReturned;
        currentOrder->updateDatabase(currentOrder->orderid);
    });
    // Placed explicitly, because after a launch during the voyage the hidden sprite is still at
    // the dock, where addShipSprite put it.
    shipSprite->setPosition(farPosition());
    shipSprite->runAction(
        engine::Sequence::create({engine::MoveTo::create(kShipMoveSeconds, dockPosition()),
                                  engine::CallFunc::create([this] { shipReturnFinish(); })}));
}

void SpecialObjects::shipReturnFinish() {
    isShipMoving = false;
    if (shipSprite) shipSprite->setFlippedX(false);
    // The next order and its docking time, one step.
    db::runStep([&] {
        // The returned order is replaced by the current one, and addShipInfo starts its countdown,
        // which closes the cycle.
        currentOrder = DBOrders::getCurrentOrder();
        addShipInfo();
    });
}

// At the dock a tap opens the yard's panel; otherwise it offers an early return priced by the time
// left in slot 0. During the ship's move neither is available.
void SpecialObjects::loadShipMenu() {
    if (isShipMoving || !currentOrder) return;
    const int status = currentOrder->order_status;
    if (status == DBOrders::kDocked || status == DBOrders::kFilled) {
        GameApplication* a = app();
        if (a && a->currentHud) a->currentHud->loadStorePanel(303);
        return;
    }
    const int price = bucksValueOfTime(slots[0].secondsLeft);
    AlertView* alert = AlertView::create(
        "Ship's Busy!!!", "Do you return the ship now for " + std::to_string(price) + " " + gemsName() + "?",
        this);
    alert->addButtonWithTitle("NO");
    alert->addButtonWithTitle("YES");
    alert->alertTag = kShipReturnTag;
    alert->show();
}

void SpecialObjects::instantShipReturn() {
    // The question can stay open while the voyage ends, so the status and the timer are checked
    // again before any charge.
    if (!currentOrder || currentOrder->order_status != DBOrders::kSailing || !slots[0].running) return;
    readRows();
    // Worked out again rather than taken from the alert, so the charge follows the time left when
    // the player agrees.
    const int price = bucksValueOfTime(slots[0].secondsLeft);
    if (!DBResources::isResourcesAvailable("2," + std::to_string(price), true)) return;
    engine::AudioEngine::getInstance()->playEffect("Sound/instant.wav", false);
    VELKFirebaseManager::sharedManager()->sendAnalyticsEvent(
        "gae" + GameApplication::capitalize(gemsName()) + "Spent", "ShipReturnInstant",
        productInfo->name + "," + std::to_string(productId) + "," + std::to_string(price), price);
    // The voyage is over as soon as it is paid for: a start before the return would still
    // bring the ship back.
    db::runStep([&] {
        DBResources::addResource(2, -price);
        // Puts the start 5 seconds further back than the voyage is long, so the stored voyage
        // already counts as over.
        currentOrder->order_start_time = GameApplication::getTime() - getStringTimeInSecond(kVoyage) - 5;
        currentOrder->updateDatabase(currentOrder->orderid);
    });
    // The status stays sailing here; when the bar ends, TimerFinished sees that and calls
    // shipReturnStart.
    instantProgressBarAnimation(0);
}

void SpecialObjects::instantshipCastOff() {
    // Remembers whether the sailing was stored before this call. If it was, the bar's end only
    // plays the departure; if not, the flag is false and the status decides as usual.
    castOffStored = currentOrder && currentOrder->order_status == DBOrders::kSailing;
    instantProgressBarAnimation(0);
}
