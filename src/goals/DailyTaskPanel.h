// The full-window panel of the daily-task event: one tab per event day, the page of the selected
// day (its task rows, or a lock view while the day is not available), the time left in the event,
// the day's reward with its collect button, and the player's coins, gems and food.
//
// Rules it keeps:
// - The tab of the day that takes progress shows the selected picture; the selected tab is 1.05x
//   with its line shown. Pages slide 0.5 s: forward to the left, back to the right.
// - A day whose opening time is ahead shows "Available in" and a clock; at 0 the page is rebuilt.
//   A day whose time has come but whose day before still has running tasks shows
//   "Complete previous Tasks to \n unlock new ones".
// - The rows, the event clock, the reward box and the lock views are built once and moved from
//   page to page.
// - Collect All claims every done task of the rows and then the day, all in one transaction.
// - The panel closes itself within a second of the event's end.
#pragma once

#include <string>
#include <vector>

#include "engine/types.h"
#include "ui/StorePanel.h"

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
class Sprite;
}  // namespace engine

class SingleTaskUnlockInfo;

class DailyTaskPanel : public StorePanel {
  public:
    static DailyTaskPanel* create();
    static DailyTaskPanel* sharedManager();
    ~DailyTaskPanel() override;
    bool init() override;
    // Also ends the panel's turn as the open panel.
    void removeFromParentAndCleanup(bool cleanup) override;

    void updateScoreBar(int type);
    void loadCollectResource(int type, const engine::Vec2& from);
    engine::Vec2 getEndPoint(int type) const;
    void updateTotalCompleteNode(engine::Node* page);
    // The game was away for that many seconds: the opening clock takes them at once.
    void timeAway(int seconds);

    void loadAllTabs();
    void loadScoreBar();
    void tabCallBack(engine::Ref* sender);
    void setTabSprite();
    void loadSelectedSingleTaskInfo(bool animated);
    engine::Node* loadSingleTaskInfo();
    void loadImadiateLockedInfo(engine::Node* page);
    void loadLockedInfo(engine::Node* page);
    void loadEventNode(engine::Node* page);
    void loadTotalCompleteNode(engine::Node* page);
    void updateImadiateLockedInfo(engine::Node* page);
    void updateLockedInfo(engine::Node* page);
    void updateEventNode(engine::Node* page);
    void updateEventRemainingTimer(float dt);
    void updateDailyTaskUnlockTimer(float dt);
    void btnClaimCallBack(engine::Ref* sender);
    void totalClaimCallBack(engine::Ref* sender);

    std::string getTypeName() const override { return "DailyTaskPanel"; }

    float pageOffsetX = 0;
    int previousDayIndex = -1;
    int selectedDayIndex = 0;
    std::vector<engine::MenuItemSprite*> dayTabs;
    std::vector<SingleTaskUnlockInfo*> taskRows;  // held by the panel while it lives
    engine::Node* currentPage = nullptr;
    engine::Node* eventNode = nullptr;
    engine::Label* eventTimeLabel = nullptr;
    engine::Node* totalNode = nullptr;
    engine::Sprite* totalDoneIcon = nullptr;
    engine::Menu* totalMenu = nullptr;
    engine::Sprite* totalRewardIcon = nullptr;
    engine::Label* totalRewardLabel = nullptr;
    engine::Node* previousTasksLockView = nullptr;
    engine::Node* timedLockView = nullptr;
    engine::Label* unlockTimeLabel = nullptr;
    int unlockRemainingTime = 0;
    std::vector<engine::Node*> resourceCounters;

  private:
    // Takes a node built once off its old page and puts it on `page`.
    static void moveToPage(engine::Node* node, engine::Node* page, int z);
    void claimDay();
    // The day's claim as a step writes it (false when the day cannot be claimed), and as it shows.
    bool storeDayClaim();
    void showDayClaim();
};
