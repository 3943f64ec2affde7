// The dragon, farm and catalogue panels as the island opens them, until their own screens come:
// each is a stand-in panel (see StandInPanel.h) that keeps what the island relies on.
//
// - The feed panels name themselves the purchase origin while they are open (105 the older one,
//   116 the newer one) and clear it when they close or go.
// - `InventoryPanel`: one button "use-<index>" per stored product; a dragon comes out only while a
//   nursery has a free slot. Taking it out is the island's work, reached through `takeOut`.
#pragma once

#include <functional>
#include <string>

#include "catalogue/MainStorePanel.h"
#include "panels/StandInPanel.h"
#include "ui/AlertView.h"

class ProductFeedPanel : public PurchaseOriginPanelOf<ProductFeedPanel> {
  public:
    static constexpr const char* kName = "ProductFeedPanel";
    static constexpr int kOriginId = 105;
};

class ProductFeedPanel_2 : public PurchaseOriginPanelOf<ProductFeedPanel_2> {
  public:
    static constexpr const char* kName = "ProductFeedPanel_2";
    static constexpr int kOriginId = 116;
};

class ProductInfoPanel : public StandInPanelOf<ProductInfoPanel> {
  public:
    static constexpr const char* kName = "ProductInfoPanel";
};

class EggHatchPanel : public StandInPanelOf<EggHatchPanel> {
  public:
    static constexpr const char* kName = "EggHatchPanel";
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
