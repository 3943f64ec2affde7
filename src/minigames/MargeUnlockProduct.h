// The popup of a level reached for the first time: it shows the new dragon and pays 3 gems when
// closed, or 6 after a video, counting the gem counter up in quarter steps while ten gems fly to
// it, and goes 2.5 s after the claim. It can only be left through a claim.
#pragma once

#include <memory>
#include <string>

#include "bridges/ads/VideoAdsManager.h"
#include "core/db/DBProduct.h"
#include "ui/StorePanel.h"

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
}  // namespace engine

class MargeProductData;

class MargeUnlockProduct : public StorePanel, public VideoAdsDelegate {
  public:
    static constexpr int kReward = 3;

    ~MargeUnlockProduct() override;
    static MargeUnlockProduct* create(MargeProductData* data);
    using StorePanel::init;
    virtual bool init(MargeProductData* data);
    void removeFromParentAndCleanup(bool cleanup) override;
    void provideContentForViewAdd(std::string text) override;

    void loadScoreBar();
    void crossCallBack(engine::Ref* sender);
    void adsCallBack(engine::Ref* sender);
    void actionCoinFlow();
    void coinExplosion(float x, float y);
    void showResourceValueIncremental(int type, int from, int to);
    // One step of the count: a quarter of the difference, at least 1 when it is 3 or less.
    static int nextCountValue(int from, int to);

    std::string getTypeName() const override { return "MargeUnlockProduct"; }

    // A copy of the new level's dragon: the page list the item came from may be reloaded while
    // the popup is open.
    std::unique_ptr<DBProduct> product;
    engine::MenuItemSprite* videoButton = nullptr;
    engine::Menu* videoMenu = nullptr;
    int reward = kReward;
    int multiplier = 1;
    int targetGems = 0;
    engine::Label* gemLabel = nullptr;
    engine::Node* gemIcon = nullptr;
    engine::Node* gemCounter = nullptr;
    int gemsOnScreen = 0;
    bool claimedReward = false;

  private:
    void claim();
};
