// A row of the shipped table power_info: one attack. Every element has exactly one power, so a
// dragon's powers follow from its elements by a fixed table.
#pragma once

#include <memory>
#include <string>
#include <vector>

class DBPowerInfo {
  public:
    DBPowerInfo() = default;
    explicit DBPowerInfo(int powerId);

    static std::unique_ptr<DBPowerInfo> create();
    // Read from the table; a power without a row gives id 0 and "0" texts.
    static std::unique_ptr<DBPowerInfo> create(int powerId);

    // Elements 1 to 12 and their powers 8001 to 8012; 8001 for any other element.
    static int getPowerIdFoElementId(int elementId);
    // The way back; 1 for any other power id.
    static int getElementIdFoPowerId(int powerId);
    // The power of the product's main element, then one per further element, in list order.
    static std::vector<std::unique_ptr<DBPowerInfo>> powerListForProduct(int productId);

    // Writes on the player's copy of the table. The insert stores every column but the key and
    // gives powerid the new row id (0 when it was not stored).
    void insertIntoDatabase();
    void updateDatabase(int powerId);
    static void deleteDatabase(int powerId);

    int powerid = 0;
    std::string power_name;
    int powe_type = 0;
    int unlock_level = 0;
    std::string price;
    int attack = 0;
    int stamina = 0;  // base stamina cost
    int fighter_move = 0;
    std::string ext1;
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
        f(r.powerid), f(r.power_name), f(r.powe_type), f(r.unlock_level), f(r.price), f(r.attack);
        f(r.stamina), f(r.fighter_move), f(r.ext1), f(r.ext2), f(r.ext3), f(r.ext4), f(r.ext5), f(r.ext6);
        f(r.ext7), f(r.ext8), f(r.ext9);
    }
};
