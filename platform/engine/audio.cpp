/*
 * Updates the music and volume state first and then writes the call as one line of text, so a
 * volume line shows the clamped value that was kept, not the one asked for. Both play methods
 * begin by passing their path to checkFile, which records a file that is not there and lets the
 * call go on. The line ends up in the engine's own list and, prefixed, in the shared CallRecord.
 */
#include "engine/audio.h"

#include <algorithm>
#include <cstdio>

#include "engine/call_record.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "engine/texture.h"

namespace engine {
namespace {
std::string num(float v) {
    char buf[32];
    snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
void checkFile(const std::string& path) {
    if (!FileUtils::getInstance()->isFileExist(path)) MissingAssets::record(path);
}
}  // namespace

AudioEngine* AudioEngine::getInstance() {
    static Singleton<AudioEngine> s("AudioEngine");
    return s.get();
}

void AudioEngine::record(const std::string& call) {
    calls_.push_back(call);
    // The prefix holds no space, so CallRecord, which groups by the text up to the first one,
    // limits playEffect and stopEffect separately.
    CallRecord::add("AudioEngine", "AudioEngine." + call);
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    checkFile(path);
    music_ = path;
    musicPlaying_ = true;
    record("playBackgroundMusic " + path + (loop ? " loop" : ""));
}

void AudioEngine::stopBackgroundMusic() {
    musicPlaying_ = false;
    record("stopBackgroundMusic");
}

void AudioEngine::pauseBackgroundMusic() {
    musicPlaying_ = false;
    record("pauseBackgroundMusic");
}

void AudioEngine::resumeBackgroundMusic() {
    // With no track ever named there is nothing to resume, and the flag stays false.
    musicPlaying_ = !music_.empty();
    record("resumeBackgroundMusic");
}

void AudioEngine::setBackgroundMusicVolume(float v) {
    musicVolume_ = std::clamp(v, 0.0f, 1.0f);
    record("setBackgroundMusicVolume " + num(musicVolume_));
}

unsigned AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    checkFile(path);
    // Pitch, pan and gain are written together, and only when one differs from its default: 1.5,
    // 0, 1 ends the line with " 1.5 0 1".
    record("playEffect " + path + (loop ? " loop" : "") +
           (pitch != 1 || pan != 0 || gain != 1 ? " " + num(pitch) + " " + num(pan) + " " + num(gain) : ""));
    return ++nextEffect_;
}

void AudioEngine::stopEffect(unsigned id) {
    record("stopEffect " + std::to_string(id));
}
void AudioEngine::pauseEffect(unsigned id) {
    record("pauseEffect " + std::to_string(id));
}
void AudioEngine::resumeEffect(unsigned id) {
    record("resumeEffect " + std::to_string(id));
}
void AudioEngine::stopAllEffects() {
    record("stopAllEffects");
}

void AudioEngine::setEffectsVolume(float v) {
    effectsVolume_ = std::clamp(v, 0.0f, 1.0f);
    record("setEffectsVolume " + num(effectsVolume_));
}

}  // namespace engine
