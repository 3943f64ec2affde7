// A valley's battle list: its current battle and locked cells, its buttons, the interstitial on
// the way back from a battle, and the mock fight of its preview.
#include <gtest/gtest.h>

#include "campaign/CampaignFixture.h"
#include "campaign/ChooseTeamMember_2.h"
#include "campaign/MapSubList_2.h"
#include "engine/label.h"
#include "panels/StandInsBattle.h"
#include "ui/SpineObject.h"

namespace {

// Drives the valley's battle list on a launched game. The tests fill the progress rows, change
// my_map or my_battle by SQL where another state is needed, and only then open panel 116, because
// the list takes its current battle and its cells from those rows as it opens. After that they tap
// nodes and read the list's own fields. The last two tests look at the preview, first the turn
// order and formation as plain results, then the fight itself as the harness clock moves on.
class MapSubListTest : public CampaignTest {
  protected:
    MapSubList_2* openBattleList(int mapId) {
        // The panel number does not say which valley is wanted, so the id has to be in place
        // before the panel opens.
        app()->selectedMapId = mapId;
        return open<MapSubList_2>(116);
    }
};

TEST_F(MapSubListTest, TheCurrentBattleIsTheFirstUnwonAndLaterCellsAreLocked) {
    launch();
    makeProgressRows();
    exec("UPDATE my_map SET isunlocked=1 WHERE mapid=2");
    // Valley 2 starts at battle 21, so rows 21 and 22 are won at indexes 0 and 1, and 23, open but
    // unwon, gives the current index 2.
    exec("UPDATE my_battle SET isunlocked=1, completed_count=1 WHERE battleid IN (21, 22)");
    exec("UPDATE my_battle SET isunlocked=1 WHERE battleid=23");
    MapSubList_2* list = openBattleList(2);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->titleLabel->getString(), "Ember Valley");
    EXPECT_EQ(list->currentBattleIndex, 2);
    EXPECT_EQ(list->myBattles.size(), 3u) << "the rows are read up to the current battle";
    // The table has five cells while only three rows are loaded, so a cell index above 2 must not
    // be used to index myBattles.
    ASSERT_EQ(list->battleTable->numberOfCells(), 5);
    for (ssize_t i = 0; i < 5; ++i) {
        engine::TableViewCell* cell = list->battleTable->cellAtIndex(i);
        ASSERT_NE(cell, nullptr) << i;
        EXPECT_EQ(cell->getChildByName("imgBattleLocked") != nullptr, i > 2) << i;
        auto* number = dynamic_cast<engine::Label*>(cell->getChildByName("lblBattleNumber"));
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->getString(), std::to_string(i + 1));
    }
    // Five cells fit the strip, so the scroll to the third stays at the start.
    run->advance(0.3);
    EXPECT_EQ(list->battleTable->getContentOffset().x, 0);
    EXPECT_EQ(list->battleTable->offsetForCell(2).x, 0);

    // A cell does nothing, locked or not.
    tapOn(list->battleTable->cellAtIndex(4)->getChildByName("btnBattleCell"));
    EXPECT_EQ(findPanel<MapSubList_2>(), list);
}

TEST_F(MapSubListTest, AValleyWithEveryBattleWonShowsItsStripAndFightsNothing) {
    launch();
    makeProgressRows();
    exec("UPDATE my_battle SET isunlocked=1, completed_count=2 WHERE battleid IN (11, 12, 13)");
    // With energy in hand, the silent press on btnFight below comes from the missing current
    // battle and not from a shortage.
    setEnergy(4, GameApplication::getTime());
    MapSubList_2* list = openBattleList(1);
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->hasCurrentBattle());
    EXPECT_EQ(list->battleTable->numberOfCells(), 3);
    EXPECT_EQ(list->fightView, nullptr) << "no mock fight";
    tapOn(list->findDescendant("btnFight"));
    EXPECT_EQ(findPanel<MapSubList_2>(), list);
    EXPECT_EQ(findPanel<FightDragon_2>(), nullptr);
    EXPECT_EQ(alert(), nullptr);
}

TEST_F(MapSubListTest, ChooseTeamHandsTheListToTeamSelectionAndTheCloseReturnsToTheValleys) {
    launch();
    makeProgressRows();
    MapSubList_2* list = openBattleList(1);
    ASSERT_NE(list, nullptr);
    tapOn(list->findDescendant("btnChooseTeam"));
    EXPECT_EQ(findPanel<MapSubList_2>(), nullptr);
    auto* chooser = findPanel<ChooseTeamMember_2>();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->getLocalZOrder(), 1000);
    EXPECT_EQ(chooser->teamId, 1);
    EXPECT_EQ(chooser->ownerKind, 3);
    tapOn(chooser->findDescendant("btnBack"));
    // The list left the HUD when the chooser opened, so the old pointer is stale and the reopened
    // list is looked up afresh.
    list = findPanel<MapSubList_2>();
    ASSERT_NE(list, nullptr) << "the chooser reopens the list";
    tapOn(list->crossButton);
    EXPECT_EQ(findPanel<MapSubList_2>(), nullptr);
    EXPECT_NE(hud()->getChildByName("MapList_2"), nullptr);
}

TEST_F(MapSubListTest, TheWayBackFromABattleOffersAnInterstitialOnlyWithoutAGoal) {
    launch();
    makeProgressRows();
    app()->interstitialOnReturn = true;
    Goal* goals = startTutorial(43);
    openBattleList(1)->removeFromParentAndCleanup(true);
    EXPECT_TRUE(app()->interstitialOnReturn) << "a goal keeps the flag";
    // With the goal manager gone and a frame run, the second opening finds no goal and uses up the
    // flag.
    goals->removeFromParentAndCleanup(true);
    run->frame();
    openBattleList(1);
    EXPECT_FALSE(app()->interstitialOnReturn);
}

TEST_F(MapSubListTest, TheTurnOrderFollowsStaminaAndThePlayerGoesFirstAtATie) {
    launch();
    makeProgressRows();
    MapSubList_2* list = openBattleList(1);
    ASSERT_NE(list, nullptr);
    list->ownedStaminas = {50, 80, 50};
    list->opponentStaminas = {80, 20};
    list->loadFighterForFight();
    // Entries read "side,slot", side 1 being the player, sorted by falling stamina: 80 gives "1,1"
    // before "2,0", 50 gives "1,0" and "1,2" in slot order, and 20 gives "2,1".
    EXPECT_EQ(list->turnOrder, (std::vector<std::string>{"1,1", "2,0", "1,0", "1,2", "2,1"}));
    EXPECT_EQ(list->turnIndex, -1);
    EXPECT_EQ(MapSubList_2::getFighterZorder(0), 20);
    EXPECT_EQ(MapSubList_2::getFighterZorder(1), 30);
    EXPECT_EQ(MapSubList_2::getFighterZorder(2), 10);
    EXPECT_EQ(MapSubList_2::getFighterZorder(3), 0);
    // cx 675 and cy 225 - 45 in the fight view of the 1350 x 450 preview.
    EXPECT_EQ(list->getFighterPosition(1, 1), engine::Vec2(375, 0));
    // The sides stand 300 to the left and right of 675, and slot 0 stands at height 180. Slot 1 is
    // 180 lower, at 0, and slot 2 is 120 higher, at 300. A slot outside the formation, such as 5
    // below, gets the origin.
    EXPECT_EQ(list->getFighterPosition(2, 2), engine::Vec2(975, 300));
    EXPECT_EQ(list->getFighterPosition(2, 5), engine::Vec2(0, 0));
}

TEST_F(MapSubListTest, TheMockFightTakesTurnsEndlesslyUntilTheListGoes) {
    launch();
    makeProgressRows();
    MapSubList_2* list = openBattleList(1);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->fightView, nullptr);
    ASSERT_EQ(list->ownedNodes.size(), 1u);
    ASSERT_EQ(list->opponentNodes.size(), 1u);
    ASSERT_EQ(list->turnOrder.size(), 2u);
    EXPECT_FLOAT_EQ(list->fighterScale, 1.2f);
    EXPECT_EQ(list->ownedSpines[0]->getScaleX(), -1.2f);
    EXPECT_EQ(list->getFighterPosition(1, 0), engine::Vec2(375, 180));
    EXPECT_EQ(list->getFighterPosition(2, 0), engine::Vec2(975, 180));
    EXPECT_EQ(list->turnIndex, 0);
    // Who opens depends on the stamina in the loaded data, so the checks below pick attacker and
    // target from the order.
    const bool ownedFirst = list->turnOrder[0] == "1,0";

    // Walk 0.3 s, wait 0.1 s: the attack and the power's effect on the target.
    run->advance(0.45);
    EXPECT_EQ((ownedFirst ? list->ownedStates : list->opponentStates)[0], MapSubList_2::kStateAttack);
    EXPECT_EQ((ownedFirst ? list->opponentStates : list->ownedStates)[0], MapSubList_2::kStateDefence);
    EXPECT_NE(list->fightView->findDescendant("spinePowerEffect"), nullptr);
    // The sample effect lasts 1 s, the walk back 0.5 s and the pause 0.1 s; the rest 0.75 s.
    run->advance(2.2);
    EXPECT_EQ(list->turnIndex, 0);
    EXPECT_EQ(list->ownedNodes[0]->getPosition(), engine::Vec2(375, 180));
    EXPECT_EQ(list->opponentNodes[0]->getPosition(), engine::Vec2(975, 180));
    // A turn takes 0.4 + 1 + 0.5 + 0.1 + 0.75 = 2.75 s. At 2.65 s the first one is still resting,
    // at 2.85 s the second has begun, and at 5.6 s, past 5.5, the index has wrapped to 0.
    run->advance(0.2);
    EXPECT_EQ(list->turnIndex, 1);
    run->advance(2.75);
    EXPECT_EQ(list->turnIndex, 0) << "the order starts again";

    // This reference keeps the list alive once its parent lets go, so its fields can still be
    // read; the release at the end balances it.
    list->retain();
    list->removeFromParentAndCleanup(true);
    const int turn = list->turnIndex;
    const engine::Vec2 at = list->ownedNodes[0]->getPosition();
    // Six seconds cover two whole turns, which would bring the index back to the same value, so
    // the position is compared as well.
    run->advance(6);
    EXPECT_EQ(list->turnIndex, turn);
    EXPECT_EQ(list->ownedNodes[0]->getPosition(), at);
    list->release();
}

}  // namespace
