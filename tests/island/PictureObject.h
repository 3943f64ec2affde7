// An island object whose touch is the common test on its picture, as every listed object's is,
// without the rows a listed object stands on; a type without a list, so selecting it sends no code.
// Shared by the touch-places test and the touch benchmark.
#pragma once

#include "island/IslandTestObject.h"
#include "island/Objects.h"

class PictureObject : public Objects {
  public:
    static PictureObject* make(engine::Vec2 tile) {
        auto* object = madeOnIsland<PictureObject>(0, 77, engine::Rect(tile.x, tile.y, 1, 1));
        object->setObjectPosition();
        object->setObjectZOrder();
        object->installTouchListener();
        return object;
    }
    bool touchedOnPicture() const override { return true; }
    engine::Node* touchPicture() override { return mainSprite; }
    bool onTouchBegan(engine::Touch* touch, engine::Event*) override { return touchTest(touch, mainSprite); }
};
