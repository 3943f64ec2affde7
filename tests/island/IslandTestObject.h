// An island object of a test's own class, with the test picture as its main picture and its size,
// made with its index in its list and its tiles, and added to the running island (not yet put at
// its tiles' place).
#pragma once

#include "core/GameApplication.h"
#include "engine/sprite.h"
#include "island/GameNode.h"
#include "island/Objects.h"

template <class T>
T* madeOnIsland(int index, int type, const engine::Rect& tiles) {
    auto* object = new T();
    object->init(index);
    object->autorelease();
    object->objectType = type;
    object->tileRect = tiles;
    object->imageName = "Images/Test/test-60x64.png";
    object->mainSprite = engine::Sprite::create(object->imageName);
    object->setContentSize(object->mainSprite->getContentSize());
    object->mainSprite->setPosition(object->getContentSize().width / 2, object->getContentSize().height / 2);
    object->addChild(object->mainSprite);
    GameApplication::sharedApplication()->currentGameNode->addChild(object);
    return object;
}
