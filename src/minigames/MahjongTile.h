// One tile of a mahjong board and one layer of tiles. A tile is a node of the board (not of its
// layer node) that carries its face as a button; it remembers whether it is free, and the board
// asks it again only after a pair has left. Colours: free, its own; not free, grey (100, 100, 100);
// selected, green (123, 196, 140).
#pragma once

#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/types.h"
#include "minigames/MahjongData.h"

namespace engine {
class Menu;
class MenuItemSprite;
}  // namespace engine

class MahjongPanel;
class MahjongSlap;

class MahjongTile : public engine::Node {
  public:
    static MahjongTile* create(SingleTileData* tile, SingleSlapData* slap, int columnTileCount,
                               MahjongPanel* board, MahjongSlap* layerNode);
    using engine::Node::init;
    virtual bool init(SingleTileData* tile, SingleSlapData* slap, int columnTileCount, MahjongPanel* board,
                      MahjongSlap* layerNode);

    void loadTile();
    void checkTileActive();
    void setActive();
    void resetTileIndex();
    void setTiteIndex();
    void tileCallBack(engine::Ref* sender);
    void removeFromGame();
    void highLightForHints();
    // The tile's rectangle on the board: centred on its position, shrunk by `inset` on every side.
    engine::Rect rectangle(float inset) const;
    // The same place: layer, column, row and face.
    bool isSamePlace(const MahjongTile* other) const;

    static std::string nodeName(int layer, int row, int column);
    std::string getTypeName() const override { return "MahjongTile"; }

    SingleTileData* tileData = nullptr;
    SingleSlapData* slapData = nullptr;
    int columnTileCount = 0;
    bool isActive = false;
    engine::MenuItemSprite* button = nullptr;
    engine::Menu* menu = nullptr;
    engine::Color3B baseColor;
    float tileWidth = 0;
    float tileHeight = 0;

  private:
    MahjongPanel* board_ = nullptr;
    MahjongSlap* layerNode_ = nullptr;
};

class MahjongSlap : public engine::Node {
  public:
    static MahjongSlap* create(SingleSlapData* slap, MahjongPanel* board);
    using engine::Node::init;
    virtual bool init(SingleSlapData* slap, MahjongPanel* board);

    void loadTileData();
    void loadAllMahjongTile();
    void checkTileActive();
    void removeFromGame(MahjongTile* tile);
    // Whether this layer leaves the place free, by indices: a tile at column k, row r is covered
    // when this layer has one at k or k - 1 and r or r - 1.
    bool isTileActive(MahjongTile* tile) const;

    std::string getTypeName() const override { return "MahjongSlap"; }

    SingleSlapData* slapData = nullptr;
    int layer = 0;
    std::vector<std::vector<SingleTileData*>> columnTiles;
    std::vector<MahjongTile*> tiles;

  private:
    MahjongPanel* board_ = nullptr;
};
