#include "ui/SettingsPanel.h"

#include "bridges/VELKFirebaseManager.h"
#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/registry.h"
#include "engine/settings.h"
#include "engine/slider.h"
#include "engine/sprite.h"
#include "ui/PanelButtons.h"
#include "ui/PanelHooks.h"
#include "ui/UiMetrics.h"

namespace {

constexpr float kStripWidth = 157;
constexpr float kSlideSeconds = 0.2f;

SettingsPanel*& openPanel() {
    return PanelButtons::shownPanel<SettingsPanel>("SettingsPanel");
}

std::string settingsImage(const char* file) {
    return GlobalConstants::StorePath + "Settings/" + file;
}

engine::Slider* volumeSlider() {
    return engine::Slider::create(settingsImage("volume-slider-background.png"),
                                  settingsImage("volume-progress-bar.png"),
                                  settingsImage("volume-slider-handle.png"));
}

}  // namespace

SettingsPanel* SettingsPanel::create() {
    return engine::createWith<SettingsPanel>();
}

SettingsPanel* SettingsPanel::sharedManager() {
    return openPanel();
}

SettingsPanel::~SettingsPanel() {
    if (openPanel() == this) openPanel() = nullptr;
}

bool SettingsPanel::init() {
    if (!StorePanel::init()) return false;
    setName("SettingsPanel");
    if (application) application->currentPanelName = "SettingsPanel";
    PanelHooks::updateUserInfo("SettingsPanel");
    VELKFirebaseManager::sharedManager()->sendAnalyticsEvent("SettingsPanel::Open", "0", "0", 1);
    openPanel() = this;

    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    setContentSize(engine::Size(kStripWidth * s, win.height));
    setPosition(win.width + 10 * s, 0);
    if (colorBackground) colorBackground->setOpacity(0);
    // The first handler took the whole window; this one covers the strip alone and is heard first.
    setTouchEnable();
    topMargin = 30 * s;
    const engine::Size size = getContentSize();

    loadSmallBackground(settingsImage("bg-settings.png"));
    background->setPosition(size.width / 2, size.height / 2 - topMargin);
    const float bgH = background->getContentSize().height * background->getScaleY();

    titleLabel = createBattleLabel("Settings", 18 * s);
    titleLabel->setName("lblTitle");
    titleLabel->setDimensions(size.width, 30 * s);
    titleLabel->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    titleLabel->setPosition(size.width / 2, size.height / 2 + bgH / 2 - 30 * s - 25 * s);
    addChild(titleLabel);

    loadVolumeNode();
    const float safeX = UiMetrics::safeArea().origin.x;
    runAction(engine::MoveTo::create(kSlideSeconds, engine::Vec2(win.width - safeX - kStripWidth * s, 0)));
    return true;
}

void SettingsPanel::loadVolumeNode() {
    if (volumeNode && GameApplication::isContainObject(this, volumeNode)) removeChild(volumeNode, true);
    volumeNode = engine::Node::create();
    volumeNode->setName("volumeNode");
    addChild(volumeNode);
    const float s = UiMetrics::scale();
    const engine::Size size = getContentSize();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();

    const engine::Vec2 left(size.width / 2 - 30 * s, size.height / 2 + 120 * s);
    const engine::Vec2 right(size.width / 2 + 30 * s, left.y);
    const float iconY = size.height / 2 - 8 * s;

    effectsSlider = volumeSlider();
    musicSlider = volumeSlider();
    struct Row {
        engine::Slider* slider;
        engine::Vec2 at;
        float value;
        const char* icon;
        const char* sliderName;
        const char* iconName;
    };
    const Row rows[] = {
        {effectsSlider, left, audio->getEffectsVolume(), "icon-music.png", "sliderEffects", "imgMusicIcon"},
        {musicSlider, right, audio->getBackgroundMusicVolume(), "icon-audio.png", "sliderMusic",
         "imgAudioIcon"},
    };
    for (const Row& row : rows) {
        if (!row.slider) continue;
        row.slider->setName(row.sliderName);
        row.slider->setScale(s);
        row.slider->setPosition(row.at);
        row.slider->setMinimumValue(0);
        row.slider->setMaximumValue(1);
        row.slider->setRotation(-90);
        row.slider->setValue(row.value);
        volumeNode->addChild(row.slider);
        engine::Sprite* icon = engine::Sprite::create(settingsImage(row.icon));
        icon->setName(row.iconName);
        icon->setScale(s);
        icon->setPosition(row.at.x, iconY);
        volumeNode->addChild(icon);
    }
    // The handlers come last, so that the opening values are not reported as changes.
    if (effectsSlider)
        effectsSlider->setValueChangedHandler(
            [this](engine::Ref* sender, int event) { musicChangedCallback(sender, event); });
    if (musicSlider)
        musicSlider->setValueChangedHandler(
            [this](engine::Ref* sender, int event) { audioChangedCallback(sender, event); });
}

void SettingsPanel::musicChangedCallback(engine::Ref* sender, int) {
    auto* slider = dynamic_cast<engine::Slider*>(sender);
    if (!slider) return;
    const float v = slider->getValue();
    engine::AudioEngine::getInstance()->setEffectsVolume(v);
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    settings->setFloatForKey("EffectsVolume", v);
    settings->flush();
}

void SettingsPanel::audioChangedCallback(engine::Ref* sender, int) {
    auto* slider = dynamic_cast<engine::Slider*>(sender);
    if (!slider) return;
    const float v = slider->getValue();
    engine::AudioEngine::getInstance()->setBackgroundMusicVolume(v);
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    settings->setFloatForKey("BgVolume", v);
    settings->flush();
}

void SettingsPanel::removeSettingsPanel() {
    if (slidingOut) return;
    slidingOut = true;
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    runAction(
        engine::Sequence::create({engine::MoveTo::create(kSlideSeconds, engine::Vec2(win.width + 10 * s, 0)),
                                  engine::CallFunc::create([this] { removeFromParentAndCleanup(true); })}));
}

void SettingsPanel::removeFromParentAndCleanup(bool cleanup) {
    stopAllActions();
    if (openPanel() == this) openPanel() = nullptr;
    StorePanel::removeFromParentAndCleanup(cleanup);
}
