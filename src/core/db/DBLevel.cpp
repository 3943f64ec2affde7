/*
 * Answers level look-ups from two separate caches of the table levels, one of DBLevel rows and one
 * of DBLevels rows. Each is filled the first time it is needed and hands clearAtRestart a callback
 * that empties it, after which the next look-up reads the table again. DBLevel finds a row by its
 * position, so its rows must stand in level order from 1 without gaps; DBLevels compares the
 * levelid instead.
 */
#include "core/db/DBLevel.h"

#include "core/db/RowAccess.h"

namespace {

const char* const kSelectLevel = "SELECT * FROM levels WHERE levelid=?";

std::vector<std::shared_ptr<DBLevel>>& levelCache() {
    static std::vector<std::shared_ptr<DBLevel>> rows;
    static bool armed = false;
    db::clearAtRestart(armed, "DBLevel cache", [] { rows.clear(); });
    return rows;
}

// An empty cache is the only sign that it still has to be filled, so a table without rows is
// queried again on every call.
const std::vector<std::shared_ptr<DBLevel>>& filledLevelCache() {
    auto& rows = levelCache();
    if (rows.empty())
        for (auto& row : DBLevel::loadAllLevelInfo())
            rows.push_back(std::move(row));
    return rows;
}

}  // namespace

DBLevel::DBLevel(int levelId) {
    db::readById(*this, db::referenceDatabase(), kSelectLevel, levelId, db::Failure::PrepareQuotedNoBreak);
}

std::unique_ptr<DBLevel> DBLevel::create() {
    return std::make_unique<DBLevel>();
}

std::shared_ptr<DBLevel> DBLevel::create(int levelId) {
    return sharedLevelWithId(levelId);
}

std::shared_ptr<DBLevel> DBLevel::sharedLevelWithId(int levelId) {
    const auto& rows = filledLevelCache();
    if (rows.empty()) return nullptr;
    // Level n stands at index n - 1: with 30 rows, level 30 gives rows[29], while 0 and 31 fall
    // through to the last row. The lower bound also keeps 0 from wrapping around to a huge index.
    if (levelId >= 1 && static_cast<size_t>(levelId) <= rows.size())
        return rows[static_cast<size_t>(levelId) - 1];
    return rows.back();
}

std::vector<std::unique_ptr<DBLevel>> DBLevel::loadAllLevelInfo() {
    // The level list of the shipped copy, refreshed at every start, so that a player whose own
    // database is older still reaches the levels of the current version.
    // One scan in key order: the rows a read per key would give.
    return db::readAll<DBLevel>(db::referenceDatabase(), "SELECT * FROM levels", {},
                                db::Failure::PrepareQuotedNoBreak);
}

int DBLevel::levelIdForExperience(int experience) {
    const auto& rows = filledLevelCache();
    if (rows.empty()) return 0;
    // Thresholds must rise from row to row. With 0, 100 and 250, an experience of 99 gives the
    // first level, 100 the second and 250 the last, after the loop. The first threshold is not
    // tested, so a smaller experience still gives the first level.
    for (size_t i = 1; i < rows.size(); ++i)
        if (experience < rows[i]->experience) return rows[i - 1]->levelid;
    return rows.back()->levelid;
}

namespace {

std::vector<std::shared_ptr<DBLevels>>& levelsCache() {
    static std::vector<std::shared_ptr<DBLevels>> rows;
    static bool armed = false;
    db::clearAtRestart(armed, "DBLevels cache", [] { rows.clear(); });
    return rows;
}

}  // namespace

bool DBLevels::init() {
    return true;
}

bool DBLevels::init(int levelId) {
    db::Statement s(db::referenceDatabase(), kSelectLevel);
    if (s.prepared()) {
        s.bind(1, levelId);
        if (s.stepRow()) {
            db::readRow(*this, s);
            levelid = levelId;
            return true;
        }
    }
    // A failed prepare and an absent level both end here and still return true, so create(int)
    // hands out a row object rather than null.
    db::setMissingRow(*this);
    return true;
}

std::unique_ptr<DBLevels> DBLevels::create() {
    auto row = std::make_unique<DBLevels>();
    return row->init() ? std::move(row) : nullptr;
}

std::unique_ptr<DBLevels> DBLevels::create(int levelId) {
    auto row = std::make_unique<DBLevels>();
    return row->init(levelId) ? std::move(row) : nullptr;
}

const std::vector<std::shared_ptr<DBLevels>>& DBLevels::getAllLevels() {
    auto& rows = levelsCache();
    if (rows.empty())
        for (int id : db::loadIds(db::referenceDatabase(), "select levelid from levels ORDER BY levelid ASC",
                                  {}, db::Failure::PrepareQuotedNoBreak))
            rows.push_back(create(id));
    return rows;
}

// The caller gets its own copy and can change it without touching the cache.
std::unique_ptr<DBLevels> DBLevels::getLevels(int levelId) {
    for (const auto& row : getAllLevels())
        if (row->levelid == levelId) return std::make_unique<DBLevels>(*row);
    return create();
}
