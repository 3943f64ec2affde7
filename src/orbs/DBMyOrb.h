// A row of the player's table my_orb: how many orbs of one kind the player owns, and the
// gathering of that kind in progress. There is exactly one row per orb kind.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class DBMyOrb {
  public:
    DBMyOrb() = default;
    explicit DBMyOrb(int myOrbId);

    static std::unique_ptr<DBMyOrb> create();
    // By key; a missing row gives id 0 and "0" texts.
    static std::unique_ptr<DBMyOrb> create(int myOrbId);
    // The row of the orb kind; my_orbid 0 tells that the player has none yet.
    static std::unique_ptr<DBMyOrb> createWithOrbid(int orbId);

    // Stores the row; my_orbid takes the new row id, 0 when it was not stored.
    void insertIntoDatabase();
    void updateDatabase(int myOrbId);
    static void deleteOrb(int myOrbId);

    // A gathering runs from its start stamp; it lasts the orbs gathered times the seconds of one.
    bool isGathering() const { return collcet_time_stamp != 0; }
    int64_t gatheringEnd(int secondsPerOrb) const {
        return collcet_time_stamp + static_cast<int64_t>(collcet_orb_number) * secondsPerOrb;
    }
    // Counts the gathered orbs and clears the three gathering fields in the same write, so the
    // orbs are counted exactly once.
    void finishGathering();

    int my_orbid = 0;
    int orbid = 0;
    int orb_number = 0;
    int64_t collcet_time_stamp = 0;  // start of the running gathering; 0 when none runs
    int collcet_orb_number = 0;
    int my_productid = 0;  // the dragon away gathering; 0 when none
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
        f(r.my_orbid), f(r.orbid), f(r.orb_number), f(r.collcet_time_stamp), f(r.collcet_orb_number);
        f(r.my_productid), f(r.ext1), f(r.ext2), f(r.ext3), f(r.ext4), f(r.ext5), f(r.ext6), f(r.ext7);
        f(r.ext8), f(r.ext9);
    }

    bool operator==(const DBMyOrb&) const = default;
};
