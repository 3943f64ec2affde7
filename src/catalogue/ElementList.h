// The dragon page's element popup: one button per element in rows of four along the left edge.
// A choice narrows the page to the dragons of that element (main or further) and closes the
// popup; a touch that ends outside the background closes it without a choice.
#pragma once

#include "ui/StorePanel.h"

class ProductList;

class ElementList : public StorePanel {
  public:
    static ElementList* create(ProductList* owner);
    using StorePanel::init;
    bool init(ProductList* owner);
    void elementCallBack(engine::Ref* sender);

    bool onPopupTouchBegan(engine::Touch* touch, engine::Event* event);
    void onPopupTouchMoved(engine::Touch*, engine::Event*) {}
    void onPopupTouchEnded(engine::Touch* touch, engine::Event* event);
    void onPopupTouchCancelled(engine::Touch*, engine::Event*) {}

    std::string getTypeName() const override { return "ElementList"; }

    // The page it filters; the popup is its child.
    ProductList* owner = nullptr;

  private:
    void loadElementList();
};
