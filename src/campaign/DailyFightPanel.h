// The daily fight's panel: the day's opponents, one dragon per battle at fixed points, and a start
// button under the next battle to fight. Opening it with every battle of the day won starts the
// count again from 0.
#pragma once

#include "engine/types.h"
#include "ui/StorePanel.h"

class DailyFightPanel : public StorePanel {
  public:
    static DailyFightPanel* create();
    bool init() override;
    void loadBattleButton();
    void batlleCallBack(engine::Ref* sender);
    // Where the dragon of a battle index stands, as an offset from the window's centre (unscaled).
    static engine::Vec2 battlePoint(int battleIndex);
    std::string getTypeName() const override { return "DailyFightPanel"; }
};
