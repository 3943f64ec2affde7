/*
 * Reads orb kinds from the reference database and guards the columns whose content may be
 * malformed. The list loaders fetch the ids first and then load a row for each. The three checking
 * methods give a fixed result for a bad value and log it through firstTime.
 */
#include "orbs/DBOrbs.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <utility>

#include "core/GameApplication.h"
#include "core/db/RowAccess.h"
#include "engine/log.h"
#include "island/Objects.h"

namespace {

// One log line per orb kind and kind of fault, for the life of the process.
bool firstTime(const char* fault, int orbId) {
    // The insert reports true only for a new pair, so a cost fault and a time fault of the same
    // orb each get their own line.
    static std::set<std::pair<std::string, int>> told;
    return told.insert({fault, orbId}).second;
}

// Signs and spaces are refused too. The limit of nine digits keeps the value, at most 999999999,
// within int for std::stoi.
bool isWholeNumber(const std::string& text) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

DBOrbs::DBOrbs(int orbId) {
    db::readById(*this, db::referenceDatabase(), "SELECT * FROM orbs WHERE orbid=?", orbId,
                 db::Failure::PrepareQuoted);
}

std::unique_ptr<DBOrbs> DBOrbs::create() {
    return std::make_unique<DBOrbs>();
}

std::unique_ptr<DBOrbs> DBOrbs::create(int orbId) {
    return std::make_unique<DBOrbs>(orbId);
}

std::vector<std::unique_ptr<DBOrbs>> DBOrbs::loadOrbsFromDb() {
    return db::loadRows<DBOrbs>(db::loadIds(db::referenceDatabase(), "SELECT orbid FROM orbs"));
}

std::vector<std::unique_ptr<DBOrbs>> DBOrbs::loadOrbsFromDbForLevel(int low, int high) {
    return db::loadRows<DBOrbs>(db::loadIds(
        db::referenceDatabase(), "SELECT orbid FROM orbs where levelid>=? and levelid<=?", {low, high}));
}

std::string DBOrbs::gatherCostItem() const {
    const auto fields = GameApplication::componentSeparatedByString(gather_cost, ",");
    // Evaluated last, since std::stoi throws on text without digits. 3,50 passes, while 4,50 and
    // 1,50,2 read as 1,0.
    if (fields.size() == 2 && isWholeNumber(fields[0]) && isWholeNumber(fields[1]) &&
        std::stoi(fields[0]) <= 3)
        return gather_cost;
    if (firstTime("cost", orbid))
        engine::log("DBOrbs: orb %d has the gather cost '%s', not one item; it reads as 1,0", orbid,
                    gather_cost.c_str());
    return "1,0";
}

int DBOrbs::gatherSeconds() const {
    bool valid = false;
    for (const std::string& token : GameApplication::componentSeparatedByString(gather_time, " ")) {
        // A token is digits followed by one unit letter, such as 30m; a lone m is too short. One
        // valid token is enough for the whole text to be converted.
        const bool unit = token.size() >= 2 && std::string("dhms").find(token.back()) != std::string::npos;
        if (unit && isWholeNumber(token.substr(0, token.size() - 1))) valid = true;
    }
    if (valid) return std::max(0, Objects::getStringTimeInSecond(gather_time));
    if (firstTime("time", orbid))
        engine::log("DBOrbs: orb %d has the gather time '%s' without a valid token; it reads 0 s", orbid,
                    gather_time.c_str());
    return 0;
}

bool DBOrbs::inPortalRegion() const {
    if (region >= 1 && region <= 4) return true;
    if (firstTime("region", orbid))
        engine::log("DBOrbs: orb %d is in region %d, outside the portal's four; it is never shown", orbid,
                    region);
    return false;
}
