// A decoration, a production building and a plain object bought from the store: set on the
// ghost's place, each stands on the island as its own kind, with its new row.
#include "island/Decor.h"
#include "island/Others.h"
#include "island/PlacingFixture.h"
#include "island/Product.h"

namespace {

using PlacedObject = PlacingTest;

TEST_F(PlacedObject, ABoughtObjectStandsOnItsGhostsPlaceAsItsOwnKind) {
    struct Case {
        int productId;
        int type;
        const char* kind;
    };
    const Case cases[] = {{8001, 8, "Decor"}, {2001, 2, "Product"}, {4041, 0, "Others"}};
    launch();
    DBResources::addResource(1, 5000);
    for (const Case& c : cases) {
        pend(c.productId);
        app()->touchMode = 3;
        island()->createObjectInit();
        const engine::Vec2 tile = island()->ghostTile;
        ASSERT_GE(tile.x, 0) << c.productId;
        ASSERT_TRUE(run->tapNode("set")) << c.productId;
        EXPECT_EQ(app()->touchMode, 1);
        std::vector<Objects*>* list = Objects::objectListForType(c.type);
        ASSERT_FALSE(list->empty()) << c.productId;
        Objects* placed = list->back();
        EXPECT_EQ(placed->getTypeName(), c.kind);
        EXPECT_EQ(placed->productId, c.productId);
        EXPECT_EQ(placed->tileRect.origin, tile);
        EXPECT_EQ(placed->getParent(), island());
        EXPECT_EQ(placed->objectIndex, static_cast<int>(list->size()) - 1);
    }
    // The building's first cycle starts as it is placed.
    auto* press = dynamic_cast<Product*>(app()->productionObjects.back());
    ASSERT_NE(press, nullptr);
    EXPECT_TRUE(press->slots[0].running);
    EXPECT_EQ(press->slots[0].secondsLeft, 1200);
}

}  // namespace
