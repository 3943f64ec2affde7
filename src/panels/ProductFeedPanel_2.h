// The dragon feed panel (panel 105), opened from a habitat's dragon slot with the selection
// (5, the dragon's list index, the habitat's list index). Until its screen comes it carries the
// dragon's numbers and its buttons: feed, level for gems, sell and move. It is the purchase origin
// (116) while it is open; its close button clears that, closes it and selects the habitat again.
// Opened without a dragon selected it shows no buttons.
#pragma once

#include <string>

#include "panels/StandInPanel.h"
#include "ui/AlertView.h"

class ProductHabitat;

class ProductFeedPanel_2 : public PurchaseOriginPanelOf<ProductFeedPanel_2>, public AlertViewDelegate {
  public:
    static constexpr const char* kName = "ProductFeedPanel_2";
    static constexpr int kOriginId = 116;
    bool init() override;

    void feedCallBack(engine::Ref* sender);
    void levelCallBack(engine::Ref* sender);
    void sellCallBack(engine::Ref* sender);
    void moveCallBack(engine::Ref* sender);
    // Clears the purchase origin, closes the panel open under it and selects its habitat again.
    static void crossCallBack(engine::Ref* sender);
    // Tag 1: the sell question.
    void alertViewCallBack(int alertTag, int buttonIndex) override;
    // The food, level and coin texts again.
    void refresh();

    int dragonIndex = -1;
    int habitatIndex = -1;

  private:
    ProductHabitat* dragon() const;
    void close();
};
