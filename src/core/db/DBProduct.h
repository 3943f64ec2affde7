// A row of the shipped table products: everything the player can own or place. Nearly every
// screen asks for product rows, so the whole table is read once into a cache and callers receive
// copies of its rows.
#pragma once

#include <memory>
#include <string>
#include <vector>

class DBProduct {
  public:
    DBProduct() = default;
    explicit DBProduct(int productId);

    static std::unique_ptr<DBProduct> create();
    // Read from the table; an unknown id gives id 0 and "0" texts.
    static std::unique_ptr<DBProduct> create(int productId);

    // The catalogue cache itself, in table order (shared, not the caller's).
    static const std::vector<std::shared_ptr<DBProduct>>& getAllProductInfo();
    // A copy of the cached row; an empty row (id 0, texts empty) when no row has the id.
    static std::unique_ptr<DBProduct> getProductInfo(int productId);
    // The same copy, made shared in one allocation, for the owned lists' thousand rows.
    static std::shared_ptr<DBProduct> getSharedProductInfo(int productId);
    // Copies of the rows whose unlock text starts with that level.
    static std::vector<std::unique_ptr<DBProduct>> loadProductsForLevel(int level);
    // Copies of the rows of the category, and for a main category then those of each sub-category.
    static std::vector<std::unique_ptr<DBProduct>> loadProductsFromDbWithCatId(int categoryId);
    // One row per distinct owned product id whose category is exactly the argument.
    static std::vector<std::unique_ptr<DBProduct>> loadProductsOwnedWithCatId(int categoryId);
    // How many rows the two lists above would hold, without copying one.
    static size_t countProductsFromDbWithCatId(int categoryId);
    static size_t countProductsOwnedWithCatId(int categoryId);
    // The rows of the category (and sub-categories) whose next copy unlocks within
    // [minLevel, maxLevel], sorted by that level; equal levels keep the order they were read in.
    static std::vector<std::unique_ptr<DBProduct>> loadProductsFromDbWithCatId(int categoryId, int minLevel,
                                                                               int maxLevel, bool ascending);
    // The same rows in the same order, as the catalogue's own (valid until it is read again).
    static std::vector<const DBProduct*> productsFromDbWithCatId(int categoryId, int minLevel, int maxLevel,
                                                                 bool ascending);
    static std::vector<std::unique_ptr<DBProduct>> loadProductsFromDbWithSingleCatId(int categoryId);
    static int categoryFromSKU(const std::string& sku);
    static int productFromSKU(const std::string& sku);
    // Copies of the dragons whose main element or element list carries the element.
    static std::vector<std::unique_ptr<DBProduct>> elementaLALLProducts(int elementId);

    int productid = 0;
    std::string name;
    std::string description;
    int sizeX = 0;  // footprint in tiles; a rotated object swaps the two
    int sizeY = 0;
    int categoryid = 0;
    int element = 0;
    std::string extraElements;  // element ids joined by ","
    std::string unlockLevel;    // "7", or "3;3,9,15": unlock level ; the level of each copy
    std::string buildTime;      // shown by shop cells when the product has no level rows
    std::string breedTime;
    int experience = 0;
    std::string price;      // a ResourceString, when the product has no level rows
    std::string sellPrice;  // a ResourceString
    int coinRate = 0;       // coins per minute per dragon level
    std::string coinTime;
    int needBuilder = 0;
    int yieldType = 0;
    int maxLevel = 0;
    std::string text19;
    int comingSoon = 0;
    int breedWeight = 0;
    std::string skeletonScales;  // one scale per age stage, joined by ";"
    std::string storeScale;
    std::string walkSpeed;
    std::string rarity;
    std::string text26;
    std::string text27;
    std::string text28;
    std::string text29;
    std::string text30;
    std::string text31;
    std::string text32;
    std::string sku;

    template <class R, class F>
    static void eachColumn(R& r, F&& f) {
        f(r.productid), f(r.name), f(r.description), f(r.sizeX), f(r.sizeY), f(r.categoryid), f(r.element);
        f(r.extraElements), f(r.unlockLevel), f(r.buildTime), f(r.breedTime), f(r.experience), f(r.price);
        f(r.sellPrice), f(r.coinRate), f(r.coinTime), f(r.needBuilder), f(r.yieldType), f(r.maxLevel);
        f(r.text19), f(r.comingSoon), f(r.breedWeight), f(r.skeletonScales), f(r.storeScale), f(r.walkSpeed);
        f(r.rarity), f(r.text26), f(r.text27), f(r.text28), f(r.text29), f(r.text30), f(r.text31),
            f(r.text32);
        f(r.sku);
    }
};

// What a shop cell shows for one product: its price, the player level at which the next copy
// unlocks, the number of that copy and its level-1 duration text.
class SingleProductInfo {
  public:
    virtual ~SingleProductInfo() = default;
    virtual bool init() { return true; }

    static std::unique_ptr<SingleProductInfo> create();
    static std::unique_ptr<SingleProductInfo> getSingleProductInfo(const DBProduct* product);

    const DBProduct* product = nullptr;  // the row it was made from; the caller keeps owning it
    std::string price;                   // a ResourceString
    int unlockLevel = 0;
    std::string timeText;
    int copyNumber = 0;
};
