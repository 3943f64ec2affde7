// The skeleton actor: files and scales by age, animations by number, tints, touches, the shadow,
// the delayed removal and the random walk.
#include "ui/SpineObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "engine/random.h"
#include "engine/sprite.h"
#include "skeleton/skeleton.h"

namespace {

// Every animation the actor can name, and a box 120 wide and 140 high standing on y 0.
const char* const kSkeleton =
    R"({"bounds": {"x": -60, "y": 0, "width": 120, "height": 140},
        "animations": {"idle": 1.0, "walk": 0.8, "move": 1.0, "eat": 1.0, "prep": 1.0, "attack": 1.0,
                       "defence": 1.0, "power": 1.0, "skill": 1.0, "anim": 1.0, "work": 1.0, "run": 1.0}})";

// Gives each test a folder of its own holding one small skeleton under three file names, and a
// product whose number and scale list lead to them. Both are built again for each test, so a test
// may change the product freely.
class SpineObjectTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // Paths are made from this by plain concatenation, so it has to end in a slash.
        dir = harness::makeTempDir("velk-actor");
        const std::string folder = dir + "Images/Animal/Animation/";
        std::filesystem::create_directories(folder);
        // A name is p, the product number and a letter for the age. The three files hold the same
        // animations and box, so tests tell them apart only by path and scale.
        for (const char* base : {"p305a", "p305b", "p305c"}) {
            std::ofstream(folder + base + ".json") << kSkeleton;
            std::ofstream(folder + base + ".atlas") << base << ".png\n";
        }
        // The actor asks for relative paths such as Images/Animal/Animation/p305a.json; this makes
        // them resolve inside the temporary folder.
        engine::FileUtils::getInstance()->addSearchPath(dir, true);
        skeleton::PlayLog::clear();
        dragon.productid = 305;
        dragon.categoryid = 3;
        // Only ages 0 and 1 have an entry. Age 2 finds none and takes 0.2, which the tests below
        // count on.
        dragon.skeletonScales = "0.3;0.4";
    }
    void TearDown() override {
        // The base goes first, while the folder is still on disk.
        UiTest::TearDown();
        harness::removeTree(dir);
    }
    SpineObject* add(SpineObject* actor) {
        scene->addChild(actor);
        return actor;
    }
    // The load scale, read back from the box.
    static float loadScale(const SpineObject* actor) {
        // The box is 120 wide in the file and grows by the load scale and by kScale, so dividing
        // by both leaves the load scale: 96 / 120 / 2 = 0.4. It needs a skeleton that loaded,
        // since a missing one has an empty box and would give 0.
        return actor->skeleton->getSkeletonBounds().size.width / 120 / kScale;
    }

    std::string dir;
    DBProduct dragon;
};

TEST_F(SpineObjectTest, NumbersNameTheirAnimationsAndTheRestRun) {
    auto* actor = add(SpineObject::create(&dragon));
    // 0, 12 and -1 lie just outside 1 to 11 and must fall back to run instead of leaving the
    // animation before them playing.
    const std::vector<std::pair<int, const char*>> cases = {
        {1, "idle"},  {2, "walk"},  {3, "move"},  {4, "eat"},   {5, "prep"}, {6, "attack"}, {7, "defence"},
        {8, "power"}, {9, "skill"}, {10, "anim"}, {11, "work"}, {0, "run"},  {12, "run"},   {-1, "run"},
    };
    for (const auto& [number, name] : cases) {
        actor->startAnimation(number);
        // Each start replaces what track 0 played, so one actor serves the whole table. The
        // assertion stops the test before an empty track is read.
        ASSERT_NE(actor->skeleton->getCurrent(0), nullptr) << number;
        EXPECT_EQ(actor->skeleton->getCurrent(0)->getAnimationName(), name) << number;
        EXPECT_TRUE(actor->skeleton->getCurrent(0)->loop) << number;
    }
    actor->startAnimation(7, false);
    EXPECT_FALSE(actor->skeleton->getCurrent(0)->loop);
    // With three arguments the first is the track: 6 plays on track 2, while 7, started above,
    // goes on unchanged on track 0.
    actor->startAnimation(2, 6, false);
    ASSERT_NE(actor->skeleton->getCurrent(2), nullptr);
    EXPECT_EQ(actor->skeleton->getCurrent(2)->getAnimationName(), "attack");
    EXPECT_EQ(actor->skeleton->getCurrent(0)->getAnimationName(), "defence");
}

TEST_F(SpineObjectTest, FilesAndScalesFollowTheAge) {
    // Ages 0, 1 and 2 map to the letters a, b and c; 3 has no letter and falls back to b, the file
    // a plain creation uses too.
    EXPECT_EQ(SpineObject::getFileName(&dragon, 0), "Images/Animal/Animation/p305a");
    EXPECT_EQ(SpineObject::getFileName(&dragon, 1), "Images/Animal/Animation/p305b");
    EXPECT_EQ(SpineObject::getFileName(&dragon, 2), "Images/Animal/Animation/p305c");
    EXPECT_EQ(SpineObject::getFileName(&dragon, 3), "Images/Animal/Animation/p305b");

    struct Case {
        std::string scales;
        int age;
        float scale;
    };
    // The age is an index into the list split at semicolons. An index with no entry, an empty
    // entry and one that is not wholly a number give 0.2: "0.3;;0.5" at age 1 reads the empty
    // middle entry and does not slide on to 0.5, and "0.4x" is not cut down to 0.4. Spaces around
    // a number are ignored, so " 0.45 " still counts.
    for (const Case& c : std::vector<Case>{{"0.3;0.4", 0, 0.3f},
                                           {"0.3;0.4", 1, 0.4f},
                                           {"0.3;0.4", 2, 0.2f},
                                           {"0.3;0.4", 3, 0.2f},
                                           {"0.3;0.4", -1, 0.2f},
                                           {"0.3;0.4;0.55", 2, 0.55f},
                                           {"0.35", 0, 0.35f},
                                           {"", 0, 0.2f},
                                           {"big;0.4", 0, 0.2f},
                                           {"0.3;0.4x", 1, 0.2f},
                                           {"0.3;;0.5", 1, 0.2f},
                                           {"0.3; 0.45 ;0.5", 1, 0.45f}}) {
        dragon.skeletonScales = c.scales;
        EXPECT_FLOAT_EQ(SpineObject::getScaleValue(&dragon, c.age), c.scale) << c.scales << " age " << c.age;
    }
}

TEST_F(SpineObjectTest, EachCreationPicksItsFilesAndItsScale) {
    // The field holds four times the level: 32 is level 8 and picks the c file, 8 is level 2 and
    // picks the a file.
    DBMyProduct adult;
    adult.my_level = 8 * 4;  // level 8
    DBMyProduct young;
    young.my_level = 2 * 4;
    struct Case {
        const char* what;
        SpineObject* actor;
        const char* file;
        float scale;
    };
    // The type of the second argument selects the overload: an int is a level, a float a scale. In
    // the four-argument form the flag tells whether the number is an age (true) or a level
    // (false), so 0 means the c file as a level but the a file as an age. A scale of 0 means none
    // is given, and the product's list decides by age; another value replaces the list's and
    // leaves the file as it was.
    const std::vector<Case> cases = {
        {"product", SpineObject::create(&dragon), "p305b", 0.4f},
        {"level 2", SpineObject::create(&dragon, 2), "p305a", 0.3f},
        {"level 5", SpineObject::create(&dragon, 5), "p305b", 0.4f},
        {"own scale", SpineObject::create(&dragon, 0.7f), "p305b", 0.7f},
        {"level 5, scale 0", SpineObject::create(&dragon, 5, false, 0), "p305b", 0.4f},
        {"level 0, scale 0", SpineObject::create(&dragon, 0, false, 0), "p305c", 0.2f},
        {"age 0, scale 0", SpineObject::create(&dragon, 0, true, 0), "p305a", 0.3f},
        {"age 2, scale 0.9", SpineObject::create(&dragon, 2, true, 0.9f), "p305c", 0.9f},
        {"owned young", SpineObject::create(&dragon, &young), "p305a", 0.3f},
        {"owned adult", SpineObject::create(&dragon, &adult), "p305c", 0.2f},
        {"owned adult, scale", SpineObject::create(&dragon, &adult, 1.5f), "p305c", 1.5f},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.actor, nullptr) << c.what;
        ASSERT_NE(c.actor->skeleton, nullptr) << c.what;
        EXPECT_EQ(c.actor->skeleton->getJsonFile(),
                  std::string("Images/Animal/Animation/") + c.file + ".json")
            << c.what;
        EXPECT_FALSE(c.actor->skeleton->isMissing()) << c.what;
        // The scale was multiplied into the box and is divided out again, so it is compared with a
        // tolerance.
        EXPECT_NEAR(loadScale(c.actor), c.scale, 1e-5) << c.what;
        EXPECT_EQ(c.actor->getChildrenCount(), 1u) << c.what;
        EXPECT_FALSE(c.actor->isWalking()) << c.what;
    }
}

TEST_F(SpineObjectTest, AMissingSkeletonIsAnEmptyActorListedAsMissing) {
    // The path carries no extension; .json and .atlas are added to it, and both names turn up in
    // the list checked below.
    auto* actor = add(SpineObject::create("Images/OtherAnimation/not-there", 1));
    ASSERT_NE(actor, nullptr);
    ASSERT_NE(actor->skeleton, nullptr);
    EXPECT_TRUE(actor->skeleton->isMissing());
    EXPECT_TRUE(actor->skeleton->getAnimationNames().empty());
    EXPECT_EQ(actor->skeleton->getSkeletonBounds(), engine::Rect::ZERO);
    // With no animation to find, the start does nothing and the track stays empty, so a caller
    // needs no check of its own.
    actor->startAnimation(1);
    EXPECT_EQ(actor->skeleton->getCurrent(0), nullptr);
    // A second of frames on the empty skeleton must not add to the list, which is compared in
    // order with each file named once.
    director->advance(1);
    EXPECT_EQ(engine::MissingAssets::list(),
              (std::vector<std::string>{"Images/OtherAnimation/not-there.json",
                                        "Images/OtherAnimation/not-there.atlas"}));
    // The list is reached through static calls and does not belong to this actor, so the entries
    // expected here are taken out again.
    engine::MissingAssets::clear();
}

TEST_F(SpineObjectTest, TintsApplyOnceAndResetRestoresTheLoadedColour) {
    auto* actor = add(SpineObject::create(&dragon));
    const engine::Color3B loaded = actor->skeleton->getColor();
    EXPECT_EQ(actor->getBaseColor(), loaded);
    actor->resetSpineColor();  // nothing to undo
    EXPECT_EQ(actor->skeleton->getColor(), loaded);

    actor->setSpineColor(engine::Color3B::RED);
    EXPECT_EQ(actor->skeleton->getColor(), engine::Color3B::RED);
    // The same tint again leaves a colour set behind the actor's back alone.
    actor->skeleton->setColor(engine::Color3B::BLUE);
    actor->setSpineColor(engine::Color3B::RED);
    EXPECT_EQ(actor->skeleton->getColor(), engine::Color3B::BLUE);

    actor->resetSpineColor();
    EXPECT_EQ(actor->skeleton->getColor(), loaded);
    // The remembered tint goes back as well. If it stayed red, the next red would be taken for a
    // repeat and skipped.
    EXPECT_EQ(actor->getCurrentColor(), loaded);
    // After a reset the same tint applies again.
    actor->setSpineColor(engine::Color3B::RED);
    EXPECT_EQ(actor->skeleton->getColor(), engine::Color3B::RED);
}

TEST_F(SpineObjectTest, TouchesHitTheBoxInTheActorsSpace) {
    // The parent's offset makes the two spaces differ: the actor is at (200, 100) in its parent
    // but at (300, 150) in the world, so its box covers x 252 to 348 and y 150 to 262.
    auto* parent = engine::Node::create();
    parent->setPosition({100, 50});
    scene->addChild(parent);
    auto* actor = SpineObject::create(&dragon);  // box (-48, 0, 96, 112) at 0.4 x 2
    actor->setPosition({200, 100});
    parent->addChild(actor);
    EXPECT_TRUE(actor->isSpineObjectTouched(engine::Vec2(300, 150)));
    // This is the upper left corner itself, (252, 262): the edges belong to the box. One unit
    // further left, or one below the feet, misses.
    EXPECT_TRUE(actor->isSpineObjectTouched(engine::Vec2(300 - 48, 150 + 112)));
    EXPECT_FALSE(actor->isSpineObjectTouched(engine::Vec2(300 - 49, 150)));
    EXPECT_FALSE(actor->isSpineObjectTouched(engine::Vec2(300, 149)));
    EXPECT_FALSE(
        actor->isSpineObjectTouched(engine::Vec2(200, 150)));  // the actor's own point, not the world's

    // Only a corner counts: a rectangle around the whole box does not touch it.
    EXPECT_TRUE(actor->isSpineObjectTouched(engine::Rect(340, 250, 50, 50)));   // lower left corner inside
    EXPECT_TRUE(actor->isSpineObjectTouched(engine::Rect(200, 100, 110, 60)));  // upper right corner inside
    // It spans x 240 to 440 and y 140 to 340, so it covers the whole box while each of its own
    // corners lies outside.
    EXPECT_FALSE(actor->isSpineObjectTouched(engine::Rect(240, 140, 200, 200)));
    EXPECT_FALSE(actor->isSpineObjectTouched(engine::Rect(400, 400, 10, 10)));
}

TEST_F(SpineObjectTest, TheShadowLiesUnderTheCreature) {
    auto* actor = add(SpineObject::create(&dragon));
    actor->addShadow();
    // The shadow hangs on the skeleton and not on the actor, so it is looked up there; the cast
    // also checks that it is a sprite.
    auto* shadow = dynamic_cast<engine::Sprite*>(actor->skeleton->getChildByName("imgShadow"));
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->getFileName(), "Images/Animal/shadow.png");
    EXPECT_EQ(shadow->getLocalZOrder(), -1);
    EXPECT_FLOAT_EQ(shadow->getScale(), kScale);
    EXPECT_EQ(shadow->getPosition(), engine::Vec2::ZERO);
    EXPECT_EQ(shadow->getContentSize(), engine::Size(96, 32));
}

TEST_F(SpineObjectTest, RemovalWaitsTwoHundredthsOfASecond) {
    auto* actor = add(SpineObject::create(&dragon));
    // The name lets the test search the scene after the removal, when the pointer may no longer be
    // followed.
    actor->setName("dragon");
    actor->startAnimation(1);
    actor->removeSpineObject();
    // Frames come every 1/60 s: the frame at 0.0167 s still shows it, and it is gone within
    // the few frames after 0.02 s.
    director->advance(0.01);
    EXPECT_EQ(scene->getChildByName("dragon"), actor);
    director->advance(0.01);
    EXPECT_EQ(scene->getChildByName("dragon"), actor);
    director->advance(0.03);
    EXPECT_EQ(scene->getChildByName("dragon"), nullptr);
}

TEST_F(SpineObjectTest, AWalkStartedOutsideItsAreaWalksInAndStays) {
    for (uint64_t seed : {1u, 2u, 3u, 42u}) {
        SCOPED_TRACE(seed);
        // Seeded before the walk begins, since its start and its turns are drawn at random; each
        // seed then gives a path that can be repeated.
        engine::seedRandom(seed);
        // The start lies in (0..200, 0..100), left of the area: the steps must bring it in.
        const engine::Rect area(300, 0, 200, 100);
        auto* actor = add(SpineObject::create(&dragon));
        actor->setSpineObjectMove(area, "1.5");
        EXPECT_TRUE(actor->isWalking());
        ASSERT_NE(actor->skeleton->getCurrent(0), nullptr);
        EXPECT_EQ(actor->skeleton->getCurrent(0)->getAnimationName(), "walk");
        // The lower edges belong to the area and the upper ones do not: x 300 is in, x 500 is out.
        const auto inside = [&](engine::Vec2 p) {
            return p.x >= area.getMinX() && p.x < area.getMaxX() && p.y >= area.getMinY() &&
                   p.y < area.getMaxY();
        };
        // Half a loop in, so every later 0.8 s holds exactly one completed loop and its glide.
        director->advance(0.4);
        int loops = 0;
        int loopsInside = 0;
        // The cap of 100 ends the loop when a walk never gets in; the counts after it then fail
        // the test.
        while (loopsInside < 40 && loops < 100) {
            const engine::Vec2 before = actor->getPosition();
            director->advance(0.8);
            const engine::Vec2 step = actor->getPosition() - before;
            // A completed loop moves the actor by 10 sideways and 5 up or down, both at once. The
            // walk direction holds the two signs as 1 or -1.
            ASSERT_FLOAT_EQ(std::abs(step.x), 10) << "loop " << loops;
            ASSERT_FLOAT_EQ(std::abs(step.y), 5) << "loop " << loops;
            EXPECT_EQ(step.x / 10, actor->getWalkDirection().x);
            EXPECT_EQ(step.y / 5, actor->getWalkDirection().y);
            // The art faces left: a walk to the right flips it.
            EXPECT_EQ(actor->skeleton->getScaleX(), step.x > 0 ? -1 : 1);
            // Tested before the count below goes up, so the step that first enters is let through
            // and each later one must stay inside.
            if (loopsInside > 0) {
                ASSERT_TRUE(inside(actor->getPosition())) << "left the area at loop " << loops;
            }
            if (inside(actor->getPosition())) ++loopsInside;
            ++loops;
        }
        EXPECT_EQ(loopsInside, 40);
        // From x 0 it takes 30 steps of 10 to reach 300, and the 30th already counts as inside. A
        // walk heading straight in thus needs at most 29 + 40 = 69 loops.
        EXPECT_LE(loops, 70);
        actor->removeFromParentAndCleanup(true);
    }
}

TEST_F(SpineObjectTest, ACallersListenerEndsTheWalkAndRemovalStopsIt) {
    auto* actor = add(SpineObject::create(&dragon));
    actor->setSpineObjectMove(engine::Rect(0, 0, 400, 300), "");
    // Half a loop, so the listener is replaced before the first 0.8 s loop completes and before a
    // step is taken.
    director->advance(0.4);
    int completions = 0;
    // The walk steps from this same listener, so setting another one ends it. The animation itself
    // plays on: between 0.4 s and 2.0 s it completes at 0.8 and 1.6, hence two calls.
    actor->skeleton->setCompleteListener([&](skeleton::TrackEntry*) { ++completions; });
    const engine::Vec2 stopped = actor->getPosition();
    director->advance(1.6);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(actor->getPosition(), stopped);

    // The walk set again takes the listener back.
    actor->setSpineObjectMove(engine::Rect(0, 0, 400, 300), "");
    // This is longer than one loop, so a completion falls within it. The count staying at 2 shows
    // that the walk received it.
    director->advance(0.85);
    EXPECT_EQ(completions, 2);

    // Removed between steps: nothing is left to move it.
    actor->retain();
    actor->removeFromParentAndCleanup(true);
    EXPECT_EQ(actor->skeleton, nullptr);
    EXPECT_EQ(actor->getChildrenCount(), 0u);
    const engine::Vec2 removedAt = actor->getPosition();
    director->advance(2);
    EXPECT_EQ(actor->getPosition(), removedAt);
    // Nothing is checked afterwards: the call only has to return although there is no skeleton to
    // play on.
    actor->startAnimation(1);
    actor->release();
}

TEST_F(SpineObjectTest, AnAreaTooSmallToWalkInIsRefused) {
    auto* actor = add(SpineObject::create(&dragon));
    // An accepted walk puts the actor at a start of its own, so an unchanged (7, 9) shows that the
    // refusal came before the move.
    actor->setPosition({7, 9});
    // The height would do; one side that is too short is enough for a refusal.
    actor->setSpineObjectMove(engine::Rect(0, 0, 0.5f, 100), "");
    EXPECT_FALSE(actor->isWalking());
    EXPECT_EQ(actor->getPosition(), engine::Vec2(7, 9));
    EXPECT_TRUE(engine::Log::contains("SpineObject: walk area"));
}

}  // namespace
