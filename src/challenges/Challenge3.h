// The panel of a type-3 challenge: the offers of its first component side by side, each a dragon
// bought for its catalogue price or earned by a number of rewarded videos, with a countdown.
//
// Rules it keeps:
// - An offer's watched videos are counted in the settings under "Challenge3_" + its unit order;
//   the count is never reset and offers with the same order share it.
// - A video only counts; the dragon is granted at the next tap once the count is reached.
// - A grant goes through the reward chest (panel 602) with "InAppCollection" = "-1,<product id>".
// - Every close asks the start-up queue for its next popup, since the panel is also one.
#pragma once

#include <vector>

#include "bridges/ads/VideoAdsManager.h"
#include "engine/table_view.h"
#include "ui/StorePanel.h"

namespace engine {
class Label;
}

class Challenge;
class DBChallengeUnit;

class Challenge3 : public StorePanel,
                   public engine::TableViewDataSource,
                   public engine::TableViewDelegate,
                   public VideoAdsDelegate {
  public:
    ~Challenge3() override;
    static Challenge3* create(Challenge* challenge);
    using StorePanel::init;
    bool init(Challenge* challenge);
    void removeFromParentAndCleanup(bool cleanup) override;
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
    void loadUnitView();
    // The videos watched for the offer.
    static int watchedVideos(const DBChallengeUnit& unit);

    std::string getTypeName() const override { return "Challenge3"; }

    Challenge* challenge = nullptr;
    int shownComponent = 0;
    std::vector<DBChallengeUnit*> unitList;
    engine::TableView* tableView = nullptr;
    int tappedOffer = -1;
    engine::Label* countdownLabel = nullptr;

  private:
    // Charges `price` (when one is given) and grants the unit in one step.
    void grant(DBChallengeUnit& unit, const std::string& price = "");
    void loadTimeInfo();
};
