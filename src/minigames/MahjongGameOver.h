// The popup over a finished mahjong board: this game's time, best time and stars, gems for every
// star above the level's best so far (doubled by a watched video), and on closing the results row
// written, the next level unlocked on the level's first stars, and the level picker again.
//
// The results are written once, whichever way the popup closes. With a reward, claiming credits the
// gems at once and then lets ten gems fly to the counter for 2.5 s before the picker opens.
#pragma once

#include <string>

#include "bridges/ads/VideoAdsManager.h"
#include "ui/StorePanel.h"

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
class Sprite;
}  // namespace engine

class MahjongData;

class MahjongGameOver : public StorePanel, public VideoAdsDelegate {
  public:
    // Reads the open board's level, time, stars and pairs.
    static MahjongGameOver* create();
    bool init() override;

    void loadScoreBar();
    void loadGameOver();
    void loadRewards();
    void crossCallBack(engine::Ref* sender);
    void gameOverCallBack(engine::Ref* sender);
    void adsCallBack(engine::Ref* sender);
    void provideContentForViewAdd(std::string text) override;
    // Writes a finished game into the level's results row and unlocks the next level on the
    // level's first stars.
    static void upMahjongData(MahjongData& level, int stars, int seconds, int pairs);
    void actionCoinFlow();
    std::vector<engine::Sprite*> coinExplosion(float x, float y);
    void showResourceValueIncremental(int type, int from, int to);
    void updateDatabase(int n);
    void removeSelf();

    std::string getTypeName() const override { return "MahjongGameOver"; }

    int rewardGems = 0;
    int rewardMultiplier = 1;
    engine::Node* gemNode = nullptr;
    engine::Label* gemLabel = nullptr;
    engine::Node* gemIcon = nullptr;
    int shownGems = 0;
    int targetGems = 0;
    engine::MenuItemSprite* actionButton = nullptr;
    engine::Menu* buttonMenu = nullptr;

    MahjongData* level = nullptr;
    int stars = 0;
    int seconds = 0;
    int pairs = 0;

  private:
    void closeAll();
    bool written_ = false;
    bool claimed_ = false;
};
