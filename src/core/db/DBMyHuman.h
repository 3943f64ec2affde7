// A row of the player's table my_human: one of the player's workers. The builders (work type 3)
// are assigned to the object they work on and released when it is done.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DBMyHuman {
  public:
    DBMyHuman() = default;
    explicit DBMyHuman(int myHumanId);

    static std::unique_ptr<DBMyHuman> create();
    static std::unique_ptr<DBMyHuman> create(int myHumanId);

    // Stores the row; my_humanid takes the new row id, 0 when it was not stored.
    void insertIntoDatabase();
    void updateDatabase(int myHumanId);
    static void deleteMyHuman(int myHumanId);
    // Deletes at most `count` workers of that kind whose work type is 2.
    static void deleteMyHuman(int humanId, int count);
    static std::vector<std::unique_ptr<DBMyHuman>> loadMyHumansFromDb();
    static std::vector<std::unique_ptr<DBMyHuman>> getHumanForBarracks(int barracksId);

    // Over the application root's builders.
    static bool isBuilderFree();
    static int totalFreeBuilder();
    // The first free builder starts working on the object.
    static void assignBuilderInWork(int myProductId);
    // The first builder working on the object is free again.
    static void releaseBuilderFromWork(int myProductId);

    int my_humanid = 0;
    int humanid = 0;  // 1201 for a builder
    int seedid = 0;
    int my_level = 0;
    int64_t level_time_stamp = 0;
    int64_t create_time_stamp = 0;
    int64_t time_stamp = 0;
    int work_type = 0;  // 3 for a builder
    int assign_my_barraksid = 0;
    int assign_mypid = 0;  // the my_productid a builder works on; 0 while free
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
        f(r.my_humanid), f(r.humanid), f(r.seedid), f(r.my_level), f(r.level_time_stamp),
            f(r.create_time_stamp);
        f(r.time_stamp), f(r.work_type), f(r.assign_my_barraksid), f(r.assign_mypid), f(r.ext2), f(r.ext3);
        f(r.ext4), f(r.ext5), f(r.ext6), f(r.ext7), f(r.ext8), f(r.ext9);
    }

    bool operator==(const DBMyHuman&) const = default;
};
