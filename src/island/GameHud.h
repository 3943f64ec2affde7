// The HUD of the island scene: the score bar with its buttons, and the layer that panels, alerts
// and fly-in animations are added to. It routes panel ids to their panels; a panel that is not
// built yet is named in the log instead.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene.h"
#include "ui/AlertView.h"

class GameHud : public engine::Layer, public AlertViewDelegate {
  public:
    ~GameHud() override;
    static GameHud* create();
    // Adds the score bar and its bottom bar, then marks itself the director's overlay layer.
    bool init() override;
    void onExit() override;

    // A panel's own code registers how it opens; the HUD then opens it under its id.
    using PanelOpener = std::function<void(GameHud* hud)>;
    static void registerPanel(int panelId, PanelOpener opener);

    void loadStorePanel(int panelId);
    void resetScoreBar();
    // The first item of a cost the player cannot pay: offers a video for gems most of the time,
    // else asks whether to buy more.
    void inAppPurchaseCallBack(std::string cost);
    // The same with the random draw given: a draw that is not a multiple of 5 offers the video.
    void inAppPurchaseCallBack(const std::string& cost, uint32_t draw);
    void updateUserInfo(std::string panelName);
    void provideContentForInterstitial(std::string placement) {}
    void alertViewCallBack(int alertTag, int buttonIndex) override;

    std::string getTypeName() const override { return "GameHud"; }

    // Alert tags.
    static constexpr int kPurchaseAlertTag = 1;
    static constexpr int kNewLookAlertTag = 6;
};
