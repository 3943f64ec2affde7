// The dragon, farm and catalogue panels as the island opens them, until their own screens come:
// each is a stand-in panel (see StandInPanel.h) that keeps what the island relies on.
//
// - The feed panels name themselves the purchase origin while they are open (105 the older one,
//   116 the newer one) and clear it when they close or go. The newer one (ProductFeedPanel_2.h)
//   and the egg hatch panel (EggHatchPanel.h) carry their buttons already.
#pragma once

#include "catalogue/InventoryPanel.h"
#include "catalogue/MainStorePanel.h"
#include "catalogue/ProductInfoPanel.h"
#include "panels/EggHatchPanel.h"
#include "panels/ProductFeedPanel_2.h"
#include "panels/StandInPanel.h"

class ProductFeedPanel : public PurchaseOriginPanelOf<ProductFeedPanel> {
  public:
    static constexpr const char* kName = "ProductFeedPanel";
    static constexpr int kOriginId = 105;
};
