// A row of the player's table my_product: one product the player owns, on the island, in the
// inventory, as an egg in a nursery or as a dragon in a habitat.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DBProduct;

class DBMyProduct {
  public:
    DBMyProduct() = default;
    explicit DBMyProduct(int myProductId);

    static std::unique_ptr<DBMyProduct> create();
    static std::unique_ptr<DBMyProduct> create(int myProductId);

    // Stores the row; my_productid takes the new row id, 0 when it was not stored.
    void insertIntoDatabase();
    // Writes every column into the row whose key is the argument.
    void updateDatabase(int myProductId);
    static void deleteProduct(int myProductId);
    bool isProductExist() const;

    static std::vector<std::unique_ptr<DBMyProduct>> loadProductsFromDb();
    // Every copy of the product: placed, in the inventory or as an egg.
    static int numberOfProduct(int productId);
    // The hatched dragons of the application root at or above the level.
    static int numberOfProductForLevel(int level);
    // "unlock level,copy number" of one more copy: "7,1000" without a copy limit, "1,5" for builder
    // huts, "15,-1" once every copy is owned.
    static std::string getLevelAndCount(const DBProduct* product);

    // The 22 columns joined by "&", and back.
    static std::string stringFromObject(const DBMyProduct* product);
    static std::unique_ptr<DBMyProduct> objectFromString(const std::string& text);
    static std::string getProductsForBattle(const std::vector<std::unique_ptr<DBMyProduct>>& products);
    static std::vector<std::unique_ptr<DBMyProduct>> setProductsForBattle(const std::string& text);

    int my_productid = 0;
    int productid = 0;
    int seedid = 0;
    int my_level = 0;  // four times the level
    int64_t createat = 0;
    int64_t collect_time_stamp = 0;
    int tileposx = 0;
    int tileposy = 0;
    int prd_view = 0;
    int is_rotate = 0;
    int64_t time_stamp = 0;
    std::string my_product_id;  // habitat of a dragon; nursery and slot of an egg; a farm's crop
    int64_t level_time_stamp = 0;
    std::string ext1;  // "1" while in the inventory
    std::string ext2;
    std::string ext3;
    std::string ext4;
    std::string ext5;
    std::string ext6;
    std::string ext7;
    std::string ext8;
    std::string ext9;

    template <class R, class F>
    static void eachColumn(R& r, F&& f) {
        f(r.my_productid), f(r.productid), f(r.seedid), f(r.my_level), f(r.createat), f(r.collect_time_stamp);
        f(r.tileposx), f(r.tileposy), f(r.prd_view), f(r.is_rotate), f(r.time_stamp), f(r.my_product_id);
        f(r.level_time_stamp), f(r.ext1), f(r.ext2), f(r.ext3), f(r.ext4), f(r.ext5), f(r.ext6), f(r.ext7);
        f(r.ext8), f(r.ext9);
    }

    bool operator==(const DBMyProduct&) const = default;
};
