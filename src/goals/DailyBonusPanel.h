// The daily login bonus's calendar (panel 112): a small window of 4 rows of 5 squares, day 1 at
// the top left. Squares already taken in the cycle carry the collected mark, squares beyond the
// next one a lock.
// - Only the next square collects, once a calendar day: its amount times the cycle's multiplier
//   (the free spin square gives one spin whatever the multiplier, then asks to go to the wheel).
// - The credit, the spin, the cycle's step and today's date are stored in one transaction.
// - The close button lets the start-up queue go on; a touch outside the calendar only closes it.
// - The moving score bar hides while the calendar is open.
#pragma once

#include <array>
#include <string>

#include "ui/AlertView.h"
#include "ui/StorePanel.h"

namespace engine {
class MenuItemSprite;
}

class DailyBonusPanel : public StorePanel, public AlertViewDelegate {
  public:
    static DailyBonusPanel* create();
    bool init() override;
    void removeFromParentAndCleanup(bool cleanup) override;
    void alertViewCallBack(int alertTag, int buttonIndex) override;

    void loadAllDay();
    void collectCallBack(engine::Ref* sender);
    // False when the square's step was not stored (nothing of it is shown).
    bool collectReward();
    void crossCallBack(engine::Ref* sender);
    void loadSpinPanel();

    std::string getTypeName() const override { return "DailyBonusPanel"; }

    // Index 0 for day 1 up to index 19 for day 20.
    std::array<engine::MenuItemSprite*, 20> dayButtons{};
};
