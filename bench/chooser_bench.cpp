// The first team chooser's OK, whose cost grows with the player's dragons: it writes every
// fighter's row (one UPDATE a fighter) in one transaction, measured with 300 and 500 dragons,
// beside one UPDATE statement of all the rows in one transaction. Each reports the UPDATEs and
// the commits it ran as counters.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstring>
#include <memory>
#include <string>

#include "battle/DBMyFighter.h"
#include "core/GameApplication.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/Statement.h"
#include "core/db/Transaction.h"
#include "engine/ref.h"
#include "fight/ChooseTeamMember.h"
#include "testing/harness.h"

namespace {

// Both benchmarks launch the real game through Game, which replaces the player's dragons with a
// chosen number of copies and then hooks a trace callback onto the user database. The callback
// raises these two totals whenever a statement starts. A benchmark zeroes what it reads just
// before the measured work and adds it to its own sum just after, so setup and clean-up stay out
// of the counters. The totals are shared by the whole program, so only one Game should be counting
// at a time.
int updates = 0;
int commits = 0;

// For this trace event SQLite passes the prepared statement as the third argument, and its SQL
// text is matched by its first letters, case included. RELEASE counts as a commit because
// releasing an outermost savepoint commits; BEGIN and INSERT add nothing.
int countUpdate(unsigned, void*, void* statement, void*) {
    const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
    if (sql && std::strncmp(sql, "UPDATE", 6) == 0) ++updates;
    if (sql && (std::strncmp(sql, "COMMIT", 6) == 0 || std::strncmp(sql, "RELEASE", 7) == 0)) ++commits;
    return 0;
}

// Keeps the game running for one benchmark. The trace is set after the rows are inserted and
// removed before shutdown, so neither stage is counted.
class Game {
  public:
    explicit Game(int dragons) {
        run_ = std::make_unique<harness::Harness>(harness::Options{},
                                                  [] { return std::make_unique<GameApplication>(); });
        run_->launch();
        // The dragon lists are replaced only after the game has had up to 30 seconds to show this
        // scene.
        run_->waitForText("scene GameNode", 30);
        GameApplication* a = app();
        // Every dragon a level-5 copy of one fighter; only the first is in the tower's team.
        DBMyProduct dragonRow;
        dragonRow.my_level = 20;
        dragonRow.productid = 3001;
        DBMyFighter fighterRow;
        fighterRow.productid = dragonRow.productid;
        fighterRow.fighter_level = 5;
        fighterRow.ownership = 1;
        const std::shared_ptr<DBProduct> catalogue(DBProduct::getProductInfo(dragonRow.productid));
        // The four lists run in parallel: index i is the same dragon in each. Assigning drops
        // whatever the launch had put in them. All entries share one catalogue object and one
        // attributes object, while products and fighters get their own copy per dragon below.
        a->dragonProducts.assign(static_cast<size_t>(dragons), nullptr);
        a->dragonProductInfos.assign(static_cast<size_t>(dragons), catalogue);
        a->dragonFighters.assign(static_cast<size_t>(dragons), nullptr);
        a->dragonFighterAttributes.assign(static_cast<size_t>(dragons),
                                          std::make_shared<DBFighterAttributes>());
        db::Transaction transaction(a->UserDatabase);
        for (size_t i = 0; i < static_cast<size_t>(dragons); ++i) {
            // With 300 dragons the ids run from 7000 to 7299, and each fighter points at its
            // dragon through the same number.
            dragonRow.my_productid = 7000 + static_cast<int>(i);
            fighterRow.my_productid = dragonRow.my_productid;
            fighterRow.team_info = fighterRow.fighter_order = i == 0 ? "1101,1" : "0";
            a->dragonProducts[i] = std::make_shared<DBMyProduct>(dragonRow);
            a->dragonFighters[i] = std::make_shared<DBMyFighter>(fighterRow);
            // Called on the stored copy rather than on the template, because the fighters in this
            // list are the ones whose my_fighterid is used later.
            a->dragonFighters[i]->insertIntoDatabase();
        }
        transaction.commit();
        sqlite3_trace_v2(a->UserDatabase, SQLITE_TRACE_STMT, countUpdate, nullptr);
    }
    ~Game() {
        sqlite3_trace_v2(app()->UserDatabase, 0, nullptr, nullptr);
        run_->shutdown(true);
    }
    static GameApplication* app() { return GameApplication::sharedApplication(); }

  private:
    std::unique_ptr<harness::Harness> run_;
};

void BM_ChooserOk(benchmark::State& state) {
    Game game(static_cast<int>(state.range(0)));
    int64_t ranUpdates = 0, ranCommits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The tower's team: OK tells no scene.
        ChooseTeamMember* chooser = ChooseTeamMember::create(nullptr, 1101, 0);
        // Keeps the chooser alive until the explicit release; draining the pool afterwards, also
        // untimed, stops choosers from piling up over the iterations.
        chooser->retain();
        // Zeroed after create, so statements run while building the chooser are left out.
        updates = commits = 0;
        state.ResumeTiming();
        chooser->finishCallBack(nullptr);
        state.PauseTiming();
        ranUpdates += updates;
        ranCommits += commits;
        chooser->release();
        engine::AutoreleasePool::instance().drain();
        state.ResumeTiming();
    }
    // kAvgIterations divides the sum by the iterations: 3000 UPDATEs over 10 passes are reported
    // as 300.
    state.counters["updates"] =
        benchmark::Counter(static_cast<double>(ranUpdates), benchmark::Counter::kAvgIterations);
    state.counters["commits"] =
        benchmark::Counter(static_cast<double>(ranCommits), benchmark::Counter::kAvgIterations);
}
// Each Arg is a separate run with its own Game, and reaches it as state.range(0).
BENCHMARK(BM_ChooserOk)->Arg(300)->Arg(500)->Unit(benchmark::kMillisecond);

// The same rows in one UPDATE statement (every fighter's order as one CASE), one transaction.
void BM_OneUpdateOfAllRows(benchmark::State& state) {
    Game game(static_cast<int>(state.range(0)));
    sqlite3* user = Game::app()->UserDatabase;
    int64_t ranCommits = 0;
    for (auto _ : state) {
        commits = 0;
        db::Transaction transaction(user);
        // Declared after the transaction, so it is finalized first when the pass ends. It is
        // compiled anew on each pass, within the timing.
        db::Statement update(user,
                             "UPDATE my_fighter SET fighter_order = CASE WHEN my_fighterid = ? THEN '1101,1' "
                             "ELSE '1101,0' END WHERE ownership = 1");
        // The first dragon's fighter gets '1101,1' and every other row with ownership 1 gets
        // '1101,0', so a single bound id is enough for any number of dragons.
        update.bind(1, Game::app()->dragonFighters[0]->my_fighterid);
        update.stepDone();
        transaction.commit();
        // Read after commit() has run, since the COMMIT or RELEASE is counted only when it
        // executes.
        ranCommits += commits;
    }
    state.counters["updates"] = 1;
    state.counters["commits"] =
        benchmark::Counter(static_cast<double>(ranCommits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OneUpdateOfAllRows)->Arg(300)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
