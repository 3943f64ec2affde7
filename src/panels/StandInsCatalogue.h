// The dragon, farm and catalogue panels the island opens, in one include for the code that opens
// them: the store shell, the product card and the inventory, and the dragon and egg panels.
#pragma once

#include "catalogue/InventoryPanel.h"
#include "catalogue/MainStorePanel.h"
#include "catalogue/ProductInfoPanel.h"
#include "panels/EggHatchPanel.h"
#include "panels/ProductFeedPanel.h"
#include "panels/ProductFeedPanel_2.h"
