/*
 * Picks the installed lists or the row layer's own, which live for the whole process and are
 * emptied at a restart.
 */
#include "core/db/OwnedLists.h"

#include "core/db/DBMyHuman.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBResources.h"
#include "core/db/RowAccess.h"
#include "engine/log.h"

namespace {
OwnedLists* sInstalled = nullptr;
}

OwnedLists& OwnedLists::shared() {
    return sInstalled ? *sInstalled : RowLayerLists::standard();
}

void OwnedLists::install(OwnedLists* lists) {
    sInstalled = lists;
}

RowLayerLists& RowLayerLists::standard() {
    static RowLayerLists lists;
    static bool armed = false;
    db::clearAtRestart(armed, "RowLayerLists", [] {
        // Drops only the list's share of each row; one that a caller still holds stays alive.
        lists.resources.clear();
        lists.dragons.clear();
        lists.builders.clear();
    });
    return lists;
}

void RowLayerLists::reloadAllResources() {
    DBResources::reloadInto(resources);
}

void RowLayerLists::addNewUser() {
    // Nothing is inserted here, so the player table is left as it was.
    engine::log("player row: none stored, and no new-player data is installed");
}
