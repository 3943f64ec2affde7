#include "core/db/LostStep.h"

#include "core/db/DBUserInfo.h"
#include "core/db/GameReports.h"
#include "core/db/OwnedLists.h"
#include "engine/log.h"

namespace db {

void reloadAfterLostStep() {
    // A list that cannot be read is kept as it is (and read again before the next credit).
    OwnedLists::shared().reloadAllResources();
    if (DBUserInfo* player = DBUserInfo::loaded()) {
        DBUserInfo stored(player->uid);
        if (stored.uid == player->uid)
            *player = stored;
        else
            engine::log("lost step: the player's row could not be read back; it shows what it showed");
    }
    GameReports::shared().updateResource();
    GameReports::shared().updateExperience();
}

}  // namespace db
