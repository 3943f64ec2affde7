// The object base as a player meets it: selection, list indexes, moving an object tile by tile,
// and the pixel hit test.
#include <set>
#include <utility>

#include "challenges/Challenge.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/files.h"
#include "engine/image.h"
#include "goals/GoalPanel.h"
#include "island/ObjectsFixture.h"
#include "panels/FarmProductList.h"

namespace {

class ObjectBaseTest : public HudTest {
  protected:
    // The world point of a tile's diamond centre on the running island.
    static engine::Vec2 tilePoint(engine::Vec2 tile) {
        VELKTiledMap* map = VELKTiledMap::sharedManager();
        const engine::Vec2 p = map->positionForTileLocation(tile) + engine::Vec2(0, map->tileHeight / 2);
        return map->getParent()->convertToWorldSpace(p);
    }
    // A drag of the moved object from its tile to another, as two touch events.
    static void dragTo(TestObject* o, engine::Vec2 from, engine::Vec2 to) {
        engine::Touch touch;
        touch.setTouchInfo(1, tilePoint(from));
        touch.setTouchInfo(1, tilePoint(to));
        o->onTouchMoved(&touch, nullptr);
    }
};

TEST_F(ObjectBaseTest, SelectingDeselectsThePreviousOneEvenWhenItIsTheSame) {
    launch();
    TestObject* a = TestObject::make(0);
    TestObject* b = TestObject::make(0, {140, 130});
    a->setObjectSelected();
    EXPECT_EQ(a->codes, (std::vector<int>{1}));
    a->setObjectSelected();
    EXPECT_EQ(a->codes, (std::vector<int>{1, 2, 1}));
    b->setObjectSelected();
    EXPECT_EQ(a->codes.back(), 2);
    EXPECT_EQ(app()->selectedObjectIds, (std::vector<int>{0, b->objectIndex}));
    // Unknown types and indexes outside the list drop the request.
    Objects::callSubClassFunction(0, 7, ObjectProtocolCode::Select);
    Objects::callSubClassFunction(4, 0, ObjectProtocolCode::Select);
    Objects::callSubClassFunction(0, -1, ObjectProtocolCode::Select);
    EXPECT_EQ(b->codes, (std::vector<int>{1}));
}

TEST_F(ObjectBaseTest, SelectingClosesTheSharedPanelsAndTheGuidanceArrow) {
    launch();
    hud()->addChild(GoalPanel::create());
    hud()->addChild(FarmProductList::create());
    Goal* goal = Goal::sharedManager();
    ASSERT_NE(goal, nullptr);
    goal->assistArrowShown = true;
    const size_t from = mark();
    TestObject::make(0)->setObjectSelected();
    EXPECT_EQ(GoalPanel::sharedManager(), nullptr);
    EXPECT_EQ(FarmProductList::sharedManager(), nullptr);
    EXPECT_FALSE(goal->assistArrowShown);
    EXPECT_EQ(countSince(from, "GoalAssistAnimation: arrow hidden"), 1u);
}

TEST_F(ObjectBaseTest, ATapSendsThePendingActionOrSelectsAndEveryLiftFreesTheTouch) {
    launch();
    TestObject* o = TestObject::make(0);
    engine::Touch touch;
    touch.setTouchInfo(1, {10, 10});
    o->addAction(9);
    app()->objectTouchTaken = true;
    o->onTouchEnded(&touch, nullptr);
    EXPECT_EQ(o->codes, (std::vector<int>{10}));
    EXPECT_FALSE(app()->objectTouchTaken);
    o->removeAction();
    o->onTouchEnded(&touch, nullptr);
    EXPECT_EQ(o->codes, (std::vector<int>{10, 1}));
    // A farm that is already selected stays as it is.
    TestObject* farm = TestObject::make(1, {140, 130});
    farm->setObjectSelected();
    farm->onTouchEnded(&touch, nullptr);
    EXPECT_EQ(farm->codes, (std::vector<int>{1}));
    // The challenge object answers through its own handler: code 2 ends the selection.
    Challenge* challenge = Challenge::create();
    challenge->challengeType = 1;
    hud()->addChild(challenge);
    app()->challengeObjects.push_back(challenge);
    Objects::callSubClassFunction(2003, 0, ObjectProtocolCode::Deselect);
    EXPECT_TRUE(app()->selectedObjectIds.empty());
    app()->challengeObjects.clear();
}

TEST_F(ObjectBaseTest, RemovingAnObjectMovesTheLaterOnesDownOneIndex) {
    launch();
    std::vector<TestObject*> objects;
    for (int i = 0; i < 5; ++i)
        objects.push_back(TestObject::make(2, {120.0f + 5 * static_cast<float>(i), 130}));
    objects[2]->removeFromObjectList();
    EXPECT_EQ(objects[3]->objectIndex, 2);
    EXPECT_EQ(objects[4]->objectIndex, 3);
    EXPECT_EQ(app()->productionObjects.size(), 4u);
    Objects::callSubClassFunction(2, 3, ObjectProtocolCode::Select);
    EXPECT_EQ(objects[4]->codes, (std::vector<int>{1}));
}

TEST_F(ObjectBaseTest, AMovedObjectTurnsRedOffTheMapAndDropsOneTileOverOnItsOwnTiles) {
    launch();
    TestObject* o = TestObject::make(0);
    TestObject::make(0, {136, 130});
    o->setMoveComponent();
    EXPECT_EQ(app()->touchMode, 7);
    app()->objectTouchTaken = true;
    // Its own tiles count as free while it moves.
    dragTo(o, {130, 130}, {131, 130});
    EXPECT_EQ(o->dropTile, engine::Vec2(131, 130));
    EXPECT_EQ(o->codes.back(), 5);
    dragTo(o, {131, 130}, {1, 1});
    EXPECT_EQ(o->codes.back(), 6);
    EXPECT_EQ(o->dropTile, engine::Vec2(-1, -1));
    EXPECT_EQ(o->underTileSprites[0][0]->getColor(), engine::Color3B::RED);
    // Onto a neighbour: only the marks over its tiles turn red.
    dragTo(o, {1, 1}, {134, 130});
    EXPECT_EQ(o->codes.back(), 6);
    EXPECT_EQ(o->dropTile, engine::Vec2(-1, -1));
    EXPECT_EQ(o->underTileSprites[2][1]->getColor(), engine::Color3B::RED);
    EXPECT_EQ(o->underTileSprites[1][1]->getColor(), engine::Color3B::GREEN);
    app()->objectTouchTaken = false;
    o->resetMove();
    EXPECT_EQ(app()->touchMode, 1);
    EXPECT_EQ(VELKTiledMap::sharedManager()->tileGIDAt({130, 130}), 3);
}

TEST_F(ObjectBaseTest, AMoveShowsAHiddenMarkOnEveryTileWhereTheObjectWasPlaced) {
    launch();
    TestObject* o = TestObject::make(0);
    EXPECT_EQ(o->underTileSprites[0][0], nullptr);  // none made for an object that never moves
    VELKTiledMap* map = VELKTiledMap::sharedManager();
    const engine::Vec2 origin = o->footprintOrigin();
    // The marks go with the object when it is shifted before a move: each still shows on its tile.
    const engine::Vec2 shift(7, 5);
    o->setPosition(o->getPosition() + shift);
    o->setMoveComponent();
    std::set<std::pair<float, float>> onScreen;
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = 0; j < 2; ++j) {
            const engine::Sprite* mark = o->underTileSprites[i][j];
            ASSERT_NE(mark, nullptr) << i << "," << j;
            EXPECT_EQ(mark->getParent(), o);
            EXPECT_TRUE(mark->isVisible());
            EXPECT_EQ(mark->getColor(), engine::Color3B::GREEN);
            // Where the player sees the mark's middle, less the shift, is inside that tile's diamond.
            const engine::Vec2 seen = o->convertToWorldSpace(mark->getPosition());
            EXPECT_EQ(map->tilePosFromLocation(seen - shift),
                      origin + engine::Vec2(static_cast<float>(i), static_cast<float>(j)))
                << i << "," << j;
            onScreen.emplace(seen.x, seen.y);
        }
    EXPECT_EQ(onScreen.size(), 6u);
    EXPECT_EQ(o->underTileSprites[3][0], nullptr);
    EXPECT_EQ(o->underTileSprites[0][2], nullptr);
    o->resetMove();
    EXPECT_FALSE(o->underTileSprites[0][0]->isVisible());
}

TEST_F(ObjectBaseTest, APixelHitsWhenAnyOfItsBytesIsSet) {
    launch();
    const std::string file = folder + "/pixels.png";
    unsigned char rgba[4 * 4 * 4] = {};
    rgba[4 * (0 * 4 + 1)] = 255;  // row 0 from the top, column 1: red, fully transparent
    engine::Image image;
    ASSERT_TRUE(image.initWithRawData(rgba, 4, 4));
    ASSERT_TRUE(image.saveToFile(file, true));
    auto* sprite = engine::Sprite::create(file);
    app()->currentGameNode->addChild(sprite);
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(0, 0);
    const engine::Vec2 origin = sprite->convertToWorldSpace({0, 0});
    // Column 1 of the top row; column 0 there is all zero; coordinates wrap around the picture.
    EXPECT_TRUE(Objects::detect_alpha(sprite, origin + engine::Vec2(1.5f, 3.5f), file));
    EXPECT_FALSE(Objects::detect_alpha(sprite, origin + engine::Vec2(0.5f, 3.5f), file));
    EXPECT_TRUE(Objects::detect_alpha(sprite, origin + engine::Vec2(5.5f, 3.5f), file));
}

}  // namespace
