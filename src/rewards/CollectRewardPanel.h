// The popup of a spin-wheel prize: the slot's icon flies to the board's centre, the prize is paid
// (unless the wheel's spin already paid it, with the spin it spent, in one step), and claim (or a
// watched double video, which pays it once more) refreshes the wheel. A prize is one credit.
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
    static CollectRewardPanel* create(SingleSlot* slot, bool paid = false);
    bool init() override;
    bool init(SingleSlot* slot, bool paid = false);
    // Pays a slot kind's prize in one transaction (joining the caller's); false when not stored.
    static bool payPrize(int kind);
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
    bool pay();
    bool prepaid = false;
};
