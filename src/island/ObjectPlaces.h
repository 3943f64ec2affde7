// Where the island's objects can take a touch. Every object that takes only touches on its own
// picture (and, while it is moved, every touch) belongs to this family; a grid over each parent
// layer lists the objects whose picture reaches into each cell, so a touch asks only the objects
// under the finger and the object being moved, whatever the size of the island.
//
// Rules it keeps:
// - An object's cells are worked out again, before the next touch, whenever it is placed, moved,
//   given a picture or enters the scene; it leaves the grid when it leaves the scene or is gone.
// - Cells are kept in the space of the object's parent layer, so panning and zooming the island
//   moves nothing in the grid.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/event.h"

class Objects;

namespace engine {
class Node;
}

class ObjectPlaces : public engine::TouchPlaces {
  public:
    static ObjectPlaces& shared();

    // The object takes part; its cells are worked out before the next touch.
    void join(Objects* object);
    // Its picture or place may have changed.
    void moved(Objects* object);
    // It left the scene: no cells until it enters again.
    void left(Objects* object);
    // It is gone.
    void forget(Objects* object);

    void listenersAt(engine::Vec2 location, std::vector<engine::EventListenerTouchOneByOne*>& out) override;

  private:
    struct Entry {
        const engine::Node* layer = nullptr;
        std::vector<int64_t> cells;
        bool wide = false;    // asked on every touch
        bool queued = false;  // in stale_
    };
    using Grid = std::unordered_map<int64_t, std::vector<Objects*>>;
    void unplace(Objects* object, Entry& entry);
    void place(Objects* object, Entry& entry);
    void refresh();

    std::unordered_map<Objects*, Entry> entries_;
    std::unordered_map<const engine::Node*, Grid> layers_;
    std::vector<Objects*> stale_;
    // Objects whose picture no grid of sane size can hold.
    std::vector<Objects*> wide_;
};
