// The spin wheel (HUD panel 501): eight prize slots on a ring around the window centre. A spin
// costs one of "SpinValue"; a light runs six to seven laps, fast then slowing, and stops on a
// slot drawn by weight, whose prize popup pays it. Every claimed prize brings a new board.
//
// A board holds kinds 1-6 and two of 7, 8 and 9, so it weighs 500, 510 or 520. Draws take the
// 32-bit source `random`, which tests replace.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bridges/ads/VideoAdsManager.h"
#include "ui/StorePanel.h"

namespace engine {
class Label;
class MenuItemSprite;
}  // namespace engine

class SingleSlot : public engine::Node {
  public:
    // An empty slot, and a slot of the board.
    static SingleSlot* create();
    static SingleSlot* create(int index, int kind);
    bool init() override;
    bool init(int index, int kind);
    // Opens the prize popup of this slot on the HUD, as the wheel does when it stops on it.
    void startGiveReward();
    std::string getTypeName() const override { return "SingleSlot"; }
    int getRewardCoins() const;
    int getRewardFoods() const;
    int getRewardBucks() const;
    // A kind's coins, food and gems at the player's level now.
    static int coinsFor(int kind);
    static int foodFor(int kind);
    static int gemsFor(int kind);
    int kind = 0;
    int index = 0;
    engine::Node* highlight = nullptr;
};

class SpinPanel : public StorePanel, public VideoAdsDelegate {
  public:
    static SpinPanel* create();
    bool init() override;
    std::string getTypeName() const override { return "SpinPanel"; }

    // "SpinValue" += n, flushed.
    static void addSpin(int n);
    static int spinValue();
    static bool isStartUpEnable();
    // Opens the wheel from the HUD (with its video button) once it is switched on.
    static void loadSpinPanel();
    static int getProbabilityForType(int kind);

    void crossCallBack(engine::Ref* sender);
    void loadBoard();
    void removeSlots();
    void loadSpinButton();
    void spinStartCallBack(engine::Ref* sender);
    void updateSpinCallBack();
    void updateSpin();
    void collectReward();
    void updateSpinValue();
    void setSpinStartButton();
    void setButtonEnable(bool enabled);
    // One button each, as setButtonEnable does both.
    void setSpinStartEnable(bool enabled);
    void setSpinVideoEnable(bool enabled);
    // Buttons enabled, a new board, the count shown again.
    void resetPanel();
    void provideContentForViewAdd(std::string text) override;

    // The 32-bit random source of the wheel's draws.
    static std::function<uint32_t()> random;

    std::vector<SingleSlot*> slots;
    std::vector<int> slotKinds;
    std::vector<int> cumulativeWeights;
    int totalWeight = 0;
    engine::Vec2 boardCentre;
    engine::MenuItemSprite* startButton = nullptr;
    engine::MenuItemSprite* videoButton = nullptr;
    engine::Label* countLabel = nullptr;
    float stepDelay = 0.2f;
    int litIndex = 0;
    int previousLitIndex = 0;
    int steps = 0;
    int stepsDone = 0;
    // The delay before each light step of the running spin, in order.
    std::vector<float> delays;
    bool videoAllowed = false;
};
