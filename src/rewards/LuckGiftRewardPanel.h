// The popup of a lucky-gift prize. It pays the prize as it opens; a dragon goes free into the
// inventory. Claim closes it; the double button, after a watched video, pays once more.
#pragma once

#include "bridges/ads/VideoAdsManager.h"
#include "engine/menu.h"
#include "engine/ref.h"
#include "ui/StorePanel.h"

namespace engine {
class Menu;
class MenuItemSprite;
class Sprite;
}  // namespace engine

class LuckGiftRewardPanel : public StorePanel, public VideoAdsDelegate {
  public:
    static LuckGiftRewardPanel* create(int kind, int value);
    bool init(int kind, int value);
    std::string getTypeName() const override { return "LuckGiftRewardPanel"; }
    void loadClaimButton();
    void claimRewardCallBack(engine::Ref* sender);
    void claimDoubleRewardCallBack(engine::Ref* sender);
    void provideContentForViewAdd(std::string text) override;
    void claimRewardAnimation();

    int kind = 0;
    int value = 0;
    engine::Sprite* card = nullptr;
    engine::RefPtr<engine::MenuItemSprite> claimButton;
    engine::RefPtr<engine::MenuItemSprite> doubleButton;
    engine::Menu* buttonMenu = nullptr;

  private:
    void pay() const;
};
