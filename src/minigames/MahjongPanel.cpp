/*
 * Runs one game on a board, from laying out the layers to opening the popup. A tap arrives in
 * setTileIndex, which fills firstTile and then secondTile; checkTileMatch compares them a moment
 * later and either sends the pair through matchAnimation to animationFinish or lets the second
 * tile start a new choice. The flag inputEnabled closes the board during these waits, so each path
 * that goes on playing has to turn it on again. One static slot holds the open board and is
 * emptied when the board is removed or destroyed.
 */
#include "minigames/MahjongPanel.h"

#include "core/GlobalConstants.h"
#include "engine/actions.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/registry.h"
#include "engine/sprite.h"
#include "minigames/MahjongData.h"
#include "minigames/MahjongGameOver.h"
#include "minigames/MahjongManager.h"
#include "minigames/MahjongTile.h"
#include "ui/UiHooks.h"
#include "ui/UiMetrics.h"

namespace {

const char* const kLoadLevelKey = "loadLevel";
const char* const kCheckMatchKey = "checkTileMatch";

// Holds the pointer without owning the board, and registers a callback that clears it.
MahjongPanel*& openSlot() {
    static MahjongPanel* board = nullptr;
    static bool registered = false;
    if (!registered) {
        registered = true;
        engine::Registry::add("MahjongPanel", [] {
            // The slot is cleared while registered is still true. In the other order this inner
            // openSlot() call would add a second registry entry from within the callback.
            openSlot() = nullptr;
            registered = false;
        });
    }
    return board;
}

std::string image(const char* file) {
    return GlobalConstants::MiniGameMahjongPath + file;
}

}  // namespace

MahjongPanel* MahjongPanel::sharedManager() {
    MahjongPanel*& board = openSlot();
    if (!board) board = create();
    return board;
}

MahjongPanel* MahjongPanel::openBoard() {
    return openSlot();
}

MahjongPanel* MahjongPanel::create() {
    return engine::createWith<MahjongPanel>();
}

MahjongPanel::~MahjongPanel() {
    // The comparison keeps an old board that dies late from clearing the slot of a newer one.
    if (openSlot() == this) openSlot() = nullptr;
}

bool MahjongPanel::init() {
    if (!StorePanel::init()) return false;
    setName("MahjongPanel");
    inputEnabled = false;
    firstTile = secondTile = nullptr;
    hintFirst = hintSecond = nullptr;
    MahjongManager* manager = MahjongManager::sharedManager();
    if (!manager) return false;
    // Points into the manager's own list and is not a copy, so the levels must not be reloaded
    // while a board is open.
    mahjongData = manager->getLevelMahjongData(manager->selectedLevel);
    manager->lastPlayedLevel = manager->selectedLevel;
    const float s = UiMetrics::scale();
    // Both sides have to reach 6 for the smaller tiles: 6 columns by 6 rows get 70 x 100, while 8
    // by 5 keeps 90 x 120, before scaling.
    const bool large = mahjongData->maxColumns >= 6 && mahjongData->maxRows >= 6;
    tileWidth_ = (large ? 70.0f : 90.0f) * s;
    tileHeight_ = (large ? 100.0f : 120.0f) * s;
    loadBackGround(image("bg-mahjong-panel.png"));
    loadCrossButton();
    crossButton->setCallback([this](engine::Ref* sender) { crossCallBack(sender); });
    scheduleOnce([this](float dt) { loadLevel(dt); }, 0.01f, kLoadLevelKey);
    armHintPulse();
    return true;
}

void MahjongPanel::removeFromParentAndCleanup(bool cleanup) {
    // Emptied before the base call, which may drop the last reference to this board. From here on
    // sharedManager() makes a new one.
    if (openSlot() == this) openSlot() = nullptr;
    StorePanel::removeFromParentAndCleanup(cleanup);
}

void MahjongPanel::loadLevel(float) {
    for (size_t i = 0; i < mahjongData->slaps.size(); ++i) {
        MahjongSlap* slap = MahjongSlap::create(&mahjongData->slaps[i], this);
        if (!slap) continue;
        // Layer 0 gets z-order 1, layer 1 gets 2 and so on, so higher layers are drawn over lower
        // ones.
        addChild(slap, static_cast<int>(i) + 1);
        slaps.push_back(slap);
    }
    // Comes after the loop, because a tile's free state depends on the layers above it, and before
    // input opens, because the match test reads that state.
    checkTileActive();
    inputEnabled = true;
    loadHints();
    loadTimes();
    loadProgressBar();
    engine::log("Mahjong: level %d laid out, %d tiles", mahjongData->level, tilesLeft());
}

int MahjongPanel::tilesLeft() const {
    int count = 0;
    for (const MahjongSlap* slap : slaps)
        count += static_cast<int>(slap->tiles.size());
    return count;
}

// Works from rectangles on screen and not from columns and rows, so tiles set off by half a place
// count as well. It only computes the answer, from the tiles still in the slaps.
bool MahjongPanel::isTileActive(MahjongTile* tile) {
    const float s = UiMetrics::scale();
    const engine::Rect t = tile->rectangle(5 * s);
    const int layer = tile->tileData->layer;
    if (layer >= 0 && static_cast<size_t>(layer) < slaps.size()) {
        bool left = false;
        bool right = false;
        for (const MahjongTile* u : slaps[static_cast<size_t>(layer)]->tiles) {
            if (u == tile) continue;
            engine::Rect moved = u->rectangle(0);
            // A neighbour moved 20 to the right that now touches this tile stands on its left.
            // Taking 40 off again puts it 20 left of its real place, which finds a neighbour on
            // the right. One side alone does not block; both do.
            moved.origin.x += 20 * s;
            if (t.intersectsRect(moved)) left = true;
            moved.origin.x -= 40 * s;
            if (t.intersectsRect(moved)) right = true;
            if (left && right) return false;
        }
    }
    // One overlapping tile in a higher layer is enough to block, however small the part it covers.
    for (size_t above = static_cast<size_t>(layer) + 1; above < slaps.size(); ++above)
        for (const MahjongTile* u : slaps[above]->tiles)
            if (t.intersectsRect(u->rectangle(5 * s))) return false;
    return true;
}

void MahjongPanel::checkTileActive() {
    for (MahjongSlap* slap : slaps)
        slap->checkTileActive();
}

void MahjongPanel::setTileIndex(MahjongTile* tile) {
    if (!inputEnabled || !tile) return;
    if (!firstTile) {
        // A first choice ends the current hint and its pulse, so that no highlight stays on while
        // the player is choosing.
        stopHintPulse();
        unschedule("hintsHighLight");
        forgetHint();
        firstTile = tile;
        tile->setTiteIndex();
        return;
    }
    // Tapping the chosen tile again does nothing, and a third tile is refused while a pair is
    // being handled.
    if (tile == firstTile || secondTile) return;
    secondTile = tile;
    tile->setTiteIndex();
    // Closed until checkTileMatch or animationFinish opens it again, so the pair cannot change
    // before it is compared.
    inputEnabled = false;
    scheduleOnce([this](float dt) { checkTileMatch(dt); }, 0.02f, kCheckMatchKey);
}

void MahjongPanel::checkTileMatch(float) {
    if (!firstTile || !secondTile) return;
    if (firstTile->isActive && secondTile->isActive &&
        firstTile->tileData->face == secondTile->tileData->face) {
        matchAnimation();
        return;
    }
    MahjongTile* second = secondTile;
    // A failed pair becomes a new first choice: after A and then B, A is let go and B stays
    // chosen. Both pointers have to be null and input on before setTileIndex runs, or it would
    // refuse B or take it as a second tile again.
    firstTile->setActive();
    secondTile->setActive();
    firstTile = secondTile = nullptr;
    armHintPulse();
    inputEnabled = true;
    setTileIndex(second);
}

bool MahjongPanel::isTileMatch(MahjongTile* a, MahjongTile* b) {
    return a && b && a->isActive && b->isActive && a->tileData->face == b->tileData->face;
}

bool MahjongPanel::isSameTileMatch(MahjongTile* a, MahjongTile* b) {
    return a && a->isSamePlace(b);
}

void MahjongPanel::matchAnimation() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    const engine::Vec2 centre(win.width / 2, win.height / 2);
    const engine::Vec2 leftPoint(win.width / 2 - 100 * s, win.height / 2);
    const engine::Vec2 rightPoint(win.width / 2 + 100 * s, win.height / 2);
    // The tile further left flies to the left point, so the two do not cross on their way.
    const bool firstLeft = firstTile->getPositionX() < secondTile->getPositionX();
    reorderChild(firstTile, 10);
    reorderChild(secondTile, 10);
    firstTile->runAction(
        engine::Sequence::create(engine::MoveTo::create(0.45f, firstLeft ? leftPoint : rightPoint),
                                 engine::DelayTime::create(0.08f), engine::MoveTo::create(0.05f, centre)));
    // Only the second tile carries the callback, because its sequence is the longer one: 0.45 +
    // 0.08 + 0.05 + 0.1 = 0.68 s against 0.58 s for the first.
    secondTile->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.45f, firstLeft ? rightPoint : leftPoint), engine::DelayTime::create(0.08f),
        engine::MoveTo::create(0.05f, centre), engine::DelayTime::create(0.1f),
        engine::CallFunc::create([this] { animationFinish(); })));
}

void MahjongPanel::animationFinish() {
    if (!firstTile || !secondTile) return;
    MahjongTile* a = firstTile;
    MahjongTile* b = secondTile;
    // The members are cleared before the tiles go, so no pointer to a removed tile is left in
    // them; the hint pair is dropped for the same reason.
    firstTile = secondTile = nullptr;
    if (hintFirst == a || hintFirst == b || hintSecond == a || hintSecond == b)
        hintFirst = hintSecond = nullptr;
    a->removeFromGame();
    b->removeFromGame();
    // Taking a pair away can free its neighbours and the tiles beneath, so the states are computed
    // again before input returns.
    checkTileActive();
    ++matchedPairs;
    if (!checkGameOver()) {
        inputEnabled = true;
        return;
    }
    // On the last pair input stays off and the clock stops before the popup is created, since the
    // popup reads the time and stars from this board.
    unschedule("updateTimeLeft");
    engine::log("Mahjong: level %d finished in %d s, %d stars", mahjongData->level, elapsedSeconds,
                getStarValue());
    engine::Node* hud = UiHooks::hudNodeOrScene("MahjongPanel");
    if (!hud) return;
    // Goes to the HUD at z-order 4, above the board, which the manager adds at 3.
    if (auto* popup = MahjongGameOver::create()) hud->addChild(popup, 4);
}

bool MahjongPanel::checkGameOver() {
    // Relies on removeFromGame taking a tile out of its slap's list, as that is what tilesLeft
    // counts.
    return tilesLeft() == 0;
}

void MahjongPanel::resetTileIndex() {
    if (firstTile) firstTile->resetTileIndex();
    if (secondTile) secondTile->resetTileIndex();
    firstTile = secondTile = nullptr;
    armHintPulse();
}

void MahjongPanel::crossCallBack(engine::Ref*) {
    // The picker is opened first; removing the board may free it, so that call has to stay last.
    MahjongManager::loadMahjongManager(MahjongManager::CallFromBoard);
    removeFromParentAndCleanup(true);
}
