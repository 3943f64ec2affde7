// The detail card of one dragon (panel 106), opened from the dragon book with the product id as
// the only entry of the selection: the dragon as a mirrored skeleton, its name, elements, coin
// rate, price or unlock level, and whether the player owns it.
//
// Rules it keeps:
// - Buying checks the level, the price, then a free nursery slot; a purchase closes this card
//   and the dragon book and puts the egg straight into the first nursery with room (the island
//   charges it). Builder, sold-out and coming-soon are the catalogue's checks, not this card's.
// - "Go Now" lands on the habitat of the first copy the player owns and selects it.
// - Closing empties the selection.
#pragma once

#include <memory>

#include "core/db/DBProduct.h"
#include "ui/AlertView.h"
#include "ui/StorePanel.h"

class SpineObject;

class ProductInfoPanel : public StorePanel, public AlertViewDelegate {
  public:
    static ProductInfoPanel* create();
    bool init() override;
    void removeFromParentAndCleanup(bool cleanup) override;
    void buyCallBack(engine::Ref* sender);
    void goNowCallBack(engine::Ref* sender);
    void alertViewCallBack(int, int) override {}
    std::string getTypeName() const override { return "ProductInfoPanel"; }

    std::unique_ptr<DBProduct> product;
    std::unique_ptr<SingleProductInfo> productInfo;
    engine::Node* infoNode = nullptr;
    SpineObject* productActor = nullptr;
    engine::Node* ownershipNode = nullptr;

  private:
    void loadProductInfo();
    void loadProduct();
    void loadOtherInfo();
    void closeDragonBook();
};
