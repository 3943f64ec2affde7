// The tower's panel (304): the floors around the current one on a tall picture of the tower, four
// below it and ten above, built one per 0.05 s. The current floor's button ("Battle") starts its
// fight; the floors below say "Completed", those above "Locked", and each answers with an alert.
#pragma once

#include <memory>
#include <vector>

#include "core/db/DBProduct.h"
#include "engine/scroll_view.h"
#include "ui/AlertView.h"
#include "ui/StorePanel.h"

class TowerOblivionPanel : public StorePanel, public engine::ScrollViewDelegate, public AlertViewDelegate {
  public:
    static constexpr float kBuildInterval = 0.05f;

    static TowerOblivionPanel* create();
    bool init() override;

    void loadScrollView();
    void loadBattle(int floor);
    void loadBattleSchedule(float dt);
    // Builds the floors again from the first one shown.
    void loadBattle();
    void battleCallBack(engine::Ref* sender);
    void alertViewCallBack(int, int) override {}

    std::string getTypeName() const override { return "TowerOblivionPanel"; }

    // The manager's floor list, not owned.
    const std::vector<std::unique_ptr<DBProduct>>* floors = nullptr;
    int firstFloor = 0;
    int endFloor = 0;
    int nextFloor = 0;
    engine::ScrollView* scrollView = nullptr;
    int currentFloor = 0;

  private:
    int floorCount() const { return floors ? static_cast<int>(floors->size()) : 0; }
};
