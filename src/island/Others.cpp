#include "island/Others.h"

#include "core/GameApplication.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "island/GameNode.h"

namespace {

GameApplication* app() {
    return GameApplication::sharedApplication();
}

}  // namespace

Others* Others::create(int index) {
    return engine::createWith<Others>(index);
}

Others::~Others() = default;

DBMyProduct* Others::ownedRow() const {
    GameApplication* a = app();
    return a ? rowAtIndex(a->otherProducts) : nullptr;
}

DBProduct* Others::catalogueRow() const {
    GameApplication* a = app();
    return a ? rowAtIndex(a->otherProductInfos) : nullptr;
}

bool Others::init(int index) {
    if (!Objects::init(index)) return false;
    const DBMyProduct* record = ownedRow();
    const DBProduct* product = catalogueRow();
    if (!record || !product) {
        engine::logLine("Others: no row at index " + std::to_string(index));
        return false;
    }
    takeRows(*record, *product);
    objectType = 0;
    // The builder's hut keeps its picture in the house folder; everything else has no folder.
    imageName = (categoryId == 403 ? "Images/House/p" : "p") + std::to_string(productId) + ".png";
    makeRed();
    addSprite();
    setObjectPosition();
    setTouchEnable();
    setPreMoveComponent();
    if (GameApplication* a = app()) a->otherObjects.push_back(this);
    return true;
}

void Others::addSprite() {
    // Unlike the other kinds, the node is as high as the picture itself, not as its scaled size.
    objectSprite = addFootprintPicture(false);
}

void Others::setTouchEnable() {
    if (GameNode::isTouchEnable()) installTouchListener();
}

bool Others::onTouchBegan(engine::Touch* touch, engine::Event*) {
    return touchTest(touch, objectSprite);
}

void Others::onTouchCancelled(engine::Touch*, engine::Event*) {}

void Others::subClassFunction(int code) {
    if (answerPictureCode(objectSprite, code)) return;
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
        case 12:
            setMove();
            break;
        default:
            break;
    }
}

void Others::highLightSelf() {
    setObjectMenu();
    hightLightSprite(objectSprite);
    if (slots[0].barShown) return;
    loadObjectInfo();
    if (const DBProduct* product = catalogueRow()) captionNameLabel->setString(product->name);
    captionLevelLabel->setString("");
}

void Others::resetHighLightSelf() {
    answerPictureCode(objectSprite, 2);
}

void Others::setObjectOpacity() {
    answerPictureCode(objectSprite, 3);
}

void Others::setOriginalColor() {
    answerPictureCode(objectSprite, 5);
}

void Others::setRedObject() {
    answerPictureCode(objectSprite, 6);
}

void Others::setObjectMenu() {
    loadMoveSellMenu(this, {{"btn-sell", "sell"}, {"btn-move", "move"}});
}

void Others::menuCallBack(engine::Ref* sender) {
    const std::string name = ownMenuName(sender);
    if (name == "set")
        setMove();
    else if (name == "sell")
        setSellComponent();
}

void Others::setMove() {
    storeDropTile(ownedRow());
}

void Others::setSellComponent() {
    if (const DBProduct* product = catalogueRow()) showSellQuestion(this, product->name, product->sellPrice);
}

void Others::alertViewCallBack(int alertTag, int buttonIndex) {
    Objects::alertViewCallBack(alertTag, buttonIndex);
}

void Others::sellMySelf() {
    if (GameApplication* a = app()) sellOwnedObject(a->otherProducts, a->otherProductInfos, true);
}

void Others::removeObjectMySelf() {
    if (GameApplication* a = app()) removeOwnedObject(a->otherProducts, a->otherProductInfos, true);
}

void Others::removeFromParentAndCleanup(bool cleanup) {
    dropPicture(objectSprite);
    Objects::removeFromParentAndCleanup(cleanup);
}
