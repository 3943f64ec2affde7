// A row of the player's table challenge_resources: one currency that type-1 challenges collect.
#pragma once

#include <memory>
#include <string>

class DBChallengeResources {
  public:
    DBChallengeResources() = default;
    explicit DBChallengeResources(int challengeResourcesId);

    static std::unique_ptr<DBChallengeResources> create();
    // A missing row gives id 0 and "0" texts.
    static std::unique_ptr<DBChallengeResources> create(int challengeResourcesId);

    void updateDatabase(int challengeResourcesId);
    // Stores every column but the key; challenge_resources_id takes the new row id (0 when not stored).
    void insertIntoDatabase();
    static void deleteChallengeResources(int challengeResourcesId);

    // The application root's copy of the currency (the only one in memory), or null.
    static DBChallengeResources* resourceForType(int challengeResourcesId);
    // Its amount, 0 without a row.
    static int amountOfResource(int challengeResourcesId);
    // Adds to the amount and writes it: never below 0, never above a capacity other than 0.
    static void addResource(int challengeResourcesId, int delta);
    // Amount 0 and no earn window, written at once.
    static void resetResources(int challengeResourcesId);

    int challenge_resources_id = 0;
    int challengeid = 0;
    std::string resource_name;
    int amount = 0;
    int capacity = 0;
    int bucks_value = 0;
    std::string time_info;
    std::string time_stamp;
    int elementid = 0;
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
        f(r.challenge_resources_id), f(r.challengeid), f(r.resource_name), f(r.amount), f(r.capacity);
        f(r.bucks_value), f(r.time_info), f(r.time_stamp), f(r.elementid), f(r.ext1), f(r.ext2), f(r.ext3);
        f(r.ext4), f(r.ext5), f(r.ext6), f(r.ext7), f(r.ext8), f(r.ext9);
    }
};
