/*
 * Keeps the rows of my_fighter, edits the team and slot texts inside them, and creates the
 * opponents of campaign battles. Team setters all rewrite their text through setEntry, and the
 * readers split it with readEntry, so both sides share one entry format. Opponents flow from a map
 * to its battles, then to slots, where a product and level are settled before
 * insertOpponentFighter builds and stores the row. The setters leave storing to the caller, while
 * the insertCampaignOpponent, insertOpponentFighter and setOpponentInSlot paths write to the
 * database themselves.
 */
#include "battle/DBMyFighter.h"

#include <algorithm>
#include <optional>

#include "battle/DBBattleInfo.h"
#include "battle/DBFighterAttributes.h"
#include "battle/DBMapInfo.h"
#include "battle/DBPowerInfo.h"
#include "battle/Elements.h"
#include "battle/EntryText.h"
#include "battle/ScaledValue.h"
#include "core/GameApplication.h"
#include "core/SpareTexts.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "engine/log.h"
#include "engine/random.h"
#include "island/Objects.h"

namespace {

constexpr char kTeamKind[] = "team list";
constexpr char kStageKind[] = "stage list";
constexpr int kCampaignFight = 1;
constexpr int kOpponentOwnership = 2;
// Serves both as the starting point when looking for the best building and as the floor of the
// drawn level.
constexpr int kLowestGeneratedLevel = 4;

struct TeamEntry {
    std::optional<int> team;  // empty when the entry's team is no number: it matches no team
    int value = 0;
    bool hasValue = false;
};

// "1001,2" gives team 1001 with value 2. "1001" alone gives value 0 with hasValue false, which
// lets a caller tell a missing value from a written 0.
TeamEntry readEntry(const std::string& entry) {
    const auto parts = GameApplication::componentSeparatedByString(entry, ",");
    TeamEntry read;
    read.team = battle::partNumberIfAny(parts[0], kTeamKind);
    if (parts.size() > 1) {
        read.value = battle::partNumber(parts[1], kTeamKind);
        read.hasValue = true;
    }
    return read;
}

// Sets the value of the team's entries, or appends an entry when the text has none.
std::string setEntry(const std::string& text, int team, int value) {
    // With "1,1;1001,1", setting team 1 to 0 gives "1,0;1001,1", and setting team 1101 to 1
    // appends ";1101,1".
    const std::string entry = std::to_string(team) + "," + std::to_string(value);
    // "0" stands for no entries, so it is replaced; appending to it would leave a false entry in
    // front.
    if (text == "0") return entry;
    std::string result;
    bool matched = false;
    const auto entries = GameApplication::componentSeparatedByString(text, ";");
    for (size_t i = 0; i < entries.size(); ++i) {
        // An entry whose team is no number compares unequal to every team, so it is copied through
        // unchanged.
        const bool same = readEntry(entries[i]).team == team;
        matched = matched || same;
        result += (i ? ";" : "") + (same ? entry : entries[i]);
    }
    if (!matched) result += ";" + entry;
    return result;
}

}  // namespace

DBMyFighter::DBMyFighter(int myFighterId) {
    db::readById(*this, db::userDatabase(), "SELECT * FROM my_fighter WHERE my_fighterid=?", myFighterId,
                 db::Failure::PrepareQuoted);
}

std::unique_ptr<DBMyFighter> DBMyFighter::create() {
    return std::make_unique<DBMyFighter>();
}

std::unique_ptr<DBMyFighter> DBMyFighter::create(int myFighterId) {
    return std::make_unique<DBMyFighter>(myFighterId);
}

// Looks up by the owned dragon instead of the fighter's key. The result is never null, so test
// my_fighterid to learn whether a row was found.
std::unique_ptr<DBMyFighter> DBMyFighter::createWithActiveProductId(int myProductId) {
    auto row = create();
    db::readById(*row, db::userDatabase(), "SELECT * FROM my_fighter WHERE my_productid=?", myProductId,
                 db::Failure::PrepareQuoted);
    return row;
}

void DBMyFighter::insertIntoDatabase() {
    my_fighterid = db::insertRow(
        *this, db::userDatabase(),
        "INSERT INTO my_fighter (my_productid, productid, fighter_name, fighter_level, hp, stamina, powers, "
        "perks, ownership, team_info, battleid, fighter_order, win_loose_count, ext1, ext2, ext3, ext4, "
        "ext5, "
        "ext6, ext7, ext8, ext9) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?);",
        db::Failure::PreparePlain, db::Failure::InsertPlain);
}

// The row is found by the object's own my_fighterid, so one that was never inserted, with id 0,
// has no key of its own to update.
void DBMyFighter::updateDatabase() {
    db::updateRow(*this, db::userDatabase(),
                  "UPDATE my_fighter SET my_productid=?, productid=?, fighter_name=?, fighter_level=?, hp=?, "
                  "stamina=?, powers=?, perks=?, ownership=?, team_info=?, battleid=?, fighter_order=?, "
                  "win_loose_count=?, ext1=?, ext2=?, ext3=?, ext4=?, ext5=?,ext6=?, ext7=?, ext8=?, ext9=? "
                  "WHERE my_fighterid=?",
                  1, my_fighterid, db::Failure::PreparePlain, db::Failure::UpdatePlain);
}

void DBMyFighter::deleteDatabase(int myFighterId) {
    db::runWrite(db::userDatabase(), "DELETE FROM my_fighter WHERE my_fighterid=?", {myFighterId},
                 db::Failure::PreparePlainDot, db::Failure::DeleteQuoted);
}

std::vector<std::shared_ptr<DBMyFighter>> DBMyFighter::teamMemberOwned(int teamId) {
    std::vector<std::shared_ptr<DBMyFighter>> members;
    GameApplication* app = GameApplication::sharedApplication();
    // Without an application root there are no owned fighters to test, and the list is empty.
    if (!app) return members;
    for (const auto& fighter : app->dragonFighters)
        if (isInteam(fighter.get(), teamId)) members.push_back(fighter);
    return members;
}

bool DBMyFighter::isInteam(const DBMyFighter* fighter, int teamId) {
    if (!fighter || fighter->team_info == "0") return false;
    for (const auto& text : GameApplication::componentSeparatedByString(fighter->team_info, ";")) {
        const TeamEntry entry = readEntry(text);
        // An entry with 0 does not end the search, so "1,0;1,1" still counts as membership of team
        // 1. getFighterOrder differs: it stops at the first entry of the team, whatever its value.
        if (entry.team == teamId && entry.hasValue && entry.value == 1) return true;
    }
    return false;
}

DBMyFighter* DBMyFighter::addFighterInTeam(DBMyFighter* fighter, int teamId) {
    if (fighter) fighter->team_info = setEntry(fighter->team_info, teamId, 1);
    return fighter;
}

DBMyFighter* DBMyFighter::removeFighterFromTeam(DBMyFighter* fighter, int teamId) {
    // Taking a fighter out writes a 0 entry even where the team had none: "0" becomes "1,0" for
    // team 1.
    if (fighter) fighter->team_info = setEntry(fighter->team_info, teamId, 0);
    return fighter;
}

DBMyFighter* DBMyFighter::setFighterOrder(DBMyFighter* fighter, int teamId, int slot) {
    if (fighter) fighter->fighter_order = setEntry(fighter->fighter_order, teamId, slot);
    return fighter;
}

int DBMyFighter::getFighterOrder(const DBMyFighter* fighter, int teamId) {
    if (!fighter || fighter->fighter_order == "0") return 0;
    for (const auto& text : GameApplication::componentSeparatedByString(fighter->fighter_order, ";")) {
        const TeamEntry entry = readEntry(text);
        if (entry.team == teamId) return entry.value;
    }
    return 0;
}

std::vector<std::unique_ptr<DBMyFighter>> DBMyFighter::teamMemberBattleid(int ownership, int battleId) {
    // The ids are collected first and the rows loaded from them. The query sets no order, so a
    // caller that needs slot order has to sort, for instance with setOrderFighterList.
    return db::loadRows<DBMyFighter>(db::loadIds(db::userDatabase(),
                                                 "select my_fighterid from my_fighter where ownership=? and "
                                                 "battleid=?",
                                                 {ownership, battleId}));
}

void DBMyFighter::insertCampaignOpponent(const DBMapInfo* map) {
    if (!map) return;
    // The outer step spans all battles of the map; the overload for one battle opens its own step
    // inside it. The position in the loaded list becomes battleIndex, which steers the generated
    // levels.
    db::runStep(db::Transaction::Kind::Ordinary, [&] {
        const auto battles = DBBattleInfo::loadAllBattleForMapId(map->mapid);
        for (size_t i = 0; i < battles.size(); ++i)
            insertCampaignOpponent(map, battles[i].get(), static_cast<int>(i));
    });
}

void DBMyFighter::insertCampaignOpponent(const DBMapInfo* map, const DBBattleInfo* battle, int battleIndex) {
    if (!battle) return;
    const auto entries = GameApplication::componentSeparatedByString(battle->stage_products, ";");
    // Drawn first, whatever the stage list holds, so the random draws follow one order.
    const std::vector<int> generated = Elements::getProductList(map, battle);
    const bool allGenerated = battle->stage_products == "0";
    // "0" means the battle has no stage list, and three slots are generated. Splitting that text
    // would count it as one entry, hence the separate case.
    const size_t count = allGenerated ? 3 : entries.size();
    db::runStep(db::Transaction::Kind::Ordinary, [&] {
        for (size_t i = 0; i < count; ++i) {
            std::unique_ptr<DBProduct> product;
            int level = 0;
            // Only an entry of exactly two parts names an opponent: "12-7" is product 12 at level
            // 7. "12" or "12-7-1" falls through to a generated product.
            if (!allGenerated && entries[i].find('-') != std::string::npos) {
                const auto parts = GameApplication::componentSeparatedByString(entries[i], "-");
                if (parts.size() == 2) {
                    const int productId = battle::partNumber(parts[0], kStageKind);
                    level = battle::partNumber(parts[1], kStageKind);
                    if (productId != 0) {
                        product = DBProduct::getProductInfo(productId);
                        // An unknown product is dropped but the level read beside it stays, so the
                        // generated dragon that takes the slot fights at the listed level.
                        if (product->productid == 0) product.reset();
                    }
                }
            }
            if (!product) {
                // Generated products are picked by slot, not by how many were used: if only the
                // second entry is unusable, it takes generated[1] and generated[0] goes unused. A
                // skipped slot leaves a gap, because later slots keep their own numbers.
                if (i >= generated.size()) {
                    engine::log("DBMyFighter: battle %d has no opponent for slot %zu", battle->battleid,
                                i + 1);
                    continue;
                }
                product = DBProduct::getProductInfo(generated[i]);
            }
            // Level 0 covers both a slot without a level and a listed 0. A random number is drawn
            // for the level only in this case.
            if (level == 0) level = getOpponentLevel(battleIndex);
            insertOpponentFighter(kCampaignFight, product.get(), level, battle, static_cast<int>(i) + 1);
        }
    });
}

void DBMyFighter::insertOpponentFighter(int fightType, const DBProduct* product, int level,
                                        const DBBattleInfo* battle, int slot) {
    if (!product || !battle) return;
    auto row = create();
    // Must come before the assignments below, or it could overwrite the name, powers and slot text
    // they set.
    setTextsToZero(*row);
    row->setOpponentFighter(product, level);
    row->ownership = kOpponentOwnership;
    row->battleid = battle->battleid;
    // Holds a single entry, since an opponent belongs to one battle: campaign slot 2 is "1,2".
    row->fighter_order = std::to_string(fightType) + "," + std::to_string(slot);
    row->insertIntoDatabase();
}

// Changes four fields and leaves the key, ownership, battle and slot alone, which is what lets
// setOpponentInSlot reuse a stored row. Each power is listed with flag 1: powers 3 and 8 give
// "3-1;8-1".
void DBMyFighter::setOpponentFighter(const DBProduct* product, int level) {
    if (!product) return;
    std::string list;
    for (const auto& power : DBPowerInfo::powerListForProduct(product->productid))
        list += (list.empty() ? "" : ";") + std::to_string(power->powerid) + "-1";
    productid = product->productid;
    fighter_name = product->name;
    fighter_level = level;
    powers = list;
}

void DBMyFighter::setOpponentInSlot(int fightType, const DBProduct* product, int level,
                                    const DBBattleInfo* battle,
                                    const std::vector<std::unique_ptr<DBMyFighter>>& existing, size_t index) {
    if (!product || !battle) return;
    // A reused row keeps its own fighter_order, so `existing` must be in slot order for `index` to
    // mean slot index + 1. A null element counts as no row and leads to an insert.
    if (index < existing.size() && existing[index]) {
        existing[index]->setOpponentFighter(product, level);
        existing[index]->updateDatabase();
        return;
    }
    insertOpponentFighter(fightType, product, level, battle, static_cast<int>(index) + 1);
}

// The best level is the highest among the production buildings, but at least 4. The battle's
// position then picks a range around it, so later battles are harder. With best 10, positions 0 to
// 2 give 9 or 10, position 3 gives 10, positions 4 to 6 give 10 or 11, and 7 to 9 give 11 or 12.
// Any other position ignores the best level and ends at 4.
int DBMyFighter::getOpponentLevel(int battleIndex) {
    int best = kLowestGeneratedLevel;
    if (GameApplication* app = GameApplication::sharedApplication())
        for (const auto& building : app->productionProducts)
            best = std::max(best, Objects::getProductLevel(building.get()));
    int low = 3, high = 5;
    if (battleIndex >= 0 && battleIndex <= 2) {
        low = best - 1, high = best + 1;
    } else if (battleIndex == 3) {
        low = best, high = best + 1;
    } else if (battleIndex >= 4 && battleIndex <= 6) {
        low = best, high = best + 2;
    } else if (battleIndex >= 7 && battleIndex <= 9) {
        low = best + 1, high = best + 3;
    }
    // `high` is exclusive: the remainder runs from 0 to high - low - 1. Each range must keep high
    // above low, as equal bounds would divide by zero.
    const int level = low + static_cast<int>(engine::arc4random() % static_cast<uint32_t>(high - low));
    // Raises a low draw to the floor: with best 4, the first battles draw 3 or 4 and both become
    // 4.
    return level < 5 ? kLowestGeneratedLevel : level;
}

float DBMyFighter::levelFactorForLevel(int level) {
    // The sum is formed in double and narrowed once at the end; level 10 gives 4.0.
    return static_cast<float>(1.0 + static_cast<double>(static_cast<float>(level)) * 0.3);
}

// At level 10 the factor is 4, so defence 20, attack 30 and elemental 26 give 80 + 120 + 104 =
// 304, and a third of that, 101.33, becomes 101. The hp attribute plays no part, and null
// attributes give 0.
int DBMyFighter::hpCalculation(int level, const DBFighterAttributes* attributes) {
    if (!attributes) return 0;
    const float f = levelFactorForLevel(level);
    // One product per statement: each is rounded to single precision before the sum.
    const float defence = f * static_cast<float>(attributes->defence);
    const float attack = f * static_cast<float>(attributes->attack);
    const float elemental = f * static_cast<float>(attributes->elemental);
    const float sum = defence + attack + elemental;
    return battle::truncateToInt(sum / 3.0f);
}
