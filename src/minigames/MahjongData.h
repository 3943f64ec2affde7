// The records of the mahjong levels, read once from the level file "mahjong-data.json": a level
// is layers of tiles (bottom layer first), three time limits for the stars and the level's row of
// results. The loader is forgiving: whatever the file holds, it never crashes and never touches a
// results row unless the file parses; every fault it passes over is one log line naming the level
// and the key.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "minigames/DBMyMahjong.h"

// One tile of a layer.
class SingleTileData {
  public:
    virtual ~SingleTileData() = default;
    static std::unique_ptr<SingleTileData> create();
    virtual bool init();
    SingleTileData* showSingleTileData() { return this; }
    void setIsXOffset() { isXOffset = true; }
    void setIsYOffset() { isYOffset = true; }

    int column = 0;
    int row = 0;  // 0 at the top
    int layer = 0;
    int face = 0;            // never 0
    bool isXOffset = false;  // drawn half a tile width to the right
    bool isYOffset = false;  // drawn half a tile height up
};

// One layer.
class SingleSlapData {
  public:
    virtual ~SingleSlapData() = default;
    static std::unique_ptr<SingleSlapData> create();
    virtual bool init();
    SingleSlapData* showSingleSlapData() { return this; }

    int layer = 0;
    int columns = 0;  // entries of the first row
    int rows = 0;
    std::vector<SingleTileData> tiles;  // in row order, left to right within a row
};

// One level.
class MahjongData {
  public:
    virtual ~MahjongData() = default;
    static std::unique_ptr<MahjongData> create();
    virtual bool init();
    MahjongData* showMahjongData() { return this; }

    int level = 0;
    float boardXOffset = 0;  // in tile widths
    float boardYOffset = 0;  // in tile heights
    DBMyMahjong myMahjong;
    std::vector<SingleSlapData> slaps;  // bottom first
    int timeOneStar = 180;
    int timeTwoStars = 120;
    int timeThreeStars = 60;
    int maxColumns = 0;
    int maxRows = 0;

    int tileCount() const;
};

using MahjongLevels = std::vector<std::unique_ptr<MahjongData>>;

namespace MahjongLevelFile {

// The levels of a level file's text, without their results rows; an empty list (and a log line)
// when the text is not a level file. Duplicate level ids keep the first level.
MahjongLevels parse(const std::string& text);

// The three limits of a "total_time" text: three, two and one star, in that order; false (the
// defaults stay) unless it has exactly three parts.
bool parseTimes(const std::string& text, int& threeStars, int& twoStars, int& oneStar);

}  // namespace MahjongLevelFile
