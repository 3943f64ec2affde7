// The host's goallist command: the older goal list, which no path of the game opens, on the HUD.
#include <string>

#include "engine/threading.h"
#include "goals/GoalList.h"
#include "host/host.h"
#include "ui/UiHooks.h"

namespace host {

bool postGoalList(std::string& why) {
    if (!UiHooks::hudNode()) {
        why = "the island's HUD is not there yet";
        return false;
    }
    engine::runOnEngineThread([] {
        if (engine::Node* hud = UiHooks::hudNode())
            if (GoalList* list = GoalList::create()) hud->addChild(list, 3);
    });
    return true;
}

}  // namespace host
