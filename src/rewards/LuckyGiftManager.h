// The lucky gift's node on the score bar: its HUD button with the free-spin countdown, the free
// spins and the six-hour timer in the settings store, and the nine-card prize layout the
// carousel shows and pays.
//
// Rules it keeps:
// - "LuckyGiftSpinValueKey" holds the free spins; "LuckyGiftSpinTimeKey" the second at which the
//   running countdown started, 0 while none runs. A countdown starts only when the spins reach 0
//   (or for a new player); an overdue one pays a single spin however long the game was closed.
// - Spending the last spin schedules notification 4001 for the end of the new countdown.
// - A layout holds the nine kinds once each, in random order, so its weights sum to 100.
// - Draws take the 32-bit source `random`, which tests replace.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/HudFeatureNode.h"

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
}  // namespace engine

class LuckyGiftPanel;

class LuckyGiftManager : public HudFeatureNode {
  public:
    ~LuckyGiftManager() override;
    static LuckyGiftManager* create();
    static LuckyGiftManager* sharedManager();
    bool init() override;
    void showButton();
    void hideButton();
    std::string getTypeName() const override { return "LuckyGiftManager"; }

    void luckyGiftCallBack(engine::Ref* sender);
    void loadLuckyGiftPanel();
    void loadDataAndPanel(float dt);
    void removeLuckyGiftPanel();

    static int getLuckyGiftSpin();
    void addLuckyGiftSpin(int n);
    int getSelectedIndex() const;
    int getProductId() const;
    void loadData();
    void loadLuckyGiftData();
    void updateGiftTime(float dt);

    static int getResourceType(int kind);
    static std::string getImageNameForType(int kind);
    static std::string getResourceImageNameForType(int kind);
    static int getValueForType(int kind);
    static int getProbabilityForType(int kind);
    void setGiftTime();
    void resetGiftTime();

    static constexpr int kCountdownSeconds = 21600;
    static constexpr int kNotificationId = 4001;
    static constexpr int kFallbackDragon = 3003;

    // The 32-bit random source of every draw of the feature.
    static std::function<uint32_t()> random;

    engine::MenuItemSprite* hudButton = nullptr;
    engine::Menu* buttonMenu = nullptr;
    engine::Label* countdownLabel = nullptr;
    LuckyGiftPanel* openPanel = nullptr;
    int remainingSeconds = 0;
    std::vector<int> layout;
    std::vector<int> values;
    std::vector<int> cumulativeWeights;
    int totalWeight = 0;

  private:
    void loadLuckyGiftButton();
    void restartTick();
    void showRemaining(int seconds);
};
