// A row of the player's table my_fighter: the fighter of one owned dragon, or an opponent of a
// prepared battle; with the team lists, the opponents of a battle and the two formulas every fight
// uses (the level factor and the hit points).
//
// Teams are texts of "team,value" entries joined by ";", "0" for none: team_info holds membership
// (1 a member, 0 taken out; an entry is never removed), fighter_order the slot counted from 1. The
// team id is the fight type (1 campaign, 1001 and 1002 the challenges, 1101 the tower, 1201 the
// daily fight). The setters change the row in memory; the caller writes it with updateDatabase().
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

class DBBattleInfo;
class DBFighterAttributes;
class DBMapInfo;
class DBProduct;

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
    // Writes every column but the key to the row of this my_fighterid.
    void updateDatabase();
    static void deleteDatabase(int myFighterId);

    // The application root's fighter rows (not copies) that are members of the team, in its order.
    static std::vector<std::shared_ptr<DBMyFighter>> teamMemberOwned(int teamId);
    static bool isInteam(const DBMyFighter* fighter, int teamId);
    static DBMyFighter* addFighterInTeam(DBMyFighter* fighter, int teamId);
    static DBMyFighter* removeFighterFromTeam(DBMyFighter* fighter, int teamId);
    static DBMyFighter* setFighterOrder(DBMyFighter* fighter, int teamId, int slot);
    // The slot of the first entry of the team; 0 without one.
    static int getFighterOrder(const DBMyFighter* fighter, int teamId);
    // Sorts the list in place by slot in the team (rows without a slot count as 0).
    template <class List>
    static List& setOrderFighterList(List& fighters, int teamId) {
        for (size_t i = 0; i < fighters.size(); ++i)
            for (size_t j = i + 1; j < fighters.size(); ++j)
                if (getFighterOrder(&*fighters[j], teamId) < getFighterOrder(&*fighters[i], teamId))
                    std::swap(fighters[i], fighters[j]);
        return fighters;
    }
    // New rows of the fighters of that ownership in the battle (ownership 2: its opponents).
    static std::vector<std::unique_ptr<DBMyFighter>> teamMemberBattleid(int ownership, int battleId);

    // The opponents of every battle of the map, battle by battle, together.
    static void insertCampaignOpponent(const DBMapInfo* map);
    // The opponents of one campaign battle: the stage list's products and levels, generated ones
    // where it names none. An entry after the three generated products that names no known
    // product makes no opponent.
    static void insertCampaignOpponent(const DBMapInfo* map, const DBBattleInfo* battle, int battleIndex);
    static void insertOpponentFighter(int fightType, const DBProduct* product, int level,
                                      const DBBattleInfo* battle, int slot);
    // Makes the row the opponent of that dragon and level (product, name, level and powers).
    void setOpponentFighter(const DBProduct* product, int level);
    // Opponent slot `index` (from 0) of the battle becomes the dragon at that level: the row that
    // stands there in `existing` is rewritten in place, else a new row is added.
    static void setOpponentInSlot(int fightType, const DBProduct* product, int level,
                                  const DBBattleInfo* battle,
                                  const std::vector<std::unique_ptr<DBMyFighter>>& existing, size_t index);
    // A generated opponent level near the player's best production building (at least 4).
    static int getOpponentLevel(int battleIndex);

    // 1 + 0.3 x level, in single precision.
    static float levelFactorForLevel(int level);
    // The mean of the scaled defence, attack and elemental value, in single precision, truncated.
    static int hpCalculation(int level, const DBFighterAttributes* attributes);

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
