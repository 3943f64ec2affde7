// The campaign map list: a new player's valleys, the current valley that opens its battle list, a
// battle new to the catalogue that carries a finished campaign on, the fight tutorial, and an
// opening whose reads and writes do not grow with the number of valleys.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "campaign/CampaignFixture.h"
#include "campaign/MapList_2.h"
#include "campaign/MapSubList_2.h"
#include "core/GameApplication.h"
#include "core/db/Statement.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "panels/StandInsBattle.h"
#include "ui/SpineObject.h"

namespace {

class MapListTest : public CampaignTest {
  protected:
    // The statements both databases run while the list reads its valleys and battles, the first
    // time (no progress rows yet) and a later time.
    static std::pair<int64_t, int64_t> statementsOfLoads(MapList_2* list) {
        exec(
            "DELETE FROM my_map WHERE mapid<100 OR mapid>2000; "
            "DELETE FROM my_battle WHERE battleid<100 OR battleid>1000000");
        GameApplication* game = GameApplication::sharedApplication();
        std::pair<int64_t, int64_t> ran;
        for (int64_t* count : {&ran.first, &ran.second}) {
            db::StatementCounter user(game->UserDatabase);
            db::StatementCounter reference(game->ReferenceDatabase);
            list->loadData();
            *count = user.count() + reference.count();
        }
        return ran;
    }
};

TEST_F(MapListTest, ANewPlayerHasTheFirstValleyOpenAndOnlyItsCellReacts) {
    launch();
    MapList_2* list = open<MapList_2>(103);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(rows("SELECT mapid, isunlocked FROM my_map ORDER BY mapid"), "1|1\n2|0\n3|0");
    EXPECT_EQ(rows("SELECT battleid FROM my_battle WHERE isunlocked=1 AND battleid<100"), "11");
    EXPECT_EQ(rows("SELECT count(*) FROM my_battle WHERE battleid<100"), "13");
    EXPECT_EQ(list->currentMapIndex, 0);
    EXPECT_EQ(list->currentBattleIndex, 0);
    EXPECT_EQ(list->titleLabel->getString(), "Quest");
    EXPECT_EQ(list->findDescendant("menuEnergy"), nullptr) << "the opening builds no meter";
    EXPECT_EQ(list->findDescendant("menuTowerOblivion"), nullptr);

    engine::TableView* table = list->mapTable;
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getName(), "mapTable");
    EXPECT_EQ(list->tableCellSizeForIndex(table, 0), engine::Size(375, 825));
    EXPECT_EQ(list->tableCellSizeForIndex(table, 1), engine::Size(345, 900));
    engine::TableViewCell* first = table->cellAtIndex(0);
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->getChildByName("imgBuyImage")->getScaleX(), 1.5f * 1.1f);
    auto* sword = dynamic_cast<SpineObject*>(first->getChildByName("spineSword"));
    ASSERT_NE(sword, nullptr);
    EXPECT_FLOAT_EQ(sword->getPositionY(), 412.5f - 150);
    EXPECT_EQ(first->getChildByName("lblLocked"), nullptr);
    for (ssize_t i : {1, 2}) {
        engine::TableViewCell* cell = table->cellAtIndex(i);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->getChildByName("imgBuyImage")->getColor(), engine::Color3B::GRAY);
        auto* text = dynamic_cast<engine::Label*>(cell->getChildByName("lblLocked"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getString(), "This valley has not been unlocked yet");
        EXPECT_NE(cell->getChildByName("imgLock"), nullptr);
        list->tableCellTouched(table, cell);
        EXPECT_EQ(findPanel<MapList_2>(), list) << "a locked valley does not open";
    }
    EXPECT_EQ(table->getContentOffset().x, 0);

    // The current valley, tapped where it stands.
    run->tap(engine::Vec2(195, 540));
    run->frame();
    EXPECT_EQ(findPanel<MapList_2>(), nullptr);
    EXPECT_EQ(app()->selectedMapId, 1);
    EXPECT_NE(findPanel<MapSubList_2>(), nullptr);
}

TEST_F(MapListTest, ABattleNewToAFinishedCampaignIsUnlockedAndCurrent) {
    launch();
    makeProgressRows();
    exec("UPDATE my_map SET isunlocked=1, completed_count=1 WHERE mapid<100");
    exec("UPDATE my_battle SET isunlocked=1, completed_count=1 WHERE battleid<100");
    // The shipped copy is read-only here: the newest battle of the last valley without its row
    // is what a catalogue update leaves.
    exec("DELETE FROM my_battle WHERE battleid=35");
    MapList_2* list = open<MapList_2>(103);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(rows("SELECT isunlocked, completed_count FROM my_battle WHERE battleid=35"), "1|0");
    EXPECT_EQ(list->currentMapIndex, 2);
    EXPECT_EQ(list->currentBattleIndex, 4);
    EXPECT_EQ(list->leadingUnlockedMap(), 2u);
    for (ssize_t i : {0, 1})
        if (engine::TableViewCell* cell = list->mapTable->cellAtIndex(i)) {
            EXPECT_EQ(cell->getChildByName("lblLocked"), nullptr);
            EXPECT_EQ(cell->getChildByName("spineSword"), nullptr);
        }
}

TEST_F(MapListTest, FiftyValleysRunNoMoreStatementsThanThreeButTheirRowsSteps) {
    launch();
    MapList_2* list = open<MapList_2>(103);
    ASSERT_NE(list, nullptr);
    const auto three = statementsOfLoads(list);
    EXPECT_EQ(list->maps.size(), 3u);

    // A writable copy of the shipped tables with 47 more valleys of the first one's battles.
    GameApplication* game = GameApplication::sharedApplication();
    sqlite3* shipped = game->ReferenceDatabase;
    sqlite3* grown = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &grown), SQLITE_OK);
    sqlite3_backup* copy = sqlite3_backup_init(grown, "main", shipped, "main");
    sqlite3_backup_step(copy, -1);
    sqlite3_backup_finish(copy);
    const char* grow =
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<47) "
        "INSERT INTO map_info SELECT 2000+i, map_name, sku, levelid, 1000+i, 1, unlock_price, unlock_time, "
        "unlock_loaction, ext1, ext2, ext3, ext4, ext5, ext6, ext7, ext8, ext9 FROM map_info, n WHERE "
        "mapid=1;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<47) "
        "INSERT INTO battle_info SELECT 1000000+i*1000+battleid, battle_name, sku, 2000+i, levelid, "
        "battle_order, "
        "battle_group, reward_value, stage_products, ext2, ext3, ext4, ext5, ext6, ext7, ext8, ext9 "
        "FROM battle_info, n WHERE mapid=1 ORDER BY i, battleid;";
    ASSERT_EQ(sqlite3_exec(grown, grow, nullptr, nullptr, nullptr), SQLITE_OK);
    game->ReferenceDatabase = grown;
    // A first read on a new connection arms the statement cache's own trace there, which would
    // stop a counter that began before it.
    list->loadData();
    const auto fifty = statementsOfLoads(list);
    game->ReferenceDatabase = shipped;
    sqlite3_close(grown);
    EXPECT_EQ(list->maps.size(), 50u);
    list->removeFromParentAndCleanup(true);

    // The first load steps its one compiled insert once for each new row (47 valleys, 141 battles)
    // and runs nothing else more; a later load runs what it ran with three.
    EXPECT_EQ(fifty.first - three.first, 47 + 47 * 3);
    EXPECT_EQ(fifty.second, three.second);
    EXPECT_LE(three.first, 60);
    // Every valley's rows in valley and battle order, only the first valley's first battle open.
    std::string expected = "11|1\n12|0\n13|0\n21|0\n22|0\n23|0\n24|0\n25|0\n31|0\n32|0\n33|0\n34|0\n35|0";
    for (int i = 1; i <= 47; ++i)
        for (int battle : {11, 12, 13})
            expected += "\n" + std::to_string(1000000 + i * 1000 + battle) + "|0";
    EXPECT_EQ(rows("SELECT battleid, isunlocked FROM my_battle WHERE battleid<100 OR battleid>1000000 "
                   "ORDER BY my_battleid"),
              expected);
    EXPECT_EQ(rows("SELECT count(*), min(mapid) FROM my_map WHERE isunlocked=1"), "1|1");
    EXPECT_EQ(rows("SELECT count(*) FROM my_map WHERE mapid>2000"), "47");
}

TEST_F(MapListTest, WithEveryBattleWonNoValleyOpens) {
    launch();
    makeProgressRows();
    exec("UPDATE my_battle SET isunlocked=1, completed_count=1 WHERE battleid<100");
    MapList_2* list = open<MapList_2>(103);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->currentMapIndex, -1);
    engine::TableViewCell* first = list->mapTable->cellAtIndex(0);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->getChildByName("lblLocked"), nullptr);
    list->tableCellTouched(list->mapTable, first);
    EXPECT_EQ(findPanel<MapList_2>(), list);
    list->startBattle("9,0");
    list->startBattle("x");
    EXPECT_EQ(findPanel<MapList_2>(), list) << "a battle the list does not hold starts nothing";
}

TEST_F(MapListTest, AFightGoalStartsTheFirstBattleUnseen) {
    launch();
    startTutorial(101);
    setEnergy(0, GameApplication::getTime());
    MapList_2* list = open<MapList_2>(103);
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->isVisible());
    run->advance(0.05);
    EXPECT_EQ(findPanel<FightDragon_2>(), nullptr);
    run->advance(0.1);
    EXPECT_EQ(findPanel<MapList_2>(), nullptr);
    EXPECT_NE(findPanel<FightDragon_2>(), nullptr) << "no energy check";
    EXPECT_EQ(app()->battleKey, "1,11");
}

}  // namespace
