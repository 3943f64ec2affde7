// The single row of the player's table users: the player's experience and level. The whole game
// reads the player's level from the one shared object, and saving it is where a level-up happens.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class DBLevel;

class DBUserInfo {
  public:
    DBUserInfo() = default;
    explicit DBUserInfo(int uid);

    // The player row, shared for the life of the process (never null). Creates the new player when
    // no row is stored. A level-up refreshes this same object, so holders see the new level.
    static DBUserInfo* sharedManager();
    // The shared player row when one is loaded, else null (nothing is read or created).
    static DBUserInfo* loaded();
    // The first stored player row, or null when there is none.
    static std::unique_ptr<DBUserInfo> initUserInfo();
    // An empty row (texts empty, no level rows), for building the new player's row.
    static std::unique_ptr<DBUserInfo> create();
    static std::unique_ptr<DBUserInfo> create(int uid);

    // Reads the row and points the level rows at the current and the next level.
    bool init(int uid);
    // Stores the row; uid takes the new row id, 0 when it was not stored.
    void insertIntoDatabase();
    // Writes the row under `uid`, then raises the level when the experience reaches the next
    // threshold, straight to the highest level reached.
    void updateUserDatabase(int uid);
    // Writes the twelve columns under `uid`, nothing else.
    void updateLevel(int uid);

    int uid = 0;
    int experience = 0;
    int levelid = 0;
    int64_t visitat = 0;
    int64_t visitat_neighbour = 0;
    int landid = 0;
    int max_population = 0;
    std::string uext2;
    std::string uext3;
    std::string uext4;
    std::string uext5;
    std::string uext6;
    // The cached rows of the current and the next level (the last level's next row is itself).
    std::shared_ptr<DBLevel> levelInfo;
    std::shared_ptr<DBLevel> nextLevelInfo;

    template <class R, class F>
    static void eachColumn(R& r, F&& f) {
        f(r.uid), f(r.experience), f(r.levelid), f(r.visitat), f(r.visitat_neighbour), f(r.landid);
        f(r.max_population), f(r.uext2), f(r.uext3), f(r.uext4), f(r.uext5), f(r.uext6);
    }
};
