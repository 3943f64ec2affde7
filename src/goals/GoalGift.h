// The gift of a tutorial goal of type 201: a modal panel with the goal's rewards on tiles, a claim
// button and a bouncing arrow on it. Claiming closes it and reports the goal as done; one gift is
// open at a time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "goals/DBGoals.h"
#include "ui/StorePanel.h"

class GoalGift : public StorePanel {
  public:
    ~GoalGift() override;
    static GoalGift* create(std::shared_ptr<GoalData> goal);
    using StorePanel::init;
    bool init(std::shared_ptr<GoalData> goal);
    // The open gift, or null.
    static GoalGift* sharedManager();
    void loadRewards();
    void claimCallBack(engine::Ref* sender);
    void removeFromParentAndCleanup(bool cleanup) override;
    // While the gift is open the panels under it hide their tutorial arrows: the gift's claim is
    // the step, and one arrow points at it.
    void onEnter() override;

    std::string getTypeName() const override { return "GoalGift"; }

    std::shared_ptr<GoalData> goal;

  private:
    void showHiddenArrows();
    std::vector<engine::Node*> hiddenArrows;  // retained
};
