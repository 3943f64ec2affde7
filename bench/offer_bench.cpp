// Today's offer's daily pick with 300 candidate dragons (gem-priced, unlocking at levels 1 to 5,
// none owned): the catalogue query and one owned count per candidate, as the offer does it,
// beside the floor of one SELECT that joins the owned counts. The catalogue is a copy of the
// sample package's with the extra rows, in a package folder of its own.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "BenchPackage.h"
#include "core/GameApplication.h"
#include "core/db/Statement.h"
#include "store/TodaysOffer.h"
#include "testing/harness.h"

namespace {

constexpr int kCandidates = 300;

using bench_package::run;

// The sample package with 300 more gem dragons of levels 1 to 5: its folders linked, its
// database copied.
std::string offerPackage() {
    sqlite3* copy = nullptr;
    const std::string to = bench_package::copyPackage("velk-offer-bench", copy);
    if (to.empty()) return "";
    run(copy, "BEGIN");
    run(copy, "CREATE TEMP TABLE d AS SELECT * FROM products WHERE productid=3010");
    for (int i = 0; i < kCandidates; ++i) {
        run(copy, "UPDATE d SET productid=" + std::to_string(42000 + i) + ", unlock_levels='" +
                      std::to_string(1 + i % 5) + "'");
        run(copy, "INSERT INTO products SELECT * FROM d");
    }
    run(copy, "COMMIT");
    sqlite3_close(copy);
    return to;
}

class Island : public bench_package::PackageIsland {
  public:
    Island() : PackageIsland(offerPackage()) {}
};

void BM_TodaysOfferPick(benchmark::State& state) {
    Island island;
    TodaysOffer* offer = TodaysOffer::sharedManager();
    int picked = 0;
    for (auto _ : state)
        picked = offer->getProductId();
    benchmark::DoNotOptimize(picked);
    state.counters["candidates"] = kCandidates;
}
BENCHMARK(BM_TodaysOfferPick)->Unit(benchmark::kMillisecond);

// The floor: the candidates and their owned counts in one statement over both databases.
void BM_SelectCandidatesWithOwnedCount(benchmark::State& state) {
    Island island;
    GameApplication* app = GameApplication::sharedApplication();
    sqlite3* db = nullptr;
    sqlite3_open_v2(sqlite3_db_filename(app->ReferenceDatabase, "main"), &db, SQLITE_OPEN_READONLY, nullptr);
    db::Statement attach(db, "ATTACH DATABASE ? AS player");
    attach.bind(1, std::string(sqlite3_db_filename(app->UserDatabase, "main")));
    attach.stepDone();
    long rows = 0;
    for (auto _ : state) {
        db::Statement select(db,
                             "SELECT p.productid FROM products p LEFT JOIN (SELECT productid, COUNT(*) AS n "
                             "FROM player.my_product GROUP BY productid) o ON o.productid = p.productid "
                             "WHERE p.categoryid = 3 AND CAST(p.unlock_levels AS INTEGER) BETWEEN 1 AND 5 "
                             "AND CAST(p.unlock_levels AS INTEGER) <> -99 AND p.price LIKE '2,%' "
                             "AND IFNULL(o.n, 0) = 0");
        rows = 0;
        while (select.stepRow())
            ++rows;
    }
    state.counters["rows"] = static_cast<double>(rows);
    sqlite3_close(db);
}
BENCHMARK(BM_SelectCandidatesWithOwnedCount)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
