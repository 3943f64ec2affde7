// A row of the player's table my_marge_product_list: one level of the merge chain and how many
// items of it the player has bought in the merge shop, which sets the level's next price.
#pragma once

#include <memory>
#include <string>

class DBMyMargeProductList {
  public:
    DBMyMargeProductList() = default;
    virtual ~DBMyMargeProductList() = default;

    static std::unique_ptr<DBMyMargeProductList> create();
    // By key; a missing row gives id 0, level 0, count 0 and "0" texts.
    static std::unique_ptr<DBMyMargeProductList> create(int id);

    virtual bool init();
    virtual bool init(int id);

    void setDefaultValue();
    // Stores the row; the id takes the new row id, 0 when it was not stored.
    void insertIntoDatabase();
    void updateDatabase();
    void deleteDatabase();
    static void deleteDatabase(int id);

    int my_marge_productid = 0;
    int product_index = 0;
    int product_count = 0;
    std::string ext1 = "0";
    std::string ext2 = "0";
    std::string ext3 = "0";
    std::string ext4 = "0";
    std::string ext5 = "0";
    std::string ext6 = "0";
    std::string ext7 = "0";
    std::string ext8 = "0";
    std::string ext9 = "0";

    template <class R, class F>
    static void eachColumn(R& r, F&& f) {
        f(r.my_marge_productid), f(r.product_index), f(r.product_count), f(r.ext1), f(r.ext2), f(r.ext3);
        f(r.ext4), f(r.ext5), f(r.ext6), f(r.ext7), f(r.ext8), f(r.ext9);
    }
};
