// A row of the player's table resources (coins, gems, food), and the operations through which
// every gain and every cost of the game passes. Look-ups read the application root's resource
// list, not the table.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/db/OwnedLists.h"

class DBResources {
  public:
    DBResources() = default;
    explicit DBResources(int resourceId);

    static std::unique_ptr<DBResources> create();
    static std::unique_ptr<DBResources> create(int resourceId);
    // One row per stored resource, in table order: what the resource list is rebuilt from. Empty
    // (no list at all) when the table cannot be read.
    static std::optional<ResourceList> loadAllResources();
    // Rebuilds `list` from the table. A read that fails (a database that stopped answering after a
    // refused write) leaves the list as it is and says so: an empty list would show the player no
    // coins and swallow every credit. The list is then read again before the next gain or cost.
    static void reloadInto(ResourceList& list);
    // Whether the last rebuild could not read the table (the list then kept what it showed).
    static bool lastReadFailed();

    // Writes all thirteen columns under `resourceId`.
    void updateResourceDatabase(int resourceId);

    static int amountOfResource(int type);
    // The list's row itself (shared; it keeps its values when the list is rebuilt, so read the list
    // again after a gain); null when there is none.
    static std::shared_ptr<DBResources> resourceForType(int type);
    static int capacityOfResource(int type);

    // Adds a signed amount: a loss stops at 0, a gain at the capacity. Rebuilds the list.
    static void addResource(int type, int delta);
    // Adds several signed amounts in their order, each stopping at 0 or the capacity as a single
    // addResource would, with one write of the result and one rebuild of the list: many small
    // gains of one frame cost one statement, not one each.
    static void addResourceAmounts(int type, const std::vector<int>& deltas);
    // Credits every item of a reward; experience goes to the player row. Rebuilds the list.
    static void addResource(const std::string& reward);
    // Whether every item can be paid; at the first that cannot, asks the player to buy that
    // currency when `openStore` is set.
    static bool isResourcesAvailable(const std::string& cost, bool openStore);
    // Charges every item (stopping at 0) on the list's rows in place; the list is not rebuilt.
    static void updateResourceFromBuy(const std::string& cost);
    static void addCapacity(const std::string& increase);
    // How many credits so far found no row of their resource (no database open, or the player's
    // table lacks that row) and so stored nothing. A step that must pay whole compares it before
    // and after its credits.
    static int creditsWithoutRow();

    int resourceid = 0;  // 1 coins, 2 gems, 3 food
    std::string resource_name;
    int amount = 0;
    int capacity = 0;
    std::string c1;
    std::string c2;
    std::string c3;
    std::string c4;
    std::string c5;
    std::string c6;
    std::string c7;
    std::string c8;
    std::string c9;

    template <class R, class F>
    static void eachColumn(R& r, F&& f) {
        f(r.resourceid), f(r.resource_name), f(r.amount), f(r.capacity), f(r.c1), f(r.c2), f(r.c3), f(r.c4);
        f(r.c5), f(r.c6), f(r.c7), f(r.c8), f(r.c9);
    }
};
