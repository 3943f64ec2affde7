// A selected habitat's button bar and its dragon slots, the tutorial's one allowed press, which
// habitats take a dragon being placed or moved, and the move itself.
#include "catalogue/MainStorePanel.h"
#include "habitats/DragonPlacement.h"
#include "habitats/HabitatFixture.h"
#include "panels/ProductFeedPanel_2.h"

namespace {

// Drives the object bar from the player's side: select a habitat, read the button names, press
// one, then check the panel, the selection or the stored row that results. Most of the state sits
// on the app object: touchMode is 11 while a dragon is being placed, 12 while one is being moved
// and 1 otherwise, and habitatOptions holds the habitats that would take it. Stories that change a
// stored row write it first and restart, because the island reads its rows at start. Level rows
// count in fours, so a my_level of 8 is level 2.
class HabitatBarTest : public HabitatStoryTest {
  protected:
    // The first habitat at level 2 (three slots); the player's level allows level 3 at 8.
    void firstAtLevelTwo() {
        // The row has to reach the database before the restart, since the island is rebuilt from
        // stored rows. Tests fetch the habitat again through habitat(0) afterwards instead of
        // keeping an earlier pointer.
        DBMyProduct* row = habitat(0)->owned();
        row->my_level = 8;
        row->updateDatabase(row->my_productid);
        restart();
    }
    // Searches the direct children of the HUD, so null means that no feed panel is open; tests use
    // it to prove both opening and closing.
    ProductFeedPanel_2* feedPanel() const {
        for (engine::Node* child : hud()->getChildren())
            if (auto* panel = dynamic_cast<ProductFeedPanel_2*>(child)) return panel;
        return nullptr;
    }
    // A dragon about to be placed, of an element and further elements.
    void pendingDragon(int element, const std::string& further) {
        // Builds a product in memory without a database row, which is enough for the habitat
        // checks. The list is replaced, not extended, so each call leaves exactly one dragon
        // pending. Further elements are comma-separated, and "0" stands for none.
        auto product = std::make_shared<DBProduct>();
        product->productid = 3001;
        product->element = element;
        product->extraElements = further;
        app()->pendingPlacementList = {product};
    }
};

// Level 2 gives three slots, one of them filled. The remaining two offer eggs, and the upgrade
// button names the player level that level 3 needs.
TEST_F(HabitatBarTest, ALevelTwoHabitatShowsItsDragonAndTwoEmptySlotsAndTheUpgradeItNeeds) {
    launch();
    firstAtLevelTwo();
    habitat(0)->setObjectSelected();
    EXPECT_EQ(barNames(), (std::vector<std::string>{"habitat-slot-0", "habitat-slot-1", "habitat-slot-2",
                                                    "collect-resource", "update-level", "move"}));
    EXPECT_EQ(caption("habitat-slot-0"),
              GameApplication::capitalizeWord(app()->dragonFighters[0]->fighter_name));
    EXPECT_EQ(caption("habitat-slot-1"), "BUY EGGS");
    EXPECT_EQ(caption("habitat-slot-2"), "BUY EGGS");
    // The dragon's own level is shown on its slot; the new player's dragon is level 4.
    EXPECT_TRUE(holdsText(barButton("habitat-slot-0"), "4"));
    // The caption beside the collect button.
    auto* coins = dynamic_cast<engine::Label*>(hud()->getChildByName("lblResourceAmount"));
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->getString(), "+" + std::to_string(habitat(0)->calculateCollectCoin()));
    EXPECT_TRUE(holdsText(barButton("update-level"), "Level 8 Requried"));

    // An empty slot deselects and goes to the store; the dragon's slot opens its feed panel.
    pressBar("habitat-slot-1");
    EXPECT_EQ(VELKMenu::sharedManager(), nullptr);
    EXPECT_TRUE(app()->selectedObjectIds.empty());
    EXPECT_EQ(hud()->getChildByName("lblResourceAmount"), nullptr);
    ASSERT_NE(MainStorePanel::getInstance(), nullptr);
    // The store has to be closed and the habitat selected again, because the empty slot's press
    // dropped the selection and took the bar away with it.
    tapOn(taps::crossOf(MainStorePanel::getInstance()));
    habitat(0)->setObjectSelected();
    pressBar("habitat-slot-0");
    EXPECT_EQ(app()->selectedObjectIds, (std::vector<int>{5, 0, 0}));
    ProductFeedPanel_2* panel = feedPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->dragonIndex, 0);
    EXPECT_EQ(panel->habitatIndex, 0);
}

TEST_F(HabitatBarTest, TheBarFollowsConstructionAndTheRunningUpgrade) {
    launch();
    Habitat* second = habitat(1);
    // Puts the built habitat back under construction: level 0 in both the row and the object, a
    // start stamp of now and a running 60 second timer. Without slots, coins or an upgrade to
    // offer, its bar keeps just the two ways to hurry and the move.
    second->owned()->my_level = 0;
    second->currentLevel = 0;
    second->owned()->level_time_stamp = GameApplication::getTime();
    second->setProgressBar(static_cast<int>(GameApplication::getTime()), 60, 0, true);
    second->setObjectSelected();
    EXPECT_EQ(barNames(), (std::vector<std::string>{"instant-level", "instant-level-ads", "move"}));

    setLevel(8);
    habitat(0)->setObjectSelected();
    pressBar("update-level");
    EXPECT_NE(habitat(0)->owned()->level_time_stamp, 0);
    // The bar is rebuilt in place after the press. The habitat still counts as level 1 while the
    // upgrade runs, so it shows two slots, and the hurry buttons replace update-level.
    EXPECT_EQ(barNames(), (std::vector<std::string>{"habitat-slot-0", "habitat-slot-1", "collect-resource",
                                                    "instant-level", "instant-level-ads", "move"}));
}

TEST_F(HabitatBarTest, DuringATutorialOnlyTheStepsPressIsTaken) {
    launch();
    habitat(0)->setObjectSelected();
    Goal* goal = startTutorial(12);
    const int coins = amount(1);
    // The running step asks for something else, so the press is swallowed: no coins arrive,
    // although this habitat starts with a full load to collect.
    pressBar("collect-resource");
    EXPECT_EQ(amount(1), coins);
    pressBar("habitat-slot-0");
    EXPECT_EQ(feedPanel(), nullptr);

    // The step is rewritten in place to one that the dragon's slot satisfies. The empty slot
    // beside it is still refused, which shows in the bar staying up, whereas an accepted press
    // would have deselected the habitat.
    goal->tutorialGoals.front()->goalInfo->goal_type = 41;
    goal->tutorialGoals.front()->goalInfo->goal_target = "3001,1";
    pressBar("habitat-slot-1");
    EXPECT_NE(VELKMenu::sharedManager(), nullptr);
    pressBar("habitat-slot-0");
    EXPECT_NE(feedPanel(), nullptr);
    // The goal names product 3001, the dragon living in the first habitat. The second habitat is
    // empty and so does not match.
    EXPECT_TRUE(habitat(0)->checkGoalTutorial(goal->tutorialGoals.front()->goalInfo.get()));
    EXPECT_FALSE(habitat(1)->checkGoalTutorial(goal->tutorialGoals.front()->goalInfo.get()));
}

TEST_F(HabitatBarTest, ADragonFitsHabitatsOfItsElementsWithRoomThatAreBuilt) {
    launch();
    app()->touchMode = 11;
    // The first habitat (Earth, 2) holds one of two; the second (Fire, 1) is empty.
    Habitat* earth = habitat(0);
    Habitat* fire = habitat(1);
    const struct {
        int element;
        const char* further;
        int fireElement;
        bool earthTakes;
        bool fireTakes;
    } cases[] = {
        {2, "4,7", 1, true, false}, {2, "4,7", 4, true, true}, {2, "4,7", 7, true, true},
        {1, "0", 1, false, true},   {3, "0", 1, false, false},
    };
    for (const auto& c : cases) {
        pendingDragon(c.element, c.further);
        fire->info()->element = c.fireElement;
        EXPECT_EQ(earth->isAddProHabitatPossible(), c.earthTakes) << c.element << " " << c.fireElement;
        EXPECT_EQ(fire->isAddProHabitatPossible(), c.fireTakes) << c.element << " " << c.fireElement;
    }
    // Never one under construction, never a full one.
    pendingDragon(1, "0");
    fire->currentLevel = 0;
    EXPECT_FALSE(fire->isAddProHabitatPossible());
    fire->currentLevel = 1;
    pendingDragon(2, "0");
    // A second entry fills both slots of the level 1 habitat. It is popped again so that the
    // highlight below finds room.
    earth->dragonList.push_back(0);
    EXPECT_FALSE(earth->isAddProHabitatPossible());
    earth->dragonList.pop_back();

    // The highlight lists the accepting ones and marks them; its reset clears them.
    Habitat::setAllPossibleProHabitat();
    ASSERT_EQ(app()->habitatOptions.size(), 1u);
    EXPECT_EQ(app()->habitatOptions.front(), earth);
    EXPECT_TRUE(earth->possibleTarget);
    EXPECT_FALSE(fire->possibleTarget);
    Habitat::resetAllPossibleProHabitat();
    EXPECT_TRUE(app()->habitatOptions.empty());
    EXPECT_FALSE(earth->possibleTarget);
    app()->touchMode = 1;
}

TEST_F(HabitatBarTest, AMovedDragonLeavesItsHabitatForTheTappedOneAndNeverIsOfferedItsOwn) {
    launch();
    // Both habitats of Earth.
    habitat(1)->info()->element = 2;
    habitat(0)->setObjectSelected();
    pressBar("habitat-slot-0");
    ProductFeedPanel_2* panel = feedPanel();
    ASSERT_NE(panel, nullptr);
    panel->setMoveComponent();
    EXPECT_EQ(feedPanel(), nullptr);
    EXPECT_EQ(app()->touchMode, 12);
    ASSERT_EQ(app()->habitatOptions.size(), 1u);
    EXPECT_EQ(app()->habitatOptions.front(), habitat(1));
    EXPECT_EQ(app()->movingDragon, (std::vector<int>{0, 0}));
    // While a move is pending the bar offers nothing but a way to abandon it.
    EXPECT_EQ(barNames(), std::vector<std::string>{"reset"});

    habitat(1)->addMoveProHabitat();
    EXPECT_TRUE(habitat(0)->dragonList.empty());
    EXPECT_EQ(habitat(1)->dragonList, std::vector<int>{0});
    EXPECT_EQ(dragon(0)->getParent(), habitat(1));
    const float s = 1.5f;
    // The slot's offset is scaled by 1.5, giving (-48, 72). Both values are exact in floating
    // point, so comparing for equality is sound.
    EXPECT_EQ(dragon(0)->getPosition(), engine::Vec2(-32 * s, 48 * s));
    // The row is read back by key, so this covers the stored link to the new habitat and not just
    // the object in memory.
    EXPECT_EQ(DBMyProduct::create(dragon(0)->owned()->my_productid)->my_product_id,
              std::to_string(habitatKey(1)));
    EXPECT_EQ(app()->touchMode, 1);
    EXPECT_FALSE(habitat(1)->possibleTarget);
    // The selection ends on the receiving habitat: 3 for a habitat, then its index.
    EXPECT_EQ(app()->selectedObjectIds, (std::vector<int>{3, 1}));
    // The habitat earns for its new dragon; the old one for none.
    EXPECT_EQ(habitat(0)->calculateCollectCoin(), 0);
}

TEST_F(HabitatBarTest, ALevelledDragonFromTheInventoryKeepsItsLevelsAndItsFighter) {
    launch();
    // Level 5 is stored as 20, and a habitat key of 0 means that the dragon lives nowhere. The row
    // is marked through ext1 below, and after the restart it turns up in the inventory.
    const int item = insertDragon(3001, 5, 0, "Kept");
    {
        auto row = DBMyProduct::create(item);
        row->ext1 = "1";
        row->updateDatabase(item);
    }
    restart();
    ASSERT_EQ(app()->inventoryProducts.size(), 1u);
    // The fighter's key is noted before placing. The dragon gets a new row, and finding the same
    // fighter through that row's key shows that it was linked over and not created afresh.
    const int fighterId = DBMyFighter::createWithActiveProductId(item)->my_fighterid;
    // The inventory's use button takes it out through the island.
    app()->currentGameNode->createObjectFromInventory(0);
    EXPECT_EQ(app()->touchMode, 11);
    ASSERT_EQ(app()->habitatOptions.size(), 1u);
    EXPECT_EQ(app()->habitatOptions.front(), habitat(0));
    // Stands in for the tap on a habitat: createProductHabitat places into whichever one is
    // selected.
    app()->selectedObjectIds = {3, 0};
    DragonPlacement::createProductHabitat();
    EXPECT_EQ(app()->touchMode, 1);
    EXPECT_TRUE(app()->inventoryProducts.empty());
    // Looking up a deleted key gives a blank row, hence product 0.
    EXPECT_EQ(DBMyProduct::create(item)->productid, 0);
    ASSERT_EQ(app()->dragonProducts.size(), 2u);
    const DBMyProduct* placed = app()->dragonProducts[1].get();
    EXPECT_EQ(placed->my_level, 20);
    EXPECT_EQ(placed->my_product_id, std::to_string(habitatKey(0)));
    EXPECT_EQ(DBMyFighter::createWithActiveProductId(placed->my_productid)->my_fighterid, fighterId);
    EXPECT_EQ(app()->dragonFighters[1]->fighter_name, "Kept");
    // The list holds indices into the app's dragon lists, so the newcomer at index 1 joins the
    // resident at 0.
    EXPECT_EQ(habitat(0)->dragonList, (std::vector<int>{0, 1}));

    // With both its slots taken, no habitat takes the next one, which stays in the inventory.
    const int next = insertDragon(3001, 2, 0, "Waiting");
    {
        auto row = DBMyProduct::create(next);
        row->ext1 = "1";
        row->updateDatabase(next);
    }
    restart();
    app()->currentGameNode->createObjectFromInventory(0);
    // The first habitat is full and the second is of another element, so placing never begins: the
    // touch mode stays at 1 and the item keeps its row, with level 2 still stored as 8.
    EXPECT_TRUE(app()->habitatOptions.empty());
    EXPECT_EQ(app()->touchMode, 1);
    EXPECT_EQ(app()->inventoryProducts.size(), 1u);
    EXPECT_EQ(DBMyProduct::create(next)->my_level, 8);
}

TEST_F(HabitatBarTest, ASoldHabitatLeavesItsDragonsRowsAndNodesInPlace) {
    launch();
    // The node and its row key are noted before the sale, so the checks can tell that the same
    // dragon survived and was not rebuilt.
    ProductHabitat* first = dragon(0);
    const int key = first->owned()->my_productid;
    habitat(0)->sellMySelf();
    run->advance(2);
    ASSERT_EQ(app()->dragonObjects.size(), 1u);
    EXPECT_EQ(dragon(0), first);
    EXPECT_FALSE(first->isVisible());
    // The dragon had been a child of the habitat. It is handed to the island node, so it does not
    // go away with its former parent.
    EXPECT_EQ(first->getParent(), app()->currentGameNode);
    EXPECT_EQ(DBMyProduct::create(key)->productid, 3001);
    // A restart finds it in no habitat and keeps it out of sight.
    restart();
    ASSERT_EQ(app()->dragonObjects.size(), 1u);
    EXPECT_FALSE(dragon(0)->isVisible());
}

}  // namespace
