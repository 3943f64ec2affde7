/*
 * Keeps the one shared player row and carries out level-ups. The shared object is made on first
 * request and filled from the users table, with a new user added when none is stored. Whoever
 * changes the experience then calls updateUserDatabase, which stores the row, compares the
 * experience with the next level's threshold and, on a level-up, stores the new level, refreshes
 * the shared object and tells the game reports.
 */
#include "core/db/DBUserInfo.h"

#include <cstdint>
#include <string>

#include "core/GameApplication.h"
#include "core/db/DBLevel.h"
#include "core/db/GameReports.h"
#include "core/db/OwnedLists.h"
#include "core/db/RowAccess.h"

namespace {

constexpr int kFirstLevelWithPanel = 6;
constexpr int kPiggyBankLevelUpGems = 2;
constexpr int kPiggyBankLevelUpKind = 3;

const char* const kUpdateUser =
    "UPDATE users SET uid=?,experience=?,levelid=? ,visitat=?,visitat_neighbour=?,landid=?,max_population=?,"
    "uext2=?,uext3=?,uext4=?,uext5=?,uext6=? WHERE uid=?";

std::unique_ptr<DBUserInfo>& singleton() {
    static std::unique_ptr<DBUserInfo> row;
    static bool armed = false;
    db::clearAtRestart(armed, "DBUserInfo", [] { row.reset(); });
    return row;
}

// Replaces the content of the shared object with the stored row, when there is one.
bool refreshFromStore(DBUserInfo& shared) {
    auto fresh = DBUserInfo::initUserInfo();
    if (!fresh) return false;
    // Assigns into the existing object instead of replacing it, so pointers handed out by
    // sharedManager stay valid.
    shared = *fresh;
    return true;
}

}  // namespace

DBUserInfo::DBUserInfo(int uid) {
    init(uid);
}

// Never reads or creates anything: null until sharedManager has made the object, and also while
// its uid is 0.
DBUserInfo* DBUserInfo::loaded() {
    const auto& shared = singleton();
    return shared && shared->uid != 0 ? shared.get() : nullptr;
}

DBUserInfo* DBUserInfo::sharedManager() {
    auto& shared = singleton();
    if (!shared) {
        shared = std::make_unique<DBUserInfo>();
        refreshFromStore(*shared);
    }
    // A uid of 0 means no stored row was found. If there is still none after the user is added,
    // the object keeps uid 0 and the next call tries again.
    if (shared->uid == 0) {
        OwnedLists::shared().addNewUser();
        refreshFromStore(*shared);
    }
    return shared.get();
}

std::unique_ptr<DBUserInfo> DBUserInfo::initUserInfo() {
    std::vector<int> uids = db::loadIds(db::userDatabase(), "select uid from users");
    if (uids.empty()) return nullptr;
    return create(uids.front());
}

std::unique_ptr<DBUserInfo> DBUserInfo::create() {
    return std::make_unique<DBUserInfo>();
}

std::unique_ptr<DBUserInfo> DBUserInfo::create(int uid) {
    return std::make_unique<DBUserInfo>(uid);
}

bool DBUserInfo::init(int uid) {
    db::readById(*this, db::userDatabase(), "SELECT * FROM users WHERE uid=?", uid,
                 db::Failure::PrepareQuoted);
    // Both level rows depend on the levelid just read, so they come after the read.
    levelInfo = DBLevel::create(levelid);
    // A damaged row may hold the largest level there is; the level after it is then the last one.
    nextLevelInfo = DBLevel::create(levelid < INT32_MAX ? levelid + 1 : levelid);
    return true;
}

void DBUserInfo::insertIntoDatabase() {
    uid =
        db::insertRow(*this, db::userDatabase(),
                      "INSERT INTO users (experience,levelid,visitat,visitat_neighbour,landid,max_population,"
                      "uext2,uext3,uext4,uext5,uext6) VALUES(?,?,?,?,?,?,?,?,?,?,?);",
                      db::Failure::PrepareQuoted, db::Failure::InsertQuoted);
}

// The argument selects the row to write, while the uid column is set from the object itself.
void DBUserInfo::updateLevel(int uid) {
    db::updateRow(*this, db::userDatabase(), kUpdateUser, 0, uid, db::Failure::PrepareQuoted,
                  db::Failure::InsertQuoted);
}

void DBUserInfo::updateUserDatabase(int uid) {
    updateLevel(uid);
    GameReports& reports = GameReports::shared();
    if (nextLevelInfo && experience >= nextLevelInfo->experience) {
        // The level is looked up from the total experience, so one large gain can cross several
        // levels: from 4 straight to 7 gives one event, LevelComplete_7, and one piggy bank
        // credit.
        int reached = DBLevel::levelIdForExperience(experience);
        if (reached > levelid) {
            levelid = reached;
            // Stored before the refresh below, which would otherwise bring the old level back from
            // the table. The refresh also loads the next level's threshold.
            updateLevel(this->uid);
            // This object may be the shared one itself: it is overwritten by the stored row.
            if (auto& shared = singleton()) refreshFromStore(*shared);
            reports.reloadGoals();
            if (reached >= kFirstLevelWithPanel) reports.openLevelUpPanel();
            reports.sendAnalyticsEvent("LevelComplete_" + std::to_string(reached), "0", "0", 1);
            reports.addGemsInPiggyBank(kPiggyBankLevelUpGems, kPiggyBankLevelUpKind);
            if (reached >= kFirstLevelWithPanel) reports.restoreAllChallenge();
        }
    }
    GameApplication* app = GameApplication::sharedApplication();
    if (app && app->viewMode == 1) reports.updateExperience();
}
