// An island object whose touch is the common test on its picture, as every listed object's is,
// without the rows a listed object stands on; a type without a list, so selecting it sends no code.
// Shared by the touch-places test and the touch benchmark.
#pragma once

#include "core/GameApplication.h"
#include "engine/sprite.h"
#include "island/GameNode.h"
#include "island/Objects.h"

class PictureObject : public Objects {
  public:
    static PictureObject* make(engine::Vec2 tile) {
        auto* object = new PictureObject();
        object->init(0);
        object->autorelease();
        object->objectType = 77;
        object->tileRect = engine::Rect(tile.x, tile.y, 1, 1);
        object->imageName = "Images/Test/test-60x64.png";
        object->mainSprite = engine::Sprite::create(object->imageName);
        object->setContentSize(object->mainSprite->getContentSize());
        object->mainSprite->setPosition(object->getContentSize().width / 2,
                                        object->getContentSize().height / 2);
        object->addChild(object->mainSprite);
        GameApplication::sharedApplication()->currentGameNode->addChild(object);
        object->setObjectPosition();
        object->setObjectZOrder();
        object->installTouchListener();
        return object;
    }
    bool touchedOnPicture() const override { return true; }
    engine::Node* touchPicture() override { return mainSprite; }
    bool onTouchBegan(engine::Touch* touch, engine::Event*) override { return touchTest(touch, mainSprite); }
};
