// A row of the shipped table fighter_attributes: the base fighting values of one dragon product.
// Every fighter, team panel and fight reads them, so the table is read once into a cache and callers
// receive copies of its rows.
#pragma once

#include <memory>
#include <string>
#include <vector>

class DBFighterAttributes {
  public:
    DBFighterAttributes() = default;
    explicit DBFighterAttributes(int productId);

    static std::unique_ptr<DBFighterAttributes> create();
    // Read from the table; a product without a row gives id 0 and "0" texts.
    static std::unique_ptr<DBFighterAttributes> create(int productId);

    // The cache itself, in table order (shared, not the caller's). A table that cannot be read
    // leaves it empty, and the next call tries again. Its rows leave the spare texts (ext1 to
    // ext9) empty: no fighter uses them.
    static const std::vector<std::unique_ptr<DBFighterAttributes>>& getAllFighterAttributes();
    // A copy of the first cached row of the product; an empty row (id 0, texts empty) when none.
    static std::unique_ptr<DBFighterAttributes> getFighterAttributes(int productId);
    // New rows of the dragons the player can breed already: unlock level 1 up to the player level.
    static std::vector<std::unique_ptr<DBFighterAttributes>> loadBreedProduct();

    // Writes on the player's copy of the table; the cache neither sees nor changes them. The
    // insert stores every column but the key and gives productid the new row id (0 when it was not
    // stored).
    void insertIntoDatabase();
    void updateDatabase(int productId);
    static void deleteDatabase(int productId);

    int productid = 0;
    std::string fighter_name;
    int start_level = 0;  // fighter level of a newly placed dragon
    int attack = 0;
    int defence = 0;
    int elemental = 0;
    int hp = 0;  // kept; hit points come from the level formula
    int stamina = 0;
    int speed = 0;
    int accuracy = 0;
    std::string powers;  // "power-level" entries joined by ";"
    std::string perks;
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
        f(r.productid), f(r.fighter_name), f(r.start_level), f(r.attack), f(r.defence), f(r.elemental);
        f(r.hp), f(r.stamina), f(r.speed), f(r.accuracy), f(r.powers), f(r.perks), f(r.ext1), f(r.ext2);
        f(r.ext3), f(r.ext4), f(r.ext5), f(r.ext6), f(r.ext7), f(r.ext8), f(r.ext9);
    }

    bool operator==(const DBFighterAttributes&) const = default;
};
