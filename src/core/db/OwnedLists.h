// What the row layer reads of the application root's in-memory lists, and the new player's data
// that the player row asks for when there is none. The application root installs its own lists
// here once it holds them; until then the row layer keeps plain lists of its own, which the
// resource rebuild fills from the table.
//
// Rows in these lists are shared: a rebuild replaces the list's rows, and a row that a caller
// still holds keeps its old values and stays valid. Callers read the list again after a rebuild
// to see the new values.
#pragma once

#include <memory>
#include <vector>

class DBResources;
class DBMyProduct;
class DBMyHuman;

using ResourceList = std::vector<std::shared_ptr<DBResources>>;
using MyProductList = std::vector<std::shared_ptr<DBMyProduct>>;
using MyHumanList = std::vector<std::shared_ptr<DBMyHuman>>;

class OwnedLists {
  public:
    virtual ~OwnedLists() = default;

    // One row per resources row, in table order.
    virtual ResourceList& resourceList() = 0;
    virtual void reloadAllResources() = 0;
    // The hatched dragons (owned products of main category 3 at level 1 or more).
    virtual const MyProductList& dragonProducts() = 0;
    // The workers whose work type is 3.
    virtual MyHumanList& builderHumans() = 0;
    // Inserts the new player's row and default data.
    virtual void addNewUser() = 0;

    // The installed lists, or the row layer's own.
    static OwnedLists& shared();
    // Not owned; null goes back to the row layer's own lists.
    static void install(OwnedLists* lists);
};

// The row layer's own lists: the resource list rebuilt from the table, the dragon and builder
// lists as filled by whoever holds them, and no new-player data (the new player is left to the
// start-up load).
class RowLayerLists : public OwnedLists {
  public:
    ResourceList& resourceList() override { return resources; }
    void reloadAllResources() override;
    const MyProductList& dragonProducts() override { return dragons; }
    MyHumanList& builderHumans() override { return builders; }
    void addNewUser() override;

    ResourceList resources;
    MyProductList dragons;
    MyHumanList builders;

    static RowLayerLists& standard();
};
