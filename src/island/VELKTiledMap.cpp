/*
 * Keeps two integer grids of the island tiles and converts between tile coordinates and positions
 * on the map's parent. The current grid says what may be placed where; the base grid remembers
 * each tile's value from before objects were set on it. init fills both with 2, setGreenWithFill
 * opens the land and copies the result into the base grid, and objects then mark and free
 * rectangles in the current grid. Unlocking an island writes to both grids. One shared map is held
 * in gMap until removeTiledMap or the registry lets it go.
 */
#include "island/VELKTiledMap.h"

#include <cmath>

#include "core/GameApplication.h"
#include "core/db/DBMyIsland.h"
#include "engine/registry.h"
#include "engine/sprite.h"
#include "island/IsLandUnlock.h"
#include "island/IslandRectTables.h"
#include "island/Objects.h"
#include "ui/UiMetrics.h"

namespace {

// Owns one reference, taken in sharedManager and given back in forgetMap.
VELKTiledMap* gMap = nullptr;

// Reached from removeTiledMap and handed to the registry as a callback. Clearing the pointer makes
// a second run harmless, and the next sharedManager call builds a new map.
void forgetMap() {
    if (gMap) gMap->release();
    gMap = nullptr;
}

}  // namespace

VELKTiledMap::~VELKTiledMap() = default;

VELKTiledMap* VELKTiledMap::create() {
    return engine::createWith<VELKTiledMap>();
}

VELKTiledMap* VELKTiledMap::sharedManager() {
    if (!gMap) {
        gMap = create();
        // Keeps the map alive while it has no parent.
        gMap->retain();
        engine::Registry::add("VELKTiledMap", forgetMap);
    }
    return gMap;
}

void VELKTiledMap::removeTiledMap() {
    if (!gMap) return;
    // The reference in gMap keeps the node alive while it is detached, so the release has to come
    // second.
    gMap->removeFromParentAndCleanup(true);
    forgetMap();
}

bool VELKTiledMap::init() {
    if (!Node::init()) return false;
    setName("VELKTiledMap");
    GameApplication* app = GameApplication::sharedApplication();
    // Without an application the variant counts as 0, which gives the grid of 349 tiles a side and
    // the seven-island table.
    const int variant = app ? app->appVariant : 0;
    const int side = variant == 1 || variant == 5 ? 259 : 349;
    columns = side;
    rows = side;
    const float s = UiMetrics::scale();
    tileWidth = 32 * s;
    tileHeight = 16 * s;
    if (variant == 2 || variant == 3)
        landRows.assign(kSingleIslandTable.begin(), kSingleIslandTable.end());
    else
        landRows.assign(kSevenIslandTable.begin(), kSevenIslandTable.end());
    // 2 is not free for isTiledGIDOk, so nothing fits anywhere until land is opened with 1.
    grid_.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), 2);
    baseGrid_ = grid_;
    return true;
}

// Tiles are stored column after column: with 349 rows, tile (2, 5) is at 2 * 349 + 5 = 703.
// Outside the grid the result is null, so callers test the pointer instead of the coordinates.
int* VELKTiledMap::at(std::vector<int>& grid, int x, int y) const {
    if (x < 0 || y < 0 || x >= columns || y >= rows) return nullptr;
    return &grid[static_cast<size_t>(x) * static_cast<size_t>(rows) + static_cast<size_t>(y)];
}

// Visits a half-open rectangle: origin (10, 20) with size 2 x 3 gives x 10 to 11 and y 20 to 22.
// Tiles off the map are visited too, so the callback has to handle them.
template <class F>
void VELKTiledMap::eachTile(const engine::Vec2& origin, const engine::Size& size, F&& f) const {
    for (int x = static_cast<int>(origin.x); static_cast<float>(x) < origin.x + size.width; ++x)
        for (int y = static_cast<int>(origin.y); static_cast<float>(y) < origin.y + size.height; ++y)
            f(x, y);
}

// Tile (0, 0) is the top of the map; x runs down to the right and y down to the left. At scale 1
// with 349 tiles a side and the map at (0, 0), tile (0, 0) is at (5584, 5568) and tile (1, 0) at
// (5600, 5560), half a tile right and half a tile down.
engine::Vec2 VELKTiledMap::positionForTileLocation(const engine::Vec2& tile) const {
    const engine::Vec2 p = getPosition();
    return engine::Vec2(p.x + tileWidth / 2 * (static_cast<float>(columns) + tile.x - tile.y),
                        p.y + tileHeight / 2 * (2 * static_cast<float>(rows) - 2 - tile.x - tile.y));
}

// Undoes positionForTileLocation by solving its two sums for x and y. At scale 1 with 349 tiles a
// side, the middle of tile (0, 0) is local (5584, 5576), so a = 0, b = 348.5 and both results are
// 0.5, cut to 0. The result is not clamped to the map; isTiledRangeOkAt tests that.
engine::Vec2 VELKTiledMap::tilePosFromLocation(const engine::Vec2& world) const {
    // The exact tile size, so that every point of a diamond maps back to it at any scale.
    const engine::Vec2 local = convertToNodeSpace(world);
    const float half = tileWidth * static_cast<float>(columns) / 2;
    const float a = (local.x - half) / tileWidth;
    const float b = local.y / tileHeight;
    const float h = static_cast<float>(rows);
    return engine::Vec2(std::trunc(h + a - b), std::trunc(h - a - b));
}

bool VELKTiledMap::isTiledRangeOkAt(const engine::Vec2& tile) const {
    return tile.x >= 0 && tile.x < static_cast<float>(columns) && tile.y >= 0 &&
           tile.y < static_cast<float>(rows);
}

// The cast is there because at takes a grid it may write to; the value is only read here. Off the
// map the result is 0.
int VELKTiledMap::tileGIDAt(const engine::Vec2& tile) const {
    const int* v =
        at(const_cast<std::vector<int>&>(grid_), static_cast<int>(tile.x), static_cast<int>(tile.y));
    return v ? *v : 0;
}

// What the tile goes back to when setGameTileGID frees it.
int VELKTiledMap::baseGIDAt(const engine::Vec2& tile) const {
    const int* v =
        at(const_cast<std::vector<int>&>(baseGrid_), static_cast<int>(tile.x), static_cast<int>(tile.y));
    return v ? *v : 0;
}

// Leaves the base grid alone, so freeing the tile later through setGameTileGID undoes this value.
void VELKTiledMap::setTileGID(int value, const engine::Vec2& tile) {
    if (int* v = at(grid_, static_cast<int>(tile.x), static_cast<int>(tile.y))) *v = value;
}

// Each tile has to be exactly 1; one other value or one tile off the map refuses the whole
// rectangle. An empty rectangle passes, as no tile is tested.
bool VELKTiledMap::isTiledGIDOk(const engine::Vec2& origin, const engine::Size& size) const {
    bool ok = true;
    eachTile(origin, size, [&](int x, int y) {
        const int* v = at(const_cast<std::vector<int>&>(grid_), x, y);
        if (!v || *v != 1) ok = false;
    });
    return ok;
}

// A value of 1 means "free" and brings back the base value instead of writing 1, so a tile whose
// base is 2 stays closed after an object leaves it. Other values are written as given. The base
// lookup needs no null test because both grids have the same size.
void VELKTiledMap::setGameTileGID(int value, const engine::Vec2& origin, const engine::Size& size) {
    eachTile(origin, size, [&](int x, int y) {
        int* v = at(grid_, x, y);
        if (!v) return;
        *v = value == 1 ? *at(baseGrid_, x, y) : value;
    });
}

// Writes 3 on the border and 2 inside: a 4 x 4 object gets 12 border tiles around 4 inner ones,
// and one that is 1 or 2 tiles wide is all border. Neither value is free for isTiledGIDOk.
void VELKTiledMap::setGameTileGIDRedObject(const engine::Vec2& origin, const engine::Size& size) {
    const int x0 = static_cast<int>(origin.x);
    const int y0 = static_cast<int>(origin.y);
    const int x1 = x0 + static_cast<int>(size.width) - 1;
    const int y1 = y0 + static_cast<int>(size.height) - 1;
    eachTile(origin, size, [&](int x, int y) {
        if (int* v = at(grid_, x, y)) *v = x == x0 || x == x1 || y == y0 || y == y1 ? 3 : 2;
    });
}

// The first matching row of the table wins, so its order matters where rectangles overlap. The
// maximum edges count as part of the island here, while fillRow stops before them. 0 stands for no
// island.
int VELKTiledMap::getIslandId(const engine::Vec2& tile) const {
    if (!isTiledRangeOkAt(tile)) return 0;
    const int x = static_cast<int>(tile.x);
    const int y = static_cast<int>(tile.y);
    for (const IslandRectTable& row : landRows)
        if (row.minX <= x && x <= row.maxX && row.minY <= y && y <= row.maxY) return row.islandId;
    return 0;
}

// An island without a record counts as unlocked, and so does id 0, unless a record says otherwise.
// setGreenWithFill therefore fills the land of an island that has no record.
bool VELKTiledMap::isIsLandLocked(int islandId) const {
    GameApplication* app = GameApplication::sharedApplication();
    if (!app) return false;
    for (const auto& island : app->islands)
        if (island && island->islandid == islandId) return island->isunlock == 0;
    return false;
}

bool VELKTiledMap::isIsLandLockedTilePosition(const engine::Vec2& tile) const {
    return isIsLandLocked(getIslandId(tile));
}

// Stops before maxX and maxY, and skips whatever part of the rectangle lies off the map.
void VELKTiledMap::fillRow(const IslandRectTable& row, bool base) {
    for (int x = row.minX; x < row.maxX; ++x)
        for (int y = row.minY; y < row.maxY; ++y) {
            if (int* v = at(grid_, x, y)) *v = row.value;
            if (base)
                if (int* v = at(baseGrid_, x, y)) *v = row.value;
        }
}

// In view mode 1 just the unlocked islands are filled and other tiles keep their values; otherwise
// the whole grid becomes 1. The result becomes the new base grid, so this belongs before objects
// mark their tiles: a mark that survives the fill would be taken as land and could not be freed.
void VELKTiledMap::setGreenWithFill(bool draw) {
    GameApplication* app = GameApplication::sharedApplication();
    if (app && app->viewMode == 1) {
        for (const IslandRectTable& row : landRows)
            if (!isIsLandLocked(row.islandId)) fillRow(row, false);
    } else {
        grid_.assign(grid_.size(), 1);
    }
    baseGrid_ = grid_;
    if (!draw || !getParent()) return;
    const float s = UiMetrics::scale();
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y) {
            const bool ring = x == 0 || y == 0 || x == columns - 1 || y == rows - 1;
            // The outermost ring is drawn whatever its value, which shows the edge of the grid.
            // Each mark is a sprite of its own, up to 349 * 349 = 121801 of them.
            if (!ring && *at(grid_, x, y) != 1) continue;
            auto* mark = engine::Sprite::create("Images/TiledMap/object-under-set-fill.png");
            mark->setScale(s);
            // The bottom middle of the picture goes on the bottom corner of the diamond, which is
            // the point positionForTileLocation returns.
            mark->setAnchorPoint(engine::Vec2(0.5f, 0));
            mark->setPosition(
                positionForTileLocation(engine::Vec2(static_cast<float>(x), static_cast<float>(y))));
            mark->setColor(engine::Color3B::GREEN);
            // Added to the parent because the position already includes the map's own; removing
            // the map does not remove these marks.
            getParent()->addChild(mark, 100);
        }
}

void VELKTiledMap::setIsLandExpansion() {
    // One lock sign on the island layer for each locked island, in the order of the list.
    GameApplication* app = GameApplication::sharedApplication();
    if (!app || !getParent()) return;
    // The sign gets its place in lockedIslands, not an island id.
    for (size_t i = 0; i < app->lockedIslands.size(); ++i)
        if (IsLandUnlock* lock = IsLandUnlock::create(static_cast<int>(i))) getParent()->addChild(lock);
}

// Fills each table row with this id, so an island made of several rectangles opens as a whole. The
// land is written before the obstacles are told, and it is written even without an application.
void VELKTiledMap::setTileMapForUnlockIsLand(int islandId) {
    // The base grid takes the land too: an object later moved off it frees it again.
    for (const IslandRectTable& row : landRows)
        if (row.islandId == islandId) fillRow(row, true);
    GameApplication* app = GameApplication::sharedApplication();
    if (!app) return;
    for (size_t i = 0; i < app->obstacleObjects.size(); ++i)
        if (Objects* obstacle = app->obstacleObjects[i]) obstacle->setIsLandOption();
}
