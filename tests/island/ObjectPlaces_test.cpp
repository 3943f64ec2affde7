// A touch on the island is offered only to the objects whose picture lies under the finger (and
// the one being moved), and the object that takes it is the one every object asked in turn picks.
#include "island/ObjectPlaces.h"

#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/event.h"
#include "engine/sprite.h"
#include "island/Decor.h"
#include "island/PictureObject.h"
#include "island/PlainObjectFixture.h"

namespace {

class ObjectPlacesTest : public PlainObjectTest {
  protected:
    struct Touched {
        std::vector<engine::Node*> holders;
        size_t offered = 0;
    };
    // A finger pressed and lifted at a window point, with no frame in between; who held it.
    static Touched press(engine::Vec2 at, bool askEvery) {
        engine::EventDispatcher* input = engine::Director::getInstance()->getEventDispatcher();
        input->setAskEveryListener(askEvery);
        Touched t;
        input->touchBegan(0, at);
        t.holders = input->nodesHoldingTouch(0);
        t.offered = input->listenersOfferedLastTouch();
        input->touchEnded(0, at);
        input->setAskEveryListener(false);
        return t;
    }
    static engine::Vec2 onPicture(Objects* object, float fx, float fy) {
        engine::Node* picture = object->touchPicture();
        const engine::Size s = picture->getContentSize();
        return picture->convertToWorldSpace(engine::Vec2(s.width * fx, s.height * fy));
    }
};

TEST_F(ObjectPlacesTest, ATouchAmongAThousandObjectsAsksNoMoreThanAmongFiveHundredAndTheSameObjectTakesIt) {
    launch();
    run->advance(0.5);
    ownRow(8001, {125, 114});
    Decor* bed = placeLast<Decor>(app()->decorProducts.size());
    ownRow(8003, {141, 116});
    Decor* bench = placeLast<Decor>(app()->decorProducts.size());
    ASSERT_TRUE(bed && bench);
    // Pictures wider than their tiles, so that neighbours overlap, in rows of 40: the first 500
    // around the decorations, the next 500 in rows far below them on the screen.
    std::vector<PictureObject*> objects;
    auto fill = [&](int to) {
        for (int i = static_cast<int>(objects.size()); i < to; ++i) {
            const int row = i < 500 ? 112 + i / 40 : 160 + (i - 500) / 40;
            objects.push_back(
                PictureObject::make(engine::Vec2(static_cast<float>(120 + i % 40), static_cast<float>(row))));
        }
        run->advance(0.1);
    };
    fill(500);
    // Places on pictures, worked out at each touch: a tap brings the camera to what it selects.
    struct Spot {
        Objects* object;
        float fx, fy;
    };
    std::vector<Spot> spots;
    for (Objects* object :
         std::vector<Objects*>{objects[0], objects[41], objects[250], objects[333], bed, bench})
        for (const auto& [fx, fy] :
             std::vector<std::pair<float, float>>{{0.5f, 0.5f}, {0.05f, 0.95f}, {0.95f, 0.1f}})
            spots.push_back({object, fx, fy});
    std::vector<size_t> offeredAt500;
    for (const Spot& spot : spots)
        offeredAt500.push_back(press(onPicture(spot.object, spot.fx, spot.fy), false).offered);
    fill(1000);
    const size_t near = spots.size();
    spots.push_back({objects[999], 0.5f, 0.5f});
    // The new player's own habitats, dragons and obstacles, each with its own touch test.
    for (std::vector<Objects*>* list :
         {&app()->obstacleObjects, &app()->habitatObjects, &app()->dragonObjects})
        for (size_t i = 0; i < list->size() && i < 3; ++i)
            if (Objects* object = (*list)[i]; object && object->touchPicture() && object->isVisible())
                spots.push_back({object, 0.5f, 0.4f});
    spots.push_back({nullptr, 0, 0});
    auto at = [&](const Spot& spot) {
        return spot.object ? onPicture(spot.object, spot.fx, spot.fy) : pointOf({165, 140});
    };

    int taken = 0;
    for (size_t i = 0; i < spots.size(); ++i) {
        const Touched found = press(at(spots[i]), false);
        const Touched every = press(at(spots[i]), true);
        const std::string where = std::to_string(at(spots[i]).x) + "," + std::to_string(at(spots[i]).y);
        EXPECT_EQ(found.holders, every.holders) << where;
        EXPECT_LE(found.offered, every.offered) << where;
        if (i < near) {
            EXPECT_EQ(found.offered, offeredAt500[i]) << where;
        }
        for (engine::Node* node : found.holders)
            if (dynamic_cast<Objects*>(node)) ++taken;
    }
    // Most points are on a picture: the comparison is between objects, not only the land. On
    // bare land every object is asked in turn without the places, and few with them.
    EXPECT_GE(taken, 18);
    const Touched bare = press(at(spots.back()), false);
    EXPECT_GT(press(at(spots.back()), true).offered, 1000u);
    EXPECT_LT(bare.offered, 100u);
}

TEST_F(ObjectPlacesTest, AnObjectMovedOrTakenOffTheIslandIsFoundWhereItIsNow) {
    launch();
    run->advance(0.5);
    PictureObject* object = PictureObject::make({130, 130});
    run->advance(0.1);
    const engine::Vec2 first = onPicture(object, 0.5f, 0.5f);
    ASSERT_EQ(press(first, false).holders, std::vector<engine::Node*>{object});
    // Moved far along the row: found at its new place, no longer at the old one.
    object->tileRect.origin = {150, 130};
    object->setObjectPosition();
    const engine::Vec2 second = onPicture(object, 0.5f, 0.5f);
    EXPECT_EQ(press(second, false).holders, std::vector<engine::Node*>{object});
    EXPECT_EQ(press(first, false).holders, press(first, true).holders);
    // Off the island and back.
    object->retain();
    object->removeFromParentAndCleanup(false);
    EXPECT_TRUE(press(second, false).holders.empty() || press(second, false).holders[0] != object);
    app()->currentGameNode->addChild(object);
    object->release();
    EXPECT_EQ(press(second, false).holders, std::vector<engine::Node*>{object});
}

}  // namespace
