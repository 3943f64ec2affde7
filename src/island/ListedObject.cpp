/*
 * Carries a listed object from its start to its sale or removal. initListed copies its two rows
 * into the object, makes and places the picture, then puts up the touch listener and works out the
 * marks for a later move. After that, selection and moving arrive as codes in subClassFunction,
 * and button presses as names in menuCallBack. A sale goes from setSellComponent through the alert
 * and the Sell code to sellMySelf, which hands both lists to the shared code in Objects.
 */
#include "island/ListedObject.h"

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

ListedObject::ListedObject(OwnedList owned, CatalogueList catalogue, bool idleAfterSale)
    : owned_(owned), catalogue_(catalogue), idleAfterSale_(idleAfterSale) {}

DBMyProduct* ListedObject::ownedRow() const {
    GameApplication* a = app();
    // The pointer to member picks this kind's list inside the application root, so the same code
    // serves objects kept in different lists.
    return a ? rowAtIndex(a->*owned_) : nullptr;
}

DBProduct* ListedObject::catalogueRow() const {
    GameApplication* a = app();
    return a ? rowAtIndex(a->*catalogue_) : nullptr;
}

bool ListedObject::initListed(int index, const char* kind, int type) {
    if (!Objects::init(index)) return false;
    const DBMyProduct* record = ownedRow();
    const DBProduct* product = catalogueRow();
    if (!record || !product) {
        engine::logLine(std::string(kind) + ": no row at index " + std::to_string(index));
        return false;
    }
    // The order matters from here on: takeRows sets the ids and tileRect that later steps read,
    // makeRed chooses its tile mark by objectType, and the move marks are worked out relative to
    // the position set by setObjectPosition.
    takeRows(*record, *product);
    objectType = type;
    imageName = pictureName();
    makeRed();
    addSprite();
    setObjectPosition();
    setTouchEnable();
    setPreMoveComponent();
    return true;
}

void ListedObject::setTouchEnable() {
    if (GameNode::isTouchEnable()) installTouchListener();
}

bool ListedObject::onTouchBegan(engine::Touch* touch, engine::Event*) {
    return touchTest(touch, picture());
}

void ListedObject::onTouchCancelled(engine::Touch*, engine::Event*) {}

void ListedObject::subClassFunction(ObjectProtocolCode code) {
    // Deselect, Opacity, NormalColour and Red are used up here, so otherCode never hears of them.
    if (answerPictureCode(picture(), code)) return;
    switch (code) {
        case ObjectProtocolCode::Select:
            highLightSelf();
            break;
        case ObjectProtocolCode::RebuildButtonBar:
            setObjectMenu();
            break;
        case ObjectProtocolCode::Sell:
            sellMySelf();
            break;
        case ObjectProtocolCode::Remove:
            removeObjectMySelf();
            break;
        default:
            otherCode(code);
            break;
    }
}

void ListedObject::highLightSelf() {
    setObjectMenu();
    hightLightSprite(picture());
}

void ListedObject::resetHighLightSelf() {
    answerPictureCode(picture(), ObjectProtocolCode::Deselect);
}

void ListedObject::setObjectOpacity() {
    answerPictureCode(picture(), ObjectProtocolCode::Opacity);
}

void ListedObject::setOriginalColor() {
    answerPictureCode(picture(), ObjectProtocolCode::NormalColour);
}

void ListedObject::setRedObject() {
    answerPictureCode(picture(), ObjectProtocolCode::Red);
}

void ListedObject::menuCallBack(engine::Ref* sender) {
    // "move" and "reset" are carried out inside ownMenuName, which then gives an empty name. That
    // empty name still reaches otherMenuItem, so an override has to pass over names it does not
    // know.
    const std::string name = ownMenuName(sender);
    if (name == "set")
        setMove();
    else if (name == "sell")
        setSellComponent();
    else
        otherMenuItem(name);
}

void ListedObject::setMove() {
    storeDropTile(ownedRow());
}

void ListedObject::setSellComponent() {
    if (const DBProduct* product = catalogueRow()) showSellQuestion(this, product->name, product->sellPrice);
}

void ListedObject::alertViewCallBack(int alertTag, int buttonIndex) {
    Objects::alertViewCallBack(alertTag, buttonIndex);
}

void ListedObject::sellMySelf() {
    if (GameApplication* a = app()) sellOwnedObject(a->*owned_, a->*catalogue_, idleAfterSale_);
}

void ListedObject::removeObjectMySelf() {
    if (GameApplication* a = app()) removeOwnedObject(a->*owned_, a->*catalogue_, idleAfterSale_);
}

void ListedObject::removeFromParentAndCleanup(bool cleanup) {
    // The picture goes first, along with the scheduled callbacks, and the subclass's pointer is
    // set to null through the reference before the node itself leaves its parent.
    dropPicture(picture());
    Objects::removeFromParentAndCleanup(cleanup);
}
