// Rows of the player's tables my_map and my_battle: whether a map or battle is unlocked and how
// often it was completed. A map's row and the rows of all its battles are made together the first
// time a map list, the daily fight, the tower or a challenge needs them; a map or battle without a
// row reads as zeros with id 0, which tells its users that the rows are still to be made.
#pragma once

#include <memory>
#include <string>
#include <vector>

class DBMapInfo;
class DBBattleInfo;

class DBMyMap {
  public:
    DBMyMap() = default;

    // Every number 0, every text empty.
    static std::unique_ptr<DBMyMap> create();
    // By key; a missing row gives id 0 and "0" texts.
    static std::unique_ptr<DBMyMap> create(int myMapId);
    // The first row of the map; a missing row as above.
    static std::unique_ptr<DBMyMap> createWithMapId(int mapId);

    // Stores every column but the key; my_mapid takes the new row id (0 when it was not stored).
    void insertIntoDatabase();
    void updateDatabase(int myMapId);
    static void deleteDatabase(int myMapId);

    // Every row in key order, so the first row of a map comes first.
    static std::vector<std::unique_ptr<DBMyMap>> loadAllMyMap();
    // Stores the rows together (all or none), in their order; their my_mapid is left as it is.
    static bool insertRows(const std::vector<const DBMyMap*>& rows);

    // Maps completed at least once.
    static int numberOfMapCompleted();
    // The map's row and one row per battle, together: the first battle is unlocked when the map
    // is, every battle when allBattlesUnlocked is set.
    static void insertMyMapData(const DBMapInfo* map, int unlocked, bool allBattlesUnlocked);

    int my_mapid = 0;
    int mapid = 0;
    int create_time_stamp = 0;
    int isunlocked = 0;
    int completed_count = 0;  // kept by the battle kind
    int battle_time_stamp = 0;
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
        f(r.my_mapid), f(r.mapid), f(r.create_time_stamp), f(r.isunlocked), f(r.completed_count);
        f(r.battle_time_stamp), f(r.ext1), f(r.ext2), f(r.ext3), f(r.ext4), f(r.ext5), f(r.ext6), f(r.ext7);
        f(r.ext8), f(r.ext9);
    }
};

class DBMyBattle {
  public:
    DBMyBattle() = default;
    explicit DBMyBattle(int myBattleId);

    // Every number 0, every text empty.
    static std::unique_ptr<DBMyBattle> create();
    // By key; a missing row gives id 0 and "0" texts.
    static std::unique_ptr<DBMyBattle> create(int myBattleId);
    // The first row of the battle; a missing row as above.
    static std::unique_ptr<DBMyBattle> createWithBattleId(int battleId);

    // Stores every column but the key; my_battleid takes the new row id (0 when it was not stored).
    void insertIntoDatabase();
    void updateDatabase(int myBattleId);
    // Writes the row under its key, or stores it anew when no row is stored under it (the fight's
    // start could not store it, a full disk refusing the write): the win is never recorded on
    // nothing while its reward is paid.
    void storeDatabase();
    static void deleteDatabase(int myBattleId);

    static std::vector<std::unique_ptr<DBMyBattle>> loadAllMyBattle();
    // Every row in key order, read with one statement, so the first row of a battle comes first.
    static std::vector<std::unique_ptr<DBMyBattle>> readAllMyBattle();
    // Stores the rows together (all or none), in their order; their my_battleid is left as it is.
    static bool insertRows(const std::vector<const DBMyBattle*>& rows);
    // A fresh row of the battle as insertMyBattleData stores it, not stored.
    static DBMyBattle freshRow(int battleId, bool unlocked);
    // Battles with one star or more.
    static int numberOfBattleFinish();
    // A fresh row of the battle: unlocked when unlockAll is set, or when the map is unlocked and the
    // battle is the map's first.
    static void insertMyBattleData(const DBBattleInfo* battle, int mapUnlocked, bool unlockAll,
                                   int battleIndex);

    int my_battleid = 0;
    int battleid = 0;
    int star_count = 0;
    int battle_time_stamp = 0;
    int isunlocked = 0;
    std::string reward_value;
    int completed_count = 0;  // wins
    int win_percent = 0;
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
        f(r.my_battleid), f(r.battleid), f(r.star_count), f(r.battle_time_stamp), f(r.isunlocked);
        f(r.reward_value), f(r.completed_count), f(r.win_percent), f(r.ext1), f(r.ext2), f(r.ext3), f(r.ext4);
        f(r.ext5), f(r.ext6), f(r.ext7), f(r.ext8), f(r.ext9);
    }
};
