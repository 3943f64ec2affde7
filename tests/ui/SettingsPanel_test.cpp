// The settings strip: its slide, its two volume sliders and its single removal.
#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "engine/audio.h"
#include "engine/menu.h"
#include "engine/settings.h"
#include "engine/slider.h"
#include "ui/SettingsPanel.h"

namespace {

// Opens the strip at order 2, above anything the tests put on the stage at order 1.
class SettingsTest : public PanelTest {
  protected:
    SettingsPanel* open() {
        auto* panel = SettingsPanel::create();
        stage()->addChild(panel, 2);
        return panel;
    }
    static engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }
};

TEST_F(SettingsTest, TheStripSlidesInFromTheRightEdgeInAFifthOfASecond) {
    SettingsPanel* panel = open();
    EXPECT_EQ(panel->getPosition(), engine::Vec2(1935, 0));
    EXPECT_EQ(panel->getContentSize(), engine::Size(235.5f, 1080));
    run->advance(0.1);
    EXPECT_GT(panel->getPosition().x, 1684.5f);
    EXPECT_LT(panel->getPosition().x, 1935);
    run->advance(0.15);
    EXPECT_EQ(panel->getPosition(), engine::Vec2(1684.5f, 0));
    EXPECT_EQ(SettingsPanel::sharedManager(), panel);
    EXPECT_EQ(app()->currentPanelName, "SettingsPanel");
    // The whole list is compared, so a second or an unexpected call would fail here too; the same
    // goes for the events below.
    EXPECT_EQ(calls, (std::vector<std::string>{"updateUserInfo SettingsPanel"}));
    EXPECT_EQ(events(), (std::vector<std::string>{"SettingsPanel::Open"}));
}

// The stored volumes are set to differ from those of the audio engine, so the sliders' values tell
// which source was read.
TEST_F(SettingsTest, TheSlidersOpenAtTheAudioEnginesVolumesNotTheStoredOnes) {
    settings()->setFloatForKey("EffectsVolume", 0.9f);
    settings()->setFloatForKey("BgVolume", 0.1f);
    engine::AudioEngine::getInstance()->setEffectsVolume(0.3f);
    engine::AudioEngine::getInstance()->setBackgroundMusicVolume(0.6f);
    // Taken after the test's own writes, so that only what opening the panel does is counted.
    const int flushes = settings()->flushCount();
    SettingsPanel* panel = open();
    EXPECT_FLOAT_EQ(panel->effectsSlider->getValue(), 0.3f);
    EXPECT_FLOAT_EQ(panel->musicSlider->getValue(), 0.6f);
    // Opening stores nothing.
    EXPECT_FLOAT_EQ(settings()->getFloatForKey("EffectsVolume", 0), 0.9f);
    EXPECT_EQ(settings()->flushCount(), flushes);
    // Turned by a quarter, the sliders stand upright. They sit 45 points to either side of the
    // strip's middle, 235.5 / 2 = 117.75.
    EXPECT_EQ(panel->effectsSlider->getRotation(), -90);
    EXPECT_EQ(panel->effectsSlider->getPosition(), engine::Vec2(117.75f - 45, 540 + 180));
    EXPECT_EQ(panel->musicSlider->getPosition(), engine::Vec2(117.75f + 45, 540 + 180));
}

// Setting a value has to reach the audio engine and the settings at once, with one flush for each
// change, and must leave the other volume alone.
TEST_F(SettingsTest, TheLeftSliderIsTheEffectsVolumeAndEachValueIsStoredAndFlushed) {
    SettingsPanel* panel = open();
    run->advance(0.3);
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    const float music = audio->getBackgroundMusicVolume();
    const int flushes = settings()->flushCount();
    panel->effectsSlider->setValue(0);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0);
    // The default of 1 would show up if nothing had been stored, so the 0 is a real entry.
    EXPECT_FLOAT_EQ(settings()->getFloatForKey("EffectsVolume", 1), 0);
    EXPECT_EQ(settings()->flushCount(), flushes + 1);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), music);

    panel->musicSlider->setValue(0.25f);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(settings()->getFloatForKey("BgVolume", 1), 0.25f);
    EXPECT_EQ(settings()->flushCount(), flushes + 2);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0);
}

TEST_F(SettingsTest, DraggingTheLeftSliderToTheBottomSilencesTheEffects) {
    open();
    // The strip must have come to rest first, because the drag below uses its final place: 1684.5
    // + 117.75 - 45 = 1757.25, at the slider's height of 720.
    run->advance(0.3);
    run->drag({1757, 720}, {1757, 540}, 0.5);
    EXPECT_FLOAT_EQ(settings()->getFloatForKey("EffectsVolume", 1), 0);
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getEffectsVolume(), 0);
}

TEST_F(SettingsTest, OnlyTheStripTakesTouchesSoTheHudBesideItStaysReachable) {
    // A button below the strip, beside it and under it.
    int taps = 0;
    auto* beside = StorePanel::createButton("Images/Store/btn-cross.png");
    beside->setCallback([&taps](engine::Ref*) { ++taps; });
    // The stage has its origin in the middle of the screen, so a screen point is given less (960,
    // 540).
    beside->setPosition(100 - 960, 100 - 540);
    auto* under = StorePanel::createButton("Images/Store/btn-cross.png");
    // Adds 10 instead of 1, so the total tells which of the two buttons was reached.
    under->setCallback([&taps](engine::Ref*) { taps += 10; });
    under->setPosition(1800 - 960, 100 - 540);
    stage()->addChild(engine::Menu::create(beside, under), 1);
    open();
    run->advance(0.3);
    tap({100, 100});
    EXPECT_EQ(taps, 1);
    tap({1800, 100});
    // The button under the strip would have made it 11.
    EXPECT_EQ(taps, 1);
}

// The second call falls into the slide-out the first one started and must have no effect. The
// strip is still found after 0.1 s and is gone after 0.3 s.
TEST_F(SettingsTest, TwoRemovalsDuringTheSlideOutRemoveOnce) {
    SettingsPanel* panel = open();
    run->advance(0.3);
    panel->removeSettingsPanel();
    panel->removeSettingsPanel();
    run->advance(0.1);
    // Still answered while it slides out.
    EXPECT_EQ(SettingsPanel::sharedManager(), panel);
    EXPECT_EQ(shown<SettingsPanel>(), 1);
    run->advance(0.2);
    EXPECT_EQ(SettingsPanel::sharedManager(), nullptr);
    EXPECT_EQ(shown<SettingsPanel>(), 0);
    // Waits on, so that a second removal still under way would have time to show itself.
    run->advance(0.5);
    EXPECT_EQ(shown<SettingsPanel>(), 0);
}

}  // namespace
