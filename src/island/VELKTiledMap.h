// The isometric tile map of the islands: a grid of W x H diamonds of 32 x 16 points (times the
// UI scale), its size chosen by the build variant.
#pragma once

#include "engine/node.h"
#include "engine/types.h"

class VELKTiledMap : public engine::Node {
  public:
    static VELKTiledMap* create();
    static VELKTiledMap* sharedManager();
    bool init() override;

    // The bottom corner of the tile's diamond, in the map's parent's space.
    engine::Vec2 positionForTileLocation(const engine::Vec2& tile) const;

    std::string getTypeName() const override { return "VELKTiledMap"; }

    int columns = 0;
    int rows = 0;
    float tileWidth = 0;
    float tileHeight = 0;
};
