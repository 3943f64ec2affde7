// The row layer's paths whose cost grows with the catalogue, and the cost of one currency change,
// each beside its floor: the catalogue fill beside one plain SELECT of the same rows, a catalogue
// look-up beside copying the row found by its index, a currency change beside the one UPDATE and
// SELECT it needs. The currency change is measured with the disk sync the game has and without
// it, since the sync alone would hide the statements around it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/GameApplication.h"
#include "core/db/DBProduct.h"
#include "core/db/DBResources.h"
#include "core/db/GameReports.h"
#include "core/db/OwnedLists.h"
#include "core/db/ReadTransaction.h"
#include "engine/registry.h"

namespace {

// Nothing to record: the score bar refresh is not what is measured.
class SilentReports : public GameReports {
  public:
    void reloadGoals() override {}
    void openLevelUpPanel() override {}
    void sendAnalyticsEvent(const std::string&, const std::string&, const std::string&, int) override {}
    void addGemsInPiggyBank(int, int) override {}
    void restoreAllChallenge() override {}
    void updateResource() override {}
    void updateExperience() override {}
    void updateTopBuilder() override {}
    void inAppPurchaseCallBack(const std::string&) override {}
};

// The row layer prints a line for every resource it stores; while a benchmark runs that line goes
// nowhere, and the report printed after it is left alone.
class QuietStdout {
  public:
    QuietStdout() {
        fflush(stdout);
        saved_ = dup(1);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        close(null);
    }
    ~QuietStdout() {
        fflush(stdout);
        dup2(saved_, 1);
        close(saved_);
    }

  private:
    int saved_;
};

void run(sqlite3* db, const std::string& sql) {
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

// A catalogue of `products` rows and the three currency rows, in a temporary folder.
class World {
  public:
    explicit World(int products, bool sync = true) {
        std::string pattern = (std::filesystem::temp_directory_path() / "velk-dbbench-XXXXXX").string();
        folder_ = mkdtemp(pattern.data()) ? pattern : std::string();
        app_ = std::make_unique<GameApplication>();
        sqlite3_open((folder_ + "/reference.sqlite").c_str(), &app_->ReferenceDatabase);
        sqlite3_open((folder_ + "/user.sqlite").c_str(), &app_->UserDatabase);
        app_->viewMode = 1;
        if (!sync) run(user(), "PRAGMA synchronous=OFF");
        std::string columns = "productid INTEGER PRIMARY KEY";
        for (int c = 1; c < 34; ++c)
            columns += ", c" + std::to_string(c) + (c == 5 || c == 6 ? " INTEGER" : " TEXT");
        run(ref(), "CREATE TABLE products (" + columns + ")");
        run(ref(), "BEGIN");
        for (int id = 1; id <= products; ++id) {
            std::string row = std::to_string(id) + ", 'Dragon " + std::to_string(id) + "'";
            for (int c = 2; c < 34; ++c)
                row += c == 5 ? ", 3" : c == 8 ? ", '3;3,9,15'" : ", '0'";
            run(ref(), "INSERT INTO products VALUES (" + row + ")");
        }
        run(ref(), "COMMIT");
        run(user(),
            "CREATE TABLE resources (resourceid INTEGER PRIMARY KEY, resource_name TEXT, amount INTEGER, "
            "capacity INTEGER, c1 TEXT, c2 TEXT, c3 TEXT, c4 TEXT, c5 TEXT, c6 TEXT, c7 TEXT, c8 TEXT, c9 "
            "TEXT)");
        for (const char* row :
             {"1, 'Coins', 500, 1000000000", "2, 'Gems', 50, 1000000000", "3, 'Food', 90, 1000000"})
            run(user(), std::string("INSERT INTO resources VALUES (") + row +
                            ", '0','0','0','0','0','0','0','0','0')");
        GameReports::install(&reports_);
        OwnedLists::install(&lists_);
        lists_.reloadAllResources();
    }
    ~World() {
        GameReports::install(nullptr);
        OwnedLists::install(nullptr);
        engine::Registry::resetAll();
        sqlite3_close(app_->ReferenceDatabase);
        sqlite3_close(app_->UserDatabase);
        app_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    sqlite3* ref() const { return app_->ReferenceDatabase; }
    sqlite3* user() const { return app_->UserDatabase; }

  private:
    std::string folder_;
    std::unique_ptr<GameApplication> app_;
    SilentReports reports_;
    RowLayerLists lists_;
};

void CatalogueFill(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        engine::Registry::resetAll();
        state.ResumeTiming();
        // As the load fills it: inside its read transaction.
        db::ReadTransaction reads(world.ref());
        benchmark::DoNotOptimize(DBProduct::getAllProductInfo().size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The floor: every row and column of the catalogue from one SELECT.
void CatalogueFillFloor(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(world.ref(), "SELECT * FROM products", -1, &s, nullptr);
        std::vector<std::string> texts;
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < 34; ++c) {
                const unsigned char* t = sqlite3_column_text(s, c);
                texts.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
            }
        }
        sqlite3_finalize(s);
        benchmark::DoNotOptimize(texts.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void GetProductInfo(benchmark::State& state) {
    const int products = static_cast<int>(state.range(0));
    World world(products);
    DBProduct::getAllProductInfo();
    int id = 0;
    for (auto _ : state) {
        id = id * 7 % products + 1;  // spread over the catalogue, the last rows included
        benchmark::DoNotOptimize(DBProduct::getProductInfo(id)->productid);
    }
}

// The floor: copying the row found by its index, the least an in-memory look-up can do.
void GetProductInfoFloor(benchmark::State& state) {
    const int products = static_cast<int>(state.range(0));
    World world(products);
    const auto& rows = DBProduct::getAllProductInfo();
    int id = 0;
    for (auto _ : state) {
        id = id * 7 % products + 1;
        benchmark::DoNotOptimize(std::make_unique<DBProduct>(*rows[static_cast<size_t>(id) - 1])->productid);
    }
}

void AddResource(benchmark::State& state) {
    World world(1, state.range(0) != 0);
    QuietStdout quiet;
    int sign = 1;
    for (auto _ : state) {
        DBResources::addResource(1, sign * 5);
        sign = -sign;
    }
}

// The floor: the one UPDATE it writes and one SELECT of the three rows it reads back.
void AddResourceFloor(benchmark::State& state) {
    World world(1, state.range(0) != 0);
    // Compiled once, as the game keeps its compiled statements.
    sqlite3_stmt* update = nullptr;
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(world.user(), "UPDATE resources SET amount=amount+? WHERE resourceid=1", -1, &update,
                       nullptr);
    sqlite3_prepare_v2(world.user(), "SELECT * FROM resources", -1, &read, nullptr);
    int sign = 1;
    for (auto _ : state) {
        sqlite3_bind_int(update, 1, sign * 5);
        sqlite3_step(update);
        sqlite3_reset(update);
        sign = -sign;
        int rows = 0;
        while (sqlite3_step(read) == SQLITE_ROW)
            ++rows;
        sqlite3_reset(read);
        benchmark::DoNotOptimize(rows);
    }
    sqlite3_finalize(update);
    sqlite3_finalize(read);
}

}  // namespace

BENCHMARK(CatalogueFill)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(CatalogueFillFloor)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(GetProductInfo)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(GetProductInfoFloor)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(AddResource)->ArgName("sync")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(AddResourceFloor)->ArgName("sync")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();

BENCHMARK_MAIN();
