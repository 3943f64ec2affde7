// The dragon feed panel (panel 105), opened from a habitat's dragon slot with the selection
// (5, the dragon's list index, the habitat's list index). For now it carries its buttons and the
// dragon's numbers only: feed, level for gems, sell and move, and the close button, which selects
// the habitat again.
#pragma once

#include <string>

#include "ui/AlertView.h"
#include "ui/StorePanel.h"

class ProductHabitat;

class ProductFeedPanel_2 : public StorePanel, public AlertViewDelegate {
  public:
    static ProductFeedPanel_2* create();
    bool init() override;
    ~ProductFeedPanel_2() override;
    // Lets the HUD open the panel under its id.
    static void registerWithHud();

    void feedCallBack(engine::Ref* sender);
    void levelCallBack(engine::Ref* sender);
    void sellCallBack(engine::Ref* sender);
    void moveCallBack(engine::Ref* sender);
    // Closes the panel and selects the habitat again (the same close as the base's, and more).
    void crossCallBack(engine::Ref* sender);
    // Tag 1: the sell question.
    void alertViewCallBack(int alertTag, int buttonIndex) override;
    // The food, level and coin texts again.
    void refresh();

    std::string getTypeName() const override { return "ProductFeedPanel_2"; }

    int dragonIndex = -1;
    int habitatIndex = -1;

  private:
    ProductHabitat* dragon() const;
    void close();
};
