// The first team chooser as the player meets it: the rows of dragon buttons, the saved order in
// the slots, the refusals, and the OK that writes every slot number and rebuilds the owner's side
// for the teams that tell it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "PlayWindows.h"
#include "battle/DBBattleInfo.h"
#include "battle/DBMapInfo.h"
#include "battle/DBMyFighter.h"
#include "battle/DBMyMap.h"
#include "battle/FightDragon.h"
#include "core/db/DBMyProduct.h"
#include "core/db/Transaction.h"
#include "fight/ChooseTeamMember.h"
#include "island/HudFixture.h"

class ChooseTeamMemberTest : public HudTest {
  protected:
    void SetUp() override {
        HudTest::SetUp();
        launch();
        ASSERT_FALSE(app()->dragonFighters.empty());
    }
    // More dragons of the player's first one, each a fighter row of its own.
    void addDragons(size_t total) {
        // One commit for all of them: a sync per row would be most of the test's time.
        db::Transaction transaction(app()->UserDatabase);
        while (app()->dragonFighters.size() < total) {
            auto fighter = std::make_shared<DBMyFighter>(*app()->dragonFighters[0]);
            fighter->team_info = "0";
            fighter->fighter_order = "0";
            fighter->my_fighterid = 0;
            fighter->insertIntoDatabase();
            app()->dragonFighters.push_back(fighter);
            app()->dragonProducts.push_back(std::make_shared<DBMyProduct>(*app()->dragonProducts[0]));
            app()->dragonProductInfos.push_back(std::make_shared<DBProduct>(*app()->dragonProductInfos[0]));
            app()->dragonFighterAttributes.push_back(
                std::make_shared<DBFighterAttributes>(*app()->dragonFighterAttributes[0]));
        }
    }
    ChooseTeamMember* open(void* owner, int team, int kind) {
        ChooseTeamMember* panel = ChooseTeamMember::create(owner, team, kind);
        hud()->addChild(panel, 1000);
        return panel;
    }
    // The player's taps: a dragon's button in the list (its row dragged into sight), the cross
    // on a slot's dragon, OK.
    void tapFighter(ChooseTeamMember* panel, int index) {
        // Four dragons to a row.
        engine::TableViewCell* cell = taps::showRow(*run, panel->fighterTable, index / 4);
        ASSERT_NE(cell, nullptr) << "the row of dragon " << index << " never comes into the list's view";
        engine::Node* button = nullptr;
        for (engine::Node* child : cell->getChildren())
            if (child->getName() == "btnFighter" && child->getTag() == index) button = child;
        tapOn(button);
    }
    void tapRemove(ChooseTeamMember* panel, int slot) const {
        ASSERT_NE(panel->slotNodes[slot], nullptr);
        tapOn(panel->slotNodes[slot]->findDescendant("btnRemoveFighter"));
    }
    void tapOk(ChooseTeamMember* panel) const { tapOn(panel->findDescendant("btnOk")); }
};

TEST_F(ChooseTeamMemberTest, RowsOfFourAndTheSavedOrderInTheSlots) {
    addDragons(9);
    for (int k : {0, 1}) {
        DBMyFighter* f = app()->dragonFighters[static_cast<size_t>(k)].get();
        DBMyFighter::addFighterInTeam(f, 1101);
        DBMyFighter::setFighterOrder(f, 1101, k == 0 ? 2 : 1);
    }
    ChooseTeamMember* panel = open(nullptr, 1101, 0);
    EXPECT_EQ(panel->numberOfCellsInTableView(panel->fighterTable), 3);
    engine::TableViewCell* last = panel->tableCellAtIndex(panel->fighterTable, 2);
    EXPECT_EQ(last->getChildren().size(), 1u) << "the ninth dragon alone";
    EXPECT_EQ(panel->slotFighterIndex[0], 1) << "slot number 1 stands in the top slot";
    EXPECT_EQ(panel->slotFighterIndex[1], 0);
    const float s = app()->scaleFactor;
    EXPECT_FLOAT_EQ(panel->slotNodes[0]->getPosition().y - panel->slotNodes[1]->getPosition().y, 205 * s);

    // OK: slot 2 holds a third dragon now, the others have no slot.
    tapFighter(panel, 4);
    EXPECT_EQ(panel->slotFighterIndex[2], 4);
    tapOk(panel);
    EXPECT_EQ(
        DBMyFighter::getFighterOrder(DBMyFighter::create(app()->dragonFighters[4]->my_fighterid).get(), 1101),
        3);
    EXPECT_EQ(
        DBMyFighter::getFighterOrder(DBMyFighter::create(app()->dragonFighters[5]->my_fighterid).get(), 1101),
        0);
    EXPECT_EQ(DBMyFighter::getFighterOrder(app()->dragonFighters[1].get(), 1101), 1)
        << "the root's rows are updated";
}

TEST_F(ChooseTeamMemberTest, TheRefusalsAndTheButtonLimit) {
    app()->dragonProducts[0]->my_level = 3 * 4;
    ChooseTeamMember* panel = open(nullptr, 1, 0);
    const size_t from = mark();
    if (panel->slotFighterIndex[0] >= 0) tapRemove(panel, 0);
    tapFighter(panel, 0);
    EXPECT_EQ(countSince(from, "ChooseTeamMember: Can't Add in team??? Update "), 1u);
    ASSERT_TRUE(taps::answer(*run, taps::alertShown(*run), 0));
    tapOk(panel);
    EXPECT_EQ(countSince(from, "ChooseTeamMember: Can't Battle??? You need one fighter."), 1u);
    EXPECT_NE(panel->getParent(), nullptr) << "the chooser stays";
    panel->removeFromParentAndCleanup(true);

    addDragons(501);
    ChooseTeamMember* many = open(nullptr, 1, 0);
    EXPECT_EQ(many->numberOfCellsInTableView(many->fighterTable), 125) << "500 buttons";
    many->removeFromParentAndCleanup(true);
}

TEST_F(ChooseTeamMemberTest, OkRebuildsTheManualFightsSideForTheCampaignTeamOnly) {
    auto map = DBMapInfo::create(1);
    auto battles = DBBattleInfo::loadAllBattleForMapId(1);
    hud()->setFighter(1, map.get(), battles[0].get(), 0);
    app()->battleKey = "1,11";
    FightDragon* scene = FightDragon::create();
    hud()->addChild(scene, 1);
    ASSERT_FALSE(scene->ownedFighterNodes.empty());
    engine::Node* before = scene->ownedFighterNodes[0];

    ChooseTeamMember* tower = open(scene, 1101, ChooseTeamMember::kOwnerFightDragon);
    tapFighter(tower, 0);
    tapOk(tower);
    EXPECT_EQ(scene->ownedFighterNodes[0], before) << "team 1101 tells nobody";

    ChooseTeamMember* campaign = open(scene, 1, ChooseTeamMember::kOwnerFightDragon);
    EXPECT_EQ(campaign->getOwedFighterCount(), 1);
    tapOk(campaign);
    ASSERT_EQ(scene->ownedFighterNodes.size(), 1u);
    EXPECT_NE(scene->ownedFighterNodes[0], before) << "the side is built again";
    EXPECT_EQ(scene->ownedHealth[0], scene->ownedAttributes[0]->hp);
}

// The list in the three windows of the scale table: its last row is dragged into sight, its
// dragon joins the team by a touch on its button, and OK stores it.
class ChooseTeamMemberInWindowsTest : public ChooseTeamMemberTest,
                                      public ::testing::WithParamInterface<engine::Size> {
  protected:
    void SetUp() override {
        HudTest::SetUp();
        launch(GetParam());
        ASSERT_FALSE(app()->dragonFighters.empty());
    }
};

TEST_P(ChooseTeamMemberInWindowsTest, TheLastRowIsDraggedIntoSightAndItsDragonJoinsByATouch) {
    addDragons(9);
    ChooseTeamMember* panel = open(nullptr, 1101, 0);
    ASSERT_EQ(panel->numberOfCellsInTableView(panel->fighterTable), 3);
    tapFighter(panel, 8);
    EXPECT_NE(std::find(panel->slotFighterIndex.begin(), panel->slotFighterIndex.end(), 8),
              panel->slotFighterIndex.end());
    tapOk(panel);
    EXPECT_GT(
        DBMyFighter::getFighterOrder(DBMyFighter::create(app()->dragonFighters[8]->my_fighterid).get(), 1101),
        0);
}

INSTANTIATE_TEST_SUITE_P(Windows, ChooseTeamMemberInWindowsTest, ::testing::ValuesIn(kPlayWindows),
                         playWindowName);
