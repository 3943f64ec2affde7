// The campaign map list: a new player's valleys, the current valley that opens its battle list, a
// battle new to the catalogue that carries a finished campaign on, and the fight tutorial.
#include <gtest/gtest.h>

#include "campaign/CampaignFixture.h"
#include "campaign/MapList_2.h"
#include "campaign/MapSubList_2.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "panels/StandInsBattle.h"
#include "ui/SpineObject.h"

namespace {

class MapListTest : public CampaignTest {};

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
