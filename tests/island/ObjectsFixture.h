// An island object of a chosen type for the tests of the object base: it hears every code it is
// sent, and stands in its type's list on the running island with a 3 x 2 footprint.
#pragma once

#include <vector>

#include "engine/sprite.h"
#include "island/HudFixture.h"
#include "island/IslandTestObject.h"
#include "island/Objects.h"
#include "island/VELKTiledMap.h"

class TestObject : public Objects {
  public:
    // Made at the end of the type's list, as every object is.
    static TestObject* make(int type, engine::Vec2 tile = {130, 130}, engine::Size size = {3, 2}) {
        std::vector<Objects*>* list = objectListForType(type);
        auto* object = madeOnIsland<TestObject>(list ? static_cast<int>(list->size()) : 0, type,
                                                engine::Rect(tile.x, tile.y, size.width, size.height));
        object->makeRed();
        object->setObjectPosition();
        object->setPreMoveComponent();
        if (list) list->push_back(object);
        return object;
    }
    void subClassFunction(ObjectProtocolCode code) override {
        codes.push_back(static_cast<int>(code));  // the protocol's numbers, as the tests list them
        if (code == ObjectProtocolCode::TimerFinished) {
            finishedSlots.push_back(lastFinishedSlot);
            endedTypes().push_back(objectType);
            if (removeWhenDone) {
                removeFromObjectList();
                removeFromParentAndCleanup(true);
            }
        }
    }
    // The types of the objects whose timers ended, in the order they ended.
    static std::vector<int>& endedTypes() {
        static std::vector<int> types;
        return types;
    }
    std::vector<int> codes;
    std::vector<int> finishedSlots;
    // Leaves the island when a timer ends, as a cleared obstacle does.
    bool removeWhenDone = false;
};
