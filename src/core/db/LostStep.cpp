/*
 * Copies the resource rows and the player's row when a step begins, and settles what memory shows
 * once that step is lost. Stored values come first; the copy serves only where reading back fails,
 * and without a copy the player's row stays as it is. The score bar is refreshed last, so it draws
 * the settled amounts.
 */
#include "core/db/LostStep.h"

#include "core/db/GameReports.h"
#include "core/db/OwnedLists.h"
#include "engine/log.h"

namespace db {

std::unique_ptr<ShownBeforeStep> shownBeforeStep() {
    auto shown = std::make_unique<ShownBeforeStep>();
    for (const auto& row : OwnedLists::shared().resourceList())
        if (row) shown->resources.push_back(*row);
    if (const DBUserInfo* player = DBUserInfo::loaded()) shown->player = *player;
    return shown;
}

void reloadAfterLostStep(const ShownBeforeStep* before) {
    OwnedLists::shared().reloadAllResources();
    if (DBResources::lastReadFailed() && before) {
        // Fresh rows: one that a caller still holds keeps the values it had.
        ResourceList shown;
        for (const DBResources& row : before->resources)
            shown.push_back(std::make_shared<DBResources>(row));
        OwnedLists::shared().resourceList() = std::move(shown);
        engine::log("lost step: the resources show what they showed before the step");
    }
    if (DBUserInfo* player = DBUserInfo::loaded()) {
        DBUserInfo stored(player->uid);
        // The key tells whether the read succeeded: a missing row reads as zeros, so player 7
        // would come back with uid 0. The copy is used only if it belongs to the same player. Both
        // branches assign into the shared object, so pointers to it stay valid.
        if (stored.uid == player->uid) {
            *player = stored;
        } else if (before && before->player && before->player->uid == player->uid) {
            *player = *before->player;
            engine::log(
                "lost step: the player's row could not be read back; it shows what it showed before the "
                "step");
        } else {
            engine::log("lost step: the player's row could not be read back; it shows what it showed");
        }
    }
    GameReports::shared().updateResource();
    GameReports::shared().updateExperience();
}

}  // namespace db
