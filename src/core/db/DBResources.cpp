#include "core/db/DBResources.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "core/GameApplication.h"
#include "core/ResourceString.h"
#include "core/db/DBUserInfo.h"
#include "core/db/GameReports.h"
#include "core/db/RowAccess.h"
#include "engine/log.h"

namespace {

int clampToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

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

}  // namespace

DBResources::DBResources(int resourceId) {
    db::readById(*this, db::userDatabase(), "SELECT * FROM resources where resourceid==?", resourceId,
                 db::Failure::PrepareQuoted);
}

std::unique_ptr<DBResources> DBResources::create() {
    return std::make_unique<DBResources>();
}

std::unique_ptr<DBResources> DBResources::create(int resourceId) {
    return std::make_unique<DBResources>(resourceId);
}

ResourceList DBResources::loadAllResources() {
    ResourceList rows;
    for (auto& row : db::loadRows<DBResources>(db::loadIds(
             db::userDatabase(), "select resourceid from resources", {}, db::Failure::PrepareQuoted)))
        rows.push_back(std::move(row));
    return rows;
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
    // Every row of the type, in list order, each taken afresh when its turn comes.
    auto& list = OwnedLists::shared().resourceList();
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i] || list[i]->resourceid != type) continue;
        list[i] = std::make_shared<DBResources>(*list[i]);
        DBResources& row = *list[i];
        for (int delta : deltas) {
            int64_t sum = int64_t{row.amount} + delta;
            row.amount =
                clampToInt(delta < 0 ? std::max<int64_t>(sum, 0) : std::min<int64_t>(sum, row.capacity));
        }
        row.updateResourceDatabase(type);
    }
    OwnedLists::shared().reloadAllResources();
    GameReports::shared().updateResource();
}

void DBResources::addResource(const std::string& reward) {
    for (const auto& item : ResourceString::items(reward)) {
        // Read when the item's turn comes: an earlier item may have levelled the player up, and a
        // level-up may credit this very resource.
        if (DBResources* row = freshRowOfType(item.type)) {
            int64_t sum = int64_t{row->amount} + item.amount;
            row->amount = clampToInt(item.amount <= 0 ? std::max<int64_t>(sum, 0)
                                                      : std::min<int64_t>(sum, row->capacity));
            row->updateResourceDatabase(item.type);
        } else if (item.type == ResourceString::Experience) {
            DBUserInfo* player = DBUserInfo::sharedManager();
            player->experience = clampToInt(int64_t{player->experience} + item.amount);
            player->updateUserDatabase(player->uid);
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
    for (const auto& item : ResourceString::items(cost)) {
        auto row = resourceForType(item.type);
        if (!row) continue;
        row->amount = clampToInt(std::max<int64_t>(int64_t{row->amount} - item.amount, 0));
        row->updateResourceDatabase(item.type);
    }
    GameReports::shared().updateResource();
}

void DBResources::addCapacity(const std::string& increase) {
    for (const auto& item : ResourceString::items(increase)) {
        if (DBResources* row = freshRowOfType(item.type)) {
            row->capacity = clampToInt(int64_t{row->capacity} + item.amount);
            row->updateResourceDatabase(item.type);
        }
    }
    OwnedLists::shared().reloadAllResources();
    GameReports::shared().updateResource();
}
