#include "island/VELKTiledMap.h"

#include "core/GameApplication.h"
#include "ui/HudFeatureNode.h"
#include "ui/UiMetrics.h"

VELKTiledMap* VELKTiledMap::create() {
    return engine::createWith<VELKTiledMap>();
}

VELKTiledMap* VELKTiledMap::sharedManager() {
    static HudFeatureSlot<VELKTiledMap> slot("VELKTiledMap");
    return slot.get();
}

bool VELKTiledMap::init() {
    if (!Node::init()) return false;
    setName("VELKTiledMap");
    GameApplication* app = GameApplication::sharedApplication();
    const int variant = app ? app->appVariant : 0;
    const int side = variant == 1 || variant == 5 ? 259 : 349;
    columns = side;
    rows = side;
    const float s = UiMetrics::scale();
    tileWidth = 32 * s;
    tileHeight = 16 * s;
    return true;
}

engine::Vec2 VELKTiledMap::positionForTileLocation(const engine::Vec2& tile) const {
    const engine::Vec2 p = getPosition();
    return engine::Vec2(p.x + tileWidth / 2 * (static_cast<float>(columns) + tile.x - tile.y),
                        p.y + tileHeight / 2 * (2 * static_cast<float>(rows) - 2 - tile.x - tile.y));
}
