#include "skeleton/skeleton.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string_view>
#include <unordered_map>

#include <sys/stat.h>

#include "engine/clock.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "engine/scheduler.h"
#include "engine/texture.h"

namespace skeleton {
namespace {
std::vector<PlayRecord>& playLog() {
    static std::vector<PlayRecord> r;
    return r;
}
}  // namespace

const std::vector<PlayRecord>& PlayLog::records() {
    return playLog();
}
void PlayLog::clear() {
    playLog().clear();
}

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& jsonFile,
                                                         const std::string& atlasFile, float scale) {
    return engine::createWith<SkeletonAnimation>(jsonFile, atlasFile, scale);
}

SkeletonAnimation::~SkeletonAnimation() = default;

// What a skeleton file declares, read once per file and shared by every skeleton made from it: a
// big island builds hundreds of dragons from a few dozen files. A file changed on disk (a new
// download, a test rewriting it) is read again.
struct SkeletonFile {
    bool valid = false;
    engine::Rect bounds;  // in skeleton space, before the load scale
    // By name, in name order: a dozen names are found faster in a sorted list than in a tree,
    // and the list is built with far fewer allocations, for each of hundreds of files.
    std::shared_ptr<const std::vector<std::pair<std::string, float>>> animations;
    std::vector<std::string> leftOut;  // animations with no usable duration
};

namespace {
struct CachedFile {
    struct timespec modified {};
    off_t size = -1;
    std::shared_ptr<const SkeletonFile> file;
};

// The value of the object's first member of that name, or null. By index: the reader's iterators
// compare ambiguously under C++20's rewritten operators.
template <class Object>
auto firstMember(const Object& object, std::string_view name) -> decltype(&object.MemberBegin()->value) {
    for (rapidjson::SizeType k = 0; k < object.MemberCount(); ++k) {
        const auto& member = *(object.MemberBegin() + k);
        if (std::string_view(member.name.GetString(), member.name.GetStringLength()) == name)
            return &member.value;
    }
    return nullptr;
}

std::shared_ptr<const SkeletonFile> parseSkeletonFile(const std::string& path) {
    auto parsed = std::make_shared<SkeletonFile>();
    std::string text = engine::FileUtils::getInstance()->getStringFromFile(path);
    // Read in place, the document's nodes in a buffer of the stack (a larger file takes more from
    // the heap as it needs): a skeleton file is a few hundred bytes, read once for each dragon kind.
    // No byte of a json text is NUL, which would end the text read in place early.
    if (text.find('\0') != std::string::npos) return parsed;
    using Pool = rapidjson::MemoryPoolAllocator<>;
    alignas(16) char nodes[8192];
    alignas(16) char stack[2048];
    Pool nodePool(nodes, sizeof nodes);
    Pool stackPool(stack, sizeof stack);
    rapidjson::GenericDocument<rapidjson::UTF8<>, Pool, Pool> doc(&nodePool, 512, &stackPool);
    doc.ParseInsitu(text.data());
    if (doc.HasParseError() || !doc.IsObject()) return parsed;
    parsed->valid = true;
    const auto* bounds = firstMember(doc, "bounds");
    if (bounds && bounds->IsObject()) {
        auto num = [&](const char* k) {
            const auto* value = firstMember(*bounds, k);
            return value && value->IsNumber() ? static_cast<float>(value->GetDouble()) : 0.0f;
        };
        parsed->bounds = engine::Rect(num("x"), num("y"), num("width"), num("height"));
    }
    auto animations = std::make_shared<std::vector<std::pair<std::string, float>>>();
    const auto* list = firstMember(doc, "animations");
    if (list && list->IsObject()) {
        animations->reserve(list->MemberCount());
        // By index: the reader's iterators compare ambiguously under C++20's rewritten operators.
        for (rapidjson::SizeType k = 0; k < list->MemberCount(); ++k) {
            auto it = list->MemberBegin() + k;
            // A length the frames cannot step through (not a number, endless, or shorter than a
            // millisecond, which a loop would complete thousands of times a frame) is a bad file.
            float d = it->value.IsNumber() ? static_cast<float>(it->value.GetDouble()) : -1;
            std::string name = it->name.GetString();
            if (!std::isfinite(d) || d < SkeletonAnimation::kMinDuration) {
                parsed->leftOut.push_back(std::move(name));
                continue;
            }
            // Kept in name order as they come; a name given twice keeps its last duration.
            const auto at =
                std::lower_bound(animations->begin(), animations->end(), name,
                                 [](const auto& entry, const std::string& n) { return entry.first < n; });
            if (at != animations->end() && at->first == name)
                at->second = d;
            else
                animations->emplace(at, std::move(name), d);
        }
    }
    parsed->animations = std::move(animations);
    return parsed;
}

// Null when the file cannot be looked at.
std::shared_ptr<const SkeletonFile> skeletonFile(const std::string& fullPath) {
    static std::mutex lock;
    static std::unordered_map<std::string, CachedFile> cache;
    struct stat info {};
    if (::stat(fullPath.c_str(), &info) != 0) return nullptr;
    std::lock_guard<std::mutex> hold(lock);
    CachedFile& entry = cache[fullPath];
    if (!entry.file || entry.size != info.st_size || entry.modified.tv_sec != info.st_mtim.tv_sec ||
        entry.modified.tv_nsec != info.st_mtim.tv_nsec) {
        entry.file = parseSkeletonFile(fullPath);
        entry.size = info.st_size;
        entry.modified = info.st_mtim;
    }
    return entry.file;
}

const std::vector<std::pair<std::string, float>>& noAnimations() {
    static const std::vector<std::pair<std::string, float>> none;
    return none;
}
}  // namespace

SkeletonAnimation::SkeletonAnimation() : animations_(&noAnimations()) {}

bool SkeletonAnimation::init(const std::string& jsonFile, const std::string& atlasFile, float scale) {
    jsonFile_ = jsonFile;
    atlasFile_ = atlasFile;
    auto* fu = engine::FileUtils::getInstance();
    const std::string jsonPath = fu->fullPathForFilename(jsonFile);
    bool haveJson = !jsonPath.empty();
    bool haveAtlas = fu->isFileExist(atlasFile);
    if (!haveJson) engine::MissingAssets::record(jsonFile);
    if (!haveAtlas) engine::MissingAssets::record(atlasFile);
    if (!haveJson || !haveAtlas) {
        missing_ = true;
        return true;
    }
    file_ = skeletonFile(jsonPath);
    if (!file_ || !file_->valid) {
        engine::log("skeleton: %s is not a skeleton file", jsonFile.c_str());
        file_ = nullptr;
        missing_ = true;
        return true;
    }
    const engine::Rect& b = file_->bounds;
    bounds_ =
        engine::Rect(b.origin.x * scale, b.origin.y * scale, b.size.width * scale, b.size.height * scale);
    for (const std::string& name : file_->leftOut)
        engine::log("skeleton: %s: animation '%s' has no usable duration; it is left out", jsonFile.c_str(),
                    name.c_str());
    animations_ = file_->animations.get();
    return true;
}

const std::pair<std::string, float>* SkeletonAnimation::findAnimation(const std::string& name) const {
    const auto it = std::lower_bound(animations_->begin(), animations_->end(), name,
                                     [](const auto& entry, const std::string& n) { return entry.first < n; });
    return it != animations_->end() && it->first == name ? &*it : nullptr;
}

float SkeletonAnimation::getAnimationDuration(const std::string& name) const {
    const auto* found = findAnimation(name);
    return found ? found->second : 0;
}

std::vector<std::string> SkeletonAnimation::getAnimationNames() const {
    std::vector<std::string> names;
    for (auto& [n, d] : *animations_)
        names.push_back(n);
    return names;
}

std::unique_ptr<TrackEntry> SkeletonAnimation::makeEntry(int track, const std::string& name, bool loop) {
    if (!hasAnimation(name)) {
        engine::log("skeleton: %s has no animation '%s'", jsonFile_.c_str(), name.c_str());
        return nullptr;
    }
    auto e = std::make_unique<TrackEntry>();
    e->trackIndex = track;
    e->animation = name;
    e->loop = loop;
    e->duration = getAnimationDuration(name);
    e->serial = ++nextSerial_;
    return e;
}

float SkeletonAnimation::takeOverTime(const TrackEntry& playing, float delay) {
    float end;
    if (playing.duration <= 0)
        end = playing.trackTime;
    else if (playing.loop)
        end = (std::floor(playing.trackTime / playing.duration + 1e-6f) + 1) * playing.duration;
    else
        end = std::max(playing.duration, playing.trackTime);
    return end + std::max(delay, 0.0f);
}

TrackEntry* SkeletonAnimation::currentIf(int track, uint64_t serial) {
    auto it = tracks_.find(track);
    if (it == tracks_.end() || !it->second.current || it->second.current->serial != serial) return nullptr;
    return it->second.current.get();
}

void SkeletonAnimation::startEntry(TrackEntry* e) {
    playLog().push_back({this, jsonFile_, e->trackIndex, e->animation, e->loop});
    if (start_) start_(e);
}

TrackEntry* SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    catchUp();
    auto e = makeEntry(track, name, loop);
    if (!e) return nullptr;
    auto& t = tracks_[track];
    t.queue.clear();
    t.current = std::move(e);
    startEntry(t.current.get());
    plan();
    return t.current.get();
}

TrackEntry* SkeletonAnimation::addAnimation(int track, const std::string& name, bool loop, float delay) {
    catchUp();
    auto& t = tracks_[track];
    if (!t.current) return setAnimation(track, name, loop);
    auto e = makeEntry(track, name, loop);
    if (!e) return nullptr;
    e->delay = delay;
    if (t.queue.empty()) e->startAt = takeOverTime(*t.current, delay);
    t.queue.push_back(std::move(e));
    plan();
    return t.queue.back().get();
}

TrackEntry* SkeletonAnimation::getCurrent(int track) {
    auto it = tracks_.find(track);
    return it == tracks_.end() ? nullptr : it->second.current.get();
}

void SkeletonAnimation::clearTracks() {
    catchUp();
    tracks_.clear();
    plan();
}

void SkeletonAnimation::clearTrack(int track) {
    catchUp();
    tracks_.erase(track);
    plan();
}

namespace {
// How far ahead a skeleton looks for its next completion; with nothing due by then it looks again.
constexpr int kPlanFrames = 600;
const char* const kClockKey = "__skeleton";

int64_t frameTicks() {
    const int64_t t = engine::secondsToTicks(engine::Director::getInstance()->getAnimationInterval());
    return t > 0 ? t : 1;
}
}  // namespace

void SkeletonAnimation::update(float dt) {
    catchUp();
    step(dt);
    plan();
}

void SkeletonAnimation::setTimeScale(float s) {
    catchUp();
    timeScale_ = s;
    plan();
}

void SkeletonAnimation::catchUp() {
    if (!clocked_) return;
    engine::Director* director = engine::Director::getInstance();
    const uint64_t frames = director->getTotalFrames() - syncedFrame_;
    const int64_t ticks = director->getTicks() - syncedTicks_;
    // Brought in before anything runs: a listener called below finds the tracks up to date.
    syncedFrame_ = director->getTotalFrames();
    syncedTicks_ = director->getTicks();
    if (frames == 0 || ticks <= 0) return;
    const int64_t each = frameTicks();
    // Frames of the animation interval but the last, which may be longer (a frame of its own
    // length); the additions are those the frames would have made one by one.
    const int64_t last =
        frames == 1 ? ticks : std::max<int64_t>(each, ticks - static_cast<int64_t>(frames - 1) * each);
    const float add = static_cast<float>(engine::ticksToSeconds(each)) * timeScale_;
    for (auto& [i, t] : tracks_)
        if (TrackEntry* e = t.current.get())
            for (uint64_t f = 1; f < frames; ++f)
                e->trackTime += add;
    step(static_cast<float>(engine::ticksToSeconds(last)));
}

void SkeletonAnimation::plan(bool woken) {
    if (!clocked_) return;
    const int64_t ticks = frameTicks();
    const float add = static_cast<float>(engine::ticksToSeconds(ticks)) * timeScale_;
    int due = 0;  // frames from now; 0 = nothing to wake for
    if (add > 0) {
        int limit = kPlanFrames;
        for (auto& [i, t] : tracks_) {
            const TrackEntry* e = t.current.get();
            if (!e) continue;
            const TrackEntry* next = t.queue.empty() ? nullptr : t.queue.front().get();
            const bool loops = e->duration > 0 && e->loop;
            const bool completes = e->duration > 0 && !e->loop && !e->completedOnce;
            if (!loops && !completes && !next) continue;
            float time = e->trackTime;
            // Below `quiet` nothing can happen (a margin of frames under the first threshold):
            // those frames only add. From there on, the same sums and tests as step() makes.
            double first = 1e300;
            if (loops) first = (std::floor(time / e->duration + 1e-6) + 1 - 1e-6) * e->duration;
            if (completes) first = e->duration - 1e-6;
            if (next) first = std::min(first, static_cast<double>(next->startAt) - 1e-6);
            const double quiet = first - 2.0 * add - 1e-3 - 1e-6 * std::fabs(first);
            int f = 1;
            for (; f <= limit && time + add < quiet; ++f)
                time += add;
            double loopsBefore = loops ? std::floor(time / e->duration + 1e-6) : 0;
            for (; f <= limit; ++f) {
                time += add;
                bool happens = false;
                if (loops) {
                    const double loopsAfter = std::floor(time / e->duration + 1e-6);
                    happens = loopsAfter > loopsBefore;
                    loopsBefore = loopsAfter;
                } else if (completes) {
                    happens = time + 1e-6 >= e->duration;
                }
                if (happens || (next && time + 1e-6 >= next->startAt)) {
                    due = f;
                    limit = f - 1;
                    break;
                }
            }
        }
        if (due == 0 && limit == kPlanFrames) {
            // Nothing due within the horizon: look again then, if anything can still happen.
            bool pending = false;
            for (auto& [i, t] : tracks_)
                if (t.current && (t.current->loop || !t.current->completedOnce || !t.queue.empty()))
                    pending = true;
            if (pending) due = kPlanFrames;
        }
    }
    const uint64_t frame = engine::Director::getInstance()->getTotalFrames();
    if (due == 0) {
        wakeFrames_ = 0;
        unschedule(kClockKey);
        return;
    }
    // Woken on the frame it was due, with the same number of frames to the next: the timer's own
    // repeat falls there (a loop's every round), so nothing is scheduled again.
    if (woken && frame == wakeAt_ && due == wakeFrames_ && ticks == wakeTicks_) {
        wakeAt_ = frame + static_cast<uint64_t>(due);
        return;
    }
    wakeFrames_ = due;
    wakeTicks_ = ticks;
    wakeAt_ = frame + static_cast<uint64_t>(due);
    // Woken just after the start of that frame, where a timer of every frame would have stepped it.
    const int64_t delay = static_cast<int64_t>(due - 1) * ticks + 1;
    schedule(
        [this](float) {
            catchUp();
            plan(true);
        },
        static_cast<float>(engine::ticksToSeconds(static_cast<int64_t>(due) * ticks)), engine::kRepeatForever,
        static_cast<float>(engine::ticksToSeconds(delay)), kClockKey);
}

void SkeletonAnimation::startClock() {
    if (clocked_ || !wanted_ || !isRunning() || isPaused()) return;
    engine::Director* director = engine::Director::getInstance();
    clocked_ = true;
    syncedFrame_ = director->getTotalFrames();
    syncedTicks_ = director->getTicks();
    plan();
}

void SkeletonAnimation::stopClock() {
    if (!clocked_) return;
    catchUp();
    clocked_ = false;
    wakeFrames_ = 0;
    unschedule(kClockKey);
}

void SkeletonAnimation::step(float dt) {
    if (dt <= 0) return;  // update(0) shows the first pose: nothing moves
    float step = dt * timeScale_;
    // Listeners may change the tracks; walk over the indexes of this moment, and find an entry
    // again by its serial after every call out (a listener may have replaced it). Most skeletons
    // play one or two tracks: their indexes go on the stack.
    int few[8];
    std::vector<int> many;
    int* indexes = few;
    const size_t count = tracks_.size();
    if (count > std::size(few)) {
        many.resize(count);
        indexes = many.data();
    }
    size_t k = 0;
    for (auto& [i, t] : tracks_)
        indexes[k++] = i;
    retain();  // a listener may remove the actor from its parent
    for (size_t n = 0; n < count; ++n) {
        const int i = indexes[n];
        TrackEntry* e = getCurrent(i);
        if (!e) continue;
        const uint64_t serial = e->serial;
        float before = e->trackTime;
        e->trackTime += step;
        if (e->duration > 0 && e->loop) {
            // Once when the step passes one loop boundary or more: a slow frame over a short loop
            // does not call the listener many times over.
            double loopsBefore = std::floor(before / e->duration + 1e-6);
            double loopsAfter = std::floor(e->trackTime / e->duration + 1e-6);
            if (loopsAfter > loopsBefore) {
                if (complete_) complete_(e);
                e = currentIf(i, serial);
            }
        } else if (e->duration > 0 && !e->completedOnce && e->trackTime + 1e-6 >= e->duration) {
            e->completedOnce = true;
            if (complete_) complete_(e);
            e = currentIf(i, serial);
        }
        if (!e) continue;
        // A finished animation holds its last pose until the queued one is due.
        auto& t = tracks_[i];
        if (t.queue.empty() || e->trackTime + 1e-6 < t.queue.front()->startAt) continue;
        auto next = std::move(t.queue.front());
        t.queue.erase(t.queue.begin());
        next->trackTime = std::max(0.0f, e->trackTime - next->startAt);
        t.current = std::move(next);
        if (!t.queue.empty()) t.queue.front()->startAt = takeOverTime(*t.current, t.queue.front()->delay);
        startEntry(t.current.get());
    }
    release();
}

void SkeletonAnimation::completeNow(int track) {
    catchUp();
    auto it = tracks_.find(track);
    if (it == tracks_.end() || !it->second.current) return;
    TrackEntry* e = it->second.current.get();
    float left = e->duration - std::fmod(e->trackTime, e->duration > 0 ? e->duration : 1);
    if (e->duration <= 0) {
        if (complete_) complete_(e);
        return;
    }
    update(left / (timeScale_ != 0 ? timeScale_ : 1));
}

engine::Rect SkeletonAnimation::getBoundingBox() const {
    return getNodeToParentTransform().applyRect(bounds_);
}

void SkeletonAnimation::onEnter() {
    wanted_ = true;
    engine::Node::onEnter();
    startClock();
}

void SkeletonAnimation::onExit() {
    stopClock();
    engine::Node::onExit();
}

void SkeletonAnimation::pause() {
    stopClock();
    engine::Node::pause();
}

void SkeletonAnimation::resume() {
    engine::Node::resume();
    startClock();
}

void SkeletonAnimation::cleanup() {
    // The listeners hold the game's objects; a skeleton cleaned up never calls them again, and
    // its tracks stand still until it enters a scene again.
    complete_ = nullptr;
    start_ = nullptr;
    stopClock();
    wanted_ = false;
    engine::Node::cleanup();
}

std::string SkeletonAnimation::describe() const {
    std::ostringstream o;
    o << "file=" << jsonFile_;
    for (auto& [i, t] : tracks_)
        if (t.current) o << " track" << i << "=" << t.current->animation << (t.current->loop ? "(loop)" : "");
    if (missing_) o << " missing";
    return o.str();
}

}  // namespace skeleton
