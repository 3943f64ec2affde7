/*
 * Supplies the picture path, menu and type number of a decoration, while ListedObject works on the
 * two lists handed to its constructor.
 */
#include "island/Decor.h"

#include "core/GameApplication.h"

Decor* Decor::create(int index) {
    return engine::createWith<Decor>(index);
}

Decor::Decor() : ListedObject(&GameApplication::decorProducts, &GameApplication::decorProductInfos, false) {}

Decor::~Decor() = default;

bool Decor::init(int index) {
    if (!initListed(index, "Decor", 8)) return false;
    // Listed only after initListed succeeds, so a failed decoration leaves no entry behind.
    if (GameApplication* a = GameApplication::sharedApplication()) a->decorObjects.push_back(this);
    return true;
}

std::string Decor::pictureName() const {
    return "Images/Decor/p" + std::to_string(productId) + ".png";
}

void Decor::addSprite() {
    decorSprite = addFootprintPicture(true);
}

void Decor::setObjectMenu() {
    loadMoveSellMenu(this, {{"btn-info", "info"}, {"btn-sell", "sell"}, {"btn-move", "move"}});
}
