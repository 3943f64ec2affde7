// The skeletal-animation runtime: skeletons from a json file and an atlas, named animations on
// tracks, one completion listener per skeleton, and a bounding box.
//
// The json of our sample package declares what the game can observe of a skeleton:
//   {"bounds": {"x": -60, "y": 0, "width": 120, "height": 140},
//    "animations": {"idle": 1.0, "walk": 0.8}}
// (durations in seconds; bounds in skeleton space, multiplied by the load scale). No pose is
// computed. A missing json or atlas is recorded as a missing asset and gives a skeleton with no
// animations and a zero box. An animation whose duration is not a finite number of at least
// kMinDuration is left out with a log line. A frame calls the completion listener of a track
// at most once; cleanup drops the listeners.
//
// A skeleton costs the frames where something happens on it, not every frame: between two such
// frames its tracks' times are only added up (the same additions, frame by frame, the frames
// would make), and it is woken by a timer at the frame where the next animation completes, loops
// or takes over. Whatever changes the tracks brings them up to the frame first.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/node.h"

namespace skeleton {

struct TrackEntry {
    int trackIndex = 0;
    std::string animation;
    bool loop = false;
    float duration = 0;   // 0 for an animation the skeleton does not have
    float trackTime = 0;  // seconds since it started
    float delay = 0;      // for a queued entry: seconds after the previous one completes
    // For the next queued entry: when it takes over, in the playing entry's track time.
    float startAt = 0;
    bool completedOnce = false;
    uint64_t serial = 0;  // tells entries apart even when one is freed and another made in its place
    int getTrackIndex() const { return trackIndex; }
    const std::string& getAnimationName() const { return animation; }
};

struct SkeletonFile;  // what one skeleton file declares, read once

class SkeletonAnimation : public engine::Node {
  public:
    static constexpr float kMinDuration = 0.001f;
    static SkeletonAnimation* createWithJsonFile(const std::string& jsonFile, const std::string& atlasFile,
                                                 float scale = 1);
    SkeletonAnimation();
    bool init(const std::string& jsonFile, const std::string& atlasFile, float scale);
    ~SkeletonAnimation() override;

    // Starts `name` on `track` at once, replacing what plays there. Null (and a log line) when
    // the skeleton has no such animation.
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    // Queues `name` after what plays on `track` (or starts it when the track is empty): it takes
    // over `delay` seconds after the playing animation ends (the end of the loop in progress for a
    // looping one; now, for one that has already completed).
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    TrackEntry* getCurrent(int track = 0);
    void clearTracks();
    void clearTrack(int track = 0);
    // Moves the animations on by dt seconds (the node does it itself with the frames while it
    // runs; update(0) shows the first pose).
    void update(float dt) override;
    void setTimeScale(float s);
    float getTimeScale() const { return timeScale_; }

    // One listener per skeleton: a later one replaces the earlier. Called with the entry each
    // time an animation completes (every loop of a looping one, at most once a frame).
    using Listener = std::function<void(TrackEntry*)>;
    void setCompleteListener(Listener l) { complete_ = std::move(l); }
    void setStartListener(Listener l) { start_ = std::move(l); }
    // For tests: complete what plays on `track` now, as if its time were up.
    void completeNow(int track = 0);

    bool hasAnimation(const std::string& name) const { return findAnimation(name) != nullptr; }
    float getAnimationDuration(const std::string& name) const;
    std::vector<std::string> getAnimationNames() const;
    bool isMissing() const { return missing_; }
    const std::string& getJsonFile() const { return jsonFile_; }

    // The skeleton's box in its own space (scaled by the load scale), and in the parent's.
    engine::Rect getSkeletonBounds() const { return bounds_; }
    engine::Rect getBoundingBox() const override;

    void onEnter() override;
    void onExit() override;
    void pause() override;
    void resume() override;
    void cleanup() override;
    std::string getTypeName() const override { return "Skeleton"; }
    std::string describe() const override;

  private:
    struct Track {
        std::unique_ptr<TrackEntry> current;
        std::vector<std::unique_ptr<TrackEntry>> queue;
    };
    std::unique_ptr<TrackEntry> makeEntry(int track, const std::string& name, bool loop);
    const std::pair<std::string, float>* findAnimation(const std::string& name) const;
    void startEntry(TrackEntry* e);
    static float takeOverTime(const TrackEntry& playing, float delay);
    TrackEntry* currentIf(int track, uint64_t serial);
    // One frame of dt: the tracks move on, and what completes or takes over in it does.
    void step(float dt);
    // The frames since the tracks last moved, brought in: all but the last only add their time
    // (nothing is due in them), the last is a whole step.
    void catchUp();
    // The frame of the next completion or take-over, found by adding the frames' time as the
    // frames will; the skeleton is woken there (or after kPlanFrames frames, to look again).
    // `woken`: called by its own timer.
    void plan(bool woken = false);
    void startClock();
    void stopClock();

    std::string jsonFile_, atlasFile_;
    // The file's animations, shared by every skeleton made from it (held alive by file_).
    std::shared_ptr<const SkeletonFile> file_;
    // By name, in name order.
    const std::vector<std::pair<std::string, float>>* animations_;
    engine::Rect bounds_;
    bool missing_ = false;
    float timeScale_ = 1;
    std::map<int, Track> tracks_;
    uint64_t nextSerial_ = 0;
    Listener complete_, start_;
    // While it runs and is not paused, its tracks move with the frames; they were last brought
    // to the frame and time below. `wanted_` from entering the scene until a cleanup.
    bool clocked_ = false;
    bool wanted_ = false;
    uint64_t syncedFrame_ = 0;
    int64_t syncedTicks_ = 0;
    // Its timer repeats every `wakeFrames_` frames of `wakeTicks_`, next at frame `wakeAt_`.
    int wakeFrames_ = 0;
    int64_t wakeTicks_ = 0;
    uint64_t wakeAt_ = 0;
};

// Every animation the game started, in order, for tests and the host.
struct PlayRecord {
    const SkeletonAnimation* actor;
    std::string file;
    int track;
    std::string animation;
    bool loop;
};
class PlayLog {
  public:
    static const std::vector<PlayRecord>& records();
    static void clear();
};

}  // namespace skeleton
