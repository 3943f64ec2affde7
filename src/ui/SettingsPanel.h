// The narrow strip of the two volume sliders that slides in from the right edge. It neither
// darkens the island nor covers it: its touch handling is set again for the strip alone, so the
// HUD beside it stays reachable. The left slider is the sound effects, the right one the music;
// each reported value goes to the audio engine at once and is stored and flushed. The sliders
// open at the audio engine's volumes, not at the stored ones.
//
// While it is shown, and also while it slides out, sharedManager() answers it, so the HUD opens
// no second one until it is gone.
#pragma once

#include "ui/StorePanel.h"

namespace engine {
class Slider;
}

class SettingsPanel : public StorePanel {
  public:
    static SettingsPanel* create();
    static SettingsPanel* sharedManager();
    ~SettingsPanel() override;
    bool init() override;
    void loadVolumeNode();
    // Slides out and removes itself; a second call while it slides changes nothing.
    void removeSettingsPanel();
    void removeFromParentAndCleanup(bool cleanup) override;

    // The left slider: the effects volume (the handler keeps its historical name).
    void musicChangedCallback(engine::Ref* sender, int event);
    // The right slider: the music volume.
    void audioChangedCallback(engine::Ref* sender, int event);

    std::string getTypeName() const override { return "SettingsPanel"; }

    float topMargin = 0;
    engine::Node* volumeNode = nullptr;
    engine::Slider* effectsSlider = nullptr;
    engine::Slider* musicSlider = nullptr;

  private:
    bool slidingOut = false;
};
