#include "core/db/DBResources.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/GameApplication.h"
#include "core/ResourceString.h"
#include "core/db/DBUserInfo.h"
#include "core/db/GameReports.h"
#include "core/db/RowAccess.h"
#include "core/db/StoredNumbers.h"
#include "engine/log.h"

namespace {

constexpr char kReadById[] = "SELECT * FROM resources where resourceid==?";

// The list's current row of a type, replaced by a fresh copy of itself: a gain is written from the
// copy, so a row that a caller still holds keeps the values it had, while the list already shows
// the new amount to whatever reads it next, a nested credit (a level-up's reward) included.
// Null when the list has no row of that type.
DBResources* freshRowOfType(int type) {
    for (auto& row : OwnedLists::shared().resourceList()) {
        if (!row || row->resourceid != type) continue;
        row = std::make_shared<DBResources>(*row);
        return row.get();
    }
    return nullptr;
}

bool viewingOwnIsland() {
    GameApplication* app = GameApplication::sharedApplication();
    return app && app->viewMode == 1;
}

// Whether the last rebuild of the list could not read the table: the list may still hold what a
// lost step credited, so it is read again before anything is added to it.
bool& listUnread() {
    static bool unread = false;
    static bool armed = false;
    db::clearAtRestart(armed, "DBResources.listUnread", [] { unread = false; });
    return unread;
}

void readAgainIfUnread() {
    if (listUnread()) OwnedLists::shared().reloadAllResources();
}

int& missingRowCredits() {
    static int count = 0;
    return count;
}

void logMissingRow(int type, int64_t amount) {
    if (amount != 0) ++missingRowCredits();
    engine::log("resources: no row of resource %d is stored; %lld of it not credited", type,
                static_cast<long long>(amount));
}

}  // namespace

DBResources::DBResources(int resourceId) {
    db::readById(*this, db::userDatabase(), kReadById, resourceId, db::Failure::PrepareQuoted);
}

std::unique_ptr<DBResources> DBResources::create() {
    return std::make_unique<DBResources>();
}

std::unique_ptr<DBResources> DBResources::create(int resourceId) {
    return std::make_unique<DBResources>(resourceId);
}

std::optional<ResourceList> DBResources::loadAllResources() {
    sqlite3* database = db::userDatabase();
    std::vector<int> ids;
    {
        db::Statement keys(database, "select resourceid from resources");
        if (!keys.prepared()) {
            db::printFailure(db::Failure::PrepareQuoted, database);
            return std::nullopt;
        }
        while (keys.stepRow())
            ids.push_back(keys.columnInt(0));
        if (!keys.finished()) return std::nullopt;
    }
    // Each row by its key, as a single row is read, so that a damaged amount is told with its row.
    ResourceList rows;
    for (int id : ids) {
        db::Statement read(database, kReadById);
        if (!read.prepared()) {
            db::printFailure(db::Failure::PrepareQuoted, database);
            return std::nullopt;
        }
        read.bind(1, id);
        if (!read.stepRow()) return std::nullopt;
        auto row = std::make_shared<DBResources>();
        db::readRow(*row, read);
        rows.push_back(std::move(row));
    }
    return rows;
}

bool DBResources::lastReadFailed() {
    return listUnread();
}

void DBResources::reloadInto(ResourceList& list) {
    if (auto rows = loadAllResources()) {
        list = std::move(*rows);
        listUnread() = false;
        return;
    }
    listUnread() = true;
    engine::log("resources: the stored amounts could not be read (%s); the list keeps what it showed",
                db::userDatabase() ? sqlite3_errmsg(db::userDatabase()) : "no database");
}

void DBResources::updateResourceDatabase(int resourceId) {
    bool stored =
        db::updateRow(*this, db::userDatabase(),
                      "UPDATE resources SET resourceid=?,resource_name=?,amount=?,capacity=?,c1=?,c2=?,"
                      "c3=?,c4=?,c5=?,c6=?,c7=?,c8=?,c9=? WHERE resourceid=?",
                      0, resourceId, db::Failure::PrepareQuoted, db::Failure::InsertQuoted);
    if (stored) {
        engine::log("Updated Resource Successfully...");
    }
}

int DBResources::amountOfResource(int type) {
    auto row = resourceForType(type);
    return row ? row->amount : 0;
}

std::shared_ptr<DBResources> DBResources::resourceForType(int type) {
    for (const auto& row : OwnedLists::shared().resourceList())
        if (row->resourceid == type) return row;
    return nullptr;
}

int DBResources::capacityOfResource(int type) {
    auto row = resourceForType(type);
    return row ? row->capacity : 0;
}

void DBResources::addResource(int type, int delta) {
    addResourceAmounts(type, {delta});
}

void DBResources::addResourceAmounts(int type, const std::vector<int>& deltas) {
    readAgainIfUnread();
    // Every row of the type, in list order, each taken afresh when its turn comes.
    auto& list = OwnedLists::shared().resourceList();
    bool credited = false;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i] || list[i]->resourceid != type) continue;
        credited = true;
        list[i] = std::make_shared<DBResources>(*list[i]);
        DBResources& row = *list[i];
        for (int delta : deltas) {
            int64_t sum = int64_t{row.amount} + delta;
            row.amount =
                db::clampToInt(delta < 0 ? std::max<int64_t>(sum, 0) : std::min<int64_t>(sum, row.capacity));
        }
        row.updateResourceDatabase(type);
    }
    if (!credited) {
        int64_t total = 0;
        for (int delta : deltas)
            total += delta;
        logMissingRow(type, total);
    }
    OwnedLists::shared().reloadAllResources();
    GameReports::shared().updateResource();
}

void DBResources::addResource(const std::string& reward) {
    readAgainIfUnread();
    for (const auto& item : ResourceString::items(reward)) {
        // Read when the item's turn comes: an earlier item may have levelled the player up, and a
        // level-up may credit this very resource.
        if (DBResources* row = freshRowOfType(item.type)) {
            int64_t sum = int64_t{row->amount} + item.amount;
            row->amount = db::clampToInt(item.amount <= 0 ? std::max<int64_t>(sum, 0)
                                                          : std::min<int64_t>(sum, row->capacity));
            row->updateResourceDatabase(item.type);
        } else if (item.type == ResourceString::Experience) {
            DBUserInfo* player = DBUserInfo::sharedManager();
            player->experience = db::clampToInt(int64_t{player->experience} + item.amount);
            player->updateUserDatabase(player->uid);
        } else if (item.type > 0) {
            logMissingRow(item.type, item.amount);
        }
    }
    OwnedLists::shared().reloadAllResources();
    if (viewingOwnIsland()) GameReports::shared().updateResource();
}

bool DBResources::isResourcesAvailable(const std::string& cost, bool openStore) {
    for (const auto& item : ResourceString::items(cost)) {
        auto row = resourceForType(item.type);
        bool payable = row ? row->amount >= item.amount : item.amount <= 0;
        if (payable) continue;
        // The question names the item that cannot be paid, not the first item of the cost.
        if (openStore) GameReports::shared().inAppPurchaseCallBack(item.text);
        return false;
    }
    return true;
}

void DBResources::updateResourceFromBuy(const std::string& cost) {
    readAgainIfUnread();
    for (const auto& item : ResourceString::items(cost)) {
        auto row = resourceForType(item.type);
        if (!row) continue;
        row->amount = db::clampToInt(std::max<int64_t>(int64_t{row->amount} - item.amount, 0));
        row->updateResourceDatabase(item.type);
    }
    GameReports::shared().updateResource();
}

int DBResources::creditsWithoutRow() {
    return missingRowCredits();
}

void DBResources::addCapacity(const std::string& increase) {
    readAgainIfUnread();
    for (const auto& item : ResourceString::items(increase)) {
        if (DBResources* row = freshRowOfType(item.type)) {
            row->capacity = db::clampToInt(int64_t{row->capacity} + item.amount);
            row->updateResourceDatabase(item.type);
        }
    }
    OwnedLists::shared().reloadAllResources();
    GameReports::shared().updateResource();
}
