#include "island/Decor.h"

#include "core/GameApplication.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "island/GameNode.h"

namespace {

GameApplication* app() {
    return GameApplication::sharedApplication();
}

}  // namespace

Decor* Decor::create(int index) {
    return engine::createWith<Decor>(index);
}

Decor::~Decor() = default;

DBMyProduct* Decor::decorRecord() const {
    GameApplication* a = app();
    return a ? rowAtIndex(a->decorProducts) : nullptr;
}

DBProduct* Decor::decorProduct() const {
    GameApplication* a = app();
    return a ? rowAtIndex(a->decorProductInfos) : nullptr;
}

bool Decor::init(int index) {
    if (!Objects::init(index)) return false;
    const DBMyProduct* record = decorRecord();
    const DBProduct* product = decorProduct();
    if (!record || !product) {
        engine::logLine("Decor: no decoration row at index " + std::to_string(index));
        return false;
    }
    takeRows(*record, *product);
    objectType = 8;
    imageName = "Images/Decor/p" + std::to_string(productId) + ".png";
    makeRed();
    addSprite();
    setObjectPosition();
    setTouchEnable();
    setPreMoveComponent();
    if (GameApplication* a = app()) a->decorObjects.push_back(this);
    return true;
}

void Decor::addSprite() {
    decorSprite = addFootprintPicture(true);
}

void Decor::setTouchEnable() {
    if (GameNode::isTouchEnable()) installTouchListener();
}

bool Decor::onTouchBegan(engine::Touch* touch, engine::Event*) {
    return touchTest(touch, decorSprite);
}

void Decor::onTouchCancelled(engine::Touch*, engine::Event*) {}

void Decor::subClassFunction(int code) {
    if (answerPictureCode(decorSprite, code)) return;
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
        case 11:
            removeObjectMySelf();
            break;
        default:
            break;
    }
}

void Decor::highLightSelf() {
    setObjectMenu();
    hightLightSprite(decorSprite);
}

void Decor::resetHighLightSelf() {
    answerPictureCode(decorSprite, 2);
}

void Decor::setObjectOpacity() {
    answerPictureCode(decorSprite, 3);
}

void Decor::setOriginalColor() {
    answerPictureCode(decorSprite, 5);
}

void Decor::setRedObject() {
    answerPictureCode(decorSprite, 6);
}

void Decor::setObjectMenu() {
    loadMoveSellMenu(this, {{"btn-info", "info"}, {"btn-sell", "sell"}, {"btn-move", "move"}});
}

void Decor::menuCallBack(engine::Ref* sender) {
    const std::string name = ownMenuName(sender);
    if (name == "set")
        setMove();
    else if (name == "sell")
        setSellComponent();
}

void Decor::setMove() {
    storeDropTile(decorRecord());
}

void Decor::setSellComponent() {
    if (const DBProduct* product = decorProduct()) showSellQuestion(this, product->name, product->sellPrice);
}

void Decor::alertViewCallBack(int alertTag, int buttonIndex) {
    Objects::alertViewCallBack(alertTag, buttonIndex);
}

void Decor::sellMySelf() {
    if (GameApplication* a = app()) sellOwnedObject(a->decorProducts, a->decorProductInfos, false);
}

void Decor::removeObjectMySelf() {
    if (GameApplication* a = app()) removeOwnedObject(a->decorProducts, a->decorProductInfos, false);
}

void Decor::removeFromParentAndCleanup(bool cleanup) {
    dropPicture(decorSprite);
    Objects::removeFromParentAndCleanup(cleanup);
}
