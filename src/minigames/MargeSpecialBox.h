// The special-box offer: a video buys a box of the highest level reached less two, which the
// board drops in. The close button gives nothing.
#pragma once

#include <string>

#include "bridges/ads/VideoAdsManager.h"
#include "ui/StorePanel.h"

namespace engine {
class Menu;
class MenuItemSprite;
}  // namespace engine

class MargeSpecialBox : public StorePanel, public VideoAdsDelegate {
  public:
    ~MargeSpecialBox() override;
    static MargeSpecialBox* create();
    bool init() override;
    void removeFromParentAndCleanup(bool cleanup) override;
    void provideContentForViewAdd(std::string text) override;
    void adsCallBack(engine::Ref* sender);
    // The close button of a small popup: the background's top-right corner, 5 x scale in.
    static void placeCrossOnBackground(StorePanel* panel);

    std::string getTypeName() const override { return "MargeSpecialBox"; }

    engine::MenuItemSprite* videoButton = nullptr;
    engine::Menu* videoMenu = nullptr;
};
