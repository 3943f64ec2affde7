// The farm's crop list (panel 107), open while a farm object is selected: one button per crop of
// the catalogue ("crop-<id>"), read at the crop level of the selected farm. A press plants that
// crop on the selected farm when the player's level has reached it, the price is affordable, and
// no tutorial step other than planting (type 32) is pending; otherwise it does nothing.
#pragma once

#include <memory>
#include <vector>

#include "core/db/DBProduct.h"
#include "engine/node.h"

class FarmProductList : public engine::Node {
  public:
    static constexpr int kPanelId = 107;
    static constexpr int kCropCategory = 101;

    ~FarmProductList() override;
    static FarmProductList* create();
    bool init() override;
    // The open list, or null.
    static FarmProductList* sharedManager();
    // Takes the open list away (logged).
    static void removeFarmProductList();
    // Tells the HUD how panel 107 opens (only while no list is open).
    static void registerPanel();
    // Opens panel 107 through the HUD; while the HUD's router does not name the panel yet, the
    // list opens itself on the HUD.
    static void openFromHud();
    // Plants the crop of that catalogue id on the selected farm, under the list's checks.
    void buyCrop(int cropId);
    std::string getTypeName() const override { return "FarmProductList"; }

    // One entry per crop, in catalogue order, at the crop level read when the list opened.
    std::vector<std::unique_ptr<DBProduct>> crops;
    std::vector<std::unique_ptr<SingleProductInfo>> cropInfos;
};
