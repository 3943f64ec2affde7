// The whole start-up data load, from launch to the completion handler on the worker thread, for a
// new player and for players who own 1 000 and 5 000 products, and the rebuild of the owned
// product lists that follows every buy, place, sell and hatch; each beside its floor:
// - a player who has played: the same tables read with one plain SELECT each;
// - a new player: the same two file copies and the same tables, rows and indexes written in one
//   transaction;
// - the rebuild: the tables it reads, one plain SELECT each, on the game's open connections.
// The start of the player of 1 000 products to the island is timed too, for reading (no floor),
// and the big account's start frame by frame, each engine-thread frame on its own (StartupFrames).
// The load runs on a worker thread: the CPU figures are the whole process's, beside the wall
// clock. "compiled" counts the statements the game compiled per run; for the new player and its
// floor, "settings_writes" counts the writes of the settings file per run and "syncs" the syncs of
// SQLite's files and of the file layer's. The ratios, in wall and in CPU time, are printed at the
// end beside their goals, from the medians when the runs are repeated, and the first start's
// writes and syncs beside its floor's.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define VELK_CALLGRIND 1
#endif

#include "BenchAccount.h"
#include "core/GameApplication.h"
#include "core/db/Statement.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/scene.h"
#include "engine/threading.h"
#include "testing/harness.h"

namespace {

namespace fs = std::filesystem;

// The game launched on a folder and loaded, as the loading scene does it.
class LoadedGame {
  public:
    explicit LoadedGame(const std::string& folder) {
        harness::Options options;
        options.data = folder;
        options.keepData = true;
        run_ =
            std::make_unique<harness::Harness>(options, [] { return std::make_unique<GameApplication>(); });
        if (!run_->launch()) return;
        game_ = static_cast<GameApplication*>(run_->app());
        game_->setCompletionHandler([this](bool ok) { loaded_ = ok; });
        GameApplication* game = game_;
        engine::startBackgroundThread([game] { game->loadAllData(); });
        engine::waitForBackgroundThreads();
    }
    bool loaded() const { return loaded_; }
    GameApplication* game() const { return game_; }

  private:
    std::unique_ptr<harness::Harness> run_;
    GameApplication* game_ = nullptr;
    bool loaded_ = false;
};

bool runLoad(const std::string& folder) {
    return LoadedGame(folder).loaded();
}

// Counts the syncs SQLite asks of its files: the default file system wrapped, each opened file's
// methods copied with a counting sync.
class SyncCountingVfs {
  public:
    static void install() {
        static bool installed = false;
        if (installed) return;
        installed = true;
        real() = sqlite3_vfs_find(nullptr);
        vfs() = *real();
        vfs().zName = "sync-counting";
        vfs().xOpen = &open;
        sqlite3_vfs_register(&vfs(), 1);
    }
    static int64_t syncs() { return count().load(); }

  private:
    static sqlite3_vfs*& real() {
        static sqlite3_vfs* v = nullptr;
        return v;
    }
    static sqlite3_vfs& vfs() {
        static sqlite3_vfs v{};
        return v;
    }
    static std::atomic<int64_t>& count() {
        static std::atomic<int64_t> c{0};
        return c;
    }
    // The counting copy of each kind of file methods, and the methods it stands for.
    static std::map<const sqlite3_io_methods*, const sqlite3_io_methods*>& originals() {
        static std::map<const sqlite3_io_methods*, const sqlite3_io_methods*> m;
        return m;
    }
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static int sync(sqlite3_file* file, int flags) {
        ++count();
        const sqlite3_io_methods* original = nullptr;
        {
            std::lock_guard lock(mutex());
            original = originals()[file->pMethods];
        }
        return original->xSync(file, flags);
    }
    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        const int rc = real()->xOpen(real(), name, file, flags, outFlags);
        if (rc != SQLITE_OK || !file->pMethods) return rc;
        std::lock_guard lock(mutex());
        static std::map<const sqlite3_io_methods*, std::unique_ptr<sqlite3_io_methods>> copies;
        auto& copy = copies[file->pMethods];
        if (!copy) {
            copy = std::make_unique<sqlite3_io_methods>(*file->pMethods);
            copy->xSync = &sync;
            originals()[copy.get()] = file->pMethods;
        }
        file->pMethods = copy.get();
        return rc;
    }
};

// The settings file's writes and the syncs (of SQLite's files and the file layer's) in the timed
// loop, per iteration.
class WriteCounter {
  public:
    explicit WriteCounter(benchmark::State& state)
        : state_(state), settings_(engine::FileUtils::writesOf("UserDefault.xml")), syncs_(syncsNow()) {}
    ~WriteCounter() {
        state_.counters["settings_writes"] = benchmark::Counter(
            static_cast<double>(engine::FileUtils::writesOf("UserDefault.xml") - settings_),
            benchmark::Counter::kAvgIterations);
        state_.counters["syncs"] =
            benchmark::Counter(static_cast<double>(syncsNow() - syncs_), benchmark::Counter::kAvgIterations);
    }

  private:
    static int64_t syncsNow() { return engine::FileUtils::syncCount() + SyncCountingVfs::syncs(); }
    benchmark::State& state_;
    int64_t settings_;
    int64_t syncs_;
};

// Counts the statements compiled in the timed loop, per iteration.
class CompiledCounter {
  public:
    explicit CompiledCounter(benchmark::State& state) : state_(state), start_(db::statementsCompiled()) {}
    ~CompiledCounter() {
        state_.counters["compiled"] = benchmark::Counter(
            static_cast<double>(db::statementsCompiled() - start_), benchmark::Counter::kAvgIterations);
    }

  private:
    benchmark::State& state_;
    int64_t start_;
};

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
    CompiledCounter compiled(state);
    WriteCounter written(state);
    for (auto _ : state) {
        state.PauseTiming();
        folder.forgetPlayer();
        state.ResumeTiming();
        if (!runLoad(folder.path())) state.SkipWithError("the load failed");
    }
}

void StartupLoad(benchmark::State& state) {
    PlayerFolder folder(static_cast<int>(state.range(0)));
    CompiledCounter compiled(state);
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

// The floor of a player who has played: every table the load reads (all sixteen, as a trace of
// the load's statements lists them), each with one SELECT, on connections opened for it.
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
             {"products", "categories", "fighter_attributes", "human_info", "island_info", "orbs", "levels"})
            values += readTable(reference, table);
        benchmark::DoNotOptimize(values);
        sqlite3_close(player);
        sqlite3_close(reference);
    }
}

// What a first start writes into the player's database: the tables and indexes it creates, the
// rows it adds and the version it records, read from a finished first start against the shipped
// copy.
struct FirstStartWrites {
    struct Table {
        std::string create;  // empty when the shipped copy has the table already
        std::string insert;
        std::vector<std::vector<std::pair<int, std::string>>> rows;  // column type, value as text
    };
    std::vector<Table> tables;
    std::vector<std::string> indexes;  // made after the rows, as the start makes them
    int userVersion = 0;
    std::string asset;

    explicit FirstStartWrites(const std::string& folder) {
        asset = harness::Harness::defaultAssets() + "/database.sqlite";
        sqlite3* db = nullptr;
        sqlite3_open_v2((folder + "database.sqlite").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        exec(db, "ATTACH '" + asset + "' AS shipped");
        std::vector<std::pair<std::string, std::string>> names;
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT name, sql, name IN (SELECT name FROM shipped.sqlite_master) FROM "
                           "main.sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'",
                           -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW) {
            const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            const bool shipped = sqlite3_column_int(s, 2) != 0;
            names.emplace_back(name, shipped ? "" : reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
        }
        sqlite3_finalize(s);
        for (const auto& [name, create] : names) {
            Table table;
            table.create = create;
            const std::string rows =
                create.empty() ? "SELECT * FROM main." + name + " EXCEPT SELECT * FROM shipped." + name
                               : "SELECT * FROM main." + name;
            sqlite3_prepare_v2(db, rows.c_str(), -1, &s, nullptr);
            while (sqlite3_step(s) == SQLITE_ROW) {
                std::vector<std::pair<int, std::string>> row;
                for (int c = 0; c < sqlite3_column_count(s); ++c) {
                    const unsigned char* t = sqlite3_column_text(s, c);
                    row.emplace_back(sqlite3_column_type(s, c), t ? reinterpret_cast<const char*>(t) : "");
                }
                table.rows.push_back(std::move(row));
            }
            const int columns = sqlite3_column_count(s);
            sqlite3_finalize(s);
            table.insert = "INSERT INTO " + name + " VALUES (";
            for (int c = 0; c < columns; ++c)
                table.insert += c ? ",?" : "?";
            table.insert += ")";
            if (!table.create.empty() || !table.rows.empty()) tables.push_back(std::move(table));
        }
        sqlite3_prepare_v2(db,
                           "SELECT sql FROM main.sqlite_master WHERE type='index' AND sql IS NOT NULL AND "
                           "name NOT IN (SELECT name FROM shipped.sqlite_master)",
                           -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW)
            indexes.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        sqlite3_prepare_v2(db, "PRAGMA main.user_version", -1, &s, nullptr);
        if (sqlite3_step(s) == SQLITE_ROW) userVersion = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
        sqlite3_close(db);
    }

    void write(sqlite3* db) const {
        exec(db, "BEGIN IMMEDIATE");
        for (const Table& table : tables) {
            if (!table.create.empty()) exec(db, table.create);
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(db, table.insert.c_str(), -1, &s, nullptr);
            for (const auto& row : table.rows) {
                for (size_t c = 0; c < row.size(); ++c) {
                    const int parameter = static_cast<int>(c) + 1;
                    const auto& [type, value] = row[c];
                    if (type == SQLITE_INTEGER)
                        sqlite3_bind_int64(s, parameter, std::stoll(value));
                    else if (type == SQLITE_NULL)
                        sqlite3_bind_null(s, parameter);
                    else
                        sqlite3_bind_text(s, parameter, value.c_str(), -1, SQLITE_STATIC);
                }
                sqlite3_step(s);
                sqlite3_reset(s);
            }
            sqlite3_finalize(s);
        }
        for (const std::string& index : indexes)
            exec(db, index);
        exec(db, "PRAGMA user_version=" + std::to_string(userVersion));
        exec(db, "COMMIT");
    }
};

std::vector<unsigned char> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The floor of a first start: what it leaves, written once and as durably as the game writes: the
// two copies of the shipped file (read once), the settings file as the start leaves it, and the
// same tables, rows, indexes and version in one transaction.
void StartupLoadNewPlayerFloor(benchmark::State& state) {
    PlayerFolder folder(0);
    const FirstStartWrites writes(folder.path());
    const std::vector<unsigned char> settings = bytesOf(folder.path() + "UserDefault.xml");
    size_t rows = 0;
    for (const auto& table : writes.tables)
        rows += table.rows.size();
    WriteCounter written(state);
    for (auto _ : state) {
        state.PauseTiming();
        folder.forgetPlayer();
        state.ResumeTiming();
        // Through the file layer the game reads and writes with, so the copies are as durable as
        // its own: the shipped file is read once, as the game reads it, and written twice.
        auto* files = engine::FileUtils::getInstance();
        const std::vector<unsigned char> shipped = files->getDataFromFile(writes.asset);
        files->createDirectory(folder.path() + "BinaryDatabase/");
        files->writeDataToFile(shipped, folder.path() + "BinaryDatabase/database.sqlite");
        files->writeDataToFile(shipped, folder.path() + "database.sqlite");
        files->writeDataToFile(settings, folder.path() + "UserDefault.xml");
        sqlite3* player = nullptr;
        sqlite3_open_v2((folder.path() + "database.sqlite").c_str(), &player, SQLITE_OPEN_READWRITE, nullptr);
        writes.write(player);
        sqlite3_close(player);
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["indexes"] = static_cast<double>(writes.indexes.size());
}

// A player's start from launch to the island on the screen: the load, then the island's scene
// with its objects, habitats, decorations, goals and HUD (the game's end after it is not timed
// apart). Apart, so that a call profiler can collect the start alone, the load's worker thread
// included: valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*startToIsland*'
// --toggle-collect='*loadAllData*' build-release/bench/startup_bench
// --benchmark_filter=StartupToIsland/1000 --benchmark_min_time=1x.
[[gnu::noinline]] bool startToIsland(harness::Harness& run) {
    return run.launch() && run.waitForText("scene GameNode", 60);
}

void StartupToIsland(benchmark::State& state) {
    PlayerFolder folder(static_cast<int>(state.range(0)));
    CompiledCounter compiled(state);
    harness::Options options;
    options.data = folder.path();
    options.keepData = true;
    for (auto _ : state) {
        harness::Harness run(options, [] { return std::make_unique<GameApplication>(); });
        if (!startToIsland(run)) state.SkipWithError("the island did not show");
    }
}

// The big account's start from launch to the island on the screen (see BenchAccount.h), its
// statements compiled per run beside. There is no honest floor for it: the least real work of a
// start is the island's own scene, which nothing outside the game builds. The account has been
// started once at its level, so this is a start as a player makes it every day, not the first at a
// level. It is made in a child process, so under callgrind this process has run no game before;
// each start alone is dumped, every thread's instructions from the launch to the island:
// valgrind --tool=callgrind build-release/bench/startup_bench
// --benchmark_filter=StartupBigAccountToIsland --benchmark_min_time=1x
// then the "totals" of the callgrind.out.<pid>.1 it writes.
void StartupBigAccountToIsland(benchmark::State& state) {
    const auto account = bench_account::AccountFolders::madeApart(bench_account::kWhole);
    if (!account) {
        state.SkipWithError("the account was not made");
        return;
    }
    CompiledCounter compiled(state);
    for (auto _ : state) {
        harness::Harness run(account->options(), [] { return std::make_unique<GameApplication>(); });
#ifdef VELK_CALLGRIND
        CALLGRIND_ZERO_STATS;
#endif
        const bool shown = startToIsland(run);
#ifdef VELK_CALLGRIND
        CALLGRIND_DUMP_STATS_AT("start to the island");
#endif
        if (!shown) state.SkipWithError("the island did not show");
        state.PauseTiming();
        run.shutdown(true);
        state.ResumeTiming();
    }
}

// The start of the big account (1 000 objects) and of its double island (2 000) frame by frame,
// from the launch until a second after the island shows: the engine thread's CPU time of each
// frame (the load's worker is not counted), the largest ("largest_ms", at "largest_frame") and
// the frame that first shows the island ("island_frame"). The goal: no frame over 16.7 ms.
// Under callgrind each frame is dumped alone, and the engine thread's instructions of each are
// printed at the end with the largest (goal: none above 8 M), from a folder of its own:
// valgrind --tool=callgrind --separate-threads=yes build-release/bench/startup_bench
// --benchmark_filter=StartupFrames/1000 --benchmark_min_time=1x
class FrameMeter {
  public:
    // Runs one frame (or the launch) and keeps what it cost the engine thread.
    template <class Frame>
    void measure(const Frame& frame) {
        const int index = static_cast<int>(ms.size());
#ifdef VELK_CALLGRIND
        CALLGRIND_ZERO_STATS;
#endif
        const double before = threadCpuMs();
        frame();
        ms.push_back(threadCpuMs() - before);
#ifdef VELK_CALLGRIND
        CALLGRIND_DUMP_STATS_AT(("start frame " + std::to_string(index)).c_str());
#endif
    }
    std::vector<double> ms;

  private:
    static double threadCpuMs() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    }
};

// The engine thread's instructions of each frame the meter dumped: thread 1's dump files of this
// process in the working folder ("callgrind.out.<pid>.<n>-01"), read by their trigger's name.
std::map<int, int64_t> dumpedFrameInstructions() {
    std::map<int, int64_t> frames;
    const std::string prefix = "callgrind.out." + std::to_string(getpid()) + ".";
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(".", error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix) || !name.ends_with("-01")) continue;
        std::ifstream in(entry.path());
        int frame = -1;
        int64_t instructions = -1;
        const std::string trigger = "desc: Trigger: Client Request: start frame ";
        for (std::string line; std::getline(in, line);) {
            if (line.starts_with(trigger)) frame = std::atoi(line.c_str() + trigger.size());
            if (line.starts_with("summary: ") || line.starts_with("totals: "))
                instructions = std::atoll(line.c_str() + line.find(' ') + 1);
        }
        if (frame >= 0 && instructions >= 0) frames[frame] = instructions;
    }
    return frames;
}

void StartupFrames(benchmark::State& state) {
    const auto account = bench_account::AccountFolders::madeApart(
        state.range(0) >= 2000 ? bench_account::kDouble : bench_account::kWhole);
    if (!account) {
        state.SkipWithError("the account was not made");
        return;
    }
    FrameMeter meter;
    int islandFrame = -1;
    for (auto _ : state) {
        harness::Harness run(account->options(), [] { return std::make_unique<GameApplication>(); });
        meter = FrameMeter();
        bool launched = false;
        meter.measure([&] { launched = run.launch(); });
        islandFrame = -1;
        // The loading scene takes about 8 s; a second of the island after it.
        for (int frame = 1; launched && frame < 60 * 30; ++frame) {
            meter.measure([&] { run.frame(); });
            const engine::Scene* running = engine::Director::getInstance()->getRunningScene();
            if (islandFrame < 0 && running && running->getName() == "GameNode") islandFrame = frame;
            if (islandFrame >= 0 && frame >= islandFrame + 60) break;
        }
        if (islandFrame < 0) state.SkipWithError("the island did not show");
        state.PauseTiming();
        run.shutdown(true);
        state.ResumeTiming();
    }
    // The launch (index 0) is no frame; it is printed apart.
    const auto largest =
        std::max_element(meter.ms.begin() + std::min<size_t>(1, meter.ms.size()), meter.ms.end());
    if (largest != meter.ms.end()) {
        state.counters["largest_ms"] = *largest;
        state.counters["largest_frame"] = static_cast<double>(largest - meter.ms.begin());
    }
    state.counters["island_frame"] = islandFrame;
    state.counters["frames"] = static_cast<double>(meter.ms.size() - 1);
    std::printf("start frames of %lld objects: launch %.2f ms; frames over 2 ms of the engine thread:",
                static_cast<long long>(state.range(0)), meter.ms.empty() ? 0.0 : meter.ms[0]);
    for (size_t i = 1; i < meter.ms.size(); ++i)
        if (meter.ms[i] > 2) std::printf(" %zu: %.2f ms", i, meter.ms[i]);
    std::printf("\n");
#ifdef VELK_CALLGRIND
    if (RUNNING_ON_VALGRIND) {
        const std::map<int, int64_t> instructions = dumpedFrameInstructions();
        int64_t most = 0;
        int mostAt = -1;
        std::printf("engine-thread instructions a frame (launch = 0; the island first shows at %d):\n",
                    islandFrame);
        for (const auto& [frame, count] : instructions) {
            std::printf("  frame %4d %12lld\n", frame, static_cast<long long>(count));
            if (frame > 0 && count > most) {
                most = count;
                mostAt = frame;
            }
        }
        std::printf("largest frame: %d, %.2f M instructions (goal <= 8 M)\n", mostAt,
                    static_cast<double>(most) / 1e6);
    }
#endif
}

// The rebuild of the owned product lists, on the engine thread after the load.
void ReloadObjects(benchmark::State& state) {
    PlayerFolder folder(static_cast<int>(state.range(0)));
    LoadedGame loaded(folder.path());
    if (!loaded.loaded()) {
        state.SkipWithError("the load failed");
        return;
    }
    CompiledCounter compiled(state);
    for (auto _ : state)
        loaded.game()->reloadObjects();
}

// Its floor: the tables it reads, each with one SELECT, on the game's open connections (the
// catalogue is in memory already).
void ReloadObjectsFloor(benchmark::State& state) {
    PlayerFolder folder(static_cast<int>(state.range(0)));
    LoadedGame loaded(folder.path());
    if (!loaded.loaded()) {
        state.SkipWithError("the load failed");
        return;
    }
    sqlite3* player = loaded.game()->UserDatabase;
    sqlite3* reference = loaded.game()->ReferenceDatabase;
    for (auto _ : state) {
        size_t values = readTable(player, "my_product") + readTable(player, "my_fighter") +
                        readTable(reference, "categories") + readTable(reference, "fighter_attributes");
        benchmark::DoNotOptimize(values);
    }
}

// Prints the table as usual and keeps each benchmark's time for the ratios: the median of the
// repetitions when there are several, else the one run.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    struct Times {
        double wall = 0;
        double cpu = 0;
        std::map<std::string, double> counters;
    };
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Without the "/real_time", "/process_time" and repetition parts of the reported name.
            const std::string name =
                run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
            Times measured{run.GetAdjustedRealTime(), run.GetAdjustedCPUTime(), {}};
            for (const char* counter : {"settings_writes", "syncs"})
                if (auto it = run.counters.find(counter); it != run.counters.end())
                    measured.counters[counter] = it->second.value;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                times[name] = measured;
                fromMedian[name] = true;
            } else if (run.run_type == Run::RT_Iteration && !fromMedian[name]) {
                times[name] = measured;
            }
        }
    }
    std::map<std::string, Times> times;
    std::map<std::string, bool> fromMedian;
};

}  // namespace

BENCHMARK(StartupLoadNewPlayer)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(StartupLoadNewPlayerFloor)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(StartupLoadFloor)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(StartupLoad)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(StartupToIsland)->Arg(1000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(StartupFrames)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(StartupBigAccountToIsland)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(ReloadObjectsFloor)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(ReloadObjects)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

int main(int argc, char** argv) {
    // Each path and its floor are timed in turns, repetition by repetition, unless asked otherwise:
    // timed one block after the other, a change in the machine's load between the blocks moved the
    // ratios by half their value.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    if (std::none_of(args.begin(), args.end(), [](const char* a) {
            return std::string_view(a).starts_with("--benchmark_enable_random_interleaving");
        }))
        args.push_back(interleave.data());
    args.push_back(nullptr);
    argc = static_cast<int>(args.size()) - 1;
    argv = args.data();
    SyncCountingVfs::install();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The goal of each path against its floor (0: none, the row is for reading only).
    struct Pair {
        std::string path, against;
        double goal;
    };
    const std::vector<Pair> pairs = {
        {"StartupLoadNewPlayer", "StartupLoadNewPlayerFloor", 3},
        {"StartupLoad/1000", "StartupLoadFloor/1000", 5},
        {"StartupLoad/5000", "StartupLoadFloor/5000", 0},
        {"StartupLoad/5000", "StartupLoad/1000", 0},
        {"ReloadObjects/1000", "ReloadObjectsFloor/1000", 0},
        {"ReloadObjects/5000", "ReloadObjectsFloor/5000", 0},
    };
    std::printf("\n%-22s %-26s %9s %9s %6s %9s %9s %6s %5s\n", "path", "against", "wall ms", "against",
                "ratio", "cpu ms", "against", "ratio", "goal");
    for (const auto& [path, against, goal] : pairs) {
        auto p = reporter.times.find(path);
        auto a = reporter.times.find(against);
        if (p == reporter.times.end() || a == reporter.times.end() || a->second.wall <= 0 ||
            a->second.cpu <= 0)
            continue;
        const std::string goalText = goal > 0 ? std::to_string(static_cast<int>(goal)) + "x" : "";
        std::printf("%-22s %-26s %9.2f %9.3f %6.1f %9.2f %9.3f %6.1f %5s\n", path.c_str(), against.c_str(),
                    p->second.wall, a->second.wall, p->second.wall / a->second.wall, p->second.cpu,
                    a->second.cpu, p->second.cpu / a->second.cpu, goalText.c_str());
    }
    // A first start's writes of the settings file and its syncs, beside its floor's.
    auto first = reporter.times.find("StartupLoadNewPlayer");
    auto floor = reporter.times.find("StartupLoadNewPlayerFloor");
    if (first != reporter.times.end() && floor != reporter.times.end()) {
        auto& f = first->second.counters;
        auto& a = floor->second.counters;
        std::printf("\n%-22s %-26s %9s %9s %15s\n", "first start", "against", "value", "against", "goal");
        std::printf("%-22s %-26s %9.1f %9.1f %15s\n", "settings_writes", "StartupLoadNewPlayerFloor",
                    f["settings_writes"], a["settings_writes"], "<= 3");
        std::printf("%-22s %-26s %9.1f %9.1f %15s\n", "syncs", "StartupLoadNewPlayerFloor", f["syncs"],
                    a["syncs"], "<= floor + 2");
    }
    benchmark::Shutdown();
    return 0;
}
