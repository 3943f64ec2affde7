#include "island/Others.h"

#include "core/GameApplication.h"
#include "core/db/DBProduct.h"
#include "engine/label.h"

Others* Others::create(int index) {
    return engine::createWith<Others>(index);
}

Others::Others() : ListedObject(&GameApplication::otherProducts, &GameApplication::otherProductInfos, true) {}

Others::~Others() = default;

bool Others::init(int index) {
    if (!initListed(index, "Others", 0)) return false;
    if (GameApplication* a = GameApplication::sharedApplication()) a->otherObjects.push_back(this);
    return true;
}

std::string Others::pictureName() const {
    // The builder's hut keeps its picture in the house folder; everything else has no folder.
    return (categoryId == 403 ? "Images/House/p" : "p") + std::to_string(productId) + ".png";
}

void Others::addSprite() {
    // Unlike the other kinds, the node is as high as the picture itself, not as its scaled size.
    objectSprite = addFootprintPicture(false);
}

void Others::otherCode(ObjectProtocolCode code) {
    if (code == ObjectProtocolCode::DropAfterMoving) setMove();
}

void Others::highLightSelf() {
    ListedObject::highLightSelf();
    if (slots[0].barShown) return;
    loadObjectInfo();
    if (const DBProduct* product = catalogueRow()) captionNameLabel->setString(product->name);
    captionLevelLabel->setString("");
}

void Others::setObjectMenu() {
    loadMoveSellMenu(this, {{"btn-sell", "sell"}, {"btn-move", "move"}});
}
