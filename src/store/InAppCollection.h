// The purchase reward chest (panel 602): pays a reward that another feature parked under the
// settings key "InAppCollection".
//
// Rules it keeps:
// - A locked chest wobbles in the middle of the dimmed window. The first tap takes it (every
//   later tap is ignored): it moves down, opens, and the reward's items fly out into a row of
//   cells; then "Collect" appears. Nothing else closes the panel.
// - "Collect" pays resource items, twice while the first-purchase bonus is open unless the writer
//   set "InX2Disable", and hands free products (-1,id) to the island. The bonus then counts as
//   used, also for a reward of free products only.
// - The credits and the products' rows are written in one transaction. Right after it,
//   "InAppCollection" is emptied and "InX2Disable" set back to false, flushed, before anything else
//   the panel does; a chest whose credits the database did not keep stays waiting.
// - Items that are not two whole numbers of a known kind are neither shown nor paid (one log
//   line each).
// - Writers park a reward with parkReward: a reward already waiting keeps its items and the new
//   ones follow after ";", and "InX2Disable" stays true once any writer set it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/StorePanel.h"

namespace engine {
class Sprite;
}

class InAppCollection : public StorePanel {
  public:
    static InAppCollection* create();
    bool init() override;
    void removeFromParentAndCleanup(bool cleanup) override;

    void setTouchEnable();
    void loadChest();
    void unlockChest();
    void loadResource();
    void loadCollectButton();
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch*, engine::Event*) {}
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch*, engine::Event*) {}
    void collectCallBack(engine::Ref* sender);

    std::string getTypeName() const override { return "InAppCollection"; }

    struct Item {
        int type = 0;
        int amount = 0;
    };
    // The readable items of a parked reward, in order.
    static std::vector<Item> readItems(const std::string& reward);
    // Parks a reward for the chest and flushes; `disableDoubling` sets "InX2Disable".
    static void parkReward(const std::string& reward, bool disableDoubling);

    // How a free product reaches the island; true when it was handed over. By default the island
    // layer's createFreeProduct (a nursery with room, else the inventory); without an island the
    // product keeps waiting in the chest. Tests put their own in its place.
    using FreeProductGranter = std::function<bool(int productId)>;
    static void setFreeProductGranter(FreeProductGranter granter);

    static constexpr char kRewardKey[] = "InAppCollection";
    static constexpr char kNoDoubleKey[] = "InX2Disable";

    // 1 waiting for the tap, -1 once the tap is taken, 2 open.
    int chestState = 0;
    engine::Sprite* chest = nullptr;

  private:
    static bool grantFreeProduct(int productId);
};
