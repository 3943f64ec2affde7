// The dragon book (panel 701): a window over the island with four tabs, the dragon sets in the
// normal and the compact layout, the dragons the player owns and every dragon of the catalogue.
// The owned-dragons tab button carries the count of owned against all dragons.
//
// Rules it keeps:
// - One book at a time: `sharedManager()` is the open book or null. The HUD closes an open book
//   before it opens another.
// - Each opening reads both dragon lists anew, sends "DragonBookPanel_Open" and reports goal
//   type 205; the book opens on tab 0 and hides the HUD's bottom bar and side buttons.
// - Its tab row and close button stay under the score bar's top row, which shows while it is
//   open: in a low window the book moves down and, where that is not enough, shrinks.
// - A tab's content is made when the tab is chosen and removed when another is; choosing the
//   tab on show changes nothing.
// - Closing removes the content, clears `sharedManager()` and shows the HUD's bars again.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/db/DBProduct.h"
#include "ui/StorePanel.h"

namespace engine {
class MenuItemSprite;
class TableView;
class TableViewDataSource;
class TableViewDelegate;
}  // namespace engine
class TabButton;

class DragonBookPanel : public StorePanel {
  public:
    static constexpr int kTabCount = 4;

    ~DragonBookPanel() override;
    // Null when the book cannot be made.
    static DragonBookPanel* create();
    bool init() override;
    void removeFromParentAndCleanup(bool cleanup) override;
    // The open book, or null.
    static DragonBookPanel* sharedManager();
    // Keeps the book's tab row and close button under the score bar's top row, whose lowest edge
    // is `barBottom` (window points): the book moves down, and is made smaller only when the
    // window's foot leaves too little room.
    void fitUnderScoreBar(float barBottom);

    void loadButtons();
    void loadSelectedPanel();
    // The content of a panel code (702 to 705) as the tab content; other codes: nothing.
    void loadPanel(int panelCode);
    void menuCallback(engine::Ref* sender);

    // A tab's content stands 785 x 485 in the book, centred across the window and 40 below its
    // middle, without a dim layer of its own (the book dims the island).
    static void placeTabContent(StorePanel* tab);
    // The tab's vertical table, as large as the tab and filled from the top, at x, z-order 15;
    // loaded.
    static engine::TableView* addTabTable(StorePanel* tab, engine::TableViewDataSource* source,
                                          engine::TableViewDelegate* delegate, const std::string& name,
                                          float x);

    std::string getTypeName() const override { return "DragonBookPanel"; }

    std::vector<std::unique_ptr<DBProduct>> allProducts;
    std::vector<std::unique_ptr<DBProduct>> ownedProducts;
    std::vector<TabButton*> tabButtons;
    int selectedTab = 0;
    int shownTab = -1;
    engine::Node* tabContent = nullptr;
};
