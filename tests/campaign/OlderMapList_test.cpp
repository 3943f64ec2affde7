// The older campaign panel: its dot layouts, and what a press on a dot checks first.
#include <gtest/gtest.h>

#include "campaign/CampaignFixture.h"
#include "campaign/MapList.h"
#include "panels/StandInsBattle.h"

namespace {

// Checks the older panel, which is built directly and put on the HUD instead of being opened by a
// panel number. The layouts come from a static function and need no running game. The press test
// keeps one panel open and clears one obstacle at a time, so each alert shows which check comes
// next, until a battle starts and the panel goes.
class OlderMapListTest : public CampaignTest {
  protected:
    MapList* openPanel() {
        MapList* panel = MapList::create();
        hud()->addChild(panel, 1);
        run->frame();
        return panel;
    }
};

TEST_F(OlderMapListTest, TheFiveLayoutsRepeatForFifteenValleys) {
    const auto first = MapList::layoutForMap(0);
    ASSERT_EQ(first.size(), 10u);
    EXPECT_EQ(first[0], engine::Vec2(109, 48));
    EXPECT_EQ(first[9], engine::Vec2(433, 175));
    // The layout is chosen by the index modulo five: 5 and 10 fall on layout 0, and 6 on layout 1.
    EXPECT_EQ(MapList::layoutForMap(5), first);
    EXPECT_EQ(MapList::layoutForMap(10), first);
    EXPECT_EQ(MapList::layoutForMap(6), MapList::layoutForMap(1));
    EXPECT_EQ(MapList::layoutForMap(4)[0], engine::Vec2(136, 116));
    // Indexes outside 0 to 14 do not wrap round but give an empty layout, so a caller must not
    // read its first dot unchecked.
    EXPECT_TRUE(MapList::layoutForMap(15).empty());
    EXPECT_TRUE(MapList::layoutForMap(-1).empty());
}

TEST_F(OlderMapListTest, APressChecksEnergyThenTheValleyThenTheBattle) {
    launch();
    setEnergy(0, GameApplication::getTime());
    MapList* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->maps.size(), 3u);
    // The dots of the first valley: its first battle open, with the pointer over it.
    engine::TableViewCell* cell = panel->mapTable->cellAtIndex(0);
    ASSERT_NE(cell, nullptr);
    EXPECT_NE(cell->getChildByName("0,0"), nullptr);
    EXPECT_NE(cell->getChildByName("imgMapPointer"), nullptr);

    // The key is "valley,battle" counted from zero, so this is the first battle of the second
    // valley.
    panel->startBattle("1,0");
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->getTitle(), "Energy Short???") << "energy comes before any lock";
    alert()->removeFromParentAndCleanup(true);

    setEnergy(2, GameApplication::getTime());
    panel->startBattle("1,0");
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->getMessage(), "This map is locked. Fight battle to unlock this map.");
    EXPECT_EQ(alert()->alertTag, 1);
    alert()->removeFromParentAndCleanup(true);

    panel->startBattle("0,1");
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->getMessage(), "This battle is locked. Fight battle to unlock this battle.");
    EXPECT_EQ(alert()->alertTag, 2);
    alert()->removeFromParentAndCleanup(true);

    // A won battle that is open starts again.
    exec("UPDATE my_battle SET completed_count=1 WHERE battleid=11");
    // The panel holds rows it loaded earlier, which the SQL update does not touch, so its copy is
    // changed too.
    panel->myBattlesByMap[0][0]->completed_count = 1;
    panel->batlleCallBack(cell->getChildByName("0,0"));
    run->frame();
    EXPECT_EQ(findPanel<MapList>(), nullptr);
    // The key handed to the fight carries database ids: position "0,0" becomes map 1, battle 11.
    EXPECT_EQ(app()->battleKey, "1,11");
    EXPECT_NE(findPanel<FightDragon_2>(), nullptr);
}

}  // namespace
