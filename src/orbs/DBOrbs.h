// A row of the shipped table orbs: one kind of orb that dragons gather through the portal and ship
// orders ask for.
#pragma once

#include <memory>
#include <string>
#include <vector>

class DBOrbs {
  public:
    DBOrbs() = default;
    explicit DBOrbs(int orbId);

    static std::unique_ptr<DBOrbs> create();
    // A missing row gives id 0 and "0" texts.
    static std::unique_ptr<DBOrbs> create(int orbId);
    // Every orb kind in table order; empty when the table cannot be read.
    static std::vector<std::unique_ptr<DBOrbs>> loadOrbsFromDb();
    // The orb kinds whose level lies from low to high, both included, in table order.
    static std::vector<std::unique_ptr<DBOrbs>> loadOrbsFromDbForLevel(int low, int high);

    // The cost of gathering one orb as one "type,amount" item; a text that is not one such item
    // reads as "1,0" (logged once per orb kind). Shown only: gathering is never charged.
    std::string gatherCostItem() const;
    // The seconds of gathering one orb; a text without one valid "number unit" token reads 0 s
    // (logged once per orb kind), so such a gathering is over at the portal's next tick.
    int gatherSeconds() const;
    // Whether the orb belongs to one of the portal's four regions; an orb of any other region is
    // never shown (logged once per orb kind).
    bool inPortalRegion() const;

    int orbid = 0;
    std::string orb_name;
    int levelid = 0;
    std::string element_ids;  // the exact element combination of a dragon that gathers it
    std::string gather_cost;  // one reward-string item per orb
    std::string orb_info;
    std::string gather_time;  // duration of gathering one orb
    int region = 0;           // portal region 1 to 4
    std::string orb_rewards;  // reward string per orb delivered
    int orb_experience = 0;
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
        f(r.orbid), f(r.orb_name), f(r.levelid), f(r.element_ids), f(r.gather_cost), f(r.orb_info);
        f(r.gather_time), f(r.region), f(r.orb_rewards), f(r.orb_experience), f(r.ext1), f(r.ext2), f(r.ext3);
        f(r.ext4), f(r.ext5), f(r.ext6), f(r.ext7), f(r.ext8), f(r.ext9);
    }
};
