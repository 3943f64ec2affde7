/*
 * Drives SkeletonAnimation against small json and atlas files written to a temporary directory,
 * and checks what its listeners, bounds, names and logs report. The fixture resets the
 * process-wide director and records, puts a scene on it, and each test then makes its skeletons by
 * file name. Time reaches a skeleton either through the director's frames, which needs it to be a
 * child of the running scene, or through a direct call to update(). Completions are counted in
 * listeners, so most playback tests set the listener before time moves and pick durations that end
 * well inside or outside the time stepped.
 */
#include "skeleton/skeleton.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/texture.h"
#include "engine/threading.h"
#include "testing/harness.h"

using namespace engine;
using skeleton::SkeletonAnimation;

namespace {

// Every test starts with the same two files: "idle" lasts 1 s and "walk" 0.5 s, and the numbers in
// the playback tests follow from these. Tests that need other contents write their own files into
// dir or overwrite dragon.json.
class Skeletons : public ::testing::Test {
  protected:
    void SetUp() override {
        setEngineThread();
        dir = harness::makeTempDir("velk-skel");
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before anything reads it. File names are appended straight to dir, so the path
        // has to end in a separator for them to land inside the directory.
        std::ofstream(dir + "dragon.json")
            << R"({"bounds": {"x": -50, "y": 0, "width": 100, "height": 120}, "animations": {"idle": 1.0, "walk": 0.5}})";
        std::ofstream(dir + "dragon.atlas") << "dragon.png\n";
        FileUtils::getInstance()->setSearchPaths({dir});
        // These records are static and outlive a test. Without clearing them, the exact
        // comparisons of the missing list and of the play log's size would also see entries of
        // earlier tests.
        MissingAssets::clear();
        skeleton::PlayLog::clear();
        d = Director::getInstance();
        d->reset();
        scene = Scene::create();
        d->runWithScene(scene);
    }
    void TearDown() override {
        // The director is reset while the directory still exists, so the scene is let go before
        // its files are.
        d->reset();
        harness::removeTree(dir);
    }
    std::string dir;
    Director* d = nullptr;
    // A plain pointer that takes no reference: the scene is handed to the director in SetUp and is
    // not to be used after TearDown resets it.
    Scene* scene = nullptr;
};

// Track 2 rather than 0 shows that the entry passed to the listener carries the track's own index.
// Walk ends its loops at 0.5, 1.0 and 1.5 s, and 1.6 s stops 0.1 s into the fourth, clear of a
// boundary where rounding could decide the count.
TEST_F(Skeletons, CompletionListenerGetsTheTrackOncePerLoop) {
    auto* s = SkeletonAnimation::createWithJsonFile("dragon.json", "dragon.atlas", 1);
    scene->addChild(s);
    std::vector<int> completions;
    s->setCompleteListener([&](skeleton::TrackEntry* e) { completions.push_back(e->getTrackIndex()); });
    s->setAnimation(2, "walk", true);
    s->update(0);
    d->advance(1.6);  // three loops of 0.5 s
    EXPECT_EQ(completions, (std::vector<int>{2, 2, 2}));
}

// Walk ends at 0.5 s, so after 0.75 s idle has played about 0.25 s of its 1 s and has not
// completed: the one completion is walk's. The play log holds a record for each animation that
// started, the queued one second.
TEST_F(Skeletons, ANonLoopingAnimationCompletesOnceThenTheQueuedOneStarts) {
    auto* s = SkeletonAnimation::createWithJsonFile("dragon.json", "dragon.atlas", 1);
    scene->addChild(s);
    int completions = 0;
    s->setCompleteListener([&](skeleton::TrackEntry*) { ++completions; });
    s->setAnimation(0, "walk", false);
    s->addAnimation(0, "idle", true);
    d->advance(0.75);
    EXPECT_EQ(completions, 1);
    ASSERT_NE(s->getCurrent(0), nullptr);
    EXPECT_EQ(s->getCurrent(0)->getAnimationName(), "idle");
    ASSERT_EQ(skeleton::PlayLog::records().size(), 2u);
    EXPECT_EQ(skeleton::PlayLog::records()[1].animation, "idle");
}

TEST_F(Skeletons, AQueuedAnimationTakesOverWhenThePlayingOneEnds) {
    auto* s = SkeletonAnimation::createWithJsonFile("dragon.json", "dragon.atlas", 1);
    scene->addChild(s);
    std::vector<std::string> completed;
    s->setCompleteListener([&](skeleton::TrackEntry* e) { completed.push_back(e->getAnimationName()); });

    // Behind a loop: at the end of the loop in progress, after that loop's completion.
    s->setAnimation(0, "walk", true);
    // At 0.6 s the first loop has completed and the second is 0.1 s old. Another 0.35 s gives 0.95
    // s, just short of that loop's end, so walk must still be playing although idle is already
    // queued.
    d->advance(0.6);
    s->addAnimation(0, "idle", false);
    d->advance(0.35);
    EXPECT_EQ(s->getCurrent(0)->getAnimationName(), "walk");
    d->advance(0.1);  // 1.05 s: the second loop ended at 1.0
    EXPECT_EQ(completed, (std::vector<std::string>{"walk", "walk"}));
    EXPECT_EQ(s->getCurrent(0)->getAnimationName(), "idle");

    // Behind an animation that completed long ago: from the next step on.
    d->advance(3);
    EXPECT_EQ(completed.back(), "idle");
    // Idle ran once from about 1.0 to 2.0 s and the clock now stands near 4 s. If the new walk
    // inherited that elapsed time it would complete at once; instead it has about 0.42 s behind it
    // after one frame and 0.4 s, and passes 0.5 s only with the last 0.15 s.
    s->addAnimation(0, "walk", false);
    d->runFrame();
    EXPECT_EQ(s->getCurrent(0)->getAnimationName(), "walk");
    d->advance(0.4);
    EXPECT_EQ(completed.back(), "idle");  // it plays from its start, not from the old one's time
    d->advance(0.15);
    EXPECT_EQ(completed.back(), "walk");
}

TEST_F(Skeletons, ASkeletonInTheSceneCompletesInTheFramesOfOneSteppedEveryFrame) {
    // The same story told twice: to a skeleton in the scene, which moves with the frames, and to
    // one outside it, stepped by hand with each frame's time. Loops, a queued take-over with a
    // delay, a replaced animation, a slower time scale and a pause.
    auto* running = SkeletonAnimation::createWithJsonFile("dragon.json", "dragon.atlas", 1);
    auto* byHand = SkeletonAnimation::createWithJsonFile("dragon.json", "dragon.atlas", 1);
    scene->addChild(running);
    // No parent holds this one, so the test takes its own reference to keep it alive through the
    // frames and gives it back at the end.
    byHand->retain();
    std::vector<std::string> seen[2];
    SkeletonAnimation* both[] = {running, byHand};
    for (int k = 0; k < 2; ++k)
        both[k]->setCompleteListener([&seen, k, this](skeleton::TrackEntry* e) {
            // Tagging each completion with the frame number makes the comparison cover when it
            // happened as well as which animation it was and in what order.
            seen[k].push_back(e->getAnimationName() + "@" + std::to_string(d->getTotalFrames()));
        });
    // The director's own interval, so that the hand-stepped skeleton gets exactly the step the
    // frames use, with no rounding difference that could move a completion to the next frame.
    const float frame = static_cast<float>(d->getAnimationInterval());
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            d->runFrame();
            // Stepped after the frame, so its listener reads the frame count that runFrame leaves
            // behind. The tags match only if the count has already moved on when the scene's
            // skeleton completes inside that frame.
            byHand->update(frame);
        }
    };
    auto each = [&](auto&& what) {
        for (SkeletonAnimation* s : both)
            what(s);
    };
    each([](SkeletonAnimation* s) { s->setAnimation(0, "walk", true); });
    each([](SkeletonAnimation* s) { s->setAnimation(1, "idle", false); });
    frames(70);
    each([](SkeletonAnimation* s) { s->addAnimation(0, "idle", true, 0.2f); });
    frames(100);
    // From here animation time runs at half speed: 130 frames at 60 a second are about 2.17 s on
    // the clock and 1.08 s for the tracks.
    each([](SkeletonAnimation* s) { s->setTimeScale(0.5f); });
    frames(130);
    running->pause();
    d->advance(2);
    running->resume();
    // Still at half speed, walk's 0.5 s takes about 1 s, or 60 frames, so the 90 that follow are
    // enough for it to complete.
    each([](SkeletonAnimation* s) { s->setAnimation(1, "walk", false); });
    frames(90);
    // Guards the comparison below: two empty or nearly empty lists would be equal as well and
    // prove nothing.
    ASSERT_GE(seen[1].size(), 6u);
    // The pause's frames pass for neither: the one by hand is stepped only in frames().
    EXPECT_EQ(seen[0], seen[1]);
    byHand->release();
}

TEST_F(Skeletons, ALaterListenerReplacesTheEarlierOne) {
    auto* s = SkeletonAnimation::createWithJsonFile("dragon.json", "dragon.atlas", 1);
    scene->addChild(s);
    int first = 0, second = 0;
    s->setCompleteListener([&](skeleton::TrackEntry*) { ++first; });
    s->setCompleteListener([&](skeleton::TrackEntry*) { ++second; });
    s->setAnimation(0, "idle", false);
    // Completes the track without any time passing, so the counts depend only on which listener is
    // installed.
    s->completeNow(0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

// At half scale the file's bounds of x -50, width 100, height 120 become -25, 50 and 60. These
// span -25 to 25, so mirroring leaves the same span and the position moves it to 75 to 125. The
// box must come out with a positive width despite the negative scale.
TEST_F(Skeletons, BoundingBoxIsScaledAndFollowsTheNode) {
    auto* s = SkeletonAnimation::createWithJsonFile("dragon.json", "dragon.atlas", 0.5f);
    EXPECT_EQ(s->getSkeletonBounds(), Rect(-25, 0, 50, 60));
    s->setPosition(100, 10);
    s->setScaleX(-1);  // flipped, as the game mirrors a dragon
    EXPECT_EQ(s->getBoundingBox(), Rect(75, 10, 50, 60));
}

// A file is read once for all the skeletons made from it, each at its own scale, and read again
// once it changes on disk; a broken file stays refused for every skeleton.
TEST_F(Skeletons, SkeletonsOfOneFileShareItUntilItChanges) {
    auto* half = SkeletonAnimation::createWithJsonFile("dragon.json", "dragon.atlas", 0.5f);
    auto* whole = SkeletonAnimation::createWithJsonFile("dragon.json", "dragon.atlas", 1);
    EXPECT_EQ(half->getSkeletonBounds(), Rect(-25, 0, 50, 60));
    EXPECT_EQ(whole->getSkeletonBounds(), Rect(-50, 0, 100, 120));
    EXPECT_EQ(whole->getAnimationNames(), (std::vector<std::string>{"idle", "walk"}));

    // Idle gets a duration of 0 here, so it drops out of the names and leaves a warning to look
    // for. Skeletons made earlier keep the data they were made with.
    std::ofstream(dir + "dragon.json", std::ios::trunc)
        << R"({"bounds": {"x": 0, "y": 0, "width": 10, "height": 10}, "animations": {"fly": 2.0, "idle": 0}})";
    auto* changed = SkeletonAnimation::createWithJsonFile("dragon.json", "dragon.atlas", 1);
    EXPECT_EQ(changed->getSkeletonBounds(), Rect(0, 0, 10, 10));
    EXPECT_EQ(changed->getAnimationNames(), (std::vector<std::string>{"fly"}));
    EXPECT_EQ(whole->getAnimationNames(), (std::vector<std::string>{"idle", "walk"})) << "made before";
    // Clearing the log first proves the warning belongs to this creation, although the file has
    // not changed since the previous one read it.
    Log::clear();
    SkeletonAnimation::createWithJsonFile("dragon.json", "dragon.atlas", 1);
    EXPECT_TRUE(Log::contains("animation 'idle' has no usable duration")) << "told for every skeleton";

    std::ofstream(dir + "dragon.json", std::ios::trunc) << "{not json";
    // Two rounds, each with a cleared log: the second must report the refusal again and not pass
    // silently because the file was already seen.
    for (int i = 0; i < 2; ++i) {
        Log::clear();
        auto* broken = SkeletonAnimation::createWithJsonFile("dragon.json", "dragon.atlas", 1);
        EXPECT_TRUE(broken->isMissing());
        EXPECT_TRUE(broken->getAnimationNames().empty());
        EXPECT_TRUE(Log::contains("dragon.json is not a skeleton file"));
    }
}

// A name given twice keeps its last usable duration; a file far larger than a dragon's reads
// whole; a NUL byte makes a file no skeleton file.
TEST_F(Skeletons, RepeatedNamesLargeFilesAndNulBytes) {
    // Walk's second value, 2.0, replaces 1.0, while idle's second value, 0, is unusable and leaves
    // 0.5 in place. Each name is listed once.
    std::ofstream(dir + "twice.json")
        << R"({"animations": {"walk": 1.0, "idle": 0.5, "walk": 2.0, "idle": 0}})";
    std::ofstream(dir + "twice.atlas") << "twice.png\n";
    auto* twice = SkeletonAnimation::createWithJsonFile("twice.json", "twice.atlas", 1);
    EXPECT_EQ(twice->getAnimationNames(), (std::vector<std::string>{"idle", "walk"}));
    EXPECT_FLOAT_EQ(twice->getAnimationDuration("walk"), 2.0f);
    EXPECT_FLOAT_EQ(twice->getAnimationDuration("idle"), 0.5f);

    std::string big = R"({"bounds": {"x": 1, "y": 2, "width": 3, "height": 4}, "animations": {)";
    // Names run from a0 to a1999, with a comma before each but the first. The checks on a1999 and
    // a2000 show that the last entry is read and nothing lies past it.
    for (int i = 0; i < 2000; ++i)
        big += (i ? ", \"a" : "\"a") + std::to_string(i) + "\": 1.5";
    std::ofstream(dir + "big.json") << big << "}}";
    std::ofstream(dir + "big.atlas") << "big.png\n";
    auto* large = SkeletonAnimation::createWithJsonFile("big.json", "big.atlas", 1);
    EXPECT_EQ(large->getSkeletonBounds(), Rect(1, 2, 3, 4));
    EXPECT_EQ(large->getAnimationNames().size(), 2000u);
    EXPECT_TRUE(large->hasAnimation("a1999"));
    EXPECT_FALSE(large->hasAnimation("a2000"));

    // The json is complete before the extra byte, so only the NUL can be the reason for refusal.
    // It is added to a std::string because that is written by its length, where a C string would
    // stop at the NUL.
    std::ofstream(dir + "nul.json") << std::string(R"({"animations": {"idle": 1.0}})") + '\0';
    std::ofstream(dir + "nul.atlas") << "nul.png\n";
    EXPECT_TRUE(SkeletonAnimation::createWithJsonFile("nul.json", "nul.atlas", 1)->isMissing());
}

// The first "bounds" and the first "animations" count, each of the four numbers by its first
// occurrence; members nested elsewhere are passed over; a file is one json object or no skeleton.
TEST_F(Skeletons, TheFirstOccurrenceOfEachMemberCounts) {
    struct Case {
        const char* name;
        const char* json;
        // Whether the file is accepted at all. An accepted file may still have zero bounds and no
        // animations, as the first case does, so this is checked apart from the contents.
        bool skeleton;
        Rect bounds;
        std::vector<std::string> animations;
    };
    // In "first of each number", x is first a string and width an object, so both give 0 and the
    // later x of 3 is not taken; y keeps 2 over 9 and height is 4, hence Rect(0, 2, 0, 4). Of the
    // animations only idle has a number, and the second "animations" is ignored.
    const std::vector<Case> cases = {
        {"bounds first no object",
         R"({"bounds": 5, "bounds": {"x": 1, "y": 1, "width": 1, "height": 1}})",
         true,
         Rect::ZERO,
         {}},
        {"first of each number",
         R"({"bounds": {"x": "a", "x": 3, "y": 2, "width": {"w": 1}, "height": 4, "y": 9},
             "animations": {"idle": 1, "fly": [1, 2], "walk": {"d": 1}}, "animations": {"other": 1}})",
         true,
         Rect(0, 2, 0, 4),
         {"idle"}},
        {"nested members passed over",
         R"({"meta": {"animations": {"bad": 1}, "bounds": 3}, "animations": {"idle": 1}})",
         true,
         Rect::ZERO,
         {"idle"}},
        {"an array", R"([{"animations": {"idle": 1}}])", false, Rect::ZERO, {}},
        {"a number", "7", false, Rect::ZERO, {}},
        {"two roots", R"({"animations": {"idle": 1}} {})", false, Rect::ZERO, {}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // A file of its own for each case, so no case can be answered from what was read for
        // another.
        const std::string file = "case" + std::to_string(i);
        std::ofstream(dir + file + ".json") << c.json;
        std::ofstream(dir + file + ".atlas") << file << ".png\n";
        auto* s = SkeletonAnimation::createWithJsonFile(file + ".json", file + ".atlas", 1);
        EXPECT_EQ(!s->isMissing(), c.skeleton);
        EXPECT_EQ(s->getSkeletonBounds(), c.bounds);
        EXPECT_EQ(s->getAnimationNames(), c.animations);
    }
    EXPECT_TRUE(Log::contains("animation 'fly' has no usable duration"));
    EXPECT_TRUE(Log::contains("animation 'walk' has no usable duration"));
}

TEST_F(Skeletons, PausedActorDoesNotAdvanceAndCleanupStopsIt) {
    auto* s = SkeletonAnimation::createWithJsonFile("dragon.json", "dragon.atlas", 1);
    scene->addChild(s);
    int completions = 0;
    s->setCompleteListener([&](skeleton::TrackEntry*) { ++completions; });
    s->setAnimation(0, "walk", true);
    s->pause();
    d->advance(2);
    EXPECT_EQ(completions, 0);
    s->resume();
    // The 2 s spent paused would have held four loops. Only 0.55 s counts after resuming, which
    // passes the end of one loop at 0.5 s.
    d->advance(0.55);
    EXPECT_EQ(completions, 1);
}

// Creation never gives null here, so callers can go on using the object: bounds are zero and
// setAnimation returns null. Both requested files are recorded, the json before the atlas.
TEST_F(Skeletons, MissingFilesAreRecordedAndGiveAnEmptySkeleton) {
    auto* s = SkeletonAnimation::createWithJsonFile("nope.json", "nope.atlas", 1);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isMissing());
    EXPECT_EQ(s->getSkeletonBounds(), Rect::ZERO);
    EXPECT_EQ(s->setAnimation(0, "idle", true), nullptr);
    EXPECT_EQ(MissingAssets::list(), (std::vector<std::string>{"nope.json", "nope.atlas"}));
}

TEST_F(Skeletons, DurationsAFrameCannotStepThroughAreRefusedAsABadFile) {
    // 1e39 is a number to the json reader and endless as a float.
    std::ofstream(dir + "odd.json") << R"({"animations": {"idle": 1.0, "zero": 0, "tiny": 1e-12,
        "tinier": 1e-30, "endless": 1e39, "below": 0.0009, "word": "long", "negative": -1, "least": 0.001}})";
    std::ofstream(dir + "odd.atlas") << "odd.png\n";
    auto* s = SkeletonAnimation::createWithJsonFile("odd.json", "odd.atlas", 1);
    scene->addChild(s);
    // The limit lies at 0.001 and includes it: "least" is kept and "below", at 0.0009, is not. The
    // string and the negative value are refused too, which only this list checks.
    EXPECT_EQ(s->getAnimationNames(), (std::vector<std::string>{"idle", "least"}));
    for (const char* bad : {"zero", "tiny", "tinier", "endless", "below"}) {
        EXPECT_EQ(s->setAnimation(0, bad, true), nullptr) << bad;
        EXPECT_TRUE(Log::contains(std::string("animation '") + bad + "' has no usable duration")) << bad;
    }
    // The shortest loop there is still completes at most once a frame.
    int completions = 0;
    s->setCompleteListener([&](skeleton::TrackEntry*) { ++completions; });
    ASSERT_NE(s->setAnimation(0, "least", true), nullptr);
    d->advance(0.5);
    // Half a second is 30 frames, and each frame spans more than 16 loops of 0.001 s yet reports
    // one completion. The 10 s step below spans 10000 loops and likewise adds just one, so a stall
    // cannot flood the listener.
    EXPECT_EQ(completions, 30);
    s->update(10);  // one long stall
    EXPECT_EQ(completions, 31);
}

TEST_F(Skeletons, CleanupDropsTheListeners) {
    auto* s = SkeletonAnimation::createWithJsonFile("dragon.json", "dragon.atlas", 1);
    scene->addChild(s);
    // The shared count shows who still holds the captures: the test's own copy plus one in each
    // listener makes 3, and 1 means both listeners were destroyed and not merely silenced.
    auto owner = std::make_shared<int>(0);
    s->setCompleteListener([owner](skeleton::TrackEntry*) { ++*owner; });
    s->setStartListener([owner](skeleton::TrackEntry*) { ++*owner; });
    s->setAnimation(0, "walk", true);
    EXPECT_EQ(owner.use_count(), 3);
    // Removal gives up the parent's reference; this one keeps the skeleton valid for the calls
    // after it.
    s->retain();
    s->removeFromParentAndCleanup(true);
    EXPECT_EQ(owner.use_count(), 1) << "what the listeners held is let go";
    // A second would complete walk twice, and the next setAnimation would report a start, if
    // either listener were still attached.
    s->update(1);
    s->setAnimation(0, "idle", true);
    EXPECT_EQ(*owner, 1);  // the one start before the cleanup
    s->release();
}

}  // namespace
