/*
 * Turns the level data into the tiles on the board and keeps track of which can be played. A
 * MahjongSlap sorts one layer's data into columns, creates the tiles and lists them, but the tiles
 * become children of the board. Each tile stores the board's answer in isActive, which decides its
 * colour and whether it takes a tap. That answer is not refreshed by a removal, so checkTileActive
 * has to run again afterwards.
 */
#include "minigames/MahjongTile.h"

#include <algorithm>

#include "core/GlobalConstants.h"
#include "engine/actions.h"
#include "engine/menu.h"
#include "minigames/MahjongPanel.h"
#include "ui/StorePanel.h"
#include "ui/UiMetrics.h"

namespace {

const engine::Color3B kCoveredColor(100, 100, 100);
const engine::Color3B kSelectedColor(123, 196, 140);
constexpr int kPulseTag = 70;

}  // namespace

MahjongTile* MahjongTile::create(SingleTileData* tile, SingleSlapData* slap, int columnTileCount,
                                 MahjongPanel* board, MahjongSlap* layerNode) {
    return engine::createWith<MahjongTile>(tile, slap, columnTileCount, board, layerNode);
}

// The data, board and layer are kept as plain pointers and must outlive the tile. The layer may be
// null, and removeFromGame allows for that. The fields are filled before loadTile because it reads
// them.
bool MahjongTile::init(SingleTileData* tile, SingleSlapData* slap, int count, MahjongPanel* board,
                       MahjongSlap* layerNode) {
    if (!Node::init() || !tile || !slap || !board) return false;
    tileData = tile;
    slapData = slap;
    columnTileCount = count;
    board_ = board;
    layerNode_ = layerNode;
    setName(nodeName(tile->layer, tile->row, tile->column));
    loadTile();
    return true;
}

std::string MahjongTile::nodeName(int layer, int row, int column) {
    return "mahjongTile-" + std::to_string(layer) + "-" + std::to_string(row) + "-" + std::to_string(column);
}

void MahjongTile::loadTile() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    const MahjongData* level = board_->mahjongData;
    button = StorePanel::createButton(GlobalConstants::MiniGameMahjongCardsPath + "cards-" +
                                      std::to_string(tileData->face) + ".png");
    button->setTag(0);
    button->setCallback([this](engine::Ref* sender) { tileCallBack(sender); });
    tileWidth = board_->tileWidth();
    tileHeight = board_->tileHeight();
    const engine::Size image = button->getContentSize();
    // An image without a size would make the scale a division by zero.
    if (image.width > 0 && image.height > 0)
        button->setScale(tileWidth / image.width, tileHeight / image.height);
    menu = engine::Menu::create(button);
    menu->setPosition(engine::Vec2::ZERO);
    button->setPosition(engine::Vec2::ZERO);
    addChild(menu, 1);

    const float w = tileWidth;
    const float h = tileHeight;
    const int k = tileData->column;
    const int r = tileData->row;
    const int m = slapData->columns;
    const int n = slapData->rows;
    const int L = tileData->layer;
    // The half width for even column counts centres the layer: 4 columns stand at -1.5, -0.5, 0.5
    // and 1.5 widths, 3 columns at -1, 0 and 1. Higher layers move 5 scaled units left, and up in
    // y, to look stacked.
    const float x = win.width / 2 + static_cast<float>(k - m / 2) * w + level->boardXOffset * w +
                    (m % 2 == 0 ? w / 2 : 0) + (tileData->isXOffset ? w / 2 : 0) -
                    5 * static_cast<float>(L) * s;
    // Rows count downwards from the top. With 4 rows, 2 - r less a half gives 1.5 to -1.5 heights;
    // with 3 rows the two halves cancel and give 1 to -1.
    const float y = win.height / 2 + static_cast<float>(n / 2 - r) * h + level->boardYOffset * h +
                    (n % 2 == 1 ? h / 2 : 0) + (tileData->isYOffset ? h / 2 : 0) - h / 2 +
                    5 * static_cast<float>(L) * s;
    setPosition(x, y);
    baseColor = button->getColor();
}

// The inset is taken off on both sides, so a width of 60 with inset 5 leaves 50. The rectangle is
// in the parent's coordinates, centred on the tile.
engine::Rect MahjongTile::rectangle(float inset) const {
    const engine::Vec2 p = getPosition();
    return engine::Rect(p.x - tileWidth / 2 + inset, p.y - tileHeight / 2 + inset, tileWidth - 2 * inset,
                        tileHeight - 2 * inset);
}

bool MahjongTile::isSamePlace(const MahjongTile* other) const {
    return other && tileData->layer == other->tileData->layer &&
           tileData->column == other->tileData->column && tileData->row == other->tileData->row &&
           tileData->face == other->tileData->face;
}

void MahjongTile::checkTileActive() {
    isActive = board_->isTileActive(this);
    setActive();
}

// Redraws from the stored flag without asking the board again. It also ends a hint pulse and takes
// off the selection colour.
void MahjongTile::setActive() {
    button->stopAllActions();
    button->setColor(isActive ? baseColor : kCoveredColor);
}

void MahjongTile::resetTileIndex() {
    setActive();
}

void MahjongTile::setTiteIndex() {
    button->setColor(kSelectedColor);
}

void MahjongTile::tileCallBack(engine::Ref*) {
    if (isActive) board_->setTileIndex(this);
}

// The layer drops the tile first, since it looks it up through tileData and leaving the parent may
// destroy the tile. Callers should not touch the tile afterwards unless they hold a reference.
void MahjongTile::removeFromGame() {
    if (layerNode_) layerNode_->removeFromGame(this);
    removeFromParentAndCleanup(true);
}

// The pulse has no end of its own; it runs until setActive stops it.
void MahjongTile::highLightForHints() {
    button->stopAllActions();
    auto* pulse = engine::RepeatForever::create(engine::Sequence::create(
        engine::TintTo::create(0.7f, kCoveredColor), engine::TintTo::create(0.7f, baseColor)));
    pulse->setTag(kPulseTag);
    button->runAction(pulse);
}

// --- layers ---

MahjongSlap* MahjongSlap::create(SingleSlapData* slap, MahjongPanel* board) {
    return engine::createWith<MahjongSlap>(slap, board);
}

bool MahjongSlap::init(SingleSlapData* slap, MahjongPanel* board) {
    if (!Node::init() || !slap || !board) return false;
    slapData = slap;
    layer = slap->layer;
    board_ = board;
    setName("mahjongSlap-" + std::to_string(layer));
    loadTileData();
    loadAllMahjongTile();
    return true;
}

void MahjongSlap::loadTileData() {
    // A row longer than the first gets its extra columns too, so no tile is lost.
    int columns = slapData->columns;
    for (const SingleTileData& tile : slapData->tiles)
        columns = std::max(columns, tile.column + 1);
    columnTiles.assign(static_cast<size_t>(columns), {});
    // The columns hold pointers into slapData's tiles, so those elements must not move while the
    // layer is in use.
    for (SingleTileData& tile : slapData->tiles)
        columnTiles[static_cast<size_t>(tile.column)].push_back(&tile);
    for (auto& column : columnTiles)
        std::stable_sort(column.begin(), column.end(),
                         [](const SingleTileData* a, const SingleTileData* b) { return a->row < b->row; });
}

void MahjongSlap::loadAllMahjongTile() {
    for (auto& column : columnTiles)
        for (SingleTileData* data : column) {
            MahjongTile* tile =
                MahjongTile::create(data, slapData, static_cast<int>(column.size()), board_, this);
            if (!tile) continue;
            // The layer number is the drawing order, which puts higher layers over lower ones.
            board_->addChild(tile, layer);
            tiles.push_back(tile);
        }
}

void MahjongSlap::checkTileActive() {
    for (MahjongTile* tile : tiles)
        tile->checkTileActive();
}

// Column and row are enough to find a tile within one layer. It changes the list, so it must not
// be called from a loop over tiles.
void MahjongSlap::removeFromGame(MahjongTile* tile) {
    auto it = std::find_if(tiles.begin(), tiles.end(), [tile](const MahjongTile* t) {
        return t->tileData->column == tile->tileData->column && t->tileData->row == tile->tileData->row;
    });
    if (it != tiles.end()) tiles.erase(it);
}

// Tells whether this layer leaves the given tile uncovered. A tile at column 3, row 2 is blocked
// by one at column 2 or 3 in row 1 or 2. Ask a layer other than the tile's own, where it would
// match itself.
bool MahjongSlap::isTileActive(MahjongTile* tile) const {
    const int k = tile->tileData->column;
    const int r = tile->tileData->row;
    for (const MahjongTile* t : tiles) {
        const int k2 = t->tileData->column;
        const int r2 = t->tileData->row;
        if ((k == k2 || k == k2 + 1) && (r == r2 || r == r2 + 1)) return false;
    }
    return true;
}
