// The HUD of the island scene: the layer over the island that holds the score bar, the goal
// manager, the daily bonus node and the start-up queue, and that every panel, fight scene and
// alert of play is added to.
//
// Rules it keeps:
// - Panels open by number through loadStorePanel; an id outside the router's table opens nothing
//   and says nothing. The store shell is one node, reused by 1, 2, 8 and 9; the crop list (107),
//   the settings strip (110) and the goal panel (113) never open twice; a new dragon book (701)
//   replaces the open one; the level-up panel (111) waits while a tutorial goal runs.
// - A battle prepares its opponents and the player's team before the fight scene of the build
//   variant opens (the turn-based one for variants 1 and 5, the automatic one for 2 to 4, none
//   for any other); the battle key is set whether a scene opens or not.
// - A gem shortage offers the movie theatre four times in five, else asks whether to buy more;
//   "YES" first closes the panel that asked (the purchase origin), then opens the currency store.
// - No interstitial ever shows while a tutorial goal runs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bridges/ads/InterstitialAdsMaaager.h"
#include "engine/scene.h"
#include "ui/AlertView.h"

class DBBattleInfo;
class DBMapInfo;
class DBMyFighter;

class GameHud : public engine::Layer, public AlertViewDelegate, public InterstitialAdsDelegate {
  public:
    ~GameHud() override;
    static GameHud* create();
    // The score bar at depth 0, the HUD ready, and the start-up step 0.2 s later; the HUD marks
    // itself the director's overlay layer.
    bool init() override;
    void onEnter() override;
    void onExit() override;
    // Leaves the application root, takes the object bar, the score bar and the goal manager with
    // it, then leaves its parent.
    void removeFromParentAndCleanup(bool cleanup) override;

    // The 0.2-second start-up step: the player named to the Java side, the daily bonus node, the
    // tracking-consent question.
    void callAfterTime(float elapsed);
    void loggedUser();
    // The goal manager, then the score bar's moving part.
    void startGoal();

    // A feature may take over how one of the router's ids opens; other ids stay closed.
    using PanelOpener = std::function<void(GameHud* hud)>;
    static void registerPanel(int panelId, PanelOpener opener);
    void loadStorePanel(int panelId);
    // The depth for a panel that must open above the goal list while that list is open (the
    // tutorial's last words and the panels that end it): the depth given, or one above the list.
    int depthAboveGoalList(int depth) const;

    void startBattle(int fightType, DBMapInfo* map, DBBattleInfo* battle, int battleIndex);
    // The battle's opponents when it has none yet, and the player's team for the fight type
    // filled from the first dragons of level 4 and above, up to the team size.
    std::vector<std::shared_ptr<DBMyFighter>> setFighter(int fightType, DBMapInfo* map, DBBattleInfo* battle,
                                                         int battleIndex);

    void resetScoreBar();
    // The first item of a cost the player cannot pay.
    void inAppPurchaseCallBack(std::string cost);
    // The same with the random draw given: a gem shortage with a draw that is not a multiple of
    // 5 offers the movie theatre.
    void inAppPurchaseCallBack(const std::string& cost, uint32_t draw);
    void alertViewCallBack(int alertTag, int buttonIndex) override;

    void showInterstitialAd(bool force);
    // With the random draw given: unless forced, a draw mod 100 at or above the configured
    // percentage shows nothing.
    void showInterstitialAd(bool force, uint32_t draw);
    void provideContentForInterstitial(std::string placement) override {}

    void loadParticleRain();
    void updateUserInfo(std::string panelName);

    std::string getTypeName() const override { return "GameHud"; }

    // Alert tags.
    static constexpr int kPurchaseAlertTag = 1;
    static constexpr int kNewLookAlertTag = 6;
};
