// One task row on a page of the daily-task panel: the task's type icon and title, its bar and
// count, its reward, and the buttons that act on it (Collect for a done task, Play or Watch to go
// and do it, Skip to finish it for gems). The panel makes the rows, moves them from page to page
// and fills a row with updateSingleTaskUnlockInfo(dayIndex, taskIndex).
//
// Rules it keeps:
// - Watch and Skip act only on a row of the current day of a running event, and only when the
//   report would count on the row's own task; gems are charged only once that task is done.
// - A claim pays a done task's reward once (as a reward text) and marks it claimed.
#pragma once

#include <string>

#include "bridges/ads/VideoAdsManager.h"
#include "engine/node.h"
#include "ui/AlertView.h"

namespace engine {
class Label;
class Menu;
class ProgressTimer;
class Sprite;
}  // namespace engine

class DailySingleTaskData;

class SingleTaskUnlockInfo : public engine::Node, public VideoAdsDelegate, public AlertViewDelegate {
  public:
    static SingleTaskUnlockInfo* create();
    ~SingleTaskUnlockInfo() override;
    bool init() override;

    void updateSingleTaskUnlockInfo(int dayIndex, int taskIndex);
    void updateSingleTaskInfo();
    void btnClaimCallBack(engine::Ref* sender);
    // The row's claim as a step writes it (false when the task is not done), and as it shows.
    bool storeClaim();
    void showClaim();
    void provideContentForViewAdd(std::string placement) override;
    void alertViewCallBack(int alertTag, int buttonIndex) override;

    void updateMenuButtons();
    void btnPlayCallBack(engine::Ref* sender);
    void btnSkipCallBack(engine::Ref* sender);
    void skipDailyTask();

    // The row's task; null when its positions are not those of a task.
    DailySingleTaskData* task() const;
    // Whether a report of the row's task type would count on the row's own task now.
    bool isReportTarget() const;
    // The picture of a reward's resource type (experience for 0, and for -1 as older data writes it).
    static std::string rewardIconFor(int type);

    std::string getTypeName() const override { return "SingleTaskUnlockInfo"; }

    int rowDayIndex = -1;
    int rowTaskIndex = -1;
    engine::Sprite* background = nullptr;
    engine::Sprite* typeIcon = nullptr;
    engine::Label* titleLabel = nullptr;
    engine::ProgressTimer* progressBar = nullptr;
    engine::Label* progressLabel = nullptr;
    engine::Sprite* rewardBar = nullptr;
    engine::Sprite* claimedIcon = nullptr;
    engine::Sprite* rewardIcon = nullptr;
    engine::Label* rewardLabel = nullptr;
    engine::Menu* buttonMenu = nullptr;
};
