// The automatic fight's team selection as the player meets it: the slots and their places, the
// stored team shown in its slots, taking a dragon out and back, the refusals, and the confirm that
// writes the slots and starts a challenge-one fight but leaves a tower scene's fighters alone.
#include <gtest/gtest.h>

#include <string>

#include "battle/DBBattleInfo.h"
#include "battle/DBMapInfo.h"
#include "battle/DBMyFighter.h"
#include "battle/DBMyMap.h"
#include "core/db/DBMyProduct.h"
#include "engine/label.h"
#include "engine/table_view.h"
#include "fight/ChooseTeamMember_Auto.h"
#include "fight/FightDragon_Auto.h"
#include "island/HudFixture.h"
#include "ui/AlertView.h"

// Opens the chooser panel on top of a running automatic fight and works it through simulated taps,
// then compares three things: the panel's slots, its own copies of the fighters, and the stored
// rows. Slots count from 0 in the panel, with -1 for an empty one, while the stored order counts
// from 1. The map rows have to be inserted before a fight is started, and the fight has to exist
// before the panel, which is created with the scene it reports to. A confirm is what carries the
// panel's choices over to the rows and the scene.
class ChooseTeamMemberAutoTest : public HudTest {
  protected:
    void SetUp() override {
        HudTest::SetUp();
        launch();
        app()->appVariant = 2;
        for (int special : {1001, 1101})
            DBMyMap::insertMyMapData(DBMapInfo::create(special).get(), 1, true);
    }

    // The battle is passed on both as a row and as its position in the map's list, so the id has
    // to be one of that map's battles. The scene is then looked up by name under the HUD; a child
    // of another type gives nullptr.
    FightDragon_Auto* start(int map, int battle) {
        auto mapRow = DBMapInfo::create(map);
        auto battles = DBBattleInfo::loadAllBattleForMapId(map);
        size_t index = 0;
        while (index < battles.size() && battles[index]->battleid != battle)
            ++index;
        hud()->startBattle(map, mapRow.get(), battles[index].get(), static_cast<int>(index));
        return dynamic_cast<FightDragon_Auto*>(hud()->getChildByName("FightDragon_Auto"));
    }
    // Searches depth first and returns the first alert below root; root itself is not tested.
    static engine::Node* alertOnScreen(engine::Node* root) {
        for (engine::Node* child : root->getChildren()) {
            if (dynamic_cast<AlertView*>(child)) return child;
            if (engine::Node* found = alertOnScreen(child)) return found;
        }
        return nullptr;
    }
    static std::string slotText(ChooseTeamMember_Auto* panel, int slot) {
        auto* label =
            dynamic_cast<engine::Label*>(panel->slotNodes[slot]->getChildByName("lblSelectMonster"));
        // "?" marks a slot without a label, so it cannot be mistaken for the empty text of a
        // filled slot.
        return label ? label->getString() : "?";
    }
    // The player's taps: a dragon's cell of the list (dragged into sight), a slot, the confirm.
    void tapFighter(ChooseTeamMember_Auto* panel, int row) {
        engine::TableViewCell* cell = taps::showRow(*run, panel->fighterTable, row);
        // A fatal assertion leaves only this helper; the calling test runs on and its own checks
        // fail after it.
        ASSERT_NE(cell, nullptr) << "row " << row << " never comes into the list's view";
        tapOn(cell->getChildByName("btnFighter"));
    }
    void tapSlot(ChooseTeamMember_Auto* panel, int slot) const {
        ASSERT_NE(panel->slotNodes[slot], nullptr);
        tapOn(panel->slotNodes[slot]->findDescendant("btnSlot"));
    }
    void confirm(ChooseTeamMember_Auto* panel) const { tapOn(panel->findDescendant("btnConfirm")); }
};

TEST_F(ChooseTeamMemberAutoTest, TheSlotsStandInTheStripWithAWiderGapBeforeTheThird) {
    FightDragon_Auto* scene = start(1101, 1111);
    ASSERT_NE(scene, nullptr);
    ChooseTeamMember_Auto* panel = ChooseTeamMember_Auto::create(scene, 1101, 2);
    scene->addChild(panel, 1000);
    ASSERT_EQ(app()->teamSize, 3);
    const float s = app()->scaleFactor;
    // With s = 1 the slot is 140 wide and the strip 900, centred on x = 960. The first slot's left
    // edge is 960 - 450 + 20 = 530, so the slot centres are 600, 755 and 950: a gap of 15, then
    // one of 55.
    const float b = 140 * s, t = 900 * s;
    EXPECT_FLOAT_EQ(panel->slotNodes[0]->getPosition().x - b / 2, 960 - t / 2 + 20 * s);
    EXPECT_FLOAT_EQ(panel->slotNodes[1]->getPosition().x - panel->slotNodes[0]->getPosition().x, b + 15 * s);
    EXPECT_FLOAT_EQ(panel->slotNodes[2]->getPosition().x - panel->slotNodes[1]->getPosition().x, b + 55 * s);
    EXPECT_EQ(panel->slotNodes[3], nullptr);
}

TEST_F(ChooseTeamMemberAutoTest, TheStoredSlotNumberPutsTheDragonInItsSlot) {
    FightDragon_Auto* scene = start(1101, 1111);
    ASSERT_FALSE(app()->dragonFighters.empty());
    DBMyFighter* fighter = app()->dragonFighters[0].get();
    // Order 3 is the third slot, index 2 in the panel. The row is saved here because the check
    // before the confirm reads it back by its id.
    DBMyFighter::setFighterOrder(fighter, 1101, 3);
    fighter->updateDatabase();
    ChooseTeamMember_Auto* panel = ChooseTeamMember_Auto::create(scene, 1101, 2);
    scene->addChild(panel, 1000);
    EXPECT_EQ(panel->slotFighters[0], -1);
    // The value is the dragon's index in the list, so 0 means the first dragon and not an empty
    // slot.
    EXPECT_EQ(panel->slotFighters[2], 0);
    EXPECT_EQ(slotText(panel, 0), "Select " + app()->themeWord);
    EXPECT_EQ(slotText(panel, 2), "");
    EXPECT_NE(panel->slotNodes[2]->getChildByName("nodeFigterInfo"), nullptr);

    // Its cell takes it out; again puts it into the first free slot.
    tapFighter(panel, 0);
    EXPECT_EQ(panel->slotFighters[2], -1);
    // The panel's copy has left the team at once, while the stored row stays in it until a
    // confirm.
    EXPECT_FALSE(DBMyFighter::isInteam(panel->fighterCopies[0].get(), 1101));
    tapFighter(panel, 0);
    EXPECT_EQ(panel->slotFighters[0], 0);
    // The filled slot takes it out too; nothing is written before the confirm.
    tapSlot(panel, 0);
    EXPECT_EQ(panel->getOwedFighterCount(), 0);
    EXPECT_TRUE(DBMyFighter::isInteam(DBMyFighter::create(fighter->my_fighterid).get(), 1101));
    confirm(panel);
    // The refused confirm leaves the panel open, so the player can still pick a dragon.
    EXPECT_NE(alertOnScreen(run->scene()), nullptr) << "an empty team cannot fight";
    EXPECT_NE(scene->getChildByName("ChooseTeamMember_Auto"), nullptr);
}

TEST_F(ChooseTeamMemberAutoTest, ADragonBelowLevelFourIsRefused) {
    FightDragon_Auto* scene = start(1101, 1111);
    ChooseTeamMember_Auto* panel = ChooseTeamMember_Auto::create(scene, 1101, 2);
    scene->addChild(panel, 1000);
    tapSlot(panel, 0);
    // Four steps of my_level make one level: 12 / 4 = 3 is just too low, and 16 / 4 = 4 further
    // down is the lowest that is let in. The value is set on the panel's copy, which is what the
    // check reads.
    panel->rowCopies[0]->my_level = 12;  // level 3
    tapFighter(panel, 0);
    EXPECT_EQ(panel->getOwedFighterCount(), 0);
    EXPECT_NE(alertOnScreen(run->scene()), nullptr);
    // The refusal's alert holds every tap until it is answered.
    ASSERT_TRUE(taps::answer(*run, taps::alertShown(*run), 0));
    panel->rowCopies[0]->my_level = 16;
    tapFighter(panel, 0);
    EXPECT_EQ(panel->getOwedFighterCount(), 1);
}

TEST_F(ChooseTeamMemberAutoTest, ATowerConfirmWritesTheSlotsAndKeepsTheScenesFighters) {
    FightDragon_Auto* scene = start(1101, 1111);
    // Only the address is kept, to tell after the confirm whether the same node still stands
    // there.
    const FighterObjects* before =
        scene->ownedFighterNodes.empty() ? nullptr : scene->ownedFighterNodes[0].get();
    ChooseTeamMember_Auto* panel = ChooseTeamMember_Auto::create(scene, 1101, 2);
    scene->addChild(panel, 1000);
    // Emptying and filling the slot twice makes the panel change its copies before the confirm, so
    // the order checked below comes from these taps.
    tapSlot(panel, 0);
    tapFighter(panel, 0);
    tapSlot(panel, 0);
    tapFighter(panel, 0);  // back in slot 0
    const int id = panel->fighterCopies[0]->my_fighterid;
    confirm(panel);
    EXPECT_EQ(scene->getChildByName("ChooseTeamMember_Auto"), nullptr);
    // Slot 0 is written as order 1, both in the row read afresh and in the app's own list of
    // fighters.
    EXPECT_EQ(DBMyFighter::getFighterOrder(DBMyFighter::create(id).get(), 1101), 1);
    EXPECT_EQ(DBMyFighter::getFighterOrder(app()->dragonFighters[0].get(), 1101), 1);
    ASSERT_FALSE(scene->ownedFighterNodes.empty());
    EXPECT_EQ(scene->ownedFighterNodes[0].get(), before) << "the tower's scene keeps its fighters";
    EXPECT_EQ(scene->turnIndex, -1) << "and waits for its start button";
}

TEST_F(ChooseTeamMemberAutoTest, AChallengeOneConfirmRebuildsTheTeamAndStarts) {
    FightDragon_Auto* scene = start(1001, 1011);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->fightType, 1001);
    ASSERT_FALSE(scene->ownedFighterNodes.empty());
    // A mark on the old node: full health after the confirm can only come from a node built anew.
    // An address would prove less, since a new node may reuse a freed one's.
    scene->ownedFighterNodes[0]->hp = 1;
    ChooseTeamMember_Auto* panel = ChooseTeamMember_Auto::create(scene, 1001, 2);
    scene->addChild(panel, 1000);
    // A tap on a dragon already in the team would take it out, so it is tapped only when the team
    // is empty.
    if (panel->getOwedFighterCount() == 0) tapFighter(panel, 0);
    confirm(panel);
    ASSERT_FALSE(scene->ownedFighterNodes.empty());
    EXPECT_EQ(scene->ownedFighterNodes[0]->hp, scene->ownedFighterNodes[0]->maxHp()) << "a new fighter node";
    run->advance(0.6);
    // The index stands at -1 until a fight starts, so 0 shows the first turn running.
    EXPECT_EQ(scene->turnIndex, 0) << "started without the start button";
}
