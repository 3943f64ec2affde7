// The fights' turns: a full automatic fight of six against six (the build with teams of six), and
// a turn-based fight with one scripted attack point per player turn (the rest on defence), each played to its
// end in virtual time with the skeletons running a thousand times faster than their animations (so a turn
// costs its actions, not its animations); turns per second and statements compiled per turn. Beside them the
// blows alone: hpMinusForFight, which reads the element factor row at every hit, and the same blows with the
// factor read once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "battle/DBBattleInfo.h"
#include "battle/DBMapInfo.h"
#include "battle/DBMyMap.h"
#include "battle/DBPowerInfo.h"
#include "battle/Elements.h"
#include "battle/FightCalculation.h"
#include "battle/FighterCalAttributes.h"
#include "core/GameApplication.h"
#include "core/db/Statement.h"
#include "engine/menu.h"
#include "engine/settings.h"
#include "fight/FightDragon_2.h"
#include "fight/FightDragon_Auto.h"
#include "goals/GoalSteps.h"
#include "island/GameHud.h"
#include "skeleton/skeleton.h"
#include "testing/harness.h"
#include "ui/SpineObject.h"

namespace {

constexpr float kFastSkeletons = 1000;

// A new player's island of a build; the campaign's first valley opened.
class Island {
  public:
    explicit Island(const std::string& appId) {
        harness::Options options;
        options.appId = appId;
        run = std::make_unique<harness::Harness>(options, [] { return std::make_unique<GameApplication>(); });
        run->launch();
        run->waitForText("scene GameNode", 30);
        const auto maps = DBMapInfo::loadAllMap(1);
        for (size_t i = 0; i < maps.size(); ++i)
            DBMyMap::insertMyMapData(maps[i].get(), i == 0 ? 1 : 0, false);
    }
    ~Island() { run->shutdown(true); }

    void startBattle(int battleId) {
        GameApplication* app = GameApplication::sharedApplication();
        auto map = DBMapInfo::create(1);
        auto battles = DBBattleInfo::loadAllBattleForMapId(1);
        size_t index = 0;
        while (index + 1 < battles.size() && battles[index]->battleid != battleId)
            ++index;
        app->currentHud->startBattle(1, map.get(), battles[index].get(), static_cast<int>(index));
    }
    // A fight's end: its statements counted, the scene gone and the island settled again.
    void endFight(engine::Node* scene, int64_t before, int64_t& statements) {
        statements += db::statementsCompiled() - before;
        scene->removeFromParentAndCleanup(true);
        run->advance(2.5);
    }
    // Every skeleton under the node runs fast.
    static void speedUp(engine::Node* node) {
        if (auto* skeleton = dynamic_cast<skeleton::SkeletonAnimation*>(node))
            skeleton->setTimeScale(kFastSkeletons);
        for (engine::Node* child : node->getChildren())
            speedUp(child);
    }

    std::unique_ptr<harness::Harness> run;
};

void turnCounters(benchmark::State& state, int64_t turns, int64_t statements) {
    state.counters["turns/s"] = benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kIsRate);
    state.counters["statements/turn"] =
        turns ? static_cast<double>(statements) / static_cast<double>(turns) : 0;
}

// Six fighters a side: the first fighter of each side stands in for the missing ones.
void fillSides(FightDragon_Auto* scene) {
    for (auto* side : {&scene->ownedFighterNodes, &scene->opponentFighterNodes}) {
        const bool owned = side == &scene->ownedFighterNodes;
        while (!side->empty() && side->size() < 6) {
            auto node = FighterObjects::create((*side)[0]->fighter, owned);
            const int index = static_cast<int>(side->size());
            scene->fightNode->addChild(node->container,
                                       FightDragon_Auto::getFighterZorder(owned ? 1 : 2, index));
            node->container->setPosition(scene->getFighterPosition(owned ? 1 : 2, index));
            node->loadProgressBar();
            side->push_back(std::move(node));
        }
    }
    scene->loadFighterForFight();
}

void BM_AutomaticFightSixAgainstSix(benchmark::State& state) {
    Island island("org.velk.islands.two");
    int64_t turns = 0;
    int64_t statements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        island.startBattle(11);
        GameApplication* app = GameApplication::sharedApplication();
        auto* scene = dynamic_cast<FightDragon_Auto*>(app->currentHud->getChildByName("FightDragon_Auto"));
        if (!scene) {
            state.SkipWithError("no automatic scene");
            return;
        }
        fillSides(scene);
        const int64_t before = db::statementsCompiled();
        state.ResumeTiming();
        for (int frames = 0; !scene->fightOver && frames < 200000; ++frames) {
            const int index = scene->turnIndex;
            island.speedUp(scene);
            island.run->frame();
            if (scene->turnIndex != index) ++turns;
        }
        state.PauseTiming();
        if (!scene->fightOver) {
            state.SkipWithError("the fight did not end");
            return;
        }
        island.endFight(scene, before, statements);
        state.ResumeTiming();
    }
    turnCounters(state, turns, statements);
}
BENCHMARK(BM_AutomaticFightSixAgainstSix)->Unit(benchmark::kMillisecond);

void BM_TurnBasedFightOneAttackPerTurn(benchmark::State& state) {
    Island island("");
    // In the tutorial the fight takes only the step's button: the scripted choices would be refused.
    goalsteps::skipTutorial();
    int64_t turns = 0;
    int64_t statements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Past the tutorial a campaign fight costs a point of energy.
        engine::UserDefault::getInstance()->setIntegerForKey("energy_amount", 4);
        island.startBattle(12);
        GameApplication* app = GameApplication::sharedApplication();
        auto* scene = dynamic_cast<FightDragon_2*>(app->currentHud->getChildByName("FightDragon_2"));
        if (!scene) {
            state.SkipWithError("no turn-based scene");
            return;
        }
        // The player's dragon outlives many turns, so the fight runs long enough to measure.
        for (int& hp : scene->ownedHp)
            hp = 100000;
        const int64_t before = db::statementsCompiled();
        state.ResumeTiming();
        engine::MenuItem* attack = engine::MenuItem::create();
        attack->setTag(1);
        attack->retain();
        int lastTurn = 2;
        for (int frames = 0; !scene->fightOver && frames < 200000; ++frames) {
            if (scene->turn != lastTurn) {
                lastTurn = scene->turn;
                ++turns;  // each side's turn
            }
            if (scene->mayChoose && scene->turn == 1 && scene->hudBuilt) {
                const int used =
                    scene->ownedAttackPoints + scene->ownedDefencePoints + scene->ownedStockPoints;
                // One attack point; the rest of the turn goes to defence.
                attack->setTag(used == 0 ? 1 : 2);
                scene->ownedFightCallBack(attack);
            }
            island.speedUp(scene);
            island.run->frame();
        }
        attack->release();
        state.PauseTiming();
        if (!scene->fightOver) {
            state.SkipWithError("the fight did not end");
            return;
        }
        island.endFight(scene, before, statements);
        state.ResumeTiming();
    }
    turnCounters(state, turns, statements);
}
BENCHMARK(BM_TurnBasedFightOneAttackPerTurn)->Unit(benchmark::kMillisecond);

// The blows of a fight: the shipped calculation reads the factor row at every hit.
void BM_HpMinusForFight(benchmark::State& state) {
    Island island("");
    auto first = FighterCalAttributes::create(1);
    auto second = FighterCalAttributes::create(1);
    auto powers = DBPowerInfo::powerListForProduct(3001);
    auto calculation = FightCalculation::create(first.get(), second.get());
    const DBPowerInfo* power = powers.empty() ? nullptr : powers[0].get();
    for (auto _ : state)
        benchmark::DoNotOptimize(calculation->hpMinusForFight(1, power));
}
BENCHMARK(BM_HpMinusForFight);

// The same blows with the factor read once before the fight.
void BM_HpMinusWithCachedFactor(benchmark::State& state) {
    Island island("");
    auto first = FighterCalAttributes::create(1);
    auto second = FighterCalAttributes::create(1);
    auto powers = DBPowerInfo::powerListForProduct(3001);
    const int hitting = DBPowerInfo::getElementIdFoPowerId(powers.empty() ? 0 : powers[0]->powerid);
    const auto row = DBElementFactor::create(hitting, second->productElement());
    const double factor =
        row->element_factorid == 0 ? 1.0 : (row->factor == 0.0 ? static_cast<double>(0.1f) : row->factor);
    for (auto _ : state) {
        const double damage = std::floor(std::max(factor * first->attack, 10.0) + 0.5);
        benchmark::DoNotOptimize(static_cast<int>(damage));
    }
}
BENCHMARK(BM_HpMinusWithCachedFactor);

}  // namespace

BENCHMARK_MAIN();
