// The ship's orders.
//
// Current order: DBOrders::getCurrentOrder on a fresh run over 1 000 and 10 000 order rows (all
// returned but a docked one and a waiting one at the end, the longest walk), beside the floor:
// one "SELECT * FROM orders WHERE order_status<4" stepped to its end, every column read. The
// current order reads every row once, by its key, so it should cost a small multiple of the
// floor and grow with it.
//
// Generation: one order's content at level 51 (twelve lines) drawn from the six sample orbs.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/Statement.h"
#include "core/db/Transaction.h"
#include "engine/registry.h"
#include "orbs/DBOrbs.h"
#include "orbs/DBOrders.h"

namespace {

struct Fixture {
    Fixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velk-orders-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        app = std::make_unique<GameApplication>();
        sqlite3_open((folder + "/user.sqlite").c_str(), &app->UserDatabase);
        sqlite3_open((folder + "/reference.sqlite").c_str(), &app->ReferenceDatabase);
        exec(app->UserDatabase, "PRAGMA synchronous=OFF");
        for (const std::string& definition : GlobalConstants::TableDefinitions)
            exec(app->UserDatabase, definition);
        exec(app->ReferenceDatabase,
             "CREATE TABLE orbs (orbid INTEGER PRIMARY KEY, orb_name TEXT, levelid INTEGER, element_ids TEXT, "
             "gather_cost TEXT, orb_info TEXT, gather_time TEXT, region INTEGER, orb_rewards TEXT, "
             "orb_experience INTEGER, ext1 TEXT, ext2 TEXT, ext3 TEXT, ext4 TEXT, ext5 TEXT, ext6 TEXT, "
             "ext7 TEXT, ext8 TEXT, ext9 TEXT)");
        for (int id = 1; id <= 6; ++id)
            exec(app->ReferenceDatabase, "INSERT INTO orbs VALUES (" + std::to_string(id) + ", 'Orb', " +
                                             std::to_string(id) +
                                             ", '1', '1,50', '0', '10m', 1, '1,100;0,5', 5, '0', '0', '0', '0', "
                                             "'0', '0', '0', '0', '0')");
    }
    ~Fixture() {
        engine::Registry::resetAll();
        sqlite3_close(app->UserDatabase);
        sqlite3_close(app->ReferenceDatabase);
        app.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    static void exec(sqlite3* db, const std::string& sql) { sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }
    // `count` orders: returned ones, then one docked and one waiting.
    void fillOrders(int count) {
        exec(app->UserDatabase, "DELETE FROM orders");
        db::Transaction transaction(app->UserDatabase);
        for (int i = 0; i < count; ++i) {
            const int status = i == count - 2 ? 1 : i == count - 1 ? 0 : 4;
            exec(app->UserDatabase,
                 "INSERT INTO orders (order_name, order_description, order_type, order_start_time, "
                 "order_fill_time, order_rewards, order_experience, order_complete_reward, order_values, "
                 "my_order_values, order_status, ext1, ext2, ext3, ext4, ext5, ext6, ext7, ext8, ext9) VALUES "
                 "('Name', 'Description', 1, 1800000000, '16h', '1,200;0,10-1,100;0,5', '10-5', "
                 "'0,15;1,150;2,5', '1,1,2-1,2,1', '1,1,0-1,2,0', " +
                     std::to_string(status) + ", '0', '0', '0', '0', '0', '0', '0', '0', '0')");
        }
    }

    std::string folder;
    std::unique_ptr<GameApplication> app;
};

void BM_CurrentOrder(benchmark::State& state) {
    Fixture f;
    f.fillOrders(static_cast<int>(state.range(0)));
    int id = 0;
    for (auto _ : state) {
        // A new run: the orders are read again.
        state.PauseTiming();
        engine::Registry::resetAll();
        state.ResumeTiming();
        DBOrders* order = DBOrders::getCurrentOrder();
        id = order ? order->orderid : 0;
        benchmark::DoNotOptimize(id);
    }
    state.counters["orderid"] = id;
}
BENCHMARK(BM_CurrentOrder)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CurrentOrderFloor(benchmark::State& state) {
    Fixture f;
    f.fillOrders(static_cast<int>(state.range(0)));
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        db::Statement s(f.app->UserDatabase, "SELECT * FROM orders WHERE order_status<4");
        while (s.stepRow()) {
            for (int c = 0; c < 21; ++c)
                benchmark::DoNotOptimize(c == 0 || c == 3 || c == 4 || c == 11 ? s.columnInt(c) : 0);
            benchmark::DoNotOptimize(s.columnText(5));
            ++rows;
        }
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_CurrentOrderFloor)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_GenerationAtLevel51(benchmark::State& state) {
    Fixture f;
    const std::vector<std::unique_ptr<DBOrbs>> orbs = DBOrbs::loadOrbsFromDb();
    std::vector<const DBOrbs*> pool;
    for (const auto& orb : orbs)
        pool.push_back(orb.get());
    std::mt19937 draws(51);
    size_t length = 0;
    for (auto _ : state) {
        const std::vector<std::string> content =
            DBOrders::getOrderInfo(51, pool, [&draws] { return static_cast<uint32_t>(draws()); });
        length = content.empty() ? 0 : content[3].size();
        benchmark::DoNotOptimize(length);
    }
    state.counters["pool"] = static_cast<double>(pool.size());
}
BENCHMARK(BM_GenerationAtLevel51);

}  // namespace

BENCHMARK_MAIN();
