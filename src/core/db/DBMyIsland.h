// A row of the player's table my_island: whether an island is unlocked and when its unlock timer
// started.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class DBMyIsland {
  public:
    DBMyIsland() = default;
    explicit DBMyIsland(int myIslandId);

    static std::unique_ptr<DBMyIsland> create();
    static std::unique_ptr<DBMyIsland> create(int myIslandId);

    // Stores the row; my_islandid takes the new row id, 0 when it was not stored.
    void insertIntoDatabase();
    void updateDatabase(int myIslandId);
    static void deleteMyIsLand(int myIslandId);

    int my_islandid = 0;
    int islandid = 0;
    int level = 0;
    int isunlock = 0;
    int64_t time_stamp = 0;  // start of the running unlock timer; 0 when none runs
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
        f(r.my_islandid), f(r.islandid), f(r.level), f(r.isunlock), f(r.time_stamp), f(r.ext1), f(r.ext2);
        f(r.ext3), f(r.ext4), f(r.ext5), f(r.ext6), f(r.ext7), f(r.ext8), f(r.ext9);
    }

    bool operator==(const DBMyIsland&) const = default;
};
