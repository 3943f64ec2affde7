// The merge board with 20, 100 and 500 open dragons: the frame in which their coin round pays
// (each dragon earns a coin every 5 s, so a minute holds twelve rounds), played in real frames,
// beside its floor. The merge test of a released dragon that finds no partner (it walks the whole
// page), and the page reload of 500 items beside its floor. The rounds' ratios to their floor are
// printed at the end, with a frame between two rounds of 500 (what the board costs every frame).
// Floor of the coin round: one commit holding one UPDATE of the coin row by the round's sum.
// Floor of the page reload: one range SELECT of the page's rows, each row's level read.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <time.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "BenchTimes.h"
#include "core/GameApplication.h"
#include "core/db/DBResources.h"
#include "core/db/Statement.h"
#include "core/db/Transaction.h"
#include "engine/settings.h"
#include "island/GameHud.h"
#include "minigames/MargeGamePlay.h"
#include "minigames/MargeManager.h"
#include "minigames/MargeProduct.h"
#include "minigames/MargeProductData.h"
#include "testing/harness.h"

namespace {

// A new player's game with `items` open level-0 dragons on page 0 and, unless asked not to, the
// board open on them.
class Board {
  public:
    explicit Board(int items, bool openBoard = true) {
        harness::Options options;
        run_ =
            std::make_unique<harness::Harness>(options, [] { return std::make_unique<GameApplication>(); });
        run_->launch();
        run_->waitForText("scene GameNode", 30);
        run_->advance(0.2);
        sqlite3* db = GameApplication::sharedApplication()->UserDatabase;
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 0; i < items; ++i) {
            db::Statement insert(
                db,
                "INSERT INTO my_marge_products (product_index,is_box,ext1,ext2,ext3,ext4,ext5,ext6,"
                "ext7,ext8,ext9) VALUES(0,2,'0','0','0','0','0','0','0','0','0')");
            insert.stepDone();
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        engine::UserDefault::getInstance()->setBoolForKey("isMargeFirstTime", true);
        MargeManager::sharedManager()->loadMargeProductData(0);
        if (!openBoard) return;
        board_ = MargeGamePlay::create();
        GameApplication::sharedApplication()->currentHud->addChild(board_, 3);
        run_->frame();
    }
    ~Board() { run_->shutdown(true); }
    MargeGamePlay* board() const { return board_; }
    harness::Harness& harness() const { return *run_; }

  private:
    std::unique_ptr<harness::Harness> run_;
    MargeGamePlay* board_ = nullptr;
};

constexpr int kTicksPerMinute = 12;

// One frame step on the thread's CPU clock. Apart, so that a call profiler can collect the round's
// frames alone: valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*timedFrame*'.
[[gnu::noinline]] double timedFrame(harness::Harness& run) {
    const double start = threadSeconds();
    run.frame();
    return threadSeconds() - start;
}

constexpr int kFramesPerRound = 300;  // 5 s at 60 frames a second

// Frames are stepped as the game steps them until the one in which the round pays; only that
// frame is timed (on the thread's CPU clock) and its statements counted. The first round is found
// by stepping; each later one comes a whole round of frames after it.
void BM_CoinTickRound(benchmark::State& state) {
    Board game(static_cast<int>(state.range(0)));
    harness::Harness& run = game.harness();
    for (int before = DBResources::amountOfResource(1); DBResources::amountOfResource(1) == before;)
        run.frame();
    double total = 0;
    int64_t statements = 0;
    for (auto _ : state) {
        for (int frame = 1; frame < kFramesPerRound; ++frame)
            run.frame();
        for (;;) {
            const int before = DBResources::amountOfResource(1);
            db::StatementCounter counter(GameApplication::sharedApplication()->UserDatabase);
            const double spent = timedFrame(run);
            if (DBResources::amountOfResource(1) == before) continue;
            state.SetIterationTime(spent);
            total += spent;
            statements += counter.count();
            break;
        }
    }
    state.counters["statements"] =
        benchmark::Counter(static_cast<double>(statements), benchmark::Counter::kAvgIterations);
    state.counters["dragons"] = static_cast<double>(game.board()->items.size());
    meanTimes()["round/" + std::to_string(state.range(0))] = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CoinTickRound)->Arg(20)->Arg(100)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond);

// A frame of the same board halfway between two rounds: what every frame costs with that many
// dragons on it (their animations), so the round's own work is the difference.
[[gnu::noinline]] double timedQuietFrame(harness::Harness& run) {
    const double start = threadSeconds();
    run.frame();
    return threadSeconds() - start;
}

void BM_FrameBetweenRounds(benchmark::State& state) {
    Board game(static_cast<int>(state.range(0)));
    harness::Harness& run = game.harness();
    for (int before = DBResources::amountOfResource(1); DBResources::amountOfResource(1) == before;)
        run.frame();
    for (int frame = 0; frame < kFramesPerRound / 2; ++frame)
        run.frame();
    double total = 0;
    for (auto _ : state) {
        const double spent = timedQuietFrame(run);
        state.SetIterationTime(spent);
        total += spent;
        // Back to the same point between rounds, the round's own frames untimed.
        for (int frame = 1; frame < kFramesPerRound; ++frame)
            run.frame();
    }
    meanTimes()["quiet/" + std::to_string(state.range(0))] = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameBetweenRounds)->Arg(500)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

// The floor of a round, whatever its size: one commit holding one UPDATE of the coin row.
void BM_CoinRoundFloor(benchmark::State& state) {
    Board game(0, false);
    sqlite3* db = GameApplication::sharedApplication()->UserDatabase;
    double total = 0;
    for (auto _ : state) {
        const double start = threadSeconds();
        {
            db::Transaction transaction(db);
            db::Statement update(db, "UPDATE resources SET amount=amount+? WHERE resourceid=1");
            update.bind(1, 1);
            update.stepDone();
        }
        total += threadSeconds() - start;
    }
    state.counters["writes_per_minute"] = kTicksPerMinute;
    meanTimes()["floor"] = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CoinRoundFloor)->Unit(benchmark::kMillisecond);

void BM_ReleaseWithoutAPartner(benchmark::State& state) {
    Board game(static_cast<int>(state.range(0)));
    MargeGamePlay* board = game.board();
    // The last dragon is of another level, so the walk finds no partner and changes nothing.
    MargeProduct* released = board->items.back();
    released->data()->row->product_index = 1;
    for (auto _ : state)
        board->setCollidWithOthers(released);
}
BENCHMARK(BM_ReleaseWithoutAPartner)->Arg(20)->Arg(100)->Arg(500);

void BM_PageReload(benchmark::State& state) {
    Board game(500, false);
    const double start = threadSeconds();
    for (auto _ : state)
        MargeProductData::reloadeMargeProductData();
    meanTimes()["reload"] = (threadSeconds() - start) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PageReload)->Unit(benchmark::kMillisecond);

void BM_OneRangeSelect(benchmark::State& state) {
    Board game(500, false);
    sqlite3* db = GameApplication::sharedApplication()->UserDatabase;
    const double start = threadSeconds();
    for (auto _ : state) {
        db::Statement select(db,
                             "SELECT * FROM my_marge_products WHERE product_index>=? AND product_index<?");
        select.bind(1, 0);
        select.bind(2, 10);
        int rows = 0;
        while (select.stepRow()) {
            benchmark::DoNotOptimize(select.columnInt(1));
            ++rows;
        }
        benchmark::DoNotOptimize(rows);
    }
    meanTimes()["reload floor"] = (threadSeconds() - start) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OneRangeSelect)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!runBenchmarks(argc, argv)) return 1;
    const auto& times = meanTimes();
    const auto floor = times.find("floor");
    if (floor != times.end() && floor->second > 0)
        for (const auto& [name, seconds] : times)
            if (name.rfind("round/", 0) == 0)
                printBesideFloor("coin round of " + name.substr(6) + " dragons", seconds, floor->second);
    for (const auto& [name, seconds] : times) {
        if (name.rfind("quiet/", 0) != 0) continue;
        const auto round = times.find("round/" + name.substr(6));
        if (round == times.end()) continue;
        std::printf("frame between rounds with %s dragons: %.3f ms CPU; the round adds %.3f ms\n",
                    name.substr(6).c_str(), seconds * 1e3, (round->second - seconds) * 1e3);
    }
    const auto reload = times.find("reload");
    const auto reloadFloor = times.find("reload floor");
    if (reload != times.end() && reloadFloor != times.end() && reloadFloor->second > 0)
        printBesideFloor("page reload of 500 items", reload->second, reloadFloor->second);
    return 0;
}
