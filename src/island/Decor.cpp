#include "island/Decor.h"

#include "core/GameApplication.h"
#include "core/db/DBCategories.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/DBResources.h"
#include "core/db/RowAccess.h"
#include "core/db/Transaction.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "goals/Goal.h"
#include "island/GameHud.h"
#include "island/GameNode.h"
#include "island/VELKTiledMap.h"
#include "ui/UiMetrics.h"

namespace {

GameApplication* app() {
    return GameApplication::sharedApplication();
}

bool tutorialPending() {
    Goal* goal = Goal::sharedManager();
    return goal && !goal->tutorialGoals.empty();
}

}  // namespace

Decor* Decor::create(int index) {
    return engine::createWith<Decor>(index);
}

Decor::~Decor() = default;

DBMyProduct* Decor::decorRecord() const {
    GameApplication* a = app();
    if (!a || objectIndex < 0 || static_cast<size_t>(objectIndex) >= a->decorProducts.size()) return nullptr;
    return a->decorProducts[static_cast<size_t>(objectIndex)].get();
}

DBProduct* Decor::decorProduct() const {
    GameApplication* a = app();
    if (!a || objectIndex < 0 || static_cast<size_t>(objectIndex) >= a->decorProductInfos.size())
        return nullptr;
    return a->decorProductInfos[static_cast<size_t>(objectIndex)].get();
}

bool Decor::init(int index) {
    if (!Objects::init(index)) return false;
    const DBMyProduct* record = decorRecord();
    const DBProduct* product = decorProduct();
    if (!record || !product) {
        engine::logLine("Decor: no decoration row at index " + std::to_string(index));
        return false;
    }
    productId = product->productid;
    mainCategoryId = DBCategories::getMainCategory(product->categoryid);
    categoryId = product->categoryid;
    float w = static_cast<float>(product->sizeX);
    float h = static_cast<float>(product->sizeY);
    if (record->is_rotate != 0) std::swap(w, h);
    tileRect = engine::Rect(static_cast<float>(record->tileposx), static_cast<float>(record->tileposy), w, h);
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
    decorSprite = engine::Sprite::create(imageName);
    mainSprite = decorSprite;
    decorSprite->setScale(UiMetrics::scale());
    addChild(decorSprite);
    const float tw = VELKTiledMap::sharedManager()->tileWidth;
    setContentSize(engine::Size(tw * (tileRect.size.width + tileRect.size.height) / 2,
                                decorSprite->getScale() * decorSprite->getContentSize().height));
    decorSprite->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    baseColor = decorSprite->getColor();
}

void Decor::setTouchEnable() {
    if (GameNode::isTouchEnable()) installTouchListener();
}

bool Decor::onTouchBegan(engine::Touch* touch, engine::Event*) {
    return touchTest(touch, decorSprite);
}

void Decor::onTouchCancelled(engine::Touch*, engine::Event*) {}

void Decor::subClassFunction(int code) {
    switch (code) {
        case 1:
            highLightSelf();
            break;
        case 2:
            resetHighLightSelf();
            break;
        case 3:
            setObjectOpacity();
            break;
        case 4:
            setObjectMenu();
            break;
        case 5:
            setOriginalColor();
            break;
        case 6:
            setRedObject();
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
    GameApplication* a = app();
    if (!a) return;
    std::vector<std::unique_ptr<VELKButtonItem>> items;
    if (a->touchMode == 1) {
        items.push_back(VELKButtonItem::create("Images/Button/btn-info", "info"));
        items.push_back(VELKButtonItem::create("Images/Button/btn-sell", "sell"));
        items.push_back(VELKButtonItem::create("Images/Button/btn-move", "move"));
    } else if (a->touchMode == 7) {
        items.push_back(VELKButtonItem::create("Images/Button/btn-reset", "reset"));
        items.push_back(VELKButtonItem::create("Images/Button/btn-set", "set"));
    }
    VELKMenu* menu = VELKMenu::create(items);
    menu->delegate = this;
}

void Decor::menuCallBack(engine::Ref* sender) {
    if (tutorialPending()) return;
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    const std::string name = node->getName();
    if (name == "move" || name == "reset")
        Objects::menuCallBack(sender);
    else if (name == "set")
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
    const DBProduct* product = decorProduct();
    if (!product) return;
    const std::string reward = product->sellPrice;
    db::Transaction transaction(db::userDatabase());
    DBResources::addResource(reward);
    removeObjectMySelf();
}

void Decor::removeObjectMySelf() {
    GameApplication* a = app();
    if (!a || !decorRecord()) return;
    retain();
    removeOwnedObject(a->decorProducts, a->decorProductInfos);
    if (a->currentHud) a->currentHud->resetScoreBar();
    removeFromParentAndCleanup(true);
    // The alert or button that asked for the removal still runs on this object.
    autorelease();
}

void Decor::removeFromParentAndCleanup(bool cleanup) {
    unscheduleAllCallbacks();
    if (decorSprite && decorSprite->getParent() == this) removeChild(decorSprite, true);
    decorSprite = nullptr;
    mainSprite = nullptr;
    Objects::removeFromParentAndCleanup(cleanup);
}
