// The goal chain's rows: a shipped goal (table goals), the player's progress on it (table
// my_goals), and the pair of both that the goal chain passes around.
#pragma once

#include <memory>
#include <string>
#include <vector>

class DBGoals {
  public:
    DBGoals() = default;
    virtual ~DBGoals() = default;

    static std::unique_ptr<DBGoals> create();
    // A goal without a row gives id 0, type 0 and "0" texts.
    static std::unique_ptr<DBGoals> create(int goalId);

    virtual bool init() { return true; }
    virtual bool init(int goalId);

    int goalid = 0;
    int goal_type = 0;
    std::string goal_text;
    std::string goal_detail;
    int goal_level = 0;
    int goal_spare = 0;
    int goal_group = 0;
    int goal_tutorial = 0;  // non-zero for a tutorial step
    std::string goal_target;
    int goal_required = 0;
    std::string goal_reward;
    int goal_experience = 0;
    std::string goal_description;
    int goal_hidden = 0;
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
        f(r.goalid), f(r.goal_type), f(r.goal_text), f(r.goal_detail), f(r.goal_level), f(r.goal_spare);
        f(r.goal_group), f(r.goal_tutorial), f(r.goal_target), f(r.goal_required), f(r.goal_reward);
        f(r.goal_experience), f(r.goal_description), f(r.goal_hidden), f(r.ext1), f(r.ext2), f(r.ext3);
        f(r.ext4), f(r.ext5), f(r.ext6), f(r.ext7), f(r.ext8), f(r.ext9);
    }
};

class DBMyGoals {
  public:
    // GoalStatus: 0 in progress, 1 completed and waiting for its group, 2 active, 3 rewarded.
    static constexpr int kFinished = 3;

    static std::unique_ptr<DBMyGoals> create();
    // By goal id when it is not 0, else by key; my_goalid 0 tells that there is no row.
    static std::unique_ptr<DBMyGoals> create(int myGoalId, int goalId);

    // Stores the row; my_goalid takes the new row id, 0 when it was not stored.
    void insertIntoDatabase();
    void updateDatabase(int myGoalId);
    void deleteProduct(int myGoalId);

    int my_goalid = 0;
    int goalid = 0;
    int goal_current_step = 0;
    int goal_status = 0;
    // False for a row of the goal lists, read without its spare texts (ext1 to ext9), which no
    // goal uses: its update then leaves them as they are stored.
    bool sparesRead = true;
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
        f(r.my_goalid), f(r.goalid), f(r.goal_current_step), f(r.goal_status), f(r.ext1), f(r.ext2);
        f(r.ext3), f(r.ext4), f(r.ext5), f(r.ext6), f(r.ext7), f(r.ext8), f(r.ext9);
    }
};

class GoalData;
// Goal pairs are shared: the goal manager's lists, the goal views and an open popup hold the same
// pair, and a list rebuild drops only the manager's own references.
using GoalDataList = std::vector<std::shared_ptr<GoalData>>;

class GoalData {
  public:
    static std::unique_ptr<GoalData> create();
    // The player's row of the goal; a goal seen for the first time gets one (step 0, status 0).
    static std::unique_ptr<DBMyGoals> getActiveGoal(const DBGoals* goal);
    // The goal and its player row (made when missing).
    static std::shared_ptr<GoalData> load(int goalId);

    // Every goal in chain order, without hidden and rewarded goals. The goal rows of the lists
    // leave the spare columns (ext1 to ext9) empty: no goal uses them.
    static GoalDataList loadAllGoals();
    // What the goal lists show up to the player's level: finished goals first, then those in
    // progress, each by level (highest first) and chain order; of the goals on one crop, one
    // dragon or a battle win only one is offered.
    static GoalDataList loadGoalListData();
    // The same for a given player level.
    static GoalDataList loadGoalListData(int level);

    std::unique_ptr<DBGoals> goalInfo;
    std::unique_ptr<DBMyGoals> myGoal;
};
