// The host's commands on the running island: the player's summary, the camera, and touches
// aimed at tiles rather than at window points.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "catalogue/InventoryPanel.h"
#include "core/GameApplication.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/DBResources.h"
#include "core/db/DBUserInfo.h"
#include "core/db/Statement.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "host/host.h"
#include "island/GameNode.h"
#include "island/VELKTiledMap.h"

namespace host {

namespace {

// Accepts text only when strtod consumes all of it: "12.5" gives 12.5, while "12abc" stops at the
// a and is refused. `value` is written even on refusal, so a caller's starting value does not
// survive a failed read.
bool toNumber(const std::string& text, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // strtod also reads "inf" and "nan" as whole numbers of text, so the finite check is what
    // keeps them out of the casts and comparisons that follow.
    return !text.empty() && end && *end == '\0' && std::isfinite(value);
}

// The window point of a tile's diamond centre; false when the tile is off the map or off screen.
bool tileOnScreen(const std::string& xs, const std::string& ys, engine::Vec2& point, std::string& why) {
    double x, y;
    if (!toNumber(xs, x) || !toNumber(ys, y)) {
        why = "bad tile '" + xs + " " + ys + "'";
        return false;
    }
    VELKTiledMap* map = VELKTiledMap::sharedManager();
    const engine::Vec2 tile(static_cast<float>(x), static_cast<float>(y));
    // The parent is tested first because the conversion below goes through it; a map not yet
    // attached to a node gives the same answer as a tile outside its range.
    if (!map->getParent() || !map->isTiledRangeOkAt(tile)) {
        why = "tile " + xs + " " + ys + " is not on the island's map";
        return false;
    }
    // The tile's position lies half a tile height below the diamond's centre. The sum is in the
    // coordinates of the map's parent, hence the parent does the conversion to the window.
    const engine::Vec2 local = map->positionForTileLocation(tile) + engine::Vec2(0, map->tileHeight / 2);
    point = map->getParent()->convertToWorldSpace(local);
    const engine::Size win = engine::Director::getInstance()->getVisibleSize();
    // The far edges are exclusive: in a window 1920 wide, x 1919.5 passes and 1920 does not.
    if (point.x < 0 || point.y < 0 || point.x >= win.width || point.y >= win.height) {
        char where[64];
        std::snprintf(where, sizeof where, "(%.0f, %.0f)", static_cast<double>(point.x),
                      static_cast<double>(point.y));
        why = "tile " + xs + " " + ys + " is off screen at " + where + " (move the camera with look)";
        return false;
    }
    return true;
}

// Walks the tree depth first and only gathers the panels. Removing them here would change a child
// list while it is being iterated, so the caller removes them after the walk.
void collectInventoryPanels(engine::Node* node, std::vector<engine::Node*>& panels) {
    if (!node) return;
    if (dynamic_cast<InventoryPanel*>(node)) {
        panels.push_back(node);
        // No descent below a panel: whatever it holds leaves the scene with it.
        return;
    }
    for (engine::Node* child : node->getChildren())
        collectInventoryPanels(child, panels);
}

}  // namespace

namespace {

// The island a command works on; null, with the reason in `why`, before the player's island is there.
GameNode* runningIsland(const std::string& command, std::string& why) {
    GameApplication* app = GameApplication::sharedApplication();
    GameNode* island = app ? app->currentGameNode : nullptr;
    if (!island) why = command + ": the player's island is not there yet";
    return island;
}

}  // namespace

int runPauseCommand(const std::vector<std::string>& cmd, harness::Harness& h, std::vector<std::string>&,
                    std::string&) {
    double s = 0;
    toNumber(cmd[1], s);
    // The clock moves between background and foreground, so the game meets the elapsed time on its
    // return, and the frame then lets it act on that. A fraction is cut: 2.7 moves the clock by 2.
    h.background();
    h.moveClock(static_cast<int64_t>(s));
    h.foreground();
    h.frame();
    return 1;
}

int runPlayerCommand(const std::vector<std::string>& cmd, harness::Harness&, std::vector<std::string>& lines,
                     std::string& why) {
    // Passing this check also proves the application exists, which is why `app` is used below
    // without a test of its own.
    if (!runningIsland(cmd[0], why)) return -1;
    GameApplication* app = GameApplication::sharedApplication();
    DBUserInfo* user = DBUserInfo::sharedManager();
    // Stays 0 when no player database is open or the count yields no row.
    int owned = 0;
    if (app->UserDatabase) {
        db::Statement count(app->UserDatabase, "SELECT COUNT(*) FROM my_product");
        if (count.stepRow()) owned = count.columnInt(0);
    }
    lines.push_back("player level " + std::to_string(user ? user->levelid : 0) + ", experience " +
                    std::to_string(user ? user->experience : 0) + ", coins " +
                    std::to_string(DBResources::amountOfResource(1)) + ", gems " +
                    std::to_string(DBResources::amountOfResource(2)) + ", food " +
                    std::to_string(DBResources::amountOfResource(3)) + ", objects owned " +
                    std::to_string(owned));
    return 1;
}

int runInventoryCommand(const std::vector<std::string>& cmd, harness::Harness& h,
                        std::vector<std::string>& lines, std::string& why) {
    GameNode* island = runningIsland(cmd[0], why);
    if (!island) return -1;
    GameApplication* app = GameApplication::sharedApplication();
    // The two lists are read by the same index, so the shorter one sets the bound: 5 products with
    // 4 infos list 4 items.
    const size_t items = std::min(app->inventoryProducts.size(), app->inventoryProductInfos.size());
    if (cmd.size() == 1) {
        // The printed index is the one the command takes back as its argument. The level shown is
        // my_level divided by 4, so a stored 8 reads as level 2.
        for (size_t i = 0; i < items; ++i)
            lines.push_back("inventory " + std::to_string(i) + ": product " +
                            std::to_string(app->inventoryProductInfos[i]->productid) + " " +
                            app->inventoryProductInfos[i]->name + ", level " +
                            std::to_string(app->inventoryProducts[i]->my_level / 4));
        if (items == 0) lines.push_back("inventory empty");
        return 1;
    }
    double index = 0;
    // Compared as a double before the cast to int, so a huge number such as 1e20 is refused here
    // instead of overflowing. With 3 items, 2 is the last index taken; an empty inventory refuses
    // 0 too.
    if (!toNumber(cmd[1], index) || index >= static_cast<double>(items)) {
        why = "inventory: no item '" + cmd[1] + "' (" + std::to_string(items) + " in the inventory)";
        return -1;
    }
    // The use button takes the panel away before the ghost comes, so that the next touch
    // reaches the ghost and its bar.
    std::vector<engine::Node*> panels;
    collectInventoryPanels(h.scene(), panels);
    for (engine::Node* panel : panels)
        panel->removeFromParentAndCleanup(true);
    island->createObjectFromInventory(static_cast<int>(index));
    h.frame();
    return 1;
}

int runLookCommand(const std::vector<std::string>& cmd, harness::Harness& h, std::vector<std::string>&,
                   std::string& why) {
    GameNode* island = runningIsland(cmd[0], why);
    if (!island) return -1;
    double x = 0, y = 0;
    toNumber(cmd[1], x);
    toNumber(cmd[2], y);
    const engine::Vec2 tile(static_cast<float>(x), static_cast<float>(y));
    VELKTiledMap* map = VELKTiledMap::sharedManager();
    // Only the map's range is checked, not the window: a tile off screen is just what this command
    // is for, and taptile and dragtile send the user here for one.
    if (!map->isTiledRangeOkAt(tile)) {
        why = "look: tile " + cmd[1] + " " + cmd[2] + " is not on the island's map";
        return -1;
    }
    // The same diamond centre that tileOnScreen aims at, but left in the coordinates of the map's
    // parent, with no conversion to the window.
    island->setFocusOnPoint(map->positionForTileLocation(tile) + engine::Vec2(0, map->tileHeight / 2), 0,
                            true);
    h.frame();
    return 1;
}

int runTaptileCommand(const std::vector<std::string>& cmd, harness::Harness& h, std::vector<std::string>&,
                      std::string& why) {
    GameNode* island = runningIsland(cmd[0], why);
    if (!island) return -1;
    engine::Vec2 a;
    // tileOnScreen fills `why` with the bare reason, and the command's name is put in front
    // afterwards.
    if (!tileOnScreen(cmd[1], cmd[2], a, why)) {
        why = "taptile: " + why;
        return -1;
    }
    // The island's own objects and ground take it; a panel or the HUD over the tile does not.
    why = tapOn(h, a, island, "tile " + cmd[1] + " " + cmd[2],
                engine::Director::getInstance()->getOverlayLayer());
    // tapOn reports by text: an empty string means the touch was made, anything else is the reason
    // it was refused.
    if (!why.empty()) {
        why = "taptile: " + why;
        return -1;
    }
    return 1;
}

int runDragtileCommand(const std::vector<std::string>& cmd, harness::Harness& h, std::vector<std::string>&,
                       std::string& why) {
    GameNode* island = runningIsland(cmd[0], why);
    if (!island) return -1;
    engine::Vec2 a, b;
    // Both ends must be on screen before anything is pressed, so a bad second tile leaves the
    // island untouched. The first failing tile stops the test, and `why` speaks of that one.
    if (!tileOnScreen(cmd[1], cmd[2], a, why) || !tileOnScreen(cmd[3], cmd[4], b, why)) {
        why = "dragtile: " + why;
        return -1;
    }
    // The default holds only when the command has no word after the second tile.
    double s = 0.25;
    if (cmd.size() > 5) toNumber(cmd[5], s);
    // As taptile, the press is the island's: a panel or the HUD over the first tile refuses it.
    why = dragOn(h, a, b, s, island, "tile " + cmd[1] + " " + cmd[2],
                 engine::Director::getInstance()->getOverlayLayer());
    if (!why.empty()) {
        why = "dragtile: " + why;
        return -1;
    }
    return 1;
}

}  // namespace host
