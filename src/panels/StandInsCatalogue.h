// The dragon, farm and catalogue panels as the island opens them, until their own screens come:
// each is a stand-in panel (see StandInPanel.h) that keeps what the island relies on.
//
// - `MainStorePanel`: the one store shell, made on first use and kept for the run; it is never
//   added anywhere by itself. Its tabs, in order: 8 dragons, 9 habitats, 4 decorations,
//   10 business buildings, 2 currency store. Closing it offers an interstitial.
// - The feed panels name themselves the purchase origin while they are open (105 the older one,
//   116 the newer one) and clear it when they close or go. The newer one (ProductFeedPanel_2.h)
//   and the egg hatch panel (EggHatchPanel.h) carry their buttons already.
// - `InventoryPanel`: one button "use-<index>" per stored product; a dragon comes out only while a
//   nursery has a free slot. Taking it out is the island's work, reached through `takeOut`.
#pragma once

#include <functional>
#include <string>

#include "panels/EggHatchPanel.h"
#include "panels/ProductFeedPanel_2.h"
#include "panels/StandInPanel.h"
#include "ui/AlertView.h"

class MainStorePanel : public StandInPanelOf<MainStorePanel> {
  public:
    static constexpr const char* kName = "MainStorePanel";
    bool init() override;
    // The one shell, made on first use.
    static MainStorePanel* sharedManager();
    // The shell when it exists; never makes one.
    static MainStorePanel* getInstance();
    // Switches to the tab of that id; the current tab again, or an id of no tab, changes nothing.
    void loadSelectedPanel(int id);
    // Refreshes the resource amounts of the header (counted).
    void updateScoreBar();
    void crossCallBack(engine::Ref* sender);

    int selectedTab = 8;
    int scoreBarUpdates = 0;
};

class ProductFeedPanel : public PurchaseOriginPanelOf<ProductFeedPanel> {
  public:
    static constexpr const char* kName = "ProductFeedPanel";
    static constexpr int kOriginId = 105;
};

class ProductInfoPanel : public StandInPanelOf<ProductInfoPanel> {
  public:
    static constexpr const char* kName = "ProductInfoPanel";
};

class InventoryPanel : public StandInPanelOf<InventoryPanel>, public AlertViewDelegate {
  public:
    static constexpr const char* kName = "InventoryPanel";
    static constexpr int kNurseryFullAlertTag = 4;
    bool init() override;
    // The sender's tag is the item's index in the application root's inventory lists.
    void useCallBack(engine::Ref* sender);
    void alertViewCallBack(int alertTag, int buttonIndex) override {}

    // GameNode::createObjectFromInventory on the running island; the island sets it.
    static std::function<void(int index)> takeOut;

    int selectedIndex = -1;
};
