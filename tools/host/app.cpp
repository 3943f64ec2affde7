// The application velk-host launches: the game's own.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "core/GameApplication.h"
#include "core/ResourceString.h"
#include "core/db/DBResources.h"
#include "engine/threading.h"
#include "host/host.h"
#include "island/GameNode.h"
#include "java/classes.h"
#include "java/natives.h"
#include "minigames/MahjongMap.h"
#include "ui/UiHooks.h"

namespace host {

void registerApplication() {
    harness::Harness::setDefaultAppFactory([] { return std::make_unique<GameApplication>(); });
}

bool postReward(const std::string& reward, std::string& why) {
    GameApplication* app = GameApplication::sharedApplication();
    // Before the island the player's row and resources may not be loaded yet.
    if (!app || !app->currentGameNode) {
        why = "the player's island is not there yet";
        return false;
    }
    if (ResourceString::items(reward).empty()) {
        why = "'" + reward + "' holds no reward item (TYPE,AMOUNT joined by ';')";
        return false;
    }
    // A free product (type -1) is given as the in-app collection gives it: into a nursery or the
    // inventory, by the island.
    engine::runOnEngineThread([reward] {
        for (const ResourceString::Item& item : ResourceString::items(reward)) {
            GameApplication* app = GameApplication::sharedApplication();
            if (item.type != ResourceString::FreeProduct)
                DBResources::addResource(item.text);
            else if (app && app->currentGameNode)
                app->currentGameNode->createFreeProduct(item.amount);
        }
    });
    return true;
}

bool postMahjongMap(std::string& why) {
    if (!UiHooks::hudNode()) {
        why = "the island's HUD is not there yet";
        return false;
    }
    engine::runOnEngineThread([] {
        if (engine::Node* hud = UiHooks::hudNode())
            if (MahjongMap* map = MahjongMap::create()) hud->addChild(map, 1);
    });
    return true;
}

int runAtLoadCommand(const std::vector<std::string>& cmd, harness::Harness&, std::vector<std::string>& lines,
                     std::string&) {
    const std::string stage = cmd[1];
    const std::string cls = java::resolveClassName(cmd[2]);
    const std::string method = cmd[3];
    const std::vector<std::string> args(cmd.begin() + 4, cmd.end());
    // Each start-up load calls the hook at each stage; this call is delivered at the first load that
    // reaches the stage, from its thread, and not again.
    auto delivered = std::make_shared<std::atomic<bool>>(false);
    GameApplication::setLoadStageHook([=](const std::string& reached) {
        if (reached != stage || delivered->exchange(true)) return;
        java::Natives::deliverFromText(cls, method, args);
    });
    lines.push_back("atload \"" + stage + "\": " + cmd[2] + "." + method + " waits for the next start");
    return 1;
}

}  // namespace host
