// A row of the player's table my_marge_products: one item of the merge game, whatever its page.
// Its level is the position of its dragon in the merge chain; positions on the board are never
// stored, each showing of a page places its items anew.
#pragma once

#include <memory>
#include <string>

class DBMyMargeProducts {
  public:
    // Item states (is_box).
    static constexpr int kFallingBox = 0;
    static constexpr int kBox = 1;
    static constexpr int kOpen = 2;

    DBMyMargeProducts() = default;
    virtual ~DBMyMargeProducts() = default;

    static std::unique_ptr<DBMyMargeProducts> create();
    // By key; a missing row gives id 0, level 0, state 0 and "0" texts.
    static std::unique_ptr<DBMyMargeProducts> create(int id);

    virtual bool init();
    virtual bool init(int id);

    void setDefaultValue();
    // Stores the row; the id takes the new row id, 0 when it was not stored.
    void insertIntoDatabase();
    void updateDatabase();
    void deleteDatabase();
    static void deleteDatabase(int id);

    int my_marge_products_id = 0;
    int product_index = 0;
    int is_box = 0;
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
        f(r.my_marge_products_id), f(r.product_index), f(r.is_box), f(r.ext1), f(r.ext2), f(r.ext3);
        f(r.ext4), f(r.ext5), f(r.ext6), f(r.ext7), f(r.ext8), f(r.ext9);
    }
};
