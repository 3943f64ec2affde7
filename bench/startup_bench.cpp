// The whole start-up data load, from launch to the completion handler on the worker thread, for a
// new player and for players who own 1 000 and 5 000 products; each beside the floor of reading
// the same tables with one plain SELECT apiece. The ratio of the two is printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/GameApplication.h"
#include "engine/threading.h"
#include "testing/harness.h"

namespace {

namespace fs = std::filesystem;

bool runLoad(const std::string& folder) {
    harness::Options options;
    options.data = folder;
    options.keepData = true;
    harness::Harness run(options, [] { return std::make_unique<GameApplication>(); });
    if (!run.launch()) return false;
    auto* game = static_cast<GameApplication*>(run.app());
    bool loaded = false;
    game->setCompletionHandler([&loaded](bool ok) { loaded = ok; });
    engine::startBackgroundThread([game] { game->loadAllData(); });
    engine::waitForBackgroundThreads();
    return loaded;
}

void exec(sqlite3* db, const std::string& sql) {
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

// A folder whose player has played a while: the new player's island and then owned products of
// every kind of the catalogue, the dragons among them with their fighters, every seventh in the
// inventory, until `owned` products are held.
class PlayerFolder {
  public:
    explicit PlayerFolder(int owned) {
        folder_ = harness::makeTempDir("velk-startbench");
        runLoad(folder_);
        if (owned <= 0) return;
        sqlite3* db = nullptr;
        sqlite3_open((folder_ + "database.sqlite").c_str(), &db);
        std::vector<std::pair<int, int>> catalogue;  // product id, category
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT productid, categoryid FROM products", -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW)
            catalogue.emplace_back(sqlite3_column_int(s, 0), sqlite3_column_int(s, 1));
        sqlite3_finalize(s);
        exec(db, "BEGIN");
        int count = 0;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM my_product", -1, &s, nullptr);
        if (sqlite3_step(s) == SQLITE_ROW) count = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
        for (size_t i = 0; count < owned; ++i, ++count) {
            const auto [product, category] = catalogue[i % catalogue.size()];
            const char* inventory = i % 7 == 0 ? "1" : "0";
            exec(db,
                 "INSERT INTO my_product (productid, seedid, my_level, createat, collect_time_stamp, "
                 "tileposx, "
                 "tileposy, prd_view, is_rotate, time_stamp, my_product_id, level_time_stamp, ext1, ext2, "
                 "ext3, "
                 "ext4, ext5, ext6, ext7, ext8, ext9) VALUES (" +
                     std::to_string(product) + ", 0, 8, 0, 0, " + std::to_string(i % 300) + ", " +
                     std::to_string(i / 300) + ", 0, 0, 0, '0', 0, '" + inventory +
                     "', '0', '0', '0', '0', '0', '0', '0', '0')");
            if (category == 3)
                exec(db,
                     "INSERT INTO my_fighter (my_productid, productid, fighter_name, fighter_level, hp, "
                     "stamina, "
                     "powers, perks, ownership, team_info, battleid, fighter_order, win_loose_count, ext1, "
                     "ext2, "
                     "ext3, ext4, ext5, ext6, ext7, ext8, ext9) VALUES (last_insert_rowid(), " +
                         std::to_string(product) +
                         ", 'Fighter', 3, '0', '0', '8001-1', '0', 1, '0', 0, '0', '0', '0', '0', '0', '0', "
                         "'0', '0', '0', '0', '0')");
        }
        exec(db, "COMMIT");
        sqlite3_close(db);
    }
    ~PlayerFolder() { harness::removeTree(folder_); }
    const std::string& path() const { return folder_; }

    // Back to a folder that has never started the game.
    void forgetPlayer() const {
        std::error_code ignored;
        fs::remove(folder_ + "database.sqlite", ignored);
        fs::remove(folder_ + "UserDefault.xml", ignored);
        fs::remove_all(folder_ + "BinaryDatabase", ignored);
    }

  private:
    std::string folder_;
};

void StartupLoadNewPlayer(benchmark::State& state) {
    PlayerFolder folder(0);
    for (auto _ : state) {
        state.PauseTiming();
        folder.forgetPlayer();
        state.ResumeTiming();
        if (!runLoad(folder.path())) state.SkipWithError("the load failed");
    }
}

void StartupLoad(benchmark::State& state) {
    PlayerFolder folder(static_cast<int>(state.range(0)));
    for (auto _ : state)
        if (!runLoad(folder.path())) state.SkipWithError("the load failed");
}

// Every row and column of a table, as text.
size_t readTable(sqlite3* db, const char* table) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, (std::string("SELECT * FROM ") + table).c_str(), -1, &s, nullptr);
    std::vector<std::string> texts;
    while (sqlite3_step(s) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(s); ++c) {
            const unsigned char* t = sqlite3_column_text(s, c);
            texts.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
        }
    sqlite3_finalize(s);
    return texts.size();
}

// The floor: the tables the load reads, each with one SELECT, on connections opened for it.
void StartupLoadFloor(benchmark::State& state) {
    PlayerFolder folder(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        sqlite3* player = nullptr;
        sqlite3* reference = nullptr;
        sqlite3_open_v2((folder.path() + "database.sqlite").c_str(), &player, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_open_v2((folder.path() + "BinaryDatabase/database.sqlite").c_str(), &reference,
                        SQLITE_OPEN_READONLY, nullptr);
        size_t values = 0;
        for (const char* table : {"users", "resources", "my_product", "my_fighter", "my_breed", "my_human",
                                  "my_island", "my_orb", "challenge_resources"})
            values += readTable(player, table);
        for (const char* table :
             {"products", "categories", "fighter_attributes", "human_info", "island_info", "orbs"})
            values += readTable(reference, table);
        benchmark::DoNotOptimize(values);
        sqlite3_close(player);
        sqlite3_close(reference);
    }
}

// Prints the table as usual and keeps each run's time for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

}  // namespace

BENCHMARK(StartupLoadNewPlayer)->Unit(benchmark::kMillisecond);
BENCHMARK(StartupLoadFloor)->Arg(0)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(StartupLoad)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"StartupLoadNewPlayer", "StartupLoadFloor/0"},
        {"StartupLoad/1000", "StartupLoadFloor/1000"},
        {"StartupLoad/5000", "StartupLoadFloor/5000"},
    };
    std::printf("\n%-22s %12s %12s %8s\n", "start-up load", "load ms", "floor ms", "ratio");
    for (const auto& [load, floor] : pairs) {
        auto l = reporter.times.find(load);
        auto f = reporter.times.find(floor);
        if (l == reporter.times.end() || f == reporter.times.end() || f->second <= 0) continue;
        std::printf("%-22s %12.2f %12.3f %8.1f\n", load.c_str(), l->second, f->second, l->second / f->second);
    }
    benchmark::Shutdown();
    return 0;
}
