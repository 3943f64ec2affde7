// The board on which one mahjong level is played. The level's layers are laid out 0.01 s after the
// board opens; a tile can be taken when it is free (nothing of a higher layer on it, and not
// neighbours on both sides in its own layer); two free tiles of one face leave together, and the
// game-over popup opens when the last pair has gone. A clock counts up from 0 and decides the
// stars; a hint shows one free pair and costs one of the stored hints. Each spend, and each hint
// a video gives, is a step of its own: a hint whose spend is not stored shows nothing.
//
// Play states: loading (input off), playing, comparing (input off for 0.02 s), removing (a pair in
// flight, about 0.68 s, input off), finished (no tile left). A level without tiles never ends; the
// close button always leaves. Free states are computed when the tiles are laid out and after each
// pair, never per tap or per hint.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "bridges/ads/VideoAdsManager.h"
#include "engine/node.h"
#include "engine/types.h"
#include "ui/AlertView.h"
#include "ui/StorePanel.h"

namespace engine {
class Label;
class MenuItemSprite;
class ProgressTimer;
class Sprite;
}  // namespace engine

class MahjongData;
class MahjongSlap;
class MahjongTile;

using MahjongTilePair = std::pair<MahjongTile*, MahjongTile*>;

class MahjongPanel : public StorePanel, public AlertViewDelegate, public VideoAdsDelegate {
  public:
    // The open board, made when there is none.
    static MahjongPanel* sharedManager();
    // The open board, or null.
    static MahjongPanel* openBoard();
    static MahjongPanel* create();
    ~MahjongPanel() override;
    bool init() override;
    void removeFromParentAndCleanup(bool cleanup) override;

    void loadLevel(float dt);
    bool isTileActive(MahjongTile* tile);
    void setTileIndex(MahjongTile* tile);
    void checkTileMatch(float dt);
    bool isTileMatch(MahjongTile* a, MahjongTile* b);
    bool isSameTileMatch(MahjongTile* a, MahjongTile* b);
    void matchAnimation();
    void animationFinish();
    bool checkGameOver();
    void checkTileActive();
    void resetTileIndex();
    void crossCallBack(engine::Ref* sender);
    void loadScoreBar() {}
    void updateScoreBar() {}

    // Clock, star bar and hints.
    void loadTimes();
    void loadProgressBar();
    void updateTimeLeft(float dt);
    int getStarValue() const;
    void loadHints();
    void hintsHighLight(float dt);
    void hintsCallBack(engine::Ref* sender);
    static int getHintsAmount();
    // Spends (n < 0) or gives hints in one step of their own; false when the step was not stored,
    // the count then stays as stored.
    static bool addHintsAmount(int n);
    std::vector<MahjongTilePair> getAllMatchTile();
    MahjongTile* getTileMatch(const std::vector<MahjongTilePair>& list, MahjongTile* tile);
    static bool isSameTilePair(const MahjongTilePair& a, const MahjongTilePair& b);
    bool isTilePairAlreadyAdded(const std::vector<MahjongTilePair>& list, MahjongTile* a, MahjongTile* b);
    void alertViewCallBack(int alertTag, int buttonIndex) override;
    void provideContentForViewAdd(std::string text) override;

    // Tile size on screen for this level.
    float tileWidth() const { return tileWidth_; }
    float tileHeight() const { return tileHeight_; }
    int tilesLeft() const;

    std::string getTypeName() const override { return "MahjongPanel"; }

    MahjongData* mahjongData = nullptr;
    std::vector<MahjongSlap*> slaps;
    MahjongTile* firstTile = nullptr;
    MahjongTile* secondTile = nullptr;
    bool inputEnabled = false;
    int matchedPairs = 0;

    int elapsedSeconds = 0;
    engine::Sprite* timeBackground = nullptr;
    engine::Label* timeLabel = nullptr;
    engine::ProgressTimer* progressBar = nullptr;
    float barTotal = 0;
    float barStep = 0;
    std::array<engine::Sprite*, 3> starSprites{};
    engine::MenuItemSprite* hintsButton = nullptr;
    engine::Color3B hintsButtonColor;
    MahjongTile* hintFirst = nullptr;
    MahjongTile* hintSecond = nullptr;

  private:
    void stopHintPulse();
    void armHintPulse();
    void forgetHint();

    float tileWidth_ = 0;
    float tileHeight_ = 0;
};
