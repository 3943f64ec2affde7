// The panel of a type-4 challenge: its task sets side by side, each with its reward dragon and a
// button by the set's state, and a countdown. It opens a set's task panel, grants a finished
// set's dragon and lets a one-task set advance by rewarded videos.
//
// Rules it keeps:
// - A video of a one-task set credits that set's own task only, not through the challenge's
//   report, so it counts for no other challenge.
// - Backgrounds go 1, 2, 3 and again 1 along the sets.
#pragma once

#include "bridges/ads/VideoAdsManager.h"
#include "engine/table_view.h"
#include "ui/AlertView.h"
#include "ui/StorePanel.h"

namespace engine {
class Label;
}

class Challenge;

class Challenge4 : public StorePanel,
                   public engine::TableViewDataSource,
                   public engine::TableViewDelegate,
                   public VideoAdsDelegate,
                   public AlertViewDelegate {
  public:
    ~Challenge4() override;
    static Challenge4* create(Challenge* challenge);
    using StorePanel::init;
    bool init(Challenge* challenge);
    void alertViewCallBack(int alertTag, int buttonIndex) override;
    void provideContentForViewAdd(std::string placement) override;

    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}

    void buttonClicked(engine::Ref* sender);
    void crossCallBack(engine::Ref* sender);
    void updateTimeLeft(float elapsed);
    void loadTableView();
    void loadTimeInfo();

    std::string getTypeName() const override { return "Challenge4"; }

    Challenge* challenge = nullptr;
    engine::TableView* tableView = nullptr;
    int pendingComponent = -1;
    int videoComponent = -1;
    engine::Label* countdownLabel = nullptr;

  private:
    void close();
};
