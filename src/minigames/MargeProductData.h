// The merge game's two data classes: an item (its row and the catalogue dragon of its level) and
// a shop entry (a level's purchase count and its dragon). The manager's page list and shop list
// own them; the class-level operations fill those lists from the tables.
#pragma once

#include <memory>
#include <string>

#include "core/db/DBProduct.h"
#include "minigames/DBMyMargeProductList.h"
#include "minigames/DBMyMargeProducts.h"

class MargeProductData {
  public:
    MargeProductData() = default;
    virtual ~MargeProductData() = default;

    static std::unique_ptr<MargeProductData> create(int rowId);
    virtual bool init(int rowId);

    // Empties the page list and fills it with the items of the manager's current page (levels
    // page x 10 to page x 10 + 9), in row order.
    static void reloadeMargeProductData();
    static void addMargeProductData(int rowId);
    // A new falling box of that level, stored and appended to the page list; false when the row
    // could not be stored (nothing is appended then).
    static bool createMargeProductDataInDatabase(int level);

    // Coins per tick: 1 for an open dragon, 0 for a box.
    int getCollectCoinAmount() const;
    // The state as the board shows it: a stored state outside 0-2 is a landed box.
    int state() const;

    std::unique_ptr<DBMyMargeProducts> row;
    std::shared_ptr<const DBProduct> product;
};

class MargeProductListData {
  public:
    MargeProductListData() = default;
    virtual ~MargeProductListData() = default;

    static std::unique_ptr<MargeProductListData> create(int rowId);
    virtual bool init(int rowId);

    // Empties the shop list, fills it in row order, then adds the rows of the chain's levels it
    // lacks (count 0), so the list holds one entry per level.
    static void reloadeMargeProductListData();
    static void addMargeProductListData(int rowId);
    static void createMargeProductListDataInDatabase(int level);

    // "type,amount" of the next purchase: the base amount times (purchases + 1).
    std::string getProductPrice();
    // The base price of a merge price text; anything but two whole numbers, the amount not
    // negative, reads "1,10". `valid` tells which it was.
    static std::string basePrice(const std::string& text, bool* valid = nullptr);

    std::unique_ptr<DBMyMargeProductList> row;
    std::shared_ptr<const DBProduct> product;
};
