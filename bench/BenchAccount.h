// The big account the benchmarks start: a level-6 player past the tutorial who owns 1 000 objects
// (100 habitats, 300 dragons of level 4 with their fighter rows, three to a habitat, the rest
// decorations), on a catalogue of 300 dragons and 1 000 goals; its half (50 habitats, 150
// dragons, 500 objects, 150 catalogue dragons and 500 goals); and its double island (200
// habitats, 600 dragons, 2 000 objects, on the same catalogue and goals). The catalogue is grown in a copy of
// the sample package, the player written into the database of a game that is not running and then
// started once.
#pragma once

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BenchPackage.h"
#include "core/GameApplication.h"
#include "core/db/Statement.h"
#include "engine/director.h"
#include "engine/node.h"
#include "engine/settings.h"
#include "goals/Goal.h"
#include "island/GameHud.h"
#include "island/StartUpPanel.h"
#include "testing/harness.h"
#include "ui/StorePanel.h"

namespace bench_account {

struct Size {
    int habitats;
    int dragons;  // owned, each with its fighter row
    int owned;    // every owned object, the new player's island included
    int catalogueDragons;
    int goals;
};

constexpr Size kWhole{100, 300, 1000, 300, 1000};
constexpr Size kHalf{50, 150, 500, 150, 500};
// Twice the island of the big account, on the same catalogue and goals.
constexpr Size kDouble{200, 600, 2000, 300, 1000};

constexpr int kFirstDragonId = 3100;  // free ids below the video dragons
constexpr int kFirstGoalId = 10000;

inline bool exec(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK) return true;
    std::fprintf(stderr, "account: %s: %.80s\n", error ? error : "?", sql.c_str());
    sqlite3_free(error);
    std::abort();
}

inline int count(sqlite3* db, const std::string& sql) {
    db::Statement s(db, sql.c_str());
    return s.stepRow() ? s.columnInt(0) : -1;
}

// The habitat of each element.
inline int habitatFor(int element) {
    static const std::map<int, int> habitats{{1, 5002}, {2, 5001}, {3, 5003},
                                             {4, 5004}, {5, 5005}, {6, 5006}};
    return habitats.at(element);
}

inline int elementOfDragon(int i) {
    return 1 + (i / 3) % 6;
}

// The package copy with the size's dragons (copies of the Earth Dragon with its fighter attributes
// and skeletons) and goals (copies of a harvest goal, unlocked at levels 1 to 6).
inline std::string accountPackage(const Size& size) {
    sqlite3* db = nullptr;
    const std::string copy = bench_package::copyPackage("velk-bench-account", db);
    if (!db) std::abort();
    exec(db, "BEGIN");
    const int shippedDragons = count(db, "SELECT count(*) FROM products WHERE categoryid=3");
    exec(db, "CREATE TEMP TABLE p AS SELECT * FROM products WHERE productid=3001");
    exec(db, "CREATE TEMP TABLE f AS SELECT * FROM fighter_attributes WHERE productid=3001");
    for (int i = 0; i < size.catalogueDragons - shippedDragons; ++i) {
        const std::string id = std::to_string(kFirstDragonId + i);
        exec(db, "UPDATE p SET productid=" + id + ", elementid=" + std::to_string(elementOfDragon(i)) +
                     ", name='Dragon " + id +
                     "'; INSERT INTO products SELECT * FROM p;"
                     "UPDATE f SET productid=" +
                     id + "; INSERT INTO fighter_attributes SELECT * FROM f");
    }
    exec(db, "DROP TABLE p; DROP TABLE f");
    if (!bench_package::addSkeletons(copy, 3001, kFirstDragonId, size.catalogueDragons - shippedDragons))
        std::abort();
    exec(db, "CREATE TEMP TABLE g AS SELECT * FROM goals WHERE goalid=8");
    const int shippedGoals = count(db, "SELECT count(*) FROM goals");
    for (int i = 0; i < size.goals - shippedGoals; ++i) {
        const std::string id = std::to_string(kFirstGoalId + i);
        exec(db, "UPDATE g SET goalid=" + id + ", goal_level=" + std::to_string(1 + i % 6) +
                     ", goal_group=" + id + ", goal_order=" + id + "; INSERT INTO goals SELECT * FROM g");
    }
    exec(db, "DROP TABLE g");
    exec(db, "COMMIT");
    if (count(db, "SELECT count(*) FROM products WHERE categoryid=3") != size.catalogueDragons ||
        count(db, "SELECT count(*) FROM goals") != size.goals)
        std::abort();
    sqlite3_close(db);
    return copy;
}

inline std::string insertProduct(int product, int level, int x, int y, const std::string& link) {
    return "INSERT INTO my_product (productid, seedid, my_level, createat, collect_time_stamp, tileposx, "
           "tileposy, prd_view, is_rotate, time_stamp, my_product_id, level_time_stamp, ext1, ext2, ext3, "
           "ext4, ext5, ext6, ext7, ext8, ext9) VALUES (" +
           std::to_string(product) + ", 0, " + std::to_string(level) + ", 0, 0, " + std::to_string(x) + ", " +
           std::to_string(y) + ", 0, 0, 0, '" + link + "', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0')";
}

// The player's rows of the size, written into the player's database of a game that is not
// running.
inline void writePlayer(const std::string& folder, const Size& size) {
    sqlite3* db = nullptr;
    if (sqlite3_open((folder + "database.sqlite").c_str(), &db) != SQLITE_OK) std::abort();
    exec(db, "BEGIN");
    exec(db, "UPDATE users SET levelid=6, experience=0");
    for (int h = 0; h < size.habitats; ++h) {
        exec(db,
             insertProduct(habitatFor(elementOfDragon(h * 3)), 4, 60 + (h % 10) * 6, 60 + (h / 10) * 6, "0"));
        const std::string habitat = std::to_string(sqlite3_last_insert_rowid(db));
        for (int d = h * 3; d < std::min(size.dragons, h * 3 + 3); ++d) {
            const int product = kFirstDragonId + d % (size.catalogueDragons - 24);
            exec(db, insertProduct(product, 16, 0, 0, habitat));
            exec(db,
                 "INSERT INTO my_fighter (my_productid, productid, fighter_name, fighter_level, hp, stamina, "
                 "powers, perks, ownership, team_info, battleid, fighter_order, win_loose_count, ext1, ext2, "
                 "ext3, ext4, ext5, ext6, ext7, ext8, ext9) VALUES (last_insert_rowid(), " +
                     std::to_string(product) +
                     ", 'Fighter', 4, '0', '0', '8001-1', '0', 1, '0', 0, '0', '0', '0', '0', '0', '0', '0', "
                     "'0', '0', '0', '0')");
        }
    }
    for (int i = 0; count(db, "SELECT count(*) FROM my_product") < size.owned; ++i)
        exec(db, insertProduct(8001 + i % 6, 4, 40 + i % 200, 40 + i / 200, "0"));
    exec(db, "COMMIT");
    sqlite3_close(db);
}

// The account's package and player folder, made on disk and removed with it; the game is not
// running once it is made.
class AccountFolders {
  public:
    explicit AccountFolders(const Size& size) : package_(accountPackage(size)) {
        folder_ = harness::makeTempDir("velk-bench-account-data");
        {
            auto first = launch();
            // Past the tutorial, as finish-tutorial --unpaid leaves it.
            Goal* goal = Goal::sharedManager();
            if (!goal) std::abort();
            for (const auto& pair : GoalDataList(goal->tutorialGoals)) {
                pair->myGoal->goal_status = DBMyGoals::kFinished;
                pair->myGoal->updateDatabase(pair->myGoal->my_goalid);
            }
            engine::UserDefault::getInstance()->setIntegerForKey("tutorial_complete", 1);
            first->shutdown(true);
        }
        writePlayer(folder_, size);
        // Started once at its level, as a big account has been: the first start at a level does
        // once-only work (the challenge events stored, the daily tasks' rows made) that is no
        // part of the starts measured.
        launch()->shutdown(true);
    }
    // The same account made in a child process, so that no game has run in this one before: a
    // profiler's counts of this process are then those of its own games alone. Null when the
    // child could not make it.
    static std::unique_ptr<AccountFolders> madeApart(const Size& size) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) return nullptr;
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child < 0) return nullptr;
        if (child == 0) {
            close(pipeEnds[0]);
            AccountFolders made(size);
            const std::string paths = made.package_ + "\n" + made.folder_ + "\n";
            const bool sent =
                write(pipeEnds[1], paths.data(), paths.size()) == static_cast<ssize_t>(paths.size());
            // Without the destructors: the folders are the parent's now.
            _exit(sent ? 0 : 1);
        }
        close(pipeEnds[1]);
        std::string paths;
        char buffer[512];
        for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
            paths.append(buffer, static_cast<size_t>(n));
        close(pipeEnds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        const size_t end = paths.find('\n');
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || end == std::string::npos) return nullptr;
        return std::unique_ptr<AccountFolders>(
            new AccountFolders(paths.substr(0, end), paths.substr(end + 1, paths.size() - end - 2)));
    }
    ~AccountFolders() {
        harness::removeTree(folder_);
        harness::removeTree(package_);
    }
    AccountFolders(const AccountFolders&) = delete;
    AccountFolders& operator=(const AccountFolders&) = delete;

    // The options of a game on the account.
    harness::Options options() const {
        harness::Options options;
        options.assets = package_;
        options.data = folder_;
        options.keepData = true;
        return options;
    }

    // The game started on the account and shown on the island; aborts when it does not show.
    std::unique_ptr<harness::Harness> launch() const {
        auto run =
            std::make_unique<harness::Harness>(options(), [] { return std::make_unique<GameApplication>(); });
        if (!run->launch() || !run->waitForText("scene GameNode", 120)) std::abort();
        return run;
    }

  private:
    AccountFolders(std::string package, std::string folder)
        : package_(std::move(package)), folder_(std::move(folder)) {}

    std::string package_;
    std::string folder_;
};

// The start-up queue closed as a player closes it: nothing more of it opens, and each popup it
// opened (every panel over the island, none stays at rest) is taken away, with a second of frames
// after each pass for what a closing opens next.
inline void closeStartUpQueue(harness::Harness& run) {
    if (StartUpPanel* queue = StartUpPanel::sharedManager()) queue->clearStartUp();
    engine::Node* scene = engine::Director::getInstance()->getRunningScene();
    engine::Node* hud = GameApplication::sharedApplication()->currentHud;
    for (int pass = 0; pass < 3; ++pass) {
        std::vector<engine::Node*> popups;
        for (engine::Node* parent : {hud, scene})
            for (engine::Node* child : parent ? parent->getChildren() : std::vector<engine::Node*>{})
                if (dynamic_cast<StorePanel*>(child)) popups.push_back(child);
        for (engine::Node* popup : popups)
            popup->removeFromParentAndCleanup(true);
        run.advance(1);
    }
}

}  // namespace bench_account
