#include "goals/DBGoals.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "core/SpareTexts.h"
#include "core/db/DBUserInfo.h"
#include "core/db/ReadTransaction.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"

std::unique_ptr<DBGoals> DBGoals::create() {
    auto row = std::make_unique<DBGoals>();
    row->init();
    return row;
}

std::unique_ptr<DBGoals> DBGoals::create(int goalId) {
    auto row = std::make_unique<DBGoals>();
    row->init(goalId);
    return row;
}

bool DBGoals::init(int goalId) {
    db::readById(*this, db::referenceDatabase(), "SELECT * FROM goals WHERE goalid=?", goalId,
                 db::Failure::PrepareQuoted);
    return true;
}

std::unique_ptr<DBMyGoals> DBMyGoals::create() {
    return std::make_unique<DBMyGoals>();
}

std::unique_ptr<DBMyGoals> DBMyGoals::create(int myGoalId, int goalId) {
    auto row = create();
    if (goalId != 0)
        db::readById(*row, db::userDatabase(), "SELECT * FROM my_goals WHERE goalid=?", goalId,
                     db::Failure::MessageLine);
    else
        db::readById(*row, db::userDatabase(), "SELECT * FROM my_goals WHERE my_goalid=?", myGoalId,
                     db::Failure::MessageLine);
    return row;
}

void DBMyGoals::insertIntoDatabase() {
    my_goalid =
        db::insertRow(*this, db::userDatabase(),
                      "INSERT INTO my_goals (goalid,goal_current_step,goal_status,ext1,ext2,ext3,ext4,"
                      "ext5,ext6,ext7,ext8,ext9) VALUES(?,?,?,?,?,?,?,?,?,?,?,?);",
                      db::Failure::PreparePlain, db::Failure::InsertPlain);
}

void DBMyGoals::updateDatabase(int myGoalId) {
    if (!sparesRead) {
        db::runWrite(db::userDatabase(),
                     "UPDATE my_goals SET goalid=?, goal_current_step=?, goal_status=? WHERE my_goalid=?",
                     {goalid, goal_current_step, goal_status, myGoalId}, db::Failure::PreparePlain,
                     db::Failure::UpdatePlain);
        return;
    }
    db::updateRow(*this, db::userDatabase(),
                  "UPDATE my_goals SET goalid=?, goal_current_step=?, goal_status=?, ext1=?, ext2=?, ext3=?, "
                  "ext4=?, ext5=?, ext6=?, ext7=?, ext8=?,ext9=? WHERE my_goalid=?",
                  1, myGoalId, db::Failure::PreparePlain, db::Failure::UpdatePlain);
}

std::unique_ptr<GoalData> GoalData::create() {
    return std::make_unique<GoalData>();
}

namespace {

// A goal's new player row, as a goal gets it when it has none.
std::unique_ptr<DBMyGoals> newPlayerRow(int goalId) {
    auto row = DBMyGoals::create();
    row->goalid = goalId;
    setTextsToZero(*row);
    row->insertIntoDatabase();
    return row;
}

}  // namespace

std::unique_ptr<DBMyGoals> GoalData::getActiveGoal(const DBGoals* goal) {
    const int goalId = goal ? goal->goalid : 0;
    auto row = DBMyGoals::create(0, goalId);
    if (row->my_goalid != 0) return row;
    return newPlayerRow(goalId);
}

void DBMyGoals::deleteProduct(int myGoalId) {
    db::runWrite(db::userDatabase(), "DELETE FROM my_goals WHERE my_goalid=?", {myGoalId},
                 db::Failure::PreparePlainDot, db::Failure::DeleteQuoted);
}

std::shared_ptr<GoalData> GoalData::load(int goalId) {
    std::shared_ptr<GoalData> pair = create();
    pair->goalInfo = DBGoals::create(goalId);
    pair->myGoal = getActiveGoal(pair->goalInfo.get());
    return pair;
}

namespace {

bool isListed(const GoalData& pair) {
    return pair.goalInfo->goal_hidden == 0 && pair.myGoal->goal_status != DBMyGoals::kFinished;
}

// How a list of goals is ordered: by chain order, or by level (highest first) and then chain order.
enum class GoalOrder { Chain, LevelThenChain };

constexpr char kListedColumns[] =
    "goalid, goal_type, goal_text, goal_detail, goal_level, goal_spare, goal_group, goal_tutorial, "
    "goal_target, goal_required, goal_reward, goal_experience, goal_description, goal_hidden, goal_order";

// The listed goals of the goals table's rows that `where` selects, in `order`: every goal row and
// every player row read with one statement each, inside one snapshot of each database, and sorted
// here on their keys rather than by the database, which would copy each whole row to sort it. A
// goal without its player row gets one, all of them in one commit after the reads.
GoalDataList loadListed(const std::string& where, GoalOrder order) {
    struct Read {
        std::shared_ptr<GoalData> pair;
        int level;
        int chainOrder;
    };
    std::vector<Read> reads;
    std::vector<std::shared_ptr<GoalData>> missing;
    {
        db::ReadTransaction reference(db::referenceDatabase());
        db::ReadTransaction player(db::userDatabase());
        // The first row of a goal, as a read by its goal id finds it: the rows in key order, then
        // their places sorted by goal id (a sort keeps the first of equal ids first).
        // Without the spare texts, which no goal uses (their update leaves them as stored).
        std::vector<std::unique_ptr<DBMyGoals>> mine;
        {
            db::Statement rows(db::userDatabase(),
                               "SELECT my_goalid, goalid, goal_current_step, goal_status FROM my_goals "
                               "ORDER BY my_goalid");
            if (!rows.prepared()) db::printFailure(db::Failure::MessageLine, db::userDatabase());
            while (rows.stepRow()) {
                auto row = DBMyGoals::create();
                db::readLeadingColumns(*row, rows, 4);
                row->sparesRead = false;
                mine.push_back(std::move(row));
            }
        }
        std::vector<std::pair<int, size_t>> byGoal;
        byGoal.reserve(mine.size());
        for (size_t i = 0; i < mine.size(); ++i)
            byGoal.emplace_back(mine[i]->goalid, i);
        std::sort(byGoal.begin(), byGoal.end());
        auto firstOf = [&](int goalId) -> std::unique_ptr<DBMyGoals>* {
            auto it = std::lower_bound(byGoal.begin(), byGoal.end(), std::make_pair(goalId, size_t{0}));
            return it != byGoal.end() && it->first == goalId ? &mine[it->second] : nullptr;
        };
        // The columns up to the spare ones in table order, then the chain order. The nine spare
        // columns, which no goal uses, are not read: a big catalogue has a thousand goals.
        const std::string sql = std::string("SELECT ") + kListedColumns + " FROM goals " + where;
        db::Statement s(db::referenceDatabase(), sql.c_str());
        if (!s.prepared()) db::printFailure(db::Failure::PrepareQuoted, db::referenceDatabase());
        const int chainOrderColumn = s.prepared() ? s.columnCount() - 1 : 0;
        while (s.prepared() && s.stepRow()) {
            auto goal = std::make_unique<DBGoals>();
            db::readLeadingColumns(*goal, s, chainOrderColumn);
            auto pair = std::make_shared<GoalData>();
            std::unique_ptr<DBMyGoals>* row = goal->goalid != 0 ? firstOf(goal->goalid) : nullptr;
            if (row && *row) pair->myGoal = std::move(*row);
            const int level = goal->goal_level;
            pair->goalInfo = std::move(goal);
            reads.push_back({std::move(pair), level, s.columnInt(chainOrderColumn)});
        }
    }
    std::stable_sort(reads.begin(), reads.end(), [order](const Read& a, const Read& b) {
        if (order == GoalOrder::LevelThenChain && a.level != b.level) return a.level > b.level;
        return a.chainOrder < b.chainOrder;
    });
    for (const Read& read : reads)
        if (!read.pair->myGoal) missing.push_back(read.pair);
    if (!missing.empty()) {
        // The snapshot holds every player row, so these goals have none: each gets a new one
        // without asking the table again (a search of the whole table per goal). A goal listed
        // twice shares the row its first listing stored, as a search by its goal id would find it.
        db::runStep(db::Transaction::Kind::Ordinary, [&] {
            std::unordered_map<int, const DBMyGoals*> stored;
            for (const auto& pair : missing) {
                const int goalId = pair->goalInfo->goalid;
                const auto first = goalId != 0 ? stored.find(goalId) : stored.end();
                if (first != stored.end() && first->second->my_goalid != 0) {
                    pair->myGoal = std::make_unique<DBMyGoals>(*first->second);
                    continue;
                }
                pair->myGoal = newPlayerRow(goalId);
                stored[goalId] = pair->myGoal.get();
            }
        });
    }
    GoalDataList list;
    for (auto& read : reads)
        if (isListed(*read.pair)) list.push_back(std::move(read.pair));
    return list;
}

// The first number of a target ("1101", "3001,5").
int firstNumber(const std::string& target) {
    return db::leadingInt(target);
}

int secondNumber(const std::string& target) {
    const size_t comma = target.find(',');
    return comma == std::string::npos ? 0 : db::leadingInt(target.substr(comma + 1));
}

// Where a goal in progress on the same subject as `pair` sits in `list`, or -1. A finished goal
// on that subject stays listed beside it.
int sameSubject(const GoalDataList& list, const GoalData& pair) {
    const DBGoals& goal = *pair.goalInfo;
    for (size_t i = 0; i < list.size(); ++i) {
        const DBGoals& other = *list[i]->goalInfo;
        if (other.goal_type != goal.goal_type || list[i]->myGoal->goal_status != 0) continue;
        if (goal.goal_type == 104 || firstNumber(other.goal_target) == firstNumber(goal.goal_target))
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

GoalDataList GoalData::loadAllGoals() {
    return loadListed("", GoalOrder::Chain);
}

GoalDataList GoalData::loadGoalListData() {
    DBUserInfo* user = DBUserInfo::sharedManager();
    return loadGoalListData(user ? user->levelid : 0);
}

GoalDataList GoalData::loadGoalListData(int level) {
    // The level is the one number pasted into the text; it is an integer, never outside text.
    GoalDataList loaded = loadListed("where goal_level >=1 and goal_level<=" + std::to_string(level),
                                     GoalOrder::LevelThenChain);
    GoalDataList kept;
    for (auto& pair : loaded) {
        const int type = pair->goalInfo->goal_type;
        const bool oneOfKind = type == 34 || type == 41 || type == 104;
        const int at = oneOfKind && pair->myGoal->goal_status == 0 ? sameSubject(kept, *pair) : -1;
        if (at < 0) {
            kept.push_back(std::move(pair));
            continue;
        }
        // Crops keep the smaller amount, dragons the lower level, battle wins the first one.
        std::shared_ptr<GoalData>& listed = kept[static_cast<size_t>(at)];
        if (type == 34 && pair->goalInfo->goal_required < listed->goalInfo->goal_required) listed = pair;
        if (type == 41 &&
            secondNumber(pair->goalInfo->goal_target) < secondNumber(listed->goalInfo->goal_target))
            listed = pair;
    }
    GoalDataList result;
    result.reserve(kept.size());
    for (auto& pair : kept)
        if (pair->myGoal->goal_status != 0) result.push_back(pair);
    for (auto& pair : kept)
        if (pair->myGoal->goal_status == 0) result.push_back(pair);
    return result;
}
