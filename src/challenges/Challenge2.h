// The panel of a type-2 challenge: a path of battles on a loop of up to twelve places, each with
// its dragon, fought in order on map 1002 for one challenge energy each. The same class keeps the
// energy store.
//
// Rules it keeps:
// - Energy is 0 to 4 in the settings ("challenge2_energy_amount"), one more every 900 s counted
//   from a time mark ("challenge2_last_energy_time", 0 = never set); both are flushed at every
//   write. Time that passed while the panel was closed is caught up when it opens; a count above
//   4 comes back to 4.
// - Only the current battle (started, not won) starts a fight; without energy any battle tap asks
//   whether to watch a video for one.
// - A video energy resets the mark, so a part of a period already run is lost.
// - The reward view stands in the middle of the loop: the path's dragon, and once every battle of
//   the path is won a Free button that grants it into a nursery or, when every nursery is full and
//   the player agrees, into the inventory.
#pragma once

#include <memory>
#include <vector>

#include "bridges/ads/VideoAdsManager.h"
#include "ui/AlertView.h"
#include "ui/StorePanel.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class Challenge;
class DBBattleInfo;
class DBChallengeUnit;
class DBMapInfo;
class DBMyBattle;
class DBMyMap;

class Challenge2 : public StorePanel, public AlertViewDelegate, public VideoAdsDelegate {
  public:
    static constexpr int kMaxEnergy = 4;
    static constexpr int kRefillSeconds = 900;
    static constexpr int kEnergyAlertTag = 3;

    ~Challenge2() override;
    static Challenge2* create(Challenge* challenge);
    using StorePanel::init;
    bool init(Challenge* challenge);
    void alertViewCallBack(int alertTag, int buttonIndex) override;
    void provideContentForViewAdd(std::string placement) override;

    static int getEnergyAmount();
    static void setEnergyAmount(int amount);
    static int getEnergyTime();
    static void setEnergyTime(int time);
    void addVideoEnergy();

    void crossCallBack(engine::Ref* sender);
    void unitCallBack(engine::Ref* sender);
    void addEnergyCallBack(engine::Ref* sender);
    void updateEnergyTime(float elapsed);
    void loadUnitView(int component);
    void loadEnergy();
    void addSingleEnergy();
    static engine::Vec2 getUnitPosition(int n);
    void loadRewardProduct();
    void freeCallBack(engine::Ref* sender);

    std::string getTypeName() const override { return "Challenge2"; }

    Challenge* challenge = nullptr;
    int shownComponent = -1;
    std::unique_ptr<DBMapInfo> map;
    std::unique_ptr<DBMyMap> myMap;
    std::vector<std::unique_ptr<DBBattleInfo>> battles;
    std::vector<std::unique_ptr<DBMyBattle>> myBattles;
    std::vector<DBChallengeUnit*> unitList;
    engine::Node* unitContainer = nullptr;
    engine::Sprite* arrow = nullptr;
    int refillSeconds = 0;
    engine::Label* refillLabel = nullptr;
    engine::Label* energyLabel = nullptr;
    // Whether every battle of the shown path is won.
    bool pathWon = false;

  private:
    void insertMapAndBattleInfo();
    void close();
    void grantPathReward(bool toInventory);
};
