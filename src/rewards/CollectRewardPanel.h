// The popup of a spin-wheel prize: the slot's icon flies to the board's centre, the prize is paid,
// and claim (or a watched double video, which pays it once more) refreshes the wheel.
#pragma once

#include "bridges/ads/VideoAdsManager.h"
#include "engine/ref.h"
#include "rewards/SpinPanel.h"
#include "ui/StorePanel.h"

namespace engine {
class Menu;
class MenuItemSprite;
}  // namespace engine

class CollectRewardPanel : public StorePanel, public VideoAdsDelegate {
  public:
    // An empty popup; nothing opens one.
    static CollectRewardPanel* create();
    static CollectRewardPanel* create(SingleSlot* slot);
    bool init() override;
    bool init(SingleSlot* slot);
    std::string getTypeName() const override { return "CollectRewardPanel"; }
    void giveReward();
    void claimRewardCallBack(engine::Ref* sender);
    void claimDoubleRewardCallBack(engine::Ref* sender);
    void provideContentForViewAdd(std::string text) override;
    void claimRewardAnimation();

    engine::RefPtr<SpinPanel> wheel;
    int kind = 0;
    int coins = 0;
    int food = 0;
    int gems = 0;
    engine::RefPtr<engine::MenuItemSprite> claimButton;
    engine::RefPtr<engine::MenuItemSprite> doubleButton;
    engine::Menu* buttonMenu = nullptr;

  private:
    void pay();
};
