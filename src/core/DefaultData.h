// What a new player starts with, beside the operations of the application root that write it.
#pragma once

#include <memory>
#include <string>
#include <vector>

class DBPowerInfo;

struct DefaultTile {
    int productId;
    int tileX;
    int tileY;
};

// The field of obstacles of the build variant's island layout, in the order the rows are written.
const std::vector<DefaultTile>& defaultObstaclesForVariant(int appVariant);

// The first dragon's powers: "id-1" for the first two, "id-0" for every later one, joined by ";".
std::string firstFighterPowers(const std::vector<std::unique_ptr<DBPowerInfo>>& powers);
