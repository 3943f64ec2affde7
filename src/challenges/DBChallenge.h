// Rows of the player's challenge tables: the events (challenge), their components, each rewarding
// one dragon (challenge_component), and the steps of a component (challenge_unit). The columns are
// read by position, so the members follow the tables' column order.
#pragma once

#include <memory>
#include <string>
#include <vector>

class DBChallenge {
  public:
    DBChallenge() = default;
    explicit DBChallenge(int challengeid);

    // Every number 0, every text empty.
    static std::unique_ptr<DBChallenge> create();
    // By key; a missing row gives id 0 and "0" texts.
    static std::unique_ptr<DBChallenge> create(int challengeid);

    void updateDatabase(int challengeid);
    // Stores every column but the key; challengeid takes the new row id (0 when not stored).
    void insertIntoDatabase();
    static void deleteChallenge(int challengeid);
    // Every challenge, in the order the database returns them.
    static std::vector<std::unique_ptr<DBChallenge>> loadAllChallenge();

    int challengeid = 0;
    std::string challenge_name;
    int challenge_type = 0;  // 1 collect currencies (island object), 2 battle path, 3 offers, 4 tasks
    int tilex = 0;
    int tiley = 0;
    std::string level;       // "min,max" for a level-bound challenge; anything else: date-bound
    std::string time_start;  // day-month-year
    std::string time_end;    // day-month-year, the last day
    std::string buy_price;
    std::string reward_value;
    std::string challenge_decription;
    std::string challenge_help;
    int challenge_status = 0;  // 1 once every component is completed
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
        f(r.challengeid), f(r.challenge_name), f(r.challenge_type), f(r.tilex), f(r.tiley), f(r.level);
        f(r.time_start), f(r.time_end), f(r.buy_price), f(r.reward_value), f(r.challenge_decription);
        f(r.challenge_help), f(r.challenge_status), f(r.ext1), f(r.ext2), f(r.ext3), f(r.ext4), f(r.ext5);
        f(r.ext6), f(r.ext7), f(r.ext8), f(r.ext9);
    }
};

class DBChallengeComponent {
  public:
    DBChallengeComponent() = default;
    explicit DBChallengeComponent(int challenge_component_id);

    static std::unique_ptr<DBChallengeComponent> create();
    static std::unique_ptr<DBChallengeComponent> create(int challenge_component_id);

    void updateDatabase(int challenge_component_id);
    void insertIntoDatabase();
    static void deleteChallengeComponent(int challenge_component_id);
    // The challenge's components by component_order.
    static std::vector<std::unique_ptr<DBChallengeComponent>> loadAllChallengeComponent(int challengeid);

    int challenge_component_id = 0;
    int challengeid = 0;
    std::string component_name;
    std::string resource_id;  // product id of the reward
    int resource_type = 0;
    int timestamp = 0;
    std::string buy_price;
    int component_order = 0;
    std::string component_description;
    int is_active = 0;         // unlocked
    int component_status = 0;  // reward granted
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
        f(r.challenge_component_id), f(r.challengeid), f(r.component_name), f(r.resource_id);
        f(r.resource_type), f(r.timestamp), f(r.buy_price), f(r.component_order), f(r.component_description);
        f(r.is_active), f(r.component_status), f(r.ext1), f(r.ext2), f(r.ext3), f(r.ext4), f(r.ext5);
        f(r.ext6), f(r.ext7), f(r.ext8), f(r.ext9);
    }
};

class DBChallengeUnit {
  public:
    DBChallengeUnit() = default;
    explicit DBChallengeUnit(int unit_id);

    static std::unique_ptr<DBChallengeUnit> create();
    static std::unique_ptr<DBChallengeUnit> create(int unit_id);

    void updateDatabase(int unit_id);
    void insertIntoDatabase();
    static void deleteChallengeUnit(int unit_id);
    // One component's units by unit_order.
    static std::vector<std::unique_ptr<DBChallengeUnit>> loadChallengeUnit(int challenge_component_id);
    // The units of every component in the list's order: a challenge's unit indices count in it.
    static std::vector<std::unique_ptr<DBChallengeUnit>> loadAllChallengeUnit(
        const std::vector<std::unique_ptr<DBChallengeComponent>>& components);

    int unit_id = 0;
    int challenge_component_id = 0;
    int unit_resource = 0;  // by challenge type: currency, opponent leader, offered dragon, action kind
    int unit_value = 0;     // amount, videos or count that completes the unit
    int unit_order = 0;
    std::string buy_price;
    int unit_status = 0;  // 1 once done
    std::string ext1;     // type 1: the action kind that earns the currency ("3": a battle unit)
    std::string ext2;     // type 2: "1" for the started unit
    std::string ext3;     // type 4: the progress count
    std::string ext4;
    std::string ext5;
    std::string ext6;
    std::string ext7;
    std::string ext8;
    std::string ext9;

    template <class R, class F>
    static void eachColumn(R& r, F&& f) {
        f(r.unit_id), f(r.challenge_component_id), f(r.unit_resource), f(r.unit_value), f(r.unit_order);
        f(r.buy_price), f(r.unit_status), f(r.ext1), f(r.ext2), f(r.ext3), f(r.ext4), f(r.ext5), f(r.ext6);
        f(r.ext7), f(r.ext8), f(r.ext9);
    }
};
