#include "island/Product.h"

#include "core/GameApplication.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/DBResources.h"
#include "core/db/RowAccess.h"
#include "core/db/Transaction.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "island/GameHud.h"
#include "island/GameNode.h"

namespace {

GameApplication* app() {
    return GameApplication::sharedApplication();
}

}  // namespace

Product* Product::create(int index) {
    return engine::createWith<Product>(index);
}

Product::~Product() = default;

DBMyProduct* Product::ownedRow() const {
    GameApplication* a = app();
    return a ? rowAtIndex(a->productionProducts) : nullptr;
}

DBProduct* Product::catalogueRow() const {
    GameApplication* a = app();
    return a ? rowAtIndex(a->productionProductInfos) : nullptr;
}

int Product::cycleSeconds() const {
    const DBProduct* product = catalogueRow();
    return product ? getStringTimeInSecond(product->coinTime) : 0;
}

bool Product::init(int index) {
    if (!Objects::init(index)) return false;
    const DBMyProduct* owned = ownedRow();
    const DBProduct* product = catalogueRow();
    if (!owned || !product) {
        engine::logLine("Product: no production row at index " + std::to_string(index));
        return false;
    }
    takeRows(*owned, *product);
    objectType = 2;
    imageName = "p" + std::to_string(productId) + ".png";
    makeRed();
    addSprite();
    setObjectPosition();
    setTouchEnable();
    setPreMoveComponent();
    setProgressBar(static_cast<int>(owned->time_stamp), cycleSeconds(), 0, true);
    if (GameApplication* a = app()) a->productionObjects.push_back(this);
    return true;
}

void Product::addSprite() {
    buildingSprite = addFootprintPicture(true);
}

void Product::setTouchEnable() {
    if (GameNode::isTouchEnable()) installTouchListener();
}

bool Product::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // Only a touch on the building itself: the common test also hands a moving object every
    // other touch, without marking it taken.
    GameApplication* a = app();
    return touchTest(touch, buildingSprite) && a && a->objectTouchTaken;
}

void Product::onTouchCancelled(engine::Touch*, engine::Event*) {}

void Product::subClassFunction(int code) {
    if (answerPictureCode(buildingSprite, code)) return;
    switch (code) {
        case 1:
            highLightSelf();
            break;
        case 4:
            setObjectMenu();
            break;
        case 7:
            sellMySelf();
            break;
        case 9:
            progressBarFinished();
            break;
        case 10:
            actionCallBack();
            break;
        case 11:
            removeObjectMySelf();
            break;
        default:
            break;
    }
}

void Product::highLightSelf() {
    setObjectMenu();
    hightLightSprite(buildingSprite);
}

void Product::resetHighLightSelf() {
    answerPictureCode(buildingSprite, 2);
}

void Product::setObjectOpacity() {
    answerPictureCode(buildingSprite, 3);
}

void Product::setOriginalColor() {
    answerPictureCode(buildingSprite, 5);
}

void Product::setRedObject() {
    answerPictureCode(buildingSprite, 6);
}

void Product::setObjectMenu() {
    loadMoveSellMenu(this, {{"btn-instant", "instant-collect"}, {"btn-sell", "sell"}, {"btn-move", "move"}});
    GameApplication* a = app();
    if (a && a->touchMode == 1) loadProgressBarMenuItemInfo(0, 0, true);
}

void Product::menuCallBack(engine::Ref* sender) {
    const std::string name = ownMenuName(sender);
    if (name == "set")
        setMove();
    else if (name == "sell")
        setSellComponent();
    else if (name == "instant-collect")
        instantCollectAlert();
}

void Product::progressBarFinished() {
    GameApplication* a = app();
    if (isSelectObjectSelf()) {
        resetHighLightSelf();
        if (a && a->currentHud) a->currentHud->resetScoreBar();
    }
    addAction(3);
}

void Product::actionCallBack() {
    if (actionKind != 3) return;
    const DBProduct* product = catalogueRow();
    DBMyProduct* owned = ownedRow();
    if (!product || !owned) return;
    db::Transaction transaction(db::userDatabase());
    DBResources::addResource(std::to_string(product->yieldType) + "," + std::to_string(product->coinRate));
    restartProducing();
}

void Product::restartProducing() {
    DBMyProduct* owned = ownedRow();
    if (!owned) return;
    owned->time_stamp = GameApplication::getTime();
    owned->updateDatabase(owned->my_productid);
    removeAction();
    setProgressBar(static_cast<int>(owned->time_stamp), cycleSeconds(), 0, true);
    setObjectSelected();
}

void Product::instantCollectAlert() {
    const DBProduct* product = catalogueRow();
    if (!product) return;
    const int price = bucksValueOfTime(slots[0].secondsLeft);
    AlertView* alert = AlertView::create(
        "Instant Finish???",
        "Do you want to Instant finish " + product->name + " for " + std::to_string(price) + " bucks", this);
    alert->addButtonWithTitle("NO");
    alert->addButtonWithTitle("YES");
    alert->alertTag = kInstantAlertTag;
    alert->setTag(kInstantAlertTag);
    alert->show();
}

void Product::instantCollectFinish() {
    DBMyProduct* owned = ownedRow();
    if (!owned) return;
    // A cycle that ended while the question was open waits for its tap; it is not paid for twice.
    if (!slots[0].running) return;
    const int price = bucksValueOfTime(slots[0].secondsLeft);
    if (!DBResources::isResourcesAvailable("2," + std::to_string(price), false)) return;
    {
        db::Transaction transaction(db::userDatabase());
        DBResources::addResource(2, -price);
        owned->time_stamp = GameApplication::getTime() - cycleSeconds() - 5;
        owned->updateDatabase(owned->my_productid);
    }
    instantProgressBarAnimation(0);
}

void Product::alertViewCallBack(int alertTag, int buttonIndex) {
    if (alertTag == kInstantAlertTag) {
        if (buttonIndex == 1) instantCollectFinish();
        return;
    }
    Objects::alertViewCallBack(alertTag, buttonIndex);
}

void Product::setMove() {
    storeDropTile(ownedRow());
}

void Product::setSellComponent() {
    if (const DBProduct* product = catalogueRow()) showSellQuestion(this, product->name, product->sellPrice);
}

void Product::sellMySelf() {
    if (GameApplication* a = app()) sellOwnedObject(a->productionProducts, a->productionProductInfos, true);
}

void Product::removeObjectMySelf() {
    if (GameApplication* a = app()) removeOwnedObject(a->productionProducts, a->productionProductInfos, true);
}

void Product::removeFromParentAndCleanup(bool cleanup) {
    dropPicture(buildingSprite);
    Objects::removeFromParentAndCleanup(cleanup);
}
