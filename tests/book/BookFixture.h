// A new player's island past the tutorial, with the dragon book's data at hand: the shipped sets
// replaced by a test's own, dragons owned or taken away in memory and in the player's database,
// and the player's collection rows read back.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "book/DragonBookPanel.h"
#include "book/DragonCollection.h"
#include "book/DragonariumPanel.h"
#include "core/db/DBMyProduct.h"
#include "core/db/Statement.h"
#include "engine/label.h"
#include "island/HudFixture.h"

struct SetRow {
    int id;
    std::string products;
    std::string reward = "1,100";
    std::string title = "Set";
};

// A player's collection row as stored.
struct StoredSet {
    int collectionid = 0;
    int is_claim = -1;
    std::string spares;  // ext1 to ext9 joined by ","
};

class BookTest : public HudTest {
  protected:
    void TearDown() override {
        if (DragonBookPanel* book = DragonBookPanel::sharedManager()) book->removeFromParentAndCleanup(true);
        HudTest::TearDown();
    }

    static void exec(sqlite3* database, const std::string& sql) {
        char* error = nullptr;
        const int rc = sqlite3_exec(database, sql.c_str(), nullptr, nullptr, &error);
        EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (error ? error : "");
        sqlite3_free(error);
    }
    // The copy of the shipped database is read-only to the game: the sets are written through a
    // connection of the test's own, in the order given.
    void useSets(const std::vector<SetRow>& sets) {
        sqlite3* own = nullptr;
        ASSERT_EQ(sqlite3_open(sqlite3_db_filename(app()->ReferenceDatabase, "main"), &own), SQLITE_OK);
        exec(own, "DELETE FROM collection_info");
        int order = 0;
        for (const SetRow& set : sets) {
            db::Statement s(
                own,
                "INSERT INTO collection_info VALUES (?, ?, '', ?, ?, ?, 0, '0', '0', '0', '0', '0', "
                "'0', '0', '0', '0')");
            s.bind(1, set.id), s.bind(2, set.title), s.bind(3, set.products), s.bind(4, ++order);
            s.bind(5, set.reward);
            EXPECT_TRUE(s.stepDone()) << set.id;
        }
        sqlite3_close(own);
    }

    // A dragon of the player at a level (0: still an egg), stored and in the in-memory lists.
    void own(int productId, int level) {
        auto row = std::make_shared<DBMyProduct>();
        row->productid = productId;
        row->my_level = level * 4;
        row->insertIntoDatabase();
        app()->addProductInArray(row);
    }
    // Every hatched dragon of that kind leaves the in-memory list (as when it is sold).
    void forget(int productId) {
        auto& infos = app()->dragonProductInfos;
        auto& rows = app()->dragonProducts;
        for (size_t i = infos.size(); i-- > 0;)
            if (infos[i]->productid == productId) {
                infos.erase(infos.begin() + static_cast<std::ptrdiff_t>(i));
                rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i));
            }
    }

    std::vector<StoredSet> storedSets() const {
        std::vector<StoredSet> rows;
        db::Statement s(
            app()->UserDatabase,
            "SELECT collectionid, is_claim, ext1||','||ext2||','||ext3||','||ext4||','||ext5||','||"
            "ext6||','||ext7||','||ext8||','||ext9 FROM my_collection ORDER BY my_collectionid");
        while (s.stepRow())
            rows.push_back({s.columnInt(0), s.columnInt(1), s.columnText(2)});
        return rows;
    }

    // A tab made as the book makes it, on the HUD until the test ends.
    DragonCollection* makeCollections(bool compact) {
        DragonCollection* tab = DragonCollection::create(compact);
        if (tab) hud()->addChild(tab, 1);
        return tab;
    }

    DragonBookPanel* openBook() {
        hud()->loadStorePanel(701);
        return DragonBookPanel::sharedManager();
    }

    // The texts of the labels of that name under a node, in draw order.
    static std::vector<std::string> texts(engine::Node* root, const std::string& name) {
        std::vector<std::string> found;
        collect(root, name, found);
        return found;
    }

  private:
    static void collect(engine::Node* node, const std::string& name, std::vector<std::string>& found) {
        if (!node) return;
        if (auto* label = dynamic_cast<engine::Label*>(node); label && node->getName() == name)
            found.push_back(label->getString());
        for (engine::Node* child : node->getChildren())
            collect(child, name, found);
    }
};
