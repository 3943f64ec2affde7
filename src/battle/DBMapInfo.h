// A row of the shipped table map_info: a campaign map (group 1, played in map order) or the special
// map of another battle kind, whose id is that kind's fight type (1001, 1002, 1101, 1201).
// Reads go to the shipped database; the writes act on the player's copy of the table.
#pragma once

#include <memory>
#include <string>
#include <vector>

class DBMapInfo {
  public:
    DBMapInfo() = default;
    explicit DBMapInfo(int mapId);

    // Every number 0, every text empty.
    static std::unique_ptr<DBMapInfo> create();
    // A missing row gives id 0 and "0" texts.
    static std::unique_ptr<DBMapInfo> create(int mapId);
    // The maps of one group in map order.
    static std::vector<std::unique_ptr<DBMapInfo>> loadAllMap(int mapGroup);

    // Stores every column but the key; mapid takes the new row id (0 when it was not stored).
    void insertIntoDatabase();
    // Stores every column, the row's own mapid first (the argument plays no part).
    void insertIntoDatabase(int);
    void updateDatabase(int mapId);
    static void deleteDatabase(int mapId);

    // One INSERT statement holding every column in double quotes, texts as they stand. Meant for
    // people copying data between tools, never run by the game.
    static std::string sqlFromObject(const DBMapInfo* map);
    // The statements of the rows, one a line.
    static std::string getSqlForAllMap(const std::vector<std::unique_ptr<DBMapInfo>>& maps);

    int mapid = 0;
    std::string map_name;
    std::string sku;
    int levelid = 0;
    int map_order = 0;  // position within the group
    int map_group = 0;  // 1 the campaign
    std::string unlock_price;
    std::string unlock_time;
    std::string unlock_loaction;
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
        f(r.mapid), f(r.map_name), f(r.sku), f(r.levelid), f(r.map_order), f(r.map_group), f(r.unlock_price);
        f(r.unlock_time), f(r.unlock_loaction), f(r.ext1), f(r.ext2), f(r.ext3), f(r.ext4), f(r.ext5);
        f(r.ext6), f(r.ext7), f(r.ext8), f(r.ext9);
    }

    bool operator==(const DBMapInfo&) const = default;
};
