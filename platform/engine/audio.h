// The audio engine: nothing is heard; every call is recorded, in order, so that tests and the
// host see what the game played.
#pragma once

#include <string>
#include <vector>

namespace engine {

class AudioEngine {
  public:
    static AudioEngine* getInstance();

    void playBackgroundMusic(const std::string& path, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const { return musicPlaying_; }
    const std::string& currentMusic() const { return music_; }
    // Volumes from 0 to 1 (clamped).
    void setBackgroundMusicVolume(float v);
    float getBackgroundMusicVolume() const { return musicVolume_; }

    // Returns the effect's id.
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1, float pan = 0,
                        float gain = 1);
    void stopEffect(unsigned id);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void stopAllEffects();
    void setEffectsVolume(float v);
    float getEffectsVolume() const { return effectsVolume_; }

    // "playEffect Sound/hit.wav", "setBackgroundMusicVolume 0.5", ...
    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

  private:
    void record(const std::string& call);
    std::vector<std::string> calls_;
    std::string music_;
    bool musicPlaying_ = false;
    float musicVolume_ = 1, effectsVolume_ = 1;
    unsigned nextEffect_ = 0;
};

}  // namespace engine
