// The dragon, farm and catalogue panels as the island opens them, until their own screens come:
// each is a stand-in panel (see StandInPanel.h) that keeps what the island relies on.
//
// - The feed panels name themselves the purchase origin while they are open (105 the older one,
//   116 the newer one) and clear it when they close or go.
#pragma once

#include "catalogue/InventoryPanel.h"
#include "catalogue/MainStorePanel.h"
#include "catalogue/ProductInfoPanel.h"
#include "panels/StandInPanel.h"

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

class EggHatchPanel : public StandInPanelOf<EggHatchPanel> {
  public:
    static constexpr const char* kName = "EggHatchPanel";
};
