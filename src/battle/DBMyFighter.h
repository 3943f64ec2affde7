// A row of the player's table my_fighter: the fighter of one owned dragon, or an opponent of a
// prepared battle.
#pragma once

#include <memory>
#include <string>

class DBMyFighter {
  public:
    DBMyFighter() = default;
    explicit DBMyFighter(int myFighterId);

    // Every integer 0, every text empty, for the caller to fill.
    static std::unique_ptr<DBMyFighter> create();
    // By key; a missing row gives id 0 and "0" texts (so does id 0).
    static std::unique_ptr<DBMyFighter> create(int myFighterId);
    // The first fighter of the owned dragon; a missing row as above.
    static std::unique_ptr<DBMyFighter> createWithActiveProductId(int myProductId);

    // Stores the row; my_fighterid takes the new row id, 0 when it was not stored.
    void insertIntoDatabase();

    int my_fighterid = 0;
    int my_productid = 0;  // the owned dragon; 0 for opponents
    int productid = 0;
    std::string fighter_name;
    int fighter_level = 0;
    std::string hp;
    std::string stamina;
    std::string powers;  // "power-flag" entries joined by ";", flag 1 when usable
    std::string perks;
    int ownership = 0;      // 1 the player's, 2 an opponent
    std::string team_info;  // "team,membership" entries joined by ";", or "0"
    int battleid = 0;
    std::string fighter_order;  // "team,slot" entries joined by ";", or "0"
    std::string win_loose_count;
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
        f(r.my_fighterid), f(r.my_productid), f(r.productid), f(r.fighter_name), f(r.fighter_level), f(r.hp);
        f(r.stamina), f(r.powers), f(r.perks), f(r.ownership), f(r.team_info), f(r.battleid);
        f(r.fighter_order), f(r.win_loose_count), f(r.ext1), f(r.ext2), f(r.ext3), f(r.ext4), f(r.ext5);
        f(r.ext6), f(r.ext7), f(r.ext8), f(r.ext9);
    }

    bool operator==(const DBMyFighter&) const = default;
};
