// How the player's actions move a challenge on: crediting, unlocking and completing components,
// and what a component's reward and a task's skip cost.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "challenges/Challenge.h"
#include "challenges/DBChallengeResources.h"
#include "core/GameApplication.h"
#include "core/ResourceString.h"
#include "core/db/DBProduct.h"
#include "core/db/ReadTransaction.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "engine/log.h"
#include "ui/StorePanel.h"

namespace {

// Used when a currency's time_info cannot be read: ten credits in an hour of 3600 seconds.
constexpr int kDefaultPeriod = 3600;
constexpr int kDefaultCredits = 10;
constexpr int kBattleKind = 3;

// A damaged currency text is told about once per text, not at every action.
void logOnce(const std::string& line) {
    static std::set<std::string> logged;
    if (logged.insert(line).second) engine::logLine(line);
}

// At most `credits` credits in each window of `period` seconds.
struct EarnLimit {
    int64_t period = kDefaultPeriod;
    int credits = kDefaultCredits;
};

// Reads a limit written as a duration and a count, such as "1h,10". Text without exactly two parts
// gives the defaults silently; the other failures are logged.
EarnLimit earnLimitOf(const DBChallengeResources& currency) {
    EarnLimit limit;
    const auto parts = GameApplication::componentSeparatedByString(currency.time_info, ",");
    if (parts.size() != 2) return limit;
    // The count is read first: without it the defaults are used for both values, even if the
    // duration is good. A bad duration alone replaces only the period and keeps the count.
    const std::optional<int> credits = db::parseLeadingInt(parts[1]);
    if (!credits) {
        logOnce("Challenge: currency " + std::to_string(currency.challenge_resources_id) + " earn limit \"" +
                currency.time_info + "\" has no count; using 1h,10");
        return limit;
    }
    limit.credits = *credits;
    const int period = StorePanel::getStringTimeInSecond(parts[0]);
    if (period > 0)
        limit.period = period;
    else
        logOnce("Challenge: currency " + std::to_string(currency.challenge_resources_id) + " earn period \"" +
                parts[0] + "\" is not a duration; using 1h");
    return limit;
}

}  // namespace

// Takes over the row and replaces all that was loaded before, so pointers to the old components
// and units end here. A null row leaves both lists empty.
void Challenge::loadChallengeRows(std::unique_ptr<DBChallenge> row) {
    challenge = std::move(row);
    components.clear();
    units.clear();
    if (!challenge) return;
    challengeType = challenge->challenge_type;
    // One snapshot for the challenge's many small reads.
    db::ReadTransaction snapshot(db::userDatabase());
    components = DBChallengeComponent::loadAllChallengeComponent(challenge->challengeid);
    // Units are looked up through the components just loaded, so this has to come second.
    units = DBChallengeUnit::loadAllChallengeUnit(components);
}

void Challenge::addRewardValueIndex(int kind, engine::Node* node, engine::Vec2 position, int amount) {
    GameApplication* app = GameApplication::sharedApplication();
    if (!app) return;
    // By index: a credit may complete a challenge and rebuild the list.
    for (size_t i = 0; i < app->challengeObjects.size(); ++i)
        if (Challenge* challenge = app->challengeObjects[i])
            challenge->addRewardValue(kind, node, position, amount);
}

// Only types 4 and 1 advance by such reports. For type 1 the amount is not used: a report is worth
// at most one unit of currency, however large it is.
void Challenge::addRewardValue(int kind, engine::Node*, engine::Vec2, int amount) {
    if (challengeType == 4)
        creditTask(kind, amount);
    else if (challengeType == 1)
        creditCurrency(kind);
}

// Credits the first unfinished unit of this kind in the active component. For type 4,
// getActiveComponent passes over components with a single unit, so those gain nothing here.
void Challenge::creditTask(int kind, int amount) {
    const int c = getActiveComponent();
    if (c < 0) return;
    for (int index : getUnitIndexForComponent(c)) {
        DBChallengeUnit& unit = *units[static_cast<size_t>(index)];
        // A task already done passes the report on to the next one of its kind.
        if (unit.unit_resource != kind || unit.unit_status != 0) continue;
        // Progress is kept as text in ext3. The sum is 64-bit so that a large amount cannot
        // overflow, and it is then held between 0 and unit_value: with "45" stored, a goal of 50
        // and an amount of 10, 55 becomes 50 and the unit is done. The 5 left over is not carried
        // to another unit.
        const int64_t sum = static_cast<int64_t>(db::leadingInt(unit.ext3)) + amount;
        const int progress =
            sum >= unit.unit_value ? unit.unit_value : static_cast<int>(std::max<int64_t>(sum, 0));
        unit.ext3 = std::to_string(progress);
        if (progress == unit.unit_value) unit.unit_status = 1;
        unit.updateDatabase(unit.unit_id);
        // Called after each credit, because this one may have finished the component's last open
        // unit.
        setComponentActive();
        return;
    }
}

// Finds the first open unit whose ext1 names this kind of action; its unit_resource then says
// which currency is earned. One unit of currency is paid if the goal is not yet reached and the
// currency's time window has room.
void Challenge::creditCurrency(int kind) {
    const int c = getActiveComponent();
    if (c < 0) return;
    const DBChallengeUnit* unit = nullptr;
    for (int index : getUnitIndexForComponent(c)) {
        const DBChallengeUnit& candidate = *units[static_cast<size_t>(index)];
        // Text without a number parses to an empty optional, which equals no kind, so such a unit
        // is passed over.
        if (candidate.unit_status == 0 && db::parseLeadingInt(candidate.ext1) == kind) {
            unit = &candidate;
            break;
        }
    }
    if (!unit) return;
    DBChallengeResources* currency = DBChallengeResources::resourceForType(unit->unit_resource);
    // A currency that already covers the unit's goal earns no more, and its window is not touched.
    if (!currency || currency->amount >= unit->unit_value) return;

    const EarnLimit limit = earnLimitOf(*currency);
    const int64_t now = GameApplication::getTime();
    // The window's changes and the credit are one step: a credit is never counted unpaid.
    db::runStep(
        [&] {
            // time_stamp holds the window's start and the credits counted in it, as "start,count".
            // Text without two parts opens a new window silently; two parts that are not both
            // numbers are logged first.
            auto window = GameApplication::componentSeparatedByString(currency->time_stamp, ",");
            std::optional<int64_t> start;
            std::optional<int64_t> count;
            if (window.size() == 2) {
                start = db::parseLeadingInt64(window[0]);
                count = db::parseLeadingInt64(window[1]);
                if (!start || !count)
                    logOnce("Challenge: currency " + std::to_string(currency->challenge_resources_id) +
                            " earn window \"" + currency->time_stamp +
                            "\" is not two numbers; a new window opens");
            }
            if (!start || !count) {
                start = now;
                count = 0;
                currency->time_stamp = std::to_string(now) + ",0";
                currency->updateDatabase(currency->challenge_resources_id);
            }
            // The start moves on by whole periods, not to the present moment, so windows keep
            // their rhythm. With a start of 1000, a period of 3600 and now at 9000, 8000 / 3600 is
            // 2 and the new start is 8200. If the clock has gone back, the difference is negative
            // and the window keeps its count.
            if (now - *start >= limit.period) {
                *start += (now - *start) / limit.period * limit.period;
                count = 0;
                currency->time_stamp = std::to_string(*start) + ",0";
                currency->updateDatabase(currency->challenge_resources_id);
            }
            // Leaves only this function, not the method: the window is full, so nothing is counted
            // or paid.
            if (*count >= limit.credits) return;
            currency->time_stamp = std::to_string(*start) + "," + std::to_string(*count + 1);
            currency->updateDatabase(currency->challenge_resources_id);
            DBChallengeResources::addResource(currency->challenge_resources_id, 1);
        },
        [before = *currency] {
            // The currency's window and amount as they were, in the list the screen reads.
            if (GameApplication* app = GameApplication::sharedApplication())
                for (const auto& row : app->challengeResourceList)
                    if (row && row->challenge_resources_id == before.challenge_resources_id) *row = before;
        });
}

int Challenge::unitCount(int componentIndex) const {
    return static_cast<int>(getUnitIndexForComponent(componentIndex).size());
}

// Only unit_status 0 counts as open. A component with no units, or an index out of range, gives
// false.
bool Challenge::componentHasOpenUnit(int componentIndex) const {
    for (int index : getUnitIndexForComponent(componentIndex))
        if (units[static_cast<size_t>(index)]->unit_status == 0) return true;
    return false;
}

// Opens what may be played next. Types 1 and 2 open the first closed component, and only when no
// other is active and unfinished; type 4 has rules of its own; other types are left alone.
void Challenge::setComponentActive() {
    // The component opened and its first unit, together.
    db::runStep([&] {
        if (challengeType == 1 || challengeType == 2) {
            for (const auto& component : components)
                if (component->is_active == 1 && component->component_status == 0) return;
            for (size_t i = 0; i < components.size(); ++i) {
                DBChallengeComponent& component = *components[i];
                if (component.is_active != 0 || component.component_status != 0) continue;
                component.is_active = 1;
                component.updateDatabase(component.challenge_component_id);
                if (challengeType == 2) {
                    const auto indices = getUnitIndexForComponent(static_cast<int>(i));
                    if (!indices.empty()) {
                        DBChallengeUnit& first = *units[static_cast<size_t>(indices.front())];
                        // ext2 set to "1" marks the unit that getChallenge2CurrentUnit looks for.
                        // A component without units opens with no current unit.
                        first.ext2 = "1";
                        first.updateDatabase(first.unit_id);
                    }
                }
                return;
            }
            return;
        }
        if (challengeType != 4) return;
        // Single-unit components are side tasks; the others form the main line, one at a time.
        for (size_t i = 0; i < components.size(); ++i) {
            const DBChallengeComponent& component = *components[i];
            if (unitCount(static_cast<int>(i)) == 1 || component.is_active != 1 ||
                component.component_status != 0)
                continue;
            if (componentHasOpenUnit(static_cast<int>(i))) return;
            break;
        }
        // Opens closed components in list order up to and including the first that does not have
        // exactly one unit. With unit counts of 1, 1, 3, 1 and 4, all closed, the first three open
        // and the last two wait.
        for (size_t i = 0; i < components.size(); ++i) {
            DBChallengeComponent& component = *components[i];
            if (component.is_active != 0 || component.component_status != 0) continue;
            component.is_active = 1;
            component.updateDatabase(component.challenge_component_id);
            if (unitCount(static_cast<int>(i)) != 1) return;
        }
    });
}

// Does nothing more unless storeChallengeStatus reports the whole challenge done, so finishing one
// of several components causes no rebuild.
void Challenge::updateChallengeStatus(int listIndex, int componentIndex, int) {
    if (!storeChallengeStatus(listIndex, componentIndex)) return;
    // The rebuild removes this object; nothing of it is touched afterwards.
    restoreAllChallenge();
    if (GameApplication* app = GameApplication::sharedApplication()) app->selectedObjectIds.clear();
}

// Marks a component complete if its type's test passes, and the challenge too once all its
// components are. It works on the object at listIndex, which need not be this one. False can mean
// a bad index or components still to do, so it does not tell whether this component was stored.
bool Challenge::storeChallengeStatus(int listIndex, int componentIndex) {
    GameApplication* app = GameApplication::sharedApplication();
    if (!app || listIndex < 0 || static_cast<size_t>(listIndex) >= app->challengeObjects.size()) return false;
    Challenge* self = app->challengeObjects[static_cast<size_t>(listIndex)];
    if (!self || !self->challenge || componentIndex < 0 ||
        static_cast<size_t>(componentIndex) >= self->components.size())
        return false;
    // Only types 3 and 2 have their units checked here. For the other types the component is
    // completed as asked, so the caller must know that it is ready.
    bool complete = true;
    if (self->challengeType == 3) {
        for (int index : self->getUnitIndexForComponent(componentIndex))
            if (self->units[static_cast<size_t>(index)]->unit_status != 1) complete = false;
    } else if (self->challengeType == 2) {
        for (int index : self->getActiveChallengeUnitIndex())
            if (self->units[static_cast<size_t>(index)]->unit_status != 1) complete = false;
    }
    if (complete) {
        DBChallengeComponent& component = *self->components[static_cast<size_t>(componentIndex)];
        // Set before setComponentActive runs: for types 1 and 2 a component still active and
        // unfinished would keep the next one from opening.
        component.component_status = 1;
        component.updateDatabase(component.challenge_component_id);
        self->setComponentActive();
    }
    for (const auto& component : self->components)
        if (component->component_status != 1) return false;
    self->challenge->challenge_status = 1;
    self->challenge->updateDatabase(self->challenge->challengeid);
    return true;
}

// Brings the rows in memory back in line with the database. Values are copied into the existing
// objects, so pointers to them stay good, and lists neither grow nor shrink.
void Challenge::reloadStoredRows() {
    GameApplication* app = GameApplication::sharedApplication();
    if (!app) return;
    for (Challenge* self : app->challengeObjects) {
        if (!self) continue;
        if (self->challenge) {
            DBChallenge stored(self->challenge->challengeid);
            // The id is compared because a row that was not found does not carry it; the copy in
            // memory is then kept.
            if (stored.challengeid == self->challenge->challengeid) *self->challenge = stored;
        }
        for (const auto& component : self->components) {
            DBChallengeComponent stored(component->challenge_component_id);
            if (stored.challenge_component_id == component->challenge_component_id) *component = stored;
        }
        for (const auto& unit : self->units) {
            DBChallengeUnit stored(unit->unit_id);
            if (stored.unit_id == unit->unit_id) *unit = stored;
        }
    }
    for (const auto& currency : app->challengeResourceList) {
        if (!currency) continue;
        DBChallengeResources stored(currency->challenge_resources_id);
        if (stored.challenge_resources_id == currency->challenge_resources_id) *currency = stored;
    }
}

// Gives 3 for a completed component, 4 for one not yet opened or an index out of range, and 1 for
// one in play. Types 1 and 4 also give 2, when no unit is open but the component is not yet marked
// complete.
int Challenge::getComponentStatus(int componentIndex) const {
    if (componentIndex < 0 || static_cast<size_t>(componentIndex) >= components.size()) return 4;
    const DBChallengeComponent& component = *components[static_cast<size_t>(componentIndex)];
    if (component.component_status == 1) return 3;
    if (component.is_active == 0) return 4;
    if (challengeType != 1 && challengeType != 4) return 1;
    return componentHasOpenUnit(componentIndex) ? 1 : 2;
}

// The index of the first active, unfinished component, or -1. Type 1 also skips components with no
// open unit, and type 4 skips those and the single-unit ones. For type 4, with active components
// of one unit, of three done units and of three units with one open, the answer is 2.
int Challenge::getActiveComponent() const {
    for (size_t i = 0; i < components.size(); ++i) {
        const DBChallengeComponent& component = *components[i];
        if (component.component_status != 0 || component.is_active != 1) continue;
        const int index = static_cast<int>(i);
        if (challengeType == 4 && (unitCount(index) == 1 || !componentHasOpenUnit(index))) continue;
        if (challengeType == 1 && !componentHasOpenUnit(index)) continue;
        return index;
    }
    return -1;
}

// Returns positions in `units`, not unit ids, in the order of that list. They hold until the rows
// are loaded again.
std::vector<int> Challenge::getUnitIndexForComponent(int componentIndex) const {
    std::vector<int> indices;
    if (componentIndex < 0 || static_cast<size_t>(componentIndex) >= components.size()) return indices;
    const int id = components[static_cast<size_t>(componentIndex)]->challenge_component_id;
    for (size_t i = 0; i < units.size(); ++i)
        if (units[i]->challenge_component_id == id) indices.push_back(static_cast<int>(i));
    return indices;
}

std::vector<int> Challenge::getActiveChallengeUnitIndex() const {
    // With no active component the index is -1, which gives an empty list.
    return getUnitIndexForComponent(getActiveComponent());
}

DBChallengeUnit* Challenge::getChallenge2CurrentUnit() const {
    DBChallengeUnit* current = nullptr;
    for (size_t i = 0; i < components.size(); ++i) {
        const DBChallengeComponent& component = *components[i];
        if (component.is_active != 1 || component.component_status != 0) continue;
        for (int index : getUnitIndexForComponent(static_cast<int>(i))) {
            DBChallengeUnit* unit = units[static_cast<size_t>(index)].get();
            if (db::leadingInt(unit->ext2) == 1 && unit->unit_status == 0) {
                current = unit;
                // Leaves only the loop over units; the search goes on through later components,
                // and the last match is returned. The unit still belongs to this object, and null
                // means there is none.
                break;
            }
        }
    }
    return current;
}

// The price of the component's product in gems, less the share already earned by finished units,
// as "2,amount". A bad index, a missing product or a component without units gives "2,0".
std::string Challenge::getComponentPrice(int componentIndex) const {
    if (componentIndex < 0 || static_cast<size_t>(componentIndex) >= components.size()) return "2,0";
    const auto product = DBProduct::getProductInfo(
        db::leadingInt(components[static_cast<size_t>(componentIndex)]->resource_id));
    int gems = 0;
    if (product)
        for (const ResourceString::Item& item : ResourceString::items(product->price))
            if (item.type == ResourceString::Gems) gems = item.amount;
    const auto indices = getUnitIndexForComponent(componentIndex);
    if (indices.empty()) return "2,0";
    int done = 0;
    for (int index : indices)
        if (units[static_cast<size_t>(index)]->unit_status == 1) ++done;
    const float g = static_cast<float>(gems);
    // Adding 0.5 before floor rounds the share to the nearest whole gem. At 100 gems with 2 of 3
    // units done, the share is 66.67, rounded to 67, and the price is "2,33".
    const float share = std::floor(g / static_cast<float>(indices.size()) * static_cast<float>(done) + 0.5f);
    return "2," + std::to_string(static_cast<int>(g - share));
}

// The cost grows with what is left of the task, and 10 is the answer for other challenge types, a
// bad index or a task with nothing left. The first parameter is not used.
int Challenge::getChallengeSkipCost(int, int unitIndex) const {
    if (challengeType != 4 || unitIndex < 0 || static_cast<size_t>(unitIndex) >= units.size()) return 10;
    const DBChallengeUnit& unit = *units[static_cast<size_t>(unitIndex)];
    const int r = unit.unit_value - db::leadingInt(unit.ext3);
    if (r < 1) return 10;
    switch (unit.unit_resource) {
        case 1:
            return 5 * r;
        case 2:
            // Whole hundreds with a floor of 5: 599 left costs 5, 600 costs 6 and 650 still costs
            // 6, as the division drops the rest. The next case does the same with tens, from 60
            // on.
            return r > 599 ? r / 100 : 5;
        case 4:
            return r > 59 ? r / 10 : 5;
        default:
            return 10 * r;
    }
}

std::string Challenge::getHintsChallengeIndex(int kind) {
    GameApplication* app = GameApplication::sharedApplication();
    // Without the application the creature word is empty, and the texts built with it end in a
    // blank.
    const std::string creature = app ? app->themeWord : "";
    switch (kind) {
        case 1:
            return "Feed " + creature;
        case 2:
            return "Collect Coin";
        case kBattleKind:
        case 8:
            return "Win Battle";
        case 4:
            return "Collect Food";
        case 5:
            return "Watch Ads";
        case 6:
            return "Hatch Eggs";
        case 7:
            return "Breed " + creature;
        default:
            return "Hints";
    }
}
