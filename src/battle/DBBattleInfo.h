// A row of the shipped table battle_info: one battle of a map, with its reward and its opponents.
// The battles of a map come in the order the table stores them; that order is the battle order
// everywhere (first battle, next battle, battle index). Reads go to the shipped database; the
// writes act on the player's copy of the table.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class DBBattleInfo {
  public:
    DBBattleInfo() = default;
    explicit DBBattleInfo(int battleId);

    // Every number 0, every text empty.
    static std::unique_ptr<DBBattleInfo> create();
    // A missing row gives id 0 and "0" texts.
    static std::unique_ptr<DBBattleInfo> create(int battleId);
    static std::vector<std::unique_ptr<DBBattleInfo>> loadAllBattle();
    // The battles of one map, in table order.
    static std::vector<std::unique_ptr<DBBattleInfo>> loadAllBattleForMapId(int mapId);
    // The battles of every map by map id, each map's in table order: one read for a whole list of
    // maps.
    static std::unordered_map<int, std::vector<std::unique_ptr<DBBattleInfo>>> loadAllBattleByMapId();

    // Stores every column but the key; battleid takes the new row id (0 when it was not stored).
    void insertIntoDatabase();
    void updateDatabase(int battleId);
    static void deleteDatabase(int battleId);

    // One INSERT statement holding every column in double quotes, texts as they stand. Meant for
    // people copying data between tools, never run by the game.
    static std::string sqlFromObject(const DBBattleInfo* row);
    // The statements of the rows, one a line.
    static std::string getSqlForAllBattle(const std::vector<std::unique_ptr<DBBattleInfo>>& battles);

    int battleid = 0;
    std::string battle_name;
    std::string sku;
    int mapid = 0;
    int levelid = 0;
    int battle_order = 0;
    int battle_group = 0;
    std::string reward_value;    // what a win pays, a reward string
    std::string stage_products;  // "0" for three generated opponents, else "product-level" entries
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
        f(r.battleid), f(r.battle_name), f(r.sku), f(r.mapid), f(r.levelid), f(r.battle_order);
        f(r.battle_group), f(r.reward_value), f(r.stage_products), f(r.ext2), f(r.ext3), f(r.ext4);
        f(r.ext5), f(r.ext6), f(r.ext7), f(r.ext8), f(r.ext9);
    }

    bool operator==(const DBBattleInfo&) const = default;
};
