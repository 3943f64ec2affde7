// Collected rewards flying to the score bar: the swarm's icons, their timing, their targets and
// their size on a zoomed island.
#include "ui/CollectResource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "challenges/Challenge.h"
#include "challenges/DBChallengeResources.h"
#include "engine/files.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "island/HudFixture.h"

namespace {

// Each test launches the game, creates a swarm, hangs it in the HUD and steps the clock, reading
// the swarm's icons between steps. Icons come into being as time passes, so the clock must run
// before an icon is read. A swarm leaves the HUD by itself at its end, and a test that looks at it
// afterwards holds it with retain until then. The fixture counts icons, looks for the swarm in the
// HUD and can supply a picture for a type that has none.
class CollectResourceTest : public HudTest {
  protected:
    // Only direct children that are sprites count, so a swarm that shows a label alone has zero
    // icons.
    int iconsOf(const CollectResource* swarm) const {
        int n = 0;
        for (engine::Node* child : swarm->getChildren())
            if (dynamic_cast<engine::Sprite*>(child)) ++n;
        return n;
    }
    // Whether the swarm is still in the HUD.
    bool present(const CollectResource* swarm) const {
        // Compares addresses without following the pointer. The caller still has to retain the
        // swarm, since a freed address could be given to a new node.
        for (engine::Node* child : hud()->getChildren())
            if (child == swarm) return true;
        return false;
    }
    // A picture for a resource type the package has none for, in a folder searched first.
    void addIconFixture(int type) {
        extra = harness::makeTempDir("velk-icons");
        std::filesystem::create_directories(extra + "Images/Resources");
        // The coin picture is copied under the new type's number; the tests check only the file
        // name, not what it shows.
        std::filesystem::copy_file(
            engine::FileUtils::getInstance()->fullPathForFilename("Images/Resources/r-1.png"),
            extra + "Images/Resources/r-" + std::to_string(type) + ".png");
        engine::FileUtils::getInstance()->addSearchPath(extra, true);
    }
    void TearDown() override {
        // The game is taken down before the folder its pictures came from is deleted. An empty
        // path means that no folder was made and nothing may be removed.
        HudTest::TearDown();
        if (!extra.empty()) harness::removeTree(extra);
    }
    std::string extra;
};

TEST_F(CollectResourceTest, ACoinSwarmIsTenIconsThatLeaveOneByOneAndThenTheNodeGoes) {
    launch();
    CollectResource* swarm = CollectResource::create(1, engine::Vec2(400, 300));
    hud()->addChild(swarm);
    EXPECT_EQ(swarm->getPosition(), engine::Vec2(400, 300));
    // The steps add up: at 0.03 s there is no icon, at 0.07 s the first, at 0.67 s all ten.
    run->advance(0.03);
    EXPECT_EQ(iconsOf(swarm), 0);
    run->advance(0.04);
    EXPECT_EQ(iconsOf(swarm), 1);
    EXPECT_EQ(swarm->icons[0]->getFileName(), "Images/Resources/r-1.png");
    run->advance(0.6);
    EXPECT_EQ(iconsOf(swarm), 10);
    EXPECT_EQ(swarm->iconCount, 10);
    // Later icons lie under earlier ones.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(swarm->icons[i]->getLocalZOrder(), -i);
    // The first icon has arrived at the coin counter's collect point.
    run->advance(0.4);
    // Icon positions are relative to the swarm, which stands at (400, 300), while the bar's
    // collect points are compared in world coordinates.
    const engine::Vec2 arrived = swarm->convertToWorldSpace(swarm->icons[0]->getPosition());
    EXPECT_NEAR(arrived.x, bar()->collectPoints[1].x, 0.01);
    EXPECT_NEAR(arrived.y, bar()->collectPoints[1].y, 0.01);

    // Without this the HUD would drop the last reference and the checks below would use a freed
    // node.
    swarm->retain();
    // Brings the clock from 1.07 s to 1.70 s, where the swarm still stands; 0.1 s later it is
    // gone.
    run->advance(1.7 - 1.07);
    EXPECT_TRUE(present(swarm));
    run->advance(0.1);
    EXPECT_FALSE(present(swarm));
    swarm->release();
}

TEST_F(CollectResourceTest, AFreeSpinRisesAsTextForOneSecond) {
    launch();
    CollectResource* swarm = CollectResource::create(-1, engine::Vec2(500, 500));
    hud()->addChild(swarm);
    auto* label = dynamic_cast<engine::Label*>(swarm->getChildByName("lblSpin"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "+1 Spin");
    swarm->retain();
    run->advance(0.95);
    EXPECT_EQ(iconsOf(swarm), 0);
    EXPECT_GT(label->getPositionY(), 25);
    EXPECT_TRUE(present(swarm));
    run->advance(0.1);
    // At 1.05 s the label has stopped at its end height of 30. It can still be read because the
    // swarm is retained.
    EXPECT_FLOAT_EQ(label->getPositionY(), 30);
    EXPECT_FALSE(present(swarm));
    swarm->release();
}

TEST_F(CollectResourceTest, OtherTypesFlyToTheTopLeftCornerAndWithoutAPictureShowNothing) {
    launch();
    CollectResource* missing = CollectResource::create(7, engine::Vec2(300, 300));
    hud()->addChild(missing);
    missing->retain();
    run->advance(0.1);
    EXPECT_FALSE(present(missing));
    EXPECT_EQ(iconsOf(missing), 0);
    missing->release();

    // Added only now, as the first half needs type 7 to have no picture.
    addIconFixture(7);
    CollectResource* swarm = CollectResource::create(7, engine::Vec2(300, 300));
    hud()->addChild(swarm);
    run->advance(1.1);
    ASSERT_NE(swarm->icons[0], nullptr);
    EXPECT_EQ(swarm->icons[0]->getFileName(), "Images/Resources/r-7.png");
    const engine::Vec2 arrived = swarm->convertToWorldSpace(swarm->icons[0]->getPosition());
    EXPECT_NEAR(arrived.x, 7.5, 0.01);
    EXPECT_NEAR(arrived.y, 1042.5, 0.01);
}

TEST_F(CollectResourceTest, OnAZoomedIslandIconsKeepTheirSizeAndBendLess) {
    launch();
    app()->currentGameNode->setScale(1.5f);
    CollectResource* swarm = CollectResource::create(0, engine::Vec2(300, 300));
    hud()->addChild(swarm);
    run->advance(0.6);
    ASSERT_EQ(swarm->iconCount, 10);
    EXPECT_EQ(swarm->icons[0]->getFileName(), "Images/Resources/experience.png");
    for (int i = 0; i < 10; ++i) {
        // 0.5 times the island's 1.5 is 0.75, so the zoom is divided out of the icon's scale.
        EXPECT_FLOAT_EQ(swarm->icons[i]->getScale(), 0.5f) << i;
        const engine::Vec2 bend = swarm->iconBends[i];
        EXPECT_LT(std::abs(bend.x), 25) << i;
        EXPECT_LT(std::abs(bend.y), 50) << i;
        // Even icons bend left and down, odd ones right and up.
        if (i % 2 == 0) {
            // Zero is allowed on both sides, so a bend that comes out as 0 passes for even and odd
            // icons alike.
            EXPECT_LE(bend.x, 0);
            EXPECT_LE(bend.y, 0);
        } else {
            EXPECT_GE(bend.x, 0);
            EXPECT_GE(bend.y, 0);
        }
    }
}

TEST_F(CollectResourceTest, TheFromToFormStartsAtFromAtItsOwnScale) {
    launch();
    app()->currentGameNode->setScale(2);
    CollectResource* swarm = CollectResource::create(2, engine::Vec2(100, 100), engine::Vec2(800, 600));
    hud()->addChild(swarm);
    // With the swarm at the origin, icon positions can be compared with the two given points
    // directly, without conversion.
    EXPECT_EQ(swarm->getPosition(), engine::Vec2::ZERO);
    run->advance(0.07);
    ASSERT_NE(swarm->icons[0], nullptr);
    // 1.125, with no trace of the island's scale of 2: this form does not divide by the zoom.
    EXPECT_FLOAT_EQ(swarm->icons[0]->getScale(), 0.75f * 1.5f);
    run->advance(1.0);
    EXPECT_NEAR(swarm->icons[0]->getPositionX(), 800, 0.01);
    EXPECT_NEAR(swarm->icons[0]->getPositionY(), 600, 0.01);
}

TEST_F(CollectResourceTest, AChallengeResourceUsesItsChallengesPicture) {
    launch();
    DBChallenge challenge;
    challenge.challengeid = 4;
    DBChallengeResources resource;
    resource.challenge_resources_id = 12;
    // The swarm is never added to the HUD, so only what create itself sets is checked: the picture
    // path, built from challenge id 4 and resource id 12, and the position.
    CollectResource* swarm = CollectResource::create(&challenge, &resource, engine::Vec2(10, 10));
    EXPECT_EQ(swarm->iconImage, "Images/Challenge/Challenge-4/challenge-res-12.png");
    EXPECT_EQ(swarm->getPosition(), engine::Vec2(10, 10));
}

}  // namespace
