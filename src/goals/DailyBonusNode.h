// The daily bonus calendar's node. Until the calendar is built it answers "nothing to collect"
// unless a test sets the answer.
#pragma once

#include "engine/node.h"

class DailyBonusNode : public engine::Node {
  public:
    static DailyBonusNode* create();
    bool init() override;
    // Made on first use.
    static DailyBonusNode* sharedManager();
    bool isStartUpEnable() const { return startUpEnabled; }
    // The daily bonus panel (112), unless a tutorial goal is pending.
    void loadDailyBonusPanel();
    std::string getTypeName() const override { return "DailyBonusNode"; }
    bool startUpEnabled = false;
};
