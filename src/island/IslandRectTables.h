// The land of the islands as rectangles of tiles: seven islands on the wide map, one large island
// on the other.
#pragma once

#include <array>

#include "island/VELKTiledMap.h"

extern const std::array<IslandRectTable, 81> kSevenIslandTable;
extern const std::array<IslandRectTable, 111> kSingleIslandTable;
