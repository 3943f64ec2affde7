// The dragon book's costs that grow with the catalogue and the player's dragons.
//
// The collections tab: built (player rows read, sets checked against the owned dragons) and
// scrolled from top to bottom, with 50 sets of 8 ids and 500 owned dragons; beside its floor, one
// SELECT of the same set and player rows and every cell the scroll shows built again from its
// pictures, texts and skeletons (cell_floor).
// The book: opened (both dragon lists read, the sets tab built) and its tab of every dragon
// scrolled from top to bottom, with 300 catalogue dragons and 2 000 my_product rows; beside its
// floor, one SELECT of the catalogue's dragons and of the owned products and the cells the opening
// and the scroll show built again.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BenchPackage.h"
#include "CellFloor.h"
#include "book/DragonBookPanel.h"
#include "book/DragonCollection.h"
#include "book/DragonariumPanel.h"
#include "core/GameApplication.h"
#include "core/db/RowAccess.h"
#include "core/db/Statement.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/ref.h"
#include "island/GameHud.h"
#include "testing/harness.h"
#include "ui/TabButton.h"

namespace {

void exec(sqlite3* db, const std::string& sql) {
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

// A copy of the sample package with `dragons` catalogue dragons in all (copies of the Earth
// Dragon from 4000 on) and `sets` sets of 8 of them.
std::string bookPackage(int dragons, int sets) {
    sqlite3* db = nullptr;
    const std::string copy = bench_package::copyPackage("velk-bench-book", db);
    if (!db) return copy;
    exec(db, "BEGIN");
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM products WHERE categoryid=3", -1, &count, nullptr);
    const int shipped = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int(count, 0) : 0;
    sqlite3_finalize(count);
    exec(db, "CREATE TEMP TABLE p AS SELECT * FROM products WHERE productid=3001");
    for (int i = 0; i < dragons - shipped; ++i)
        exec(db,
             "UPDATE p SET productid=" + std::to_string(4000 + i) + "; INSERT INTO products SELECT * FROM p");
    exec(db, "DELETE FROM collection_info");
    for (int s = 0; s < sets; ++s) {
        std::string ids;
        for (int k = 0; k < 8; ++k)
            ids += (k ? "," : "") + std::to_string(4000 + (s * 8 + k) % 250);
        exec(db, "INSERT INTO collection_info VALUES (" + std::to_string(s + 1) + ", 'Set', '0', '" + ids +
                     "', " + std::to_string(s + 1) +
                     ", '1,10', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0')");
    }
    exec(db, "COMMIT");
    sqlite3_close(db);
    return copy;
}

// A player on that package with `owned` hatched dragons, started again so the lists hold them.
class BookPlayer {
  public:
    BookPlayer(int dragons, int sets, int owned) : assets_(bookPackage(dragons, sets)) {
        folder_ = harness::makeTempDir("velk-bench-book");
        harness::Options options;
        options.assets = assets_;
        options.data = folder_;
        options.keepData = true;
        run_ =
            std::make_unique<harness::Harness>(options, [] { return std::make_unique<GameApplication>(); });
        run_->launch();
        run_->waitForText("scene GameNode", 30);
        exec(db::userDatabase(), "BEGIN");
        db::Statement insert(
            db::userDatabase(),
            "INSERT INTO my_product (productid, seedid, my_level, createat, collect_time_stamp, "
            "tileposx, tileposy, prd_view, is_rotate, time_stamp, my_product_id, "
            "level_time_stamp, ext1, ext2, ext3, ext4, ext5, ext6, ext7, ext8, ext9) VALUES "
            "(?, 0, 16, 0, 0, 0, 0, 0, 0, 0, '0', 0, '0', '0', '0', '0', '0', '0', '0', '0', '0')");
        for (int i = 0; i < owned; ++i) {
            insert.bind(1, 4000 + i % 250);
            insert.stepDone();
            insert.reset();
        }
        exec(db::userDatabase(), "COMMIT");
        run_->restart();
        run_->waitForText("scene GameNode", 30);
        engine::Log::setSink([](const std::string&) {});
    }
    ~BookPlayer() {
        engine::Log::setSink(nullptr);
        run_->shutdown(true);
        harness::removeTree(folder_);
        std::filesystem::remove_all(assets_);
    }
    GameHud* hud() const { return GameApplication::sharedApplication()->currentHud; }

  private:
    std::string assets_;
    std::string folder_;
    std::unique_ptr<harness::Harness> run_;
};

// Moves the table's content from its top to its bottom, a view's height at a time; with `cells`,
// the cells built on the way are taken into it.
int scrollThrough(engine::TableView* table, std::vector<cell_floor::Shape>* cells = nullptr) {
    std::set<ssize_t> seen;
    auto take = [&] {
        if (cells) cell_floor::collectNewCells(table, seen, *cells);
    };
    take();
    int steps = 0;
    const float top = table->minContainerOffset().y;
    const float bottom = table->maxContainerOffset().y;
    const float step = table->getViewSize().height;
    for (float y = top; y < bottom; y += step, ++steps) {
        table->setContentOffset(engine::Vec2(0, y));
        take();
    }
    table->setContentOffset(engine::Vec2(0, bottom));
    take();
    return steps + 1;
}

// The cells built again on the HUD and taken off, as the timed tab and book are.
void buildCellsOnce(GameHud* hud, const std::vector<cell_floor::Shape>& cells) {
    engine::Node* built = cell_floor::buildCells(cells);
    hud->addChild(built, 1);
    built->removeFromParentAndCleanup(true);
}

void BM_CollectionsTabBuildAndScroll(benchmark::State& state) {
    BookPlayer player(300, 50, 500);
    for (auto _ : state) {
        DragonCollection* tab = DragonCollection::create(false);
        player.hud()->addChild(tab, 1);
        benchmark::DoNotOptimize(scrollThrough(tab->tableView));
        tab->removeFromParentAndCleanup(true);
    }
}
BENCHMARK(BM_CollectionsTabBuildAndScroll)->Unit(benchmark::kMillisecond);

// The floor: the sets and the player's rows of them in one statement each, and every cell the
// tab's build and scroll show built again.
void BM_CollectionsFloor(benchmark::State& state) {
    BookPlayer player(300, 50, 500);
    std::vector<cell_floor::Shape> cells;
    {
        DragonCollection* tab = DragonCollection::create(false);
        player.hud()->addChild(tab, 1);
        scrollThrough(tab->tableView, &cells);
        tab->removeFromParentAndCleanup(true);
    }
    for (auto _ : state) {
        const int rows = bench_package::countRows(db::referenceDatabase(),
                                                  "SELECT * FROM collection_info ORDER BY collection_order") +
                         bench_package::countRows(db::userDatabase(), "SELECT * FROM my_collection");
        benchmark::DoNotOptimize(rows);
        buildCellsOnce(player.hud(), cells);
    }
    state.counters["cells"] = static_cast<double>(cells.size());
    state.counters["nodes"] = static_cast<double>(cell_floor::countNodes(cells));
}
BENCHMARK(BM_CollectionsFloor)->Unit(benchmark::kMillisecond);

void BM_BookOpenAndScrollAllDragons(benchmark::State& state) {
    BookPlayer player(300, 6, 2000);
    for (auto _ : state) {
        player.hud()->loadStorePanel(701);
        DragonBookPanel* book = DragonBookPanel::sharedManager();
        book->tabButtons.at(3)->activate();
        auto* all = static_cast<DragonariumPanel*>(book->tabContent);
        benchmark::DoNotOptimize(scrollThrough(all->tableView));
        book->removeFromParentAndCleanup(true);
    }
}
BENCHMARK(BM_BookOpenAndScrollAllDragons)->Unit(benchmark::kMillisecond);

// The floor: the catalogue's dragons and the owned products in one statement each, and the cells
// the book's opening (its sets tab) and the scroll of every dragon show built again.
void BM_BookFloor(benchmark::State& state) {
    BookPlayer player(300, 6, 2000);
    std::vector<cell_floor::Shape> cells;
    {
        player.hud()->loadStorePanel(701);
        DragonBookPanel* book = DragonBookPanel::sharedManager();
        cell_floor::collectCells(book, cells);
        book->tabButtons.at(3)->activate();
        scrollThrough(static_cast<DragonariumPanel*>(book->tabContent)->tableView, &cells);
        book->removeFromParentAndCleanup(true);
    }
    for (auto _ : state) {
        int rows = 0;
        db::Statement all(db::referenceDatabase(), "SELECT * FROM products WHERE categoryid=3");
        while (all.stepRow())
            ++rows;
        db::Statement owned(db::userDatabase(), "SELECT DISTINCT productid FROM my_product");
        while (owned.stepRow())
            ++rows;
        benchmark::DoNotOptimize(rows);
        buildCellsOnce(player.hud(), cells);
    }
    state.counters["cells"] = static_cast<double>(cells.size());
    state.counters["nodes"] = static_cast<double>(cell_floor::countNodes(cells));
}
BENCHMARK(BM_BookFloor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
