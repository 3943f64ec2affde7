#include "island/ObjectPlaces.h"

#include <algorithm>
#include <cmath>

#include "core/GameApplication.h"
#include "engine/node.h"
#include "island/Objects.h"
#include "island/VELKTiledMap.h"

namespace {

// A cell's side in the layer's units: a few objects' pictures wide, so that a picture spans
// a handful of cells and a cell holds a handful of pictures.
constexpr float kCell = 128;

int64_t cellKey(int64_t x, int64_t y) {
    return (x << 32) ^ (y & 0xffffffff);
}

int64_t cellOf(float v) {
    return static_cast<int64_t>(std::floor(v / kCell));
}

}  // namespace

ObjectPlaces& ObjectPlaces::shared() {
    // Never destroyed: objects leave it from their own destructors, whenever those run.
    static ObjectPlaces* places = new ObjectPlaces();
    return *places;
}

void ObjectPlaces::join(Objects* object) {
    if (!object) return;
    entries_.try_emplace(object);
    moved(object);
}

void ObjectPlaces::moved(Objects* object) {
    auto it = entries_.find(object);
    if (it == entries_.end() || it->second.queued) return;
    it->second.queued = true;
    stale_.push_back(object);
}

void ObjectPlaces::left(Objects* object) {
    auto it = entries_.find(object);
    if (it == entries_.end()) return;
    // Out of the grid until it enters again: an object out of the scene cannot take a touch.
    unplace(object, it->second);
}

void ObjectPlaces::forget(Objects* object) {
    auto it = entries_.find(object);
    if (it == entries_.end()) return;
    unplace(object, it->second);
    // A queued pointer left behind finds no entry and is passed over.
    entries_.erase(it);
}

void ObjectPlaces::unplace(Objects* object, Entry& entry) {
    if (entry.wide) wide_.erase(std::remove(wide_.begin(), wide_.end(), object), wide_.end());
    entry.wide = false;
    if (!entry.layer) return;
    auto layer = layers_.find(entry.layer);
    if (layer != layers_.end()) {
        for (int64_t key : entry.cells) {
            auto cell = layer->second.find(key);
            if (cell == layer->second.end()) continue;
            auto& list = cell->second;
            list.erase(std::remove(list.begin(), list.end(), object), list.end());
            if (list.empty()) layer->second.erase(cell);
        }
        if (layer->second.empty()) layers_.erase(layer);
    }
    entry.layer = nullptr;
    entry.cells.clear();
}

void ObjectPlaces::place(Objects* object, Entry& entry) {
    unplace(object, entry);
    engine::Node* picture = object->touchPicture();
    // Placed again when it enters the scene or gets its picture; till then no touch is on it.
    if (!object->getParent() || !picture || !object->isRunning()) return;
    // The island's layer when the object stands on it, even inside another object (a dragon in
    // its habitat), so that one grid holds them all.
    const engine::Node* layer = object->getParent();
    if (VELKTiledMap* map = VELKTiledMap::sharedManager(); map && map->getParent())
        for (const engine::Node* n = layer; n; n = n->getParent())
            if (n == map->getParent()) {
                layer = n;
                break;
            }
    // The picture's box in the layer (with the action icon when it has one), a little wider for
    // the rounding of the transforms: the touch test itself decides inside it.
    float left = 0, right = 0, bottom = 0, top = 0;
    bool first = true;
    auto cover = [&](const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        for (const engine::Vec2& corner :
             {engine::Vec2(0, 0), engine::Vec2(size.width, 0), engine::Vec2(0, size.height),
              engine::Vec2(size.width, size.height)}) {
            const engine::Vec2 p = layer->convertToNodeSpace(node->convertToWorldSpace(corner));
            left = first ? p.x : std::min(left, p.x);
            right = first ? p.x : std::max(right, p.x);
            bottom = first ? p.y : std::min(bottom, p.y);
            top = first ? p.y : std::max(top, p.y);
            first = false;
        }
    };
    cover(picture);
    if (object->actionSprite && object->actionSprite->getParent() == object) cover(object->actionSprite);
    constexpr float kMargin = 2;
    const bool finite =
        std::isfinite(left) && std::isfinite(right) && std::isfinite(bottom) && std::isfinite(top);
    const int64_t x0 = finite ? cellOf(left - kMargin) : 0, x1 = finite ? cellOf(right + kMargin) : 0;
    const int64_t y0 = finite ? cellOf(bottom - kMargin) : 0, y1 = finite ? cellOf(top + kMargin) : 0;
    // A picture wider than any island (or scaled beyond reason) is asked on every touch rather
    // than spread over a grid of that size.
    if (!finite || (x1 - x0 + 1) * (y1 - y0 + 1) > 4096) {
        entry.wide = true;
        wide_.push_back(object);
        return;
    }
    Grid& grid = layers_[layer];
    entry.layer = layer;
    for (int64_t x = x0; x <= x1; ++x)
        for (int64_t y = y0; y <= y1; ++y) {
            const int64_t key = cellKey(x, y);
            grid[key].push_back(object);
            entry.cells.push_back(key);
        }
}

void ObjectPlaces::refresh() {
    auto stale = std::move(stale_);
    stale_.clear();
    for (Objects* object : stale) {
        auto it = entries_.find(object);
        if (it == entries_.end() || !it->second.queued) continue;
        it->second.queued = false;
        place(object, it->second);
    }
}

void ObjectPlaces::listenersAt(engine::Vec2 location, std::vector<engine::EventListenerTouchOneByOne*>& out) {
    refresh();
    for (const auto& [layer, grid] : layers_) {
        const engine::Vec2 p = layer->convertToNodeSpace(location);
        auto cell = grid.find(cellKey(cellOf(p.x), cellOf(p.y)));
        if (cell == grid.end()) continue;
        for (Objects* object : cell->second)
            if (auto* listener = object->touchListener()) out.push_back(listener);
    }
    for (Objects* object : wide_)
        if (auto* listener = object->touchListener()) out.push_back(listener);
    // The object being moved takes every touch, wherever it falls.
    GameApplication* a = GameApplication::sharedApplication();
    if (!a || a->selectedObjectIds.size() < 2) return;
    std::vector<Objects*>* list = Objects::objectListForType(a->selectedObjectIds[0]);
    const int index = a->selectedObjectIds[1];
    if (!list || index < 0 || static_cast<size_t>(index) >= list->size()) return;
    Objects* selected = (*list)[static_cast<size_t>(index)];
    if (selected && entries_.count(selected))
        if (auto* listener = selected->touchListener()) out.push_back(listener);
}
