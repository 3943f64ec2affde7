// The tile map as the island reads it: land tables by variant, the fill, island lookup, footprints
// and the mapping between tiles and points.
#include <memory>

#include "core/db/DBMyIsland.h"
#include "island/HudFixture.h"
#include "island/VELKTiledMap.h"

namespace {

class TiledMapTest : public HudTest {
  protected:
    // A fresh map of a variant at a UI scale, with these islands in the player's table
    // (island id, unlocked), laid out as the island layer lays it out.
    VELKTiledMap* freshMap(int variant, float scale, std::vector<std::pair<int, int>> islands = {}) {
        app()->appVariant = variant;
        app()->scaleFactor = scale;
        app()->islands.clear();
        for (auto [id, unlocked] : islands) {
            auto row = std::make_shared<DBMyIsland>();
            row->islandid = id;
            row->isunlock = unlocked;
            app()->islands.push_back(row);
        }
        VELKTiledMap::removeTiledMap();
        VELKTiledMap* map = VELKTiledMap::sharedManager();
        map->setGreenWithFill(false);
        return map;
    }
    static engine::Vec2 t(float x, float y) { return engine::Vec2(x, y); }
};

TEST_F(TiledMapTest, EachVariantHasItsGridAndLandTable) {
    launch();
    struct Case {
        int variant, side;
        size_t rows;
    } cases[] = {{1, 259, 81}, {3, 349, 111}, {4, 349, 81}, {7, 349, 81}};
    for (const auto& c : cases) {
        VELKTiledMap* map = freshMap(c.variant, 1);
        EXPECT_EQ(map->columns, c.side) << c.variant;
        EXPECT_EQ(map->rows, c.side) << c.variant;
        EXPECT_EQ(map->landRows.size(), c.rows) << c.variant;
        // The outer ring stays blocked.
        EXPECT_EQ(map->tileGIDAt(t(0, 0)), 2);
    }
}

TEST_F(TiledMapTest, TheFillSkipsLockedIslandsAndTheLookupCountsTheMaxima) {
    launch();
    struct Case {
        std::vector<std::pair<int, int>> islands;
        int expected;
    } cases[] = {{{{1, 1}}, 1}, {{}, 1}, {{{1, 0}}, 2}};
    for (const auto& c : cases) {
        VELKTiledMap* map = freshMap(1, 1, c.islands);
        EXPECT_EQ(map->tileGIDAt(t(130, 130)), c.expected);
        EXPECT_EQ(map->isIsLandLockedTilePosition(t(130, 130)), c.expected == 2);
    }
    VELKTiledMap* map = freshMap(1, 1);
    // Column 158 is the maximum of island 1's third row: not filled, still island 1.
    EXPECT_EQ(map->tileGIDAt(t(158, 130)), 2);
    EXPECT_EQ(map->getIslandId(t(158, 130)), 1);
    EXPECT_EQ(map->getIslandId(t(-1, 5)), 0);
    EXPECT_EQ(map->getIslandId(t(259, 0)), 0);
    EXPECT_EQ(map->getIslandId(t(5, 5)), 0);
    EXPECT_FALSE(map->isIsLandLockedTilePosition(t(5, 5)));
}

TEST_F(TiledMapTest, FootprintsMarkTheirRingAndFreeToTheBaseValue) {
    launch();
    VELKTiledMap* map = freshMap(1, 1);
    map->setGameTileGIDRedObject(t(120, 120), engine::Size(3, 2));
    for (int x = 120; x < 123; ++x)
        for (int y = 120; y < 122; ++y)
            EXPECT_EQ(map->tileGIDAt(t(x, y)), 3);
    map->setGameTileGIDRedObject(t(130, 130), engine::Size(3, 3));
    EXPECT_EQ(map->tileGIDAt(t(131, 131)), 2);
    EXPECT_EQ(map->tileGIDAt(t(130, 131)), 3);
    EXPECT_FALSE(map->isTiledGIDOk(t(119, 119), engine::Size(2, 2)));
    EXPECT_TRUE(map->isTiledGIDOk(t(119, 119), engine::Size(0, 0)));
    // Freeing a footprint that reaches water puts the water back.
    map->setGameTileGID(2, t(114, 139), engine::Size(4, 4));
    map->setGameTileGID(1, t(114, 139), engine::Size(4, 4));
    for (int x = 114; x < 118; ++x)
        for (int y = 139; y < 143; ++y)
            EXPECT_EQ(map->tileGIDAt(t(x, y)), map->baseGIDAt(t(x, y)));
    EXPECT_EQ(map->tileGIDAt(t(111, 139)), 2);
}

TEST_F(TiledMapTest, AnOpenedIslandIsFreeInBothGridsExceptUnderObstacles) {
    launch();
    VELKTiledMap* map = freshMap(1, 1, {{1, 1}, {2, 0}});
    EXPECT_EQ(map->tileGIDAt(t(180, 60)), 2);
    app()->islands[1]->isunlock = 1;
    map->setTileMapForUnlockIsLand(2);
    EXPECT_EQ(map->tileGIDAt(t(180, 60)), 1);
    EXPECT_EQ(map->baseGIDAt(t(180, 60)), 1);
    // An object that stood there and leaves frees the land again.
    map->setGameTileGIDRedObject(t(180, 60), engine::Size(2, 2));
    map->setGameTileGID(1, t(180, 60), engine::Size(2, 2));
    EXPECT_TRUE(map->isTiledGIDOk(t(180, 60), engine::Size(2, 2)));
}

TEST_F(TiledMapTest, EveryDiamondCentreMapsBackToItsTileAtEveryScale) {
    launch();
    VELKTiledMap* map = freshMap(1, 1);
    const engine::Vec2 start = map->positionForTileLocation(t(133, 131));
    EXPECT_FLOAT_EQ(start.x, 4176);
    EXPECT_FLOAT_EQ(start.y, 2016);
    for (int variant : {1, 3})
        for (float scale : {0.4f, 1.0f, 2.0f}) {
            map = freshMap(variant, scale);
            int wrong = 0;
            for (int x = 0; x < map->columns; ++x)
                for (int y = 0; y < map->rows; ++y) {
                    const engine::Vec2 centre =
                        map->positionForTileLocation(t(x, y)) + engine::Vec2(0, map->tileHeight / 2);
                    const engine::Vec2 back = map->tilePosFromLocation(map->convertToWorldSpace(centre));
                    if (back.x != static_cast<float>(x) || back.y != static_cast<float>(y)) ++wrong;
                }
            EXPECT_EQ(wrong, 0) << "variant " << variant << " scale " << scale;
        }
}

}  // namespace
