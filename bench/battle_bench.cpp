// The battle data paths whose cost grows with the shipped battles: preparing the opponents of a
// campaign map (one generated team per battle, each a search over every triple of elements), the
// battle list of a map read one row at a time, and a map's first progress and opponent rows
// written together, each beside the floor of the same rows in plain SQL.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battle/DBBattleInfo.h"
#include "battle/DBMapInfo.h"
#include "battle/DBMyFighter.h"
#include "battle/DBMyMap.h"
#include "battle/Elements.h"
#include "core/GameApplication.h"
#include "core/db/Transaction.h"
#include "engine/random.h"
#include "engine/registry.h"

namespace {

// The return code and error text are both dropped, so a failing statement goes unnoticed here. The
// SQL may hold several statements separated by semicolons, which sqlite3_exec runs in turn until
// one fails.
void run(sqlite3* db, const std::string& sql) {
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

// Nine text values with a leading comma, matching e1 to e9, the last nine columns of both elements
// and power_info.
const std::string kSpares = ",'0','0','0','0','0','0','0','0','0'";

// Twelve elements with one dragon each, maps of ten battles each, and the player's battle tables.
class World {
  public:
    // Builds both databases from nothing in a fresh temporary folder. The number of weights sets
    // how many elements, dragons and powers exist, and maps sets how many groups of ten battles.
    // The library may call a benchmark function several times while it settles on an iteration
    // count, so this setup can run more than once per benchmark; it stays outside the timed loops.
    World(const std::vector<double>& weights, int maps) {
        std::string pattern = (std::filesystem::temp_directory_path() / "velk-battlebench-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, which is why the pattern is a mutable
        // string and not a constant.
        folder_ = mkdtemp(pattern.data()) ? pattern : std::string();
        // The application comes first because the two database handles opened next are stored in
        // its fields.
        app_ = std::make_unique<GameApplication>();
        sqlite3_open((folder_ + "/reference.sqlite").c_str(), &app_->ReferenceDatabase);
        sqlite3_open((folder_ + "/user.sqlite").c_str(), &app_->UserDatabase);
        // With syncing off, SQLite hands its writes to the system without waiting for the disk,
        // which keeps flush times out of the measured inserts.
        run(user(), "PRAGMA synchronous=OFF");
        std::string columns = "productid INTEGER PRIMARY KEY";
        // Gives products 34 columns, the key plus c1 to c33. The sixth is named categoryid instead
        // of c5, and it and c6 are integers; the rest are text. The row built further down must
        // supply its values in this same order.
        for (int c = 1; c < 34; ++c)
            columns +=
                c == 5 ? ", categoryid INTEGER" : ", c" + std::to_string(c) + (c == 6 ? " INTEGER" : " TEXT");
        run(ref(), "CREATE TABLE products (" + columns + ")");
        run(ref(),
            "CREATE TABLE elements (elementid INTEGER PRIMARY KEY, name TEXT, n INTEGER, weight REAL, "
            "e1 TEXT, e2 TEXT, e3 TEXT, e4 TEXT, e5 TEXT, e6 TEXT, e7 TEXT, e8 TEXT, e9 TEXT)");
        run(ref(),
            "CREATE TABLE power_info (powerid INTEGER PRIMARY KEY, name TEXT, t INTEGER, l INTEGER, "
            "price TEXT, attack INTEGER, stamina INTEGER, move INTEGER, e1 TEXT, e2 TEXT, e3 TEXT, e4 TEXT, "
            "e5 TEXT, e6 TEXT, e7 TEXT, e8 TEXT, e9 TEXT)");
        std::string battleColumns =
            "battleid INTEGER PRIMARY KEY, name TEXT, sku TEXT, mapid INTEGER, "
            "levelid INTEGER, battle_order INTEGER, battle_group INTEGER, reward TEXT, "
            "stage TEXT";
        // Eight spare columns bring battle_info to 17, the count that the list floor's column loop
        // relies on.
        for (int c = 2; c <= 9; ++c)
            battleColumns += ", ext" + std::to_string(c) + " TEXT";
        run(ref(), "CREATE TABLE battle_info (" + battleColumns + ")");
        run(ref(), "CREATE INDEX battle_map ON battle_info (mapid)");
        // One transaction around the reference rows saves a commit per INSERT, since this database
        // keeps the default sync setting.
        run(ref(), "BEGIN");
        // Element, dragon and power share one index: i = 0 gives element 1, product 3001 and power
        // 8001, and i = 11 gives element 12, product 3012 and power 8012.
        for (size_t i = 0; i < weights.size(); ++i) {
            const std::string id = std::to_string(i + 1);
            run(ref(), "INSERT INTO elements VALUES (" + id + ", 'E', 1, " + std::to_string(weights[i]) +
                           kSpares + ")");
            std::string row = std::to_string(3001 + i) + ", 'Dragon'";
            // Columns 0 and 1 are already in the row, so the loop adds the other 32. Category 3
            // goes to column 5, the element's id to column 6 and '1' to column 8.
            for (int c = 2; c < 34; ++c)
                row += c == 5 ? ", 3" : c == 6 ? ", " + id : c == 8 ? ", '1'" : ", '0'";
            run(ref(), "INSERT INTO products VALUES (" + row + ")");
            run(ref(), "INSERT INTO power_info VALUES (" + std::to_string(8001 + i) +
                           ", 'P', 1, 1, '0', 30, 10, 1" + kSpares + ")");
        }
        // Battle ids are map * 100 + 11 + b, so map 1 holds 111 to 120 and map 2 holds 211 to 220.
        // Ten battles per hundred keep the ids of different maps apart. The first battle of a map
        // gets the stage "3001-2", the others "0".
        for (int map = 1; map <= maps; ++map)
            for (int b = 0; b < 10; ++b)
                run(ref(), "INSERT INTO battle_info VALUES (" + std::to_string(map * 100 + 11 + b) +
                               ", 'B', 'b', " + std::to_string(map) + ", 1, " + std::to_string(b + 1) +
                               ", 1, '1,100;0,10', '" + (b == 0 ? "3001-2" : "0") +
                               "','0','0','0','0','0','0','0','0')");
        run(ref(), "COMMIT");
        // Shared tail of the three player tables, so their nine spare columns stay the same.
        const std::string ext =
            ", ext1 TEXT, ext2 TEXT, ext3 TEXT, ext4 TEXT, ext5 TEXT, ext6 TEXT, ext7 TEXT, "
            "ext8 TEXT, ext9 TEXT";
        run(user(),
            "CREATE TABLE my_fighter (my_fighterid INTEGER PRIMARY KEY, my_productid INTEGER, productid "
            "INTEGER, fighter_name TEXT, fighter_level INTEGER, hp TEXT, stamina TEXT, powers TEXT, perks "
            "TEXT, ownership INTEGER, team_info TEXT, battleid INTEGER, fighter_order TEXT, "
            "win_loose_count TEXT" +
                ext + ")");
        run(user(),
            "CREATE TABLE my_map (my_mapid INTEGER PRIMARY KEY, mapid INTEGER, create_time_stamp INTEGER, "
            "isunlocked INTEGER, completed_count INTEGER, battle_time_stamp INTEGER" +
                ext + ")");
        run(user(),
            "CREATE TABLE my_battle (my_battleid INTEGER PRIMARY KEY, battleid INTEGER, star_count "
            "INTEGER, battle_time_stamp INTEGER, isunlocked INTEGER, reward_value TEXT, completed_count "
            "INTEGER, win_percent INTEGER" +
                ext + ")");
        // A fixed seed starts the engine's random sequence at the same point for each world, so
        // that repeated runs are comparable.
        engine::seedRandom(1);
    }
    // The handles live in the application, so they are closed before it is destroyed, and the
    // folder goes last, once the database files are closed. The error_code overload reports a
    // failed removal without throwing from the destructor.
    ~World() {
        engine::Registry::resetAll();
        sqlite3_close(app_->ReferenceDatabase);
        sqlite3_close(app_->UserDatabase);
        app_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    // The handle stays owned by the world and is valid only during its lifetime.
    sqlite3* ref() const { return app_->ReferenceDatabase; }
    sqlite3* user() const { return app_->UserDatabase; }

  private:
    std::string folder_;
    std::unique_ptr<GameApplication> app_;
};

// The shipped weights: five base elements, three strong, three rare and one legendary.
const std::vector<double> kSampleWeights = {1.0, 1.0, 1.0, 1.0, 1.0, 1.2, 1.2, 1.2, 1.4, 1.4, 1.4, 1.8};
// Weights no first target reaches: three empty passes before the search starts again at 3.6.
const std::vector<double> kLateWeights = {1.1,   1.1,   1.1,   1.1,   1.1,   1.1,
                                          1.225, 1.225, 1.225, 1.225, 1.225, 1.225};

// Argument 0 picks the sample weights, any other value the late ones.
void InsertCampaignOpponent(benchmark::State& state) {
    World world(state.range(0) == 0 ? kSampleWeights : kLateWeights, 1);
    auto map = std::make_unique<DBMapInfo>();
    map->mapid = 1;
    for (auto _ : state) {
        DBMyFighter::insertCampaignOpponent(map.get());
        state.PauseTiming();
        // Emptying the table outside the timed region makes each iteration start from the same
        // state. As the key has no AUTOINCREMENT, row ids start from 1 again too.
        run(world.user(), "DELETE FROM my_fighter");
        state.ResumeTiming();
    }
    state.SetLabel(state.range(0) == 0 ? "sample weights" : "weights 1.1 and 1.225");
    // An item is one battle: map 1 has ten, so the reported rate is battles per second.
    state.SetItemsProcessed(state.iterations() * 10);
}

// The floor: the 28 opponent rows of the map written in one transaction.
void InsertCampaignOpponentFloor(benchmark::State& state) {
    World world(kSampleWeights, 1);
    for (auto _ : state) {
        run(world.user(), "BEGIN");
        for (int i = 0; i < 28; ++i)
            run(world.user(),
                "INSERT INTO my_fighter (c1, c2, c3, c4, c7, c9, c11, c12) VALUES (0, 3001, 'Dragon', "
                "4, '8001-1', 2, 111, '1,1')");
        run(world.user(), "COMMIT");
        state.PauseTiming();
        run(world.user(), "DELETE FROM my_fighter");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 10);
}

void LoadAllBattleForMapId(benchmark::State& state) {
    World world(kSampleWeights, 50);
    int map = 0;
    for (auto _ : state) {
        // Cycles through maps 1 to 50, the range the world was built with: 0 gives 1, 49 gives 50,
        // and 50 wraps to 1.
        map = map % 50 + 1;
        benchmark::DoNotOptimize(DBBattleInfo::loadAllBattleForMapId(map).size());
    }
    state.SetItemsProcessed(state.iterations() * 10);
}

// The floor: the same ten rows, every column, from one SELECT.
void LoadAllBattleForMapIdFloor(benchmark::State& state) {
    World world(kSampleWeights, 50);
    int map = 0;
    for (auto _ : state) {
        map = map % 50 + 1;
        sqlite3_stmt* s = nullptr;
        // The statement is prepared and finalized within the iteration, so its compilation counts
        // towards the floor.
        sqlite3_prepare_v2(world.ref(), "SELECT * FROM battle_info WHERE mapid=?", -1, &s, nullptr);
        sqlite3_bind_int(s, 1, map);
        std::vector<std::string> texts;
        while (sqlite3_step(s) == SQLITE_ROW)
            for (int c = 0; c < 17; ++c) {
                // The text pointer is valid only until the next step or finalize, so the value is
                // copied at once. A NULL column gives a null pointer and is stored as an empty
                // string.
                const unsigned char* t = sqlite3_column_text(s, c);
                texts.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
            }
        sqlite3_finalize(s);
        benchmark::DoNotOptimize(texts.size());
    }
    state.SetItemsProcessed(state.iterations() * 10);
}

// A map opened by a win: its progress rows and its opponents, in one transaction.
void OpenATenBattleMap(benchmark::State& state) {
    World world(kSampleWeights, 1);
    auto map = std::make_unique<DBMapInfo>();
    map->mapid = 1;
    for (auto _ : state) {
        {
            // The inner block ends the transaction's lifetime before timing pauses, so the work of
            // its destructor is measured and the clearing below runs after it.
            db::Transaction transaction(world.user());
            DBMyMap::insertMyMapData(map.get(), 1, false);
            DBMyFighter::insertCampaignOpponent(map.get());
        }
        state.PauseTiming();
        run(world.user(), "DELETE FROM my_fighter; DELETE FROM my_map; DELETE FROM my_battle");
        state.ResumeTiming();
    }
}

// The floor: the same 39 rows inserted in one transaction.
void OpenATenBattleMapFloor(benchmark::State& state) {
    World world(kSampleWeights, 1);
    for (auto _ : state) {
        run(world.user(), "BEGIN");
        run(world.user(),
            "INSERT INTO my_map (mapid, create_time_stamp, isunlocked, completed_count) VALUES (1, 0, 1, 0)");
        // Ids 111 to 120 are those the world gives the battles of map 1. With the one map row
        // above and the 28 fighters below, this makes 1 + 10 + 28 = 39 rows.
        for (int b = 0; b < 10; ++b)
            run(world.user(), "INSERT INTO my_battle (battleid, reward_value) VALUES (" +
                                  std::to_string(111 + b) + ", '1,100')");
        // The fighters are identical and all name battle 111, as the floor stands for the number
        // of rows and not for their contents.
        for (int i = 0; i < 28; ++i)
            run(world.user(),
                "INSERT INTO my_fighter (productid, ownership, battleid) VALUES (3001, 2, 111)");
        run(world.user(), "COMMIT");
        state.PauseTiming();
        run(world.user(), "DELETE FROM my_fighter; DELETE FROM my_map; DELETE FROM my_battle");
        state.ResumeTiming();
    }
}

}  // namespace

// Registers two runs, one per set of weights. The benchmarks below take no argument, so they must
// not read state.range.
BENCHMARK(InsertCampaignOpponent)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(InsertCampaignOpponentFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadAllBattleForMapId)->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadAllBattleForMapIdFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(OpenATenBattleMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(OpenATenBattleMapFloor)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
