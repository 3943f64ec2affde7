// A row of the player's table my_mahjong: the results of one mahjong level (best stars, best time,
// games finished). The level loader inserts one row per level the first time the level file names
// it; afterwards only the game-over popup changes it.
#pragma once

#include <memory>
#include <string>

class DBMyMahjong {
  public:
    DBMyMahjong() = default;
    virtual ~DBMyMahjong() = default;

    // Integers 0, texts empty.
    static std::unique_ptr<DBMyMahjong> create();
    // The row of a level (byLevel) or of a key; without one every integer is 0 and every spare
    // text "0", so my_mahjong_id 0 tells that there is no row.
    static std::unique_ptr<DBMyMahjong> create(int value, bool byLevel);

    virtual bool init();
    virtual bool init(int value, bool byLevel);

    // Stores the row; my_mahjong_id takes the new row id, 0 when it was not stored.
    void insertIntoDatabase();
    void updateDatabase();
    static void deleteDatabase(int id);
    // Integers 0, spare texts "0".
    void setDefaultValue();

    int my_mahjong_id = 0;
    int levelid = 0;
    int star = 0;
    int score = 0;
    int best_time = 0;
    int count_try = 0;
    int count_completed = 0;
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
        f(r.my_mahjong_id), f(r.levelid), f(r.star), f(r.score), f(r.best_time), f(r.count_try);
        f(r.count_completed), f(r.ext1), f(r.ext2), f(r.ext3), f(r.ext4), f(r.ext5), f(r.ext6), f(r.ext7);
        f(r.ext8), f(r.ext9);
    }

    bool operator==(const DBMyMahjong&) const = default;
};
