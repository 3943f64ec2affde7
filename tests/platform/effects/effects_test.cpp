/*
 * Checks the engine's particles, sound, language setting and outgoing calls by driving them and
 * reading back the state or text they leave behind. Particles are moved on by advancing the
 * Director; the other tests need no frames. An audio call lands in two places, the audio engine's
 * own list and the shared CallRecord, where Java calls and opened URLs join it in order. That
 * state sits behind singletons and static functions and outlasts a test, so lists are cleared
 * before they are compared.
 */
#include <gtest/gtest.h>

#include "engine/application.h"
#include "engine/audio.h"
#include "engine/call_record.h"
#include "engine/director.h"
#include "engine/particles.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/threading.h"
#include "java/bridge.h"

using namespace engine;

namespace {

// Emission lasts 1 s and a particle lives 0.5 s, so the system should be empty by about 1.5 s.
TEST(Particles, EmitUpToTheirTotalAndRemoveThemselvesWhenDone) {
    setEngineThread();
    auto* d = Director::getInstance();
    d->reset();
    auto* scene = Scene::create();
    d->runWithScene(scene);
    auto* p = ParticleSystemQuad::createWithTotalParticles(10);
    p->setEmissionRate(20);
    p->setLife(0.5f);
    p->setDuration(1);
    p->setAutoRemoveOnFinish(true);
    scene->addChild(p);
    d->advance(0.5);
    EXPECT_EQ(p->getParticleCount(), 10);  // capped by the total
    // Now at 1.1 s: emission has ended, but a particle born near 1 s lives on to nearly 1.5 s, so
    // the node has to stay.
    d->advance(0.6);
    EXPECT_FALSE(p->isActive());
    EXPECT_EQ(scene->getChildrenCount(), 1u);  // the last particles still live
    // 1.7 s in all, past the last possible death, so the node has taken itself out of the scene.
    d->advance(0.6);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    d->reset();
}

TEST(Audio, EveryCallIsRecordedAndVolumesAreClamped) {
    auto* a = AudioEngine::getInstance();
    a->clearCalls();
    a->playBackgroundMusic("Sound/background-music-1.wav", true);
    // Out of range on purpose: the getter gives 1, and the record below shows the clamped value,
    // not the 1.5 passed in.
    a->setEffectsVolume(1.5f);
    a->playEffect("Sound/hit.wav");
    EXPECT_TRUE(a->isBackgroundMusicPlaying());
    EXPECT_EQ(a->getEffectsVolume(), 1.0f);
    EXPECT_EQ(a->calls(), (std::vector<std::string>{"playBackgroundMusic Sound/background-music-1.wav loop",
                                                    "setEffectsVolume 1", "playEffect Sound/hit.wav"}));
}

// Supplies the launch callback so that the tests can create an Application; none of them launches
// it.
struct AnyApp : Application {
    bool applicationDidFinishLaunching() override { return true; }
};

TEST(Application, TheLanguageFollowsTheCodeTheHarnessSets) {
    AnyApp app;
    struct Case {
        const char* code;
        LanguageType type;
    } cases[] = {
        {"en", LanguageType::English}, {"pt", LanguageType::Portuguese}, {"xx", LanguageType::Other}};
    // "xx" shows that an unknown code is still returned as it was set, while its type falls back
    // to Other.
    for (const auto& c : cases) {
        Application::setLanguageCode(c.code);
        EXPECT_EQ(app.getCurrentLanguageCode(), c.code);
        EXPECT_EQ(app.getCurrentLanguage(), c.type) << c.code;
    }
    // The code is static, not part of app, so it would otherwise stay at "xx" for later tests.
    Application::setLanguageCode("en");
}

TEST(CallRecord, EveryCallThatLeavesTheGameIsRecordedInOrderUntilTheRestart) {
    setEngineThread();
    CallRecord::clear();
    AnyApp app;
    AudioEngine::getInstance()->playEffect("Sound/hit.wav");
    java::callStaticVoidMethod(java::kFirebaseManager, "initRemoteConfig", "()V");
    app.openURL("market://details?id=org.velk.islands");
    std::vector<std::string> texts;
    // Channel and text are joined so that one comparison covers the source, the content and the
    // order.
    for (const auto& e : CallRecord::entries())
        texts.push_back(e.channel + ": " + e.text);
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "AudioEngine: AudioEngine.playEffect Sound/hit.wav",
                         "FirebaseManager: engine FirebaseManager.initRemoteConfig()",
                         "Application: Application.openURL market://details?id=org.velk.islands",
                     }));
    EXPECT_EQ(CallRecord::entriesOf("Application").size(), 1u);
    EXPECT_EQ(Application::openedURLs().size(), 1u);

    // One reset must empty both the call record and the list of opened URLs. The call after it
    // shows that recording goes on from an empty list: one entry, not four.
    Registry::resetAll();
    EXPECT_TRUE(CallRecord::entries().empty());
    EXPECT_TRUE(Application::openedURLs().empty());
    app.openURL("https://example.org/");
    EXPECT_EQ(CallRecord::entries().size(), 1u);
}

}  // namespace
