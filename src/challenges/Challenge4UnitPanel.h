// The task panel of one task set of a type-4 challenge: up to five tasks with their hint,
// progress, a Go button to where the task is done and a Skip button that finishes it for gems;
// beside them the set's reward dragon with a collect button once every task is done.
//
// Rules it keeps:
// - Only the first five tasks of a set are shown.
// - A skip and a video credit through the challenge's report, like real actions of that kind.
// - Closing by the close button reopens the set list; closing by Go does not.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "bridges/ads/VideoAdsManager.h"
#include "ui/AlertView.h"
#include "ui/StorePanel.h"

namespace engine {
class Label;
class Menu;
class Sprite;
}  // namespace engine

class Challenge;
class DBProduct;

class Challenge4UnitPanel : public StorePanel, public VideoAdsDelegate, public AlertViewDelegate {
  public:
    static constexpr int kRows = 5;
    static constexpr int kSkipAlertTag = 3;

    ~Challenge4UnitPanel() override;
    static Challenge4UnitPanel* create(Challenge* challenge, int component);
    using StorePanel::init;
    bool init(Challenge* challenge, int component);
    void removeFromParentAndCleanup(bool cleanup) override;
    void provideContentForViewAdd(std::string placement) override;
    void alertViewCallBack(int alertTag, int buttonIndex) override;

    void setPlayDone(int row);
    void playCallBack(engine::Ref* sender);
    void skipCallBack(engine::Ref* sender);
    void collectCallBack(engine::Ref* sender);
    void crossCallBack(engine::Ref* sender);
    void skipChallenge4Unit();

    std::string getTypeName() const override { return "Challenge4UnitPanel"; }

    Challenge* challenge = nullptr;
    int component = -1;
    std::shared_ptr<DBProduct> product;
    engine::Vec2 offset;
    std::vector<int> tasks;
    std::array<engine::Label*, kRows> progressLabels{};
    std::array<engine::Menu*, kRows> buttonMenus{};
    std::array<engine::Sprite*, kRows> doneMarks{};
    engine::Menu* collectMenu = nullptr;
    engine::Label* collectLabel = nullptr;
    int playRow = -1;
    int skipRow = -1;
    int skipCost = 0;

  private:
    void loadUnitView();
    void loadProductView();
    void showCollectWhenReady();
    void grant(bool toInventory);
};
