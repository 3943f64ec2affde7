// The isometric tile map of the islands: a grid of W x H diamonds of 32 x 16 points (times the UI
// scale), its size and land table chosen by the build variant. It draws nothing in play; it is the
// island's coordinate system and the occupancy grid every placement test reads.
//
// Rules it keeps:
// - Tiles are indexed [x][y]; every tile of both grids starts at 2 (blocked). Only 1 is free.
// - The land fill writes a land row's value into minX <= x < maxX, minY <= y < maxY (maxima
//   excluded); the island lookup counts a tile inside a row with the maxima included, and the first
//   row in table order wins.
// - The base grid is the land as the island layer laid it out, before any object marked it; a
//   freed footprint takes each tile's base value back. Opening an island in a run writes its land
//   into both grids, so its tiles free up again when an object leaves them.
// - A point maps to the tile whose diamond holds it at every scale (the inverse uses the exact,
//   unrounded tile size).
#pragma once

#include <array>
#include <vector>

#include "engine/node.h"
#include "engine/types.h"

// One land rectangle: minX, minY, maxX, maxY, tile value, island id.
struct IslandRectTable {
    int minX, minY, maxX, maxY, value, islandId;
};

class VELKTiledMap : public engine::Node {
  public:
    ~VELKTiledMap() override;
    static VELKTiledMap* create();
    // The map, made on first call (grid, tile size and land table by variant, every tile 2).
    static VELKTiledMap* sharedManager();
    // Takes the map out of its parent and forgets it: the next sharedManager() builds a fresh one.
    static void removeTiledMap();
    bool init() override;

    // The bottom corner of the tile's diamond, in the map's parent's space.
    engine::Vec2 positionForTileLocation(const engine::Vec2& tile) const;
    // The tile whose diamond holds a world point; may lie off the grid (test with isTiledRangeOkAt).
    engine::Vec2 tilePosFromLocation(const engine::Vec2& world) const;
    bool isTiledRangeOkAt(const engine::Vec2& tile) const;
    // Every tile of the rectangle is free land; an empty rectangle is.
    bool isTiledGIDOk(const engine::Vec2& origin, const engine::Size& size) const;
    // Writes the value into the rectangle; value 1 puts back each tile's base value instead.
    void setGameTileGID(int value, const engine::Vec2& origin, const engine::Size& size);
    // 3 on the rectangle's outer ring, 2 inside.
    void setGameTileGIDRedObject(const engine::Vec2& origin, const engine::Size& size);
    // The island a tile belongs to, 0 for none.
    int getIslandId(const engine::Vec2& tile) const;
    bool isIsLandLocked(int islandId) const;
    bool isIsLandLockedTilePosition(const engine::Vec2& tile) const;
    // Lays out the land of every island not locked and takes the base snapshot; with `draw` it
    // also shows the free land (the island always passes false).
    void setGreenWithFill(bool draw);
    // One lock object per locked island.
    void setIsLandExpansion();
    // Opens an island's land in both grids, then lets every obstacle mark itself again.
    void setTileMapForUnlockIsLand(int islandId);

    int tileGIDAt(const engine::Vec2& tile) const;
    int baseGIDAt(const engine::Vec2& tile) const;
    void setTileGID(int value, const engine::Vec2& tile);

    std::string getTypeName() const override { return "VELKTiledMap"; }

    int columns = 0;
    int rows = 0;
    float tileWidth = 0;
    float tileHeight = 0;
    std::vector<IslandRectTable> landRows;

  private:
    void fillRow(const IslandRectTable& row, bool base);
    template <class F>
    void eachTile(const engine::Vec2& origin, const engine::Size& size, F&& f) const;
    int* at(std::vector<int>& grid, int x, int y) const;

    std::vector<int> grid_;
    std::vector<int> baseGrid_;
};
