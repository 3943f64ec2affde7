// The store screen (panels 1, 2, 8 and 9): an opaque grey backdrop with a title bar, a close
// button, the coin and gem counters and five tabs along the bottom. Each tab's content page lives
// on the HUD above the shell (z 2, the shell at z 1) and exactly one exists at a time.
//
// Rules it keeps:
// - One shared shell: `sharedManager()` makes it on first use, `getInstance()` never does; a
//   closed shell is gone and the next `sharedManager()` builds a fresh one.
// - It opens on the tab of the goal it serves: the first tutorial goal (the step goes back to 0
//   and its pointer shows), else the goal list's guidance request (left for the catalogue);
//   a buy goal (types 1, 2, 3, 11, 21) or type 12 picks the tab by its product's main category
//   (3, 5, 8, 4 → tabs 0 to 3), anything else tab 0.
// - The tab shown already is never rebuilt; tab presses are ignored during a tutorial goal,
//   `loadSelectedPanel(kind)` is not.
// - The counters open the currency tab only in normal play (touch mode 1) without a tutorial.
// - Closing offers an interstitial, replays the tutorial step and brings the moving bar back.
#pragma once

#include <vector>

#include "ui/StorePanel.h"

namespace engine {
class Label;
class MenuItemSprite;
}  // namespace engine
class TabButton;

class MainStorePanel : public StorePanel {
  public:
    static constexpr int kTabCount = 5;
    // The catalogue kind of each tab, in tab order.
    static constexpr int kTabKinds[kTabCount] = {8, 9, 4, 10, 2};

    static MainStorePanel* create();
    // The shared shell, made and initialised on first use (null when that fails).
    static MainStorePanel* sharedManager();
    // The shared shell or null; never makes one.
    static MainStorePanel* getInstance();

    bool init() override;
    void removeFromParentAndCleanup(bool cleanup) override;

    // Shows the tab of that catalogue kind; a kind of no tab changes nothing.
    void loadSelectedPanel(int kind);
    // Shows the tab in `selectedTab`.
    void loadSelectedPanel();
    // Builds the content page of a kind on the HUD at z 2; it becomes `tabContent`.
    void loadPanel(int kind);
    void updateScoreBar();
    void menuCallback(engine::Ref* sender);
    void resourceCallBack(engine::Ref* sender);
    void crossCallBack(engine::Ref* sender);

    // The tab a goal asks for (0 when none).
    static int tabForGoal();

    std::string getTypeName() const override { return "MainStorePanel"; }

    engine::Sprite* titleBar = nullptr;
    std::vector<TabButton*> tabButtons;
    int selectedTab = 0;
    int currentTab = -1;
    engine::Node* tabContent = nullptr;
    engine::Label* coinAmountLabel = nullptr;
    engine::Label* gemAmountLabel = nullptr;

  private:
    void showTab(int tab);
    void loadTabButtons();
    void loadScoreBar();
    engine::Node* loadScoreCounter(int type);
};
