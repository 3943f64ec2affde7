// The store's dragon page with 200 dragons in the catalogue: building the page, and the cells it
// makes while the strip is scrolled from end to end, each beside its floor: one SELECT of the
// page's rows and the cells it shows (at rest, or over the whole scroll) built again from their
// pictures, texts and skeletons (cell_floor);
// and the farm's crop list with 50 crops. The catalogue is a copy of the sample package's with the
// extra rows, in a package folder of its own.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BenchPackage.h"
#include "CellFloor.h"
#include "catalogue/ProductList.h"
#include "core/GameApplication.h"
#include "core/db/Statement.h"
#include "engine/ref.h"
#include "panels/FarmProductList.h"
#include "testing/harness.h"

namespace {

constexpr int kDragons = 200;
constexpr int kCrops = 50;

using bench_package::run;

// The sample package with 200 dragons and 50 crops: its folders linked, its database copied.
std::string widePackage() {
    sqlite3* copy = nullptr;
    const std::string to = bench_package::copyPackage("velk-store-bench", copy);
    if (to.empty()) return "";
    run(copy, "BEGIN");
    run(copy, "CREATE TEMP TABLE d AS SELECT * FROM products WHERE productid=3001");
    for (int i = 0, n = 0; n < kDragons; ++i) {
        db::Statement count(copy, "SELECT COUNT(*) FROM products WHERE categoryid=3");
        count.stepRow();
        n = count.columnInt(0);
        if (n >= kDragons) break;
        run(copy, "UPDATE d SET productid=" + std::to_string(40000 + i) + ", unlock_levels='" +
                      std::to_string(1 + i % 200) + "'");
        run(copy, "INSERT INTO products SELECT * FROM d");
    }
    run(copy, "CREATE TEMP TABLE c AS SELECT * FROM products WHERE productid=1101");
    run(copy, "CREATE TEMP TABLE l AS SELECT * FROM products_level WHERE productid=1101");
    for (int i = 0;; ++i) {
        db::Statement count(copy, "SELECT COUNT(*) FROM products WHERE categoryid=101");
        count.stepRow();
        if (count.columnInt(0) >= kCrops) break;
        const std::string id = std::to_string(41000 + i);
        run(copy, "UPDATE c SET productid=" + id);
        run(copy, "INSERT INTO products SELECT * FROM c");
        run(copy, "UPDATE l SET productid=" + id + ", primary_key=NULL");
        run(copy, "INSERT INTO products_level SELECT * FROM l");
    }
    run(copy, "COMMIT");
    sqlite3_close(copy);
    return to;
}

class Island : public bench_package::PackageIsland {
  public:
    Island() : PackageIsland(widePackage()) {}
};

// A dragon page that counts the cells it builds.
class CountingList : public ProductList {
  public:
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override {
        ++cellsMade;
        return ProductList::tableCellAtIndex(table, idx);
    }
    long cellsMade = 0;
};

void BM_DragonPageBuild(benchmark::State& state) {
    Island island;
    size_t products = 0;
    for (auto _ : state) {
        ProductList* page = ProductList::create(8);
        products = page->shownProducts.size();
        engine::AutoreleasePool::instance().drain();
    }
    state.counters["products"] = static_cast<double>(products);
}
BENCHMARK(BM_DragonPageBuild)->Unit(benchmark::kMillisecond);

void BM_DragonPageScrollAcross(benchmark::State& state) {
    Island island;
    auto* page = engine::createWith<CountingList>(8);
    page->retain();
    engine::TableView* table = page->productTable;
    const float cell = page->cellSizeForTable(table).width;
    const float end = table->getContainer()->getContentSize().width - table->getViewSize().width;
    long cells = 0;
    for (auto _ : state) {
        page->cellsMade = 0;
        for (float x = 0; x <= end; x += cell / 2)
            table->setContentOffset(engine::Vec2(-x, 0));
        table->setContentOffset(engine::Vec2(0, 0));
        cells = page->cellsMade;
    }
    state.counters["cells"] = static_cast<double>(cells);
    state.counters["products"] = static_cast<double>(page->shownProducts.size());
    page->release();
    engine::AutoreleasePool::instance().drain();
}
BENCHMARK(BM_DragonPageScrollAcross)->Unit(benchmark::kMillisecond);

// The page's rows, read with one SELECT.
long selectDragonRows() {
    db::Statement select(GameApplication::sharedApplication()->ReferenceDatabase,
                         "SELECT * FROM products WHERE categoryid=3");
    long rows = 0;
    while (select.stepRow())
        ++rows;
    return rows;
}

// The floor of a page's build or scroll: its rows read, then `cells` built again.
void dragonPageFloor(benchmark::State& state, const std::vector<cell_floor::Shape>& cells) {
    long rows = 0;
    for (auto _ : state) {
        rows = selectDragonRows();
        benchmark::DoNotOptimize(cell_floor::buildCells(cells));
        engine::AutoreleasePool::instance().drain();
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["cells"] = static_cast<double>(cells.size());
    state.counters["nodes"] = static_cast<double>(cell_floor::countNodes(cells));
}

// The build's floor: the rows and the cells the page shows at rest.
void BM_DragonPageFloor(benchmark::State& state) {
    Island island;
    std::vector<cell_floor::Shape> cells;
    cell_floor::collectCells(ProductList::create(8), cells);
    engine::AutoreleasePool::instance().drain();
    dragonPageFloor(state, cells);
}
BENCHMARK(BM_DragonPageFloor)->Unit(benchmark::kMillisecond);

// The scroll's floor: the rows and every cell the scroll from end to end shows.
void BM_DragonPageScrollFloor(benchmark::State& state) {
    Island island;
    std::vector<cell_floor::Shape> cells;
    {
        ProductList* page = ProductList::create(8);
        page->retain();
        engine::TableView* table = page->productTable;
        const float cell = page->cellSizeForTable(table).width;
        const float end = table->getContainer()->getContentSize().width - table->getViewSize().width;
        std::set<ssize_t> seen;
        cell_floor::collectNewCells(table, seen, cells);
        for (float x = 0; x <= end; x += cell / 2) {
            table->setContentOffset(engine::Vec2(-x, 0));
            cell_floor::collectNewCells(table, seen, cells);
        }
        page->release();
        engine::AutoreleasePool::instance().drain();
    }
    dragonPageFloor(state, cells);
}
BENCHMARK(BM_DragonPageScrollFloor)->Unit(benchmark::kMillisecond);

void BM_CropListBuild(benchmark::State& state) {
    Island island;
    size_t crops = 0;
    for (auto _ : state) {
        FarmProductList* list = FarmProductList::create();
        crops = list->crops.size();
        engine::AutoreleasePool::instance().drain();
    }
    state.counters["crops"] = static_cast<double>(crops);
}
BENCHMARK(BM_CropListBuild)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
