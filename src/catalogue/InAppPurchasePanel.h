// The store shell's currency tab (kind 2), as far as the shell needs it: a page over the shell's
// backdrop that names itself "Treasure" in the shell's title. The units it sells are the
// in-app store's own.
#pragma once

#include "ui/StorePanel.h"

class InAppPurchasePanel : public StorePanel {
  public:
    static InAppPurchasePanel* create();
    bool init() override;
    void setTitle(const std::string& title);
    std::string getTypeName() const override { return "InAppPurchasePanel"; }
};
