// Team selection: the team as stored opens slot by slot, taps take dragons out and put them in,
// OK saves the slots of every owned dragon and hands the rows to the application, back saves
// nothing, and both return to the battle list.
#include <gtest/gtest.h>

#include "battle/DBMyFighter.h"
#include "campaign/CampaignFixture.h"
#include "campaign/ChooseTeamMember_2.h"
#include "campaign/MapSubList_2.h"
#include "engine/label.h"

namespace {

// Drives the team chooser by taps and checks a team in three places: the chooser's slotFighter,
// the fighter_order column of my_fighter and the rows the application holds in dragonFighters. A
// test launches first, then replaces the owned dragons, then opens the chooser, which reads them
// as it opens. Until OK is tapped the three may differ, and that gap is what the tests look at. An
// entry of slotFighter is a dragon's index in the owned list, or -1 for an empty slot.
class ChooseTeamTest : public CampaignTest {
  protected:
    // Earth Dragons of the given levels, each with a fighter row; `slots` gives each one's slot
    // in team 1 (0: not in the team).
    void ownDragons(std::initializer_list<std::pair<int, int>> dragons) {
        GameApplication* a = app();
        a->teamSize = 3;
        // The four lists are emptied and refilled together, so that one index names the same
        // dragon in each of them.
        a->dragonProducts.clear();
        a->dragonProductInfos.clear();
        a->dragonFighters.clear();
        a->dragonFighterAttributes.clear();
        int n = 0;
        for (const auto& [level, slot] : dragons) {
            auto dragon = std::make_shared<DBMyProduct>();
            dragon->my_level = 4 * level;
            // Product ids start at 900 in the order given; storedOrders filters and sorts by them.
            dragon->my_productid = 900 + n++;
            dragon->productid = 3001;
            a->dragonProducts.push_back(dragon);
            a->dragonProductInfos.push_back(std::shared_ptr<DBProduct>(DBProduct::getProductInfo(3001)));
            a->dragonFighterAttributes.push_back(std::make_shared<DBFighterAttributes>());
            std::shared_ptr<DBMyFighter> fighter = DBMyFighter::create();
            fighter->my_productid = dragon->my_productid;
            fighter->productid = 3001;
            fighter->fighter_level = level;
            fighter->ownership = 1;
            // Both fields hold the team number, then a value: slot 3 gives a fighter_order of
            // "1,3". A dragon in no team starts with a plain "0".
            fighter->team_info = slot ? "1,1" : "0";
            fighter->fighter_order = slot ? "1," + std::to_string(slot) : "0";
            fighter->insertIntoDatabase();
            a->dragonFighters.push_back(fighter);
        }
    }
    ChooseTeamMember_2* openChooser() {
        // The last argument is the owner kind; 3 makes OK and back lead to MapSubList_2.
        auto* chooser = ChooseTeamMember_2::create(nullptr, 1, 3);
        hud()->addChild(chooser, 1000);
        run->frame();
        return chooser;
    }
    // The row is scrolled into view before the tap. A failed ASSERT leaves this helper but not the
    // test that called it.
    void tapDragon(ChooseTeamMember_2* chooser, int index) {
        engine::TableViewCell* cell = taps::showRow(*run, chooser->teamTable, index);
        ASSERT_NE(cell, nullptr) << "dragon " << index << " never comes into the list's view";
        tapOn(cell->getChildByName("btnTeamCell"));
    }
    // A filled slot has an empty caption, so "none" keeps a missing label apart from it.
    static std::string caption(ChooseTeamMember_2* chooser, int slot) {
        auto* label = dynamic_cast<engine::Label*>(
            chooser->slotNodes[static_cast<size_t>(slot)]->getChildByName("lblSelectMonster"));
        return label ? label->getString() : "none";
    }
    // A row without a live cell counts as unmarked.
    static bool marked(ChooseTeamMember_2* chooser, int index) {
        engine::TableViewCell* cell = chooser->teamTable->cellAtIndex(index);
        return cell && cell->getChildByName("imgProductSelected")->isVisible();
    }
    std::string storedOrders() {
        return rows("SELECT fighter_order FROM my_fighter WHERE my_productid>=900 ORDER BY my_productid");
    }
};

TEST_F(ChooseTeamTest, TheStoredTeamOpensInSlotOrder) {
    launch();
    ownDragons({{5, 3}, {5, 1}, {3, 0}, {6, 0}});
    ChooseTeamMember_2* chooser = openChooser();
    ASSERT_NE(chooser, nullptr);
    // Slots 3 and 1 are stored and 2 is free. The chooser closes the gap: dragon 1 (slot 1) comes
    // first, dragon 0 (slot 3) second, and the last place is -1.
    EXPECT_EQ(chooser->slotFighter, (std::vector<int>{1, 0, -1}));
    EXPECT_EQ(caption(chooser, 0), "");
    EXPECT_EQ(caption(chooser, 2), "Select Dragon 3");
    EXPECT_NE(chooser->slotNodes[0]->getChildByName("nodeFigterInfo"), nullptr);
    EXPECT_TRUE(marked(chooser, 0));
    EXPECT_FALSE(marked(chooser, 3));
    // With team size 3 the slots stand one slot width and 20 scaled points apart around the centre.
    EXPECT_FLOAT_EQ(chooser->slotNodes[0]->getPositionX(), 960 - (300 + 30));
    EXPECT_FLOAT_EQ(chooser->slotNodes[1]->getPositionX(), 960);
    EXPECT_FLOAT_EQ(chooser->slotNodes[2]->getPositionY(), 540 + 105);
}

TEST_F(ChooseTeamTest, OkSavesTheSlotsNotTheOrderOfTheTaps) {
    launch();
    ownDragons({{5, 0}, {5, 0}, {3, 0}, {6, 0}});
    // Keeps the old row alive past OK, to show that OK swaps in new row objects and leaves this
    // one unchanged.
    const std::shared_ptr<DBMyFighter> held = app()->dragonFighters[0];
    ChooseTeamMember_2* chooser = openChooser();
    tapDragon(chooser, 0);
    tapDragon(chooser, 1);
    tapDragon(chooser, 3);
    EXPECT_EQ(chooser->slotFighter, (std::vector<int>{0, 1, 3}));
    tapDragon(chooser, 0);  // out of slot 0, which stays empty
    EXPECT_EQ(chooser->slotFighter, (std::vector<int>{-1, 1, 3}));
    EXPECT_EQ(caption(chooser, 0), "Select Dragon 1");
    EXPECT_FALSE(marked(chooser, 0));
    tapDragon(chooser, 0);  // back into the first empty slot
    EXPECT_EQ(chooser->slotFighter, (std::vector<int>{0, 1, 3}));
    // Emptying the middle slot leaves a gap, which tells slots from tap order at the save.
    tapDragon(chooser, 1);
    EXPECT_EQ(chooser->slotFighter, (std::vector<int>{0, -1, 3}));
    EXPECT_EQ(storedOrders(), "0\n0\n0\n0") << "nothing is stored before OK";

    tapOn(chooser->findDescendant("btnOk"));
    // A saved slot is the place in slotFighter plus one: dragon 3 stands at place 2 and gets
    // "1,3", not "1,2". Dragons outside the team go from "0" to "1,0", even dragon 2, which was
    // never tapped.
    EXPECT_EQ(storedOrders(), "1,1\n1,0\n1,0\n1,3");
    EXPECT_EQ(DBMyFighter::getFighterOrder(app()->dragonFighters[3].get(), 1), 3);
    EXPECT_TRUE(DBMyFighter::isInteam(app()->dragonFighters[0].get(), 1));
    EXPECT_NE(app()->dragonFighters[0], held) << "the application holds the edited rows";
    EXPECT_EQ(held->fighter_order, "0") << "a replaced row stays as its holder had it";
    EXPECT_EQ(findPanel<ChooseTeamMember_2>(), nullptr);
    EXPECT_NE(findPanel<MapSubList_2>(), nullptr) << "owner kind 3 goes back to the battle list";
}

TEST_F(ChooseTeamTest, LowDragonsFullTeamsAndEmptyTeamsAreRefused) {
    launch();
    ownDragons({{5, 0}, {5, 0}, {3, 0}, {6, 0}, {7, 0}});
    ChooseTeamMember_2* chooser = openChooser();
    tapOn(chooser->findDescendant("btnOk"));
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->getTitle(), "Can't Battle???");
    EXPECT_EQ(alert()->getMessage(), "You need one fighter.");
    EXPECT_EQ(alert()->alertTag, 1);
    EXPECT_EQ(findPanel<ChooseTeamMember_2>(), chooser);
    // The alert is answered before the next tap, so that the next alert() finds the new one.
    ASSERT_TRUE(taps::answer(*run, alert(), 0));

    tapDragon(chooser, 2);
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->getTitle(), "Can't Add in team???");
    EXPECT_EQ(alert()->getMessage(), "Update Pebble to level 4 to add in team.");
    EXPECT_EQ(alert()->alertTag, 2);
    EXPECT_EQ(chooser->getOwedFighterCount(), 0);
    ASSERT_TRUE(taps::answer(*run, alert(), 0));

    // These four have level 5 or more, so the level rule passes them and the fourth meets a team
    // of three.
    for (int i : {0, 1, 3, 4})
        tapDragon(chooser, i);
    EXPECT_EQ(chooser->slotFighter, (std::vector<int>{0, 1, 3}));
    EXPECT_FALSE(DBMyFighter::isInteam(chooser->fighters[4].get(), 1)) << "a full team takes no more";
    EXPECT_FALSE(marked(chooser, 4));
}

TEST_F(ChooseTeamTest, BackSavesNothingAndReturnsToTheBattleList) {
    launch();
    ownDragons({{5, 1}, {5, 0}});
    // Copies the pointers, not the rows, so the later comparison proves the same row objects are
    // still held.
    const auto before = app()->dragonFighters;
    ChooseTeamMember_2* chooser = openChooser();
    tapDragon(chooser, 0);
    // Dragon 1 takes the slot dragon 0 has just left, so the chooser differs from the stored "1,1"
    // and "0" when back is tapped.
    tapDragon(chooser, 1);
    tapOn(chooser->findDescendant("btnBack"));
    EXPECT_EQ(storedOrders(), "1,1\n0");
    EXPECT_EQ(app()->dragonFighters, before);
    EXPECT_EQ(app()->dragonFighters[0]->fighter_order, "1,1");
    EXPECT_NE(findPanel<MapSubList_2>(), nullptr);
}

}  // namespace
