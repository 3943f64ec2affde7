// The island of a new player with objects put on it as the store puts them: the owned row is
// written, the lists are read again and the live object is made from the last entry of its list.
#pragma once

#include <string>
#include <vector>

#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/DBResources.h"
#include "island/HudFixture.h"
#include "island/VELKTiledMap.h"
#include "ui/AlertView.h"
#include "ui/VELKMenu.h"

class PlainObjectTest : public HudTest {
  protected:
    // The first place on island 1 where a w x h footprint is free; its far corner.
    static engine::Vec2 freeSpot(int w, int h, engine::Vec2 from = {118, 112}) {
        VELKTiledMap* map = VELKTiledMap::sharedManager();
        for (int y = static_cast<int>(from.y); y < 170; ++y)
            for (int x = static_cast<int>(from.x); x < 170; ++x) {
                const engine::Vec2 corner(static_cast<float>(x - w + 1), static_cast<float>(y - h + 1));
                const engine::Vec2 tile(static_cast<float>(x), static_cast<float>(y));
                if (map->isTiledRangeOkAt(corner) && map->isTiledRangeOkAt(tile) &&
                    !map->isIsLandLockedTilePosition(tile) &&
                    map->isTiledGIDOk(corner, engine::Size(static_cast<float>(w), static_cast<float>(h))))
                    return tile;
            }
        return {-1, -1};
    }

    // Writes the owned row at a tile and reloads the lists; the row's id.
    int ownRow(int productId, engine::Vec2 tile, int rotate = 0, int64_t timeStamp = 0) {
        auto row =
            app()->insertDefaultProduct(productId, 0, static_cast<int>(tile.x), static_cast<int>(tile.y));
        row->is_rotate = rotate;
        row->time_stamp = timeStamp;
        row->updateDatabase(row->my_productid);
        app()->reloadObjects();
        return row->my_productid;
    }

    // The live object of the last entry of its list, added to the island and given its depth.
    template <class T>
    T* placeLast(size_t listSize) {
        T* object = T::create(static_cast<int>(listSize) - 1);
        if (!object) return nullptr;
        app()->currentGameNode->addChild(object);
        object->setObjectZOrder();
        return object;
    }

    static bool tileFree(engine::Vec2 tile) {
        return VELKTiledMap::sharedManager()->isTiledGIDOk(tile, engine::Size(1, 1));
    }

    // The alerts on the HUD, oldest first.
    std::vector<AlertView*> alerts() const {
        std::vector<AlertView*> found;
        for (engine::Node* child : hud()->getChildren())
            if (auto* a = dynamic_cast<AlertView*>(child)) found.push_back(a);
        return found;
    }
    AlertView* lastAlert() const {
        const auto all = alerts();
        return all.empty() ? nullptr : all.back();
    }

    // The names of the buttons of the bar on screen.
    static std::vector<std::string> barNames() {
        std::vector<std::string> names;
        VELKMenu* menu = VELKMenu::sharedManager();
        for (int i = 0; menu && menu->buttonAtIndex(i); ++i)
            names.push_back(menu->buttonAtIndex(i)->getName());
        return names;
    }
    static engine::Node* barButton(const std::string& name) {
        VELKMenu* menu = VELKMenu::sharedManager();
        for (int i = 0; menu && menu->buttonAtIndex(i); ++i)
            if (menu->buttonAtIndex(i)->getName() == name) return menu->buttonAtIndex(i);
        return nullptr;
    }

    // The window point of a tile's centre, where a player's finger lands on it.
    static engine::Vec2 pointOf(engine::Vec2 tile) {
        VELKTiledMap* map = VELKTiledMap::sharedManager();
        return map->getParent()->convertToWorldSpace(map->positionForTileLocation(tile) +
                                                     engine::Vec2(0, map->tileHeight / 2));
    }
};
