// The lucky-gift carousel: nine prize cards on a ring, spun with a free spin or a rewarded video.
// A spin runs two full turns plus the distance to the prize in three phases (slow, fast, slow),
// then opens the prize popup for the centre card and closes the panel. Closing during a spin
// pays nothing and spends nothing.
#pragma once

#include <vector>

#include "bridges/ads/VideoAdsManager.h"
#include "ui/AlertView.h"
#include "ui/StorePanel.h"

namespace engine {
class MenuItemSprite;
}

class LuckyGiftCell : public engine::Node {
  public:
    static LuckyGiftCell* create(int index);
    bool init(int index);
    void startGiveReward();
    std::string getTypeName() const override { return "LuckyGiftCell"; }
    int index = 0;
    int kind = 0;
    int value = 0;
};

// The moves of one spin from the centre `current` to `target`: their durations in order.
std::vector<float> luckyGiftSpinSteps(int current, int target);

class LuckyGiftPanel : public StorePanel, public VideoAdsDelegate, public AlertViewDelegate {
  public:
    static LuckyGiftPanel* create();
    bool init() override;
    std::string getTypeName() const override { return "LuckyGiftPanel"; }

    void spinCallBack(engine::Ref* sender);
    void videoCallBack(engine::Ref* sender);
    void provideContentForViewAdd(std::string text) override;
    // Tag 1, button 1, while no spin runs: as the video button. The panel shows no alert itself.
    void alertViewCallBack(int alertTag, int buttonIndex) override;
    void startSpin();
    void updateSpin();
    void endSpin(float dt);
    void setSpinButton();

    // Signed ring offset of cell i from centre m, in -4 .. 4.
    static int offset(int i, int m);

    // Where cell i stands from the centre: 2 the centre, 0 left of it, 1 right of it.
    int getCellStatus(int i) const;
    // The cell's distance from the centre, and its signed offset.
    int getCellZOrder(int i) const;
    int getOriginalIndex(int i) const;
    engine::Vec2 cellOffsetForIndex(int i) const;
    // Loads the steps left and the step duration of the current phase.
    void setStateValue();
    void finishSpin();
    // The centre at the current cell, every cell snapped to its place.
    void setLuckyGiftPosition();

    int phase = 0;
    int currentIndex = 4;
    int targetIndex = 4;
    int centreIndex = 4;
    bool spinning = false;
    int phaseSteps[3] = {0, 0, 0};
    int stepsLeft = 0;
    float stepDuration = 0.5f;
    float cellWidth = 0;
    int movesMade = 0;
    engine::Node* strip = nullptr;
    std::vector<LuckyGiftCell*> cells;
    engine::MenuItemSprite* freeSpinButton = nullptr;
    engine::MenuItemSprite* videoButton = nullptr;

  private:
    void loadLuckyGift();
    void loadSpinButton();
    void placeCells(float duration);
};
