// A new player's island for the tests of placing and granting objects: the catalogue row of a
// product put first in the pending-placement list, the rows the player owns read straight from the
// database, the alerts on the HUD, and the island's hooks emptied after each test.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/DBResources.h"
#include "core/db/Statement.h"
#include "island/GameNodeHooks.h"
#include "island/HudFixture.h"
#include "island/VELKTiledMap.h"
#include "java/bridge.h"
#include "ui/AlertView.h"

class PlacingTest : public HudTest {
  protected:
    void TearDown() override {
        GameNodeHooks::shared() = GameNodeHooks{};
        HudTest::TearDown();
    }

    GameNode* island() const { return app()->currentGameNode; }

    // The product alone in the pending-placement list, as the store and the grants leave it.
    std::shared_ptr<DBProduct> pend(int productId) const {
        std::shared_ptr<DBProduct> product = DBProduct::getProductInfo(productId);
        app()->pendingPlacementList.clear();
        app()->pendingPlacementList.push_back(product);
        return product;
    }
    // The product taken up by the layer without a ghost, with the island then in `state`.
    std::shared_ptr<DBProduct> take(int productId, int state) const {
        std::shared_ptr<DBProduct> product = pend(productId);
        app()->touchMode = 13;
        island()->createObjectInit();
        app()->touchMode = state;
        return product;
    }

    static int experience() { return DBUserInfo::sharedManager()->experience; }

    // The newest my_product row, read back from the database.
    static std::unique_ptr<DBMyProduct> newestRow() {
        db::Statement last(GameApplication::sharedApplication()->UserDatabase,
                           "SELECT max(my_productid) FROM my_product");
        if (!last.prepared() || !last.stepRow()) return nullptr;
        return DBMyProduct::create(last.columnInt(0));
    }
    static int count(const std::string& sql) {
        db::Statement query(GameApplication::sharedApplication()->UserDatabase, sql.c_str());
        return query.prepared() && query.stepRow() ? query.columnInt(0) : -1;
    }

    std::vector<AlertView*> alerts() const {
        std::vector<AlertView*> found;
        for (engine::Node* child : hud()->getChildren())
            if (auto* a = dynamic_cast<AlertView*>(child)) found.push_back(a);
        return found;
    }

    static std::vector<std::string> analytics(const std::string& name) {
        std::vector<std::string> found;
        for (const auto& c : java::Bridge::calls())
            if (c.toText().find("logAnalyticEvent(\"" + name + "\"") != std::string::npos)
                found.push_back(c.toText());
        return found;
    }

    // The window point of a tile's centre.
    static engine::Vec2 pointOf(const engine::Vec2& tile) {
        VELKTiledMap* map = VELKTiledMap::sharedManager();
        return map->getParent()->convertToWorldSpace(map->positionForTileLocation(tile) +
                                                     engine::Vec2(0, map->tileHeight / 2));
    }
};
