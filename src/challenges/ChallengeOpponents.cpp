// The opponent teams of the two challenge battle maps, written into the player's fighter table
// before a challenge battle starts.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/DBBattleInfo.h"
#include "battle/DBMapInfo.h"
#include "battle/DBMyFighter.h"
#include "battle/DBMyMap.h"
#include "challenges/Challenge.h"
#include "core/GameApplication.h"
#include "core/db/DBProduct.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "engine/log.h"
#include "engine/random.h"
#include "island/Objects.h"

namespace {

// insertChallenge1Opponent uses the first map and insertChallenge2Opponent the second.
constexpr int kStripMap = 1001;
constexpr int kPathMap = 1002;
constexpr int kLineUp = 1001;  // the line-up key of both challenge maps
constexpr int kOpponents = 2;
constexpr int kDragonCategory = 3;

// The list keeps ownership of the product, so the pointer is valid only while the list lives. An
// empty list gives null, which writeSlot skips.
const DBProduct* randomOf(const std::vector<std::unique_ptr<DBProduct>>& list) {
    if (list.empty()) return nullptr;
    return list[engine::arc4random() % static_cast<uint32_t>(list.size())].get();
}

// Slot i (from 1) takes the i-th row of the battle's opponents, or a new row.
void writeSlot(std::vector<std::unique_ptr<DBMyFighter>>& rows, int slot, const DBProduct* product, int level,
               const DBBattleInfo* battle) {
    if (!product) return;
    // Slots count from 1 and rows from 0. With two stored rows, slots 1 and 2 overwrite them and
    // slot 3 inserts a new one, so a repeated call does not pile up opponents.
    const size_t index = static_cast<size_t>(slot - 1);
    if (index < rows.size()) {
        rows[index]->productid = product->productid;
        rows[index]->fighter_level = level;
        rows[index]->updateDatabase();
    } else {
        DBMyFighter::insertOpponentFighter(kLineUp, product, level, battle, slot);
    }
}

}  // namespace

// Writes a fresh random team on every call. A valid n picks that battle of the map and any other
// value a random one, while n itself also sets the opponents' level.
void Challenge::insertChallenge1Opponent(int n) {
    GameApplication* app = GameApplication::sharedApplication();
    if (!app) return;
    const auto map = DBMapInfo::create(kStripMap);
    const auto battles = DBBattleInfo::loadAllBattleForMapId(map->mapid);
    if (battles.empty()) {
        engine::log("Challenge: map %d has no battles; no opponents written", kStripMap);
        return;
    }
    const DBBattleInfo* battle =
        n >= 0 && static_cast<size_t>(n) < battles.size()
            ? battles[static_cast<size_t>(n)].get()
            : battles[engine::arc4random() % static_cast<uint32_t>(battles.size())].get();
    auto rows = DBMyFighter::teamMemberBattleid(kOpponents, battle->battleid);
    const auto dragons = DBProduct::loadProductsFromDbWithCatId(kDragonCategory);
    db::runStep(db::Transaction::Kind::Ordinary, [&] {
        for (int slot = 1; slot <= app->teamSize; ++slot) {
            // Each slot draws from the full list, so the same dragon can appear twice in a team.
            const DBProduct* product = randomOf(dragons);
            const int level = DBMyFighter::getOpponentLevel(n);
            writeSlot(rows, slot, product, level, battle);
        }
    });
}

// Writes the team for the map's first battle once and marks it in the battle's progress row; later
// calls find the mark and keep the team.
void Challenge::insertChallenge2Opponent() {
    GameApplication* app = GameApplication::sharedApplication();
    if (!app) return;
    const auto map = DBMapInfo::create(kPathMap);
    const auto battles = DBBattleInfo::loadAllBattleForMapId(map->mapid);
    if (battles.empty()) {
        engine::log("Challenge: map %d has no battles; no opponents written", kPathMap);
        return;
    }
    const DBBattleInfo* battle = battles.front().get();
    const DBChallengeUnit* step = getChallenge2CurrentUnit();
    db::runStep(db::Transaction::Kind::Ordinary, [&] {
        auto progress = DBMyBattle::createWithBattleId(battle->battleid);
        // An id of 0 means that the battle has no stored progress row yet.
        if (progress->my_battleid == 0) {
            // The map's progress rows are made the first time a challenge needs them, so that the
            // mark below has a row to live in.
            DBMyMap::insertMyMapData(map.get(), 1, true);
            progress = DBMyBattle::createWithBattleId(battle->battleid);
        }
        // A count other than 0 means the team is already written, so the lambda ends before it
        // touches a fighter.
        if (progress->completed_count != 0) return;

        const auto candidates = DBProduct::loadProductsFromDbWithCatId(kDragonCategory, 1, 100, false);
        int best = 0;
        for (const auto& building : app->productionProducts)
            best = std::max(best, Objects::getProductLevel(building.get()));
        // The base level follows the player's best production building but is at least 2: no
        // buildings or a best of 3 give 2, a best of 9 gives 7. The random 0 to 2 added per slot
        // then makes levels 7 to 9.
        const int base = app->productionProducts.empty() ? 2 : std::max(best, 4) - 2;
        auto rows = DBMyFighter::teamMemberBattleid(kOpponents, battle->battleid);
        if (app->teamSize >= 1) {
            std::unique_ptr<DBProduct> leader;
            // The current step's unit_resource is used as the product id of the leader in slot 1.
            // Without a step, or with an id that finds no product, slot 1 gets a random dragon
            // like the others.
            if (step && step->unit_resource >= 1) leader = DBProduct::getProductInfo(step->unit_resource);
            const DBProduct* first = leader && leader->productid != 0 ? leader.get() : randomOf(candidates);
            writeSlot(rows, 1, first, base + static_cast<int>(engine::arc4random() % 3), battle);
            for (int slot = 2; slot <= app->teamSize; ++slot) {
                const DBProduct* product = randomOf(candidates);
                writeSlot(rows, slot, product, base + static_cast<int>(engine::arc4random() % 3), battle);
            }
        }
        // Set in the same step as the fighters, so that the mark is stored together with the team
        // it stands for.
        progress->completed_count = 1;
        progress->updateDatabase(progress->my_battleid);
    });
}
