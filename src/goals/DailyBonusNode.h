// The daily login bonus's hook on the HUD: the start-up queue asks it whether today's square is
// still to be taken and has it open the calendar (panel 112). The node does nothing on its own.
#pragma once

#include "engine/node.h"

class DailyBonusNode : public engine::Node {
  public:
    static DailyBonusNode* create();
    bool init() override;
    // Made on first use.
    static DailyBonusNode* sharedManager();
    // Today's square is still to be taken and no purchase chest waits ("InAppCollection").
    bool isStartUpEnable() const;
    // The daily bonus panel (112), unless a tutorial goal is pending.
    void loadDailyBonusPanel();
    std::string getTypeName() const override { return "DailyBonusNode"; }
};
