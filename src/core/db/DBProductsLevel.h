// A row of the shipped table products_level: one level of a building, farm or crop, with the
// player level it needs, its price and its duration.
#pragma once

#include <memory>
#include <string>
#include <vector>

class DBProductsLevel {
  public:
    DBProductsLevel() = default;
    explicit DBProductsLevel(int primaryKey);

    static std::unique_ptr<DBProductsLevel> create();
    static std::unique_ptr<DBProductsLevel> create(int primaryKey);
    // The product's level rows in table order; the first is the level-1 row.
    static std::vector<std::unique_ptr<DBProductsLevel>> levelsForProductId(int productId);
    // The product's row at that level (the last one when several match); null when none.
    static std::unique_ptr<DBProductsLevel> levelsForProductIdAndLevelId(int productId, int levelId);

    int primary_key = 0;
    int productid = 0;
    int levelid = 0;
    int requiredLevel = 0;  // the player level the level needs
    std::string price;      // a ResourceString
    std::string duration;   // the upgrade's duration text ("1d 2h 30m 5s")
    int experience = 0;     // a crop's experience per harvest
    int number7 = 0;
    int capacity = 0;      // a habitat's coin capacity, a crop's yield per harvest
    std::string growTime;  // a crop's growing time
    int number10 = 0;
    std::string text11;
    double real12 = 0.0;
    double real13 = 0.0;
    int dragonSlots = 0;
    int expandSize = 0;
    std::string text16;
    std::string text17;
    std::string text18;
    std::string text19;
    std::string text20;
    std::string text21;
    std::string text22;
    std::string text23;

    template <class R, class F>
    static void eachColumn(R& r, F&& f) {
        f(r.primary_key), f(r.productid), f(r.levelid), f(r.requiredLevel), f(r.price), f(r.duration);
        f(r.experience), f(r.number7), f(r.capacity), f(r.growTime), f(r.number10), f(r.text11);
        f(r.real12), f(r.real13), f(r.dragonSlots), f(r.expandSize);
        f(r.text16), f(r.text17), f(r.text18), f(r.text19), f(r.text20), f(r.text21), f(r.text22),
            f(r.text23);
    }
};
