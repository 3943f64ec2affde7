#include "core/db/LostStep.h"

#include "core/db/DBUserInfo.h"
#include "core/db/GameReports.h"
#include "core/db/OwnedLists.h"

namespace db {

void reloadAfterLostStep() {
    OwnedLists::shared().reloadAllResources();
    if (DBUserInfo* player = DBUserInfo::sharedManager()) {
        DBUserInfo stored(player->uid);
        if (stored.uid == player->uid) *player = stored;
    }
    GameReports::shared().updateResource();
}

}  // namespace db
