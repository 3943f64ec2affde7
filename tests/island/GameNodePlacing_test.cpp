// Placing a new object as a player does: the ghost on the first free place with its marks and its
// bar, dragging it off free land and back, a tap that confirms, "set" and "reset", the tutorial's
// rule, and the goal each kind of object reports.
#include "engine/sprite.h"
#include "habitats/Habitat.h"
#include "island/PlacingFixture.h"
#include "ui/VELKMenu.h"

namespace {

using Placing = PlacingTest;

TEST(GhostPicture, TheTableIsReadTopDown) {
    struct Case {
        int mainCategory, categoryId, productId;
        const char* picture;
    };
    const Case cases[] = {
        {8, 8, 8001, "Images/Decor/p8001.png"},
        {8, 403, 8001, "Images/Decor/p8001.png"},
        {5, 403, 5001, "Images/Habitat/p5001.png"},
        {4, 403, 4301, "Images/House/p4301.png"},
        {12, 12, 121, "Images/BreedLab/p121.png"},
        {9, 9, 9001, "Images/OuterDecor/p9001.png"},
        {1, 1, 1002, "Images/Farm/p1002.png"},
        {2, 2, 2001, "p2001.png"},
        {11, 11, 111, "p111.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameNode::ghostPictureFor(c.mainCategory, c.categoryId, c.productId), c.picture)
            << c.productId;
}

// Every tile of the map blocked.
void blockMap() {
    VELKTiledMap* map = VELKTiledMap::sharedManager();
    for (int x = 0; x < map->columns; ++x)
        for (int y = 0; y < map->rows; ++y)
            map->setTileGID(2, engine::Vec2(static_cast<float>(x), static_cast<float>(y)));
}

TEST_F(Placing, TheSearchFindsTheOneFreePlaceOrFallsBackToTheCentreTileInRed) {
    launch();
    VELKTiledMap* map = VELKTiledMap::sharedManager();
    blockMap();
    // The middle of the search area at 1920 x 1080 is (960, 492); one row of 32 points lies
    // between its tests, and (960, 396) is tested in the first square.
    engine::Vec2 corner = map->tilePosFromLocation(engine::Vec2(960, 396));
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            map->setTileGID(1, corner - engine::Vec2(static_cast<float>(i), static_cast<float>(j)));
    const engine::Vec2 found = island()->getBlankPointForTileSize(engine::Size(2, 2));
    EXPECT_EQ(found.x, corner.x);
    EXPECT_EQ(found.y, corner.y);
    // Nothing free for a 3 x 3 footprint: the tile under the window's centre.
    const engine::Vec2 centre = map->tilePosFromLocation(engine::Vec2(960, 540));
    const engine::Vec2 none = island()->getBlankPointForTileSize(engine::Size(3, 3));
    EXPECT_EQ(none.x, centre.x);
    EXPECT_EQ(none.y, centre.y);

    // A ghost there starts red, above everything.
    blockMap();
    pend(5001);
    app()->touchMode = 3;
    island()->createObjectInit();
    ASSERT_NE(island()->ghostNode, nullptr);
    EXPECT_EQ(island()->ghostTile.x, -1);
    EXPECT_EQ(island()->ghostTile.y, -1);
    EXPECT_EQ(island()->ghostNode->getLocalZOrder(), 100000);
    EXPECT_EQ(island()->ghostSprite->getColor(), engine::Color3B::RED);
    EXPECT_EQ(island()->underTileSprites[0][0]->getColor(), engine::Color3B::RED);
    // "set" on an invalid place does nothing.
    const int habitats = DBMyProduct::numberOfProduct(5001);
    ASSERT_TRUE(run->tapNode("set"));
    EXPECT_EQ(app()->touchMode, 3);
    EXPECT_EQ(DBMyProduct::numberOfProduct(5001), habitats);
}

TEST_F(Placing, AGhostStandsOnTheFirstFreePlaceWithGreenMarksAndTheTwoButtons) {
    launch();
    pend(5001);
    app()->touchMode = 3;
    island()->createObjectInit();
    GameNode* layer = island();
    ASSERT_NE(layer->ghostNode, nullptr);
    EXPECT_EQ(layer->ghostNode->getParent(), layer);
    EXPECT_EQ(layer->ghostImageName, "Images/Habitat/p5001.png");
    EXPECT_TRUE(layer->isPlaceValid(layer->ghostTile, engine::Size(4, 4)));
    EXPECT_EQ(layer->ghostNode->getLocalZOrder(),
              static_cast<int>(layer->ghostTile.x - 2 + layer->ghostTile.y - 2));
    EXPECT_EQ(layer->ghostSprite->getOpacity(), 128);
    EXPECT_EQ(layer->ghostSprite->getLocalZOrder(), 1000);
    int marks = 0;
    for (engine::Node* child : layer->ghostNode->getChildren())
        if (child->getName() == "ghostMark") {
            ++marks;
            EXPECT_EQ(child->getLocalZOrder(), -1);
            EXPECT_EQ(static_cast<engine::Sprite*>(child)->getColor(), engine::Color3B::GREEN);
        }
    EXPECT_EQ(marks, 16);
    VELKMenu* bar = VELKMenu::sharedManager();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->buttonCount(), 2u);
    EXPECT_EQ(bar->buttonAtIndex(0)->getName(), "reset");
    EXPECT_EQ(bar->buttonAtIndex(1)->getName(), "set");
    EXPECT_FALSE(bar->delegate == nullptr);

    // "reset" takes the ghost away and writes nothing.
    const int habitats = DBMyProduct::numberOfProduct(5001);
    ASSERT_TRUE(run->tapNode("reset"));
    EXPECT_EQ(layer->ghostNode, nullptr);
    EXPECT_EQ(layer->getChildByName("ghostNode"), nullptr);
    EXPECT_EQ(app()->touchMode, 1);
    EXPECT_EQ(DBMyProduct::numberOfProduct(5001), habitats);
}

TEST_F(Placing, ADragOffFreeLandTurnsTheGhostRedAndNeverConfirmsTheNextTapDoes) {
    launch();
    // The island listens 0.2 s after it starts.
    run->advance(0.5);
    DBResources::addResource(1, 1000);
    pend(5001);
    app()->touchMode = 3;
    island()->createObjectInit();
    GameNode* layer = island();
    const engine::Vec2 start = layer->ghostTile;
    // A patch of blocked tiles beside the ghost's footprint.
    VELKTiledMap* map = VELKTiledMap::sharedManager();
    const engine::Vec2 blocked = start + engine::Vec2(6, 0);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            map->setTileGID(2, blocked - engine::Vec2(static_cast<float>(i), static_cast<float>(j)));

    run->drag(pointOf(start), pointOf(blocked));
    EXPECT_EQ(layer->ghostTile.x, -1);
    EXPECT_EQ(layer->ghostTile.y, -1);
    EXPECT_EQ(layer->ghostSprite->getColor(), engine::Color3B::RED);
    EXPECT_EQ(layer->ghostNode->getLocalZOrder(), 100000);
    EXPECT_EQ(layer->underTileSprites[3][3]->getColor(), engine::Color3B::RED);
    EXPECT_EQ(app()->touchMode, 3);
    // A plain tap on a red ghost confirms nothing.
    const int habitats = DBMyProduct::numberOfProduct(5001);
    run->tap(pointOf(blocked));
    EXPECT_EQ(app()->touchMode, 3);

    run->drag(pointOf(blocked), pointOf(start));
    EXPECT_EQ(layer->ghostTile.x, start.x);
    EXPECT_EQ(layer->ghostTile.y, start.y);
    EXPECT_EQ(layer->ghostSprite->getColor(), layer->ghostColor);
    EXPECT_EQ(layer->underTileSprites[3][3]->getColor(), engine::Color3B::GREEN);
    EXPECT_EQ(layer->ghostNode->getLocalZOrder(), static_cast<int>(start.x - 2 + start.y - 2));
    // The drag that ended on a valid place did not confirm it.
    EXPECT_EQ(app()->touchMode, 3);
    EXPECT_EQ(DBMyProduct::numberOfProduct(5001), habitats);

    const size_t from = mark();
    const int coins = amount(1);
    const size_t objects = app()->habitatObjects.size();
    run->tap(pointOf(start));
    EXPECT_EQ(app()->touchMode, 1);
    EXPECT_EQ(layer->ghostNode, nullptr);
    EXPECT_EQ(DBMyProduct::numberOfProduct(5001), habitats + 1);
    const auto row = newestRow();
    EXPECT_EQ(row->tileposx, static_cast<int>(start.x));
    EXPECT_EQ(row->tileposy, static_cast<int>(start.y));
    EXPECT_EQ(coins - amount(1), 250);
    EXPECT_EQ(countSince(from, "Goal: report 11 \"5001\" 1"), 1u);
    ASSERT_EQ(app()->habitatObjects.size(), objects + 1);
    EXPECT_EQ(app()->habitatObjects.back()->getParent(), layer);
    EXPECT_FALSE(map->isTiledGIDOk(start, engine::Size(1, 1)));
}

TEST_F(Placing, DuringATutorialOnlySetWorksAndOnlyWhileTheTutorialPlacesItsObject) {
    launch();
    pend(5001);
    app()->touchMode = 3;
    // A tutorial step that is not a placing one: every button is ignored.
    Goal* goal = startTutorial(5);
    island()->createObjectInit();
    ASSERT_TRUE(run->tapNode("set"));
    ASSERT_TRUE(run->tapNode("reset"));
    EXPECT_EQ(app()->touchMode, 3);
    EXPECT_NE(island()->ghostNode, nullptr);
    island()->resetMove();
    goal->tutorialGoals.clear();

    // Buying the tutorial's habitat: the pointer goes to position 2 and "reset" stays ignored.
    goal = startTutorial(11);
    goal->tutorialGoals.front()->goalInfo->goal_target = "5001";
    goal->arrowTarget = 0;
    pend(5001);
    app()->touchMode = 3;
    island()->createObjectInit();
    EXPECT_EQ(goal->arrowTarget, 2);
    ASSERT_TRUE(run->tapNode("reset"));
    EXPECT_EQ(app()->touchMode, 3);
    const int habitats = DBMyProduct::numberOfProduct(5001);
    ASSERT_TRUE(run->tapNode("set"));
    EXPECT_EQ(app()->touchMode, 1);
    EXPECT_EQ(DBMyProduct::numberOfProduct(5001), habitats + 1);
}

TEST_F(Placing, EggsDragonsAndInventoryItemsGetNoGhost) {
    launch();
    for (int state : {10, 11, 13}) {
        pend(5001);
        app()->touchMode = state;
        island()->createObjectInit();
        EXPECT_EQ(island()->ghostNode, nullptr) << state;
        EXPECT_EQ(island()->ghostTile.x, 0) << state;
        EXPECT_EQ(island()->pendingProductId, 5001) << state;
    }
    pend(3002);
    app()->touchMode = 14;
    island()->createObjectInit();
    EXPECT_EQ(island()->ghostNode, nullptr);
    pend(9001);
    app()->touchMode = 14;
    island()->createObjectInit();
    EXPECT_EQ(island()->pendingMainCategory, 9);
    EXPECT_NE(island()->ghostNode, nullptr);
    island()->resetMove();
}

TEST_F(Placing, EachKindOfObjectReportsItsGoal) {
    launch();
    DBResources::addResource(1, 100000);
    DBResources::addResource(2, 10000);
    struct Case {
        int productId, state;
        const char* report;
    } cases[] = {
        {5001, 3, "Goal: report 11 \"5001\" 1"}, {1002, 3, "Goal: report 31 \"1002\" 1"},
        {8001, 3, "Goal: report 2 \"8001\" 1"},  {4301, 3, "Goal: report 3 \"4301\" 1"},
        {9001, 3, "Goal: report 1 \"9001\" 1"},  {3002, 10, "Goal: report 21 \"3002\" 1"},
    };
    for (const Case& c : cases) {
        take(c.productId, c.state);
        app()->selectedObjectIds = {11, 0};
        island()->ghostTile = engine::Vec2(126, 150);
        const size_t from = mark();
        island()->createObject();
        island()->resetMove();
        EXPECT_EQ(countSince(from, c.report), 1u) << c.report;
    }
    // An egg into a nursery is reported to analytics as placed from the product list.
    EXPECT_FALSE(analytics("gaeDragonPlace").empty());
}

}  // namespace
