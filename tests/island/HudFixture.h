// A new player's game on the island at 1920 x 1080 (UI scale 1.5): launched in the harness on a
// writable folder of its own, run until the island scene has taken over from the loading scene.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/GameApplication.h"
#include "core/db/DBResources.h"
#include "core/db/DBUserInfo.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/settings.h"
#include "goals/Goal.h"
#include "goals/GoalSteps.h"
#include "island/GameHud.h"
#include "island/GameNode.h"
#include "java/bridge.h"
#include "testing/harness.h"
#include "ui/AlertView.h"
#include "ui/Taps.h"
#include "ui/VELKScoreBar.h"

// 2026-03-07 12:00:00 UTC.
constexpr int64_t kHudClock = 1772884800;

class HudTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = harness::makeTempDir("velk-hud");
        ASSERT_FALSE(folder.empty());
    }

    void TearDown() override {
        if (run) {
            EXPECT_TRUE(run->missingAssets().empty()) << "missing asset: " << run->missingAssets().front();
            run->shutdown(true);
        }
        run.reset();
        harness::removeTree(folder);
        if (!assets.empty()) harness::removeTree(assets);
    }

    // Launches on a copy of the sample package in which `file` is replaced by a fixture of
    // tests/fixtures (a package with a flaw the sample package does not ship); call before launch.
    void useAssetsWith(const std::string& file, const std::string& fixture) {
        namespace fs = std::filesystem;
        assets = harness::makeTempDir("velk-hud-assets");
        fs::copy(harness::Harness::defaultAssets(), assets, fs::copy_options::recursive);
        fs::copy_file(std::string(VELK_FIXTURES) + "/" + fixture, assets + file,
                      fs::copy_options::overwrite_existing);
    }

    // Launches and waits for the island; the window and the build variant may be changed.
    void launch(engine::Size window = {1920, 1080}) {
        harness::Options options;
        options.data = folder;
        options.keepData = true;
        options.clock = kHudClock;
        options.window = window;
        if (!assets.empty()) options.assets = assets;
        run = std::make_unique<harness::Harness>(options, [] { return std::make_unique<GameApplication>(); });
        ASSERT_TRUE(run->launch());
        ASSERT_TRUE(run->waitForText("scene GameNode", 30));
        // Most stories start past the tutorial, where the island takes every tap.
        if (pastTutorial) goalsteps::skipTutorial();
    }

    void restart() {
        ASSERT_TRUE(run->restart());
        ASSERT_TRUE(run->waitForText("scene GameNode", 30));
    }

    GameApplication* app() const { return GameApplication::sharedApplication(); }
    GameHud* hud() const { return app()->currentHud; }
    VELKScoreBar* bar() const { return VELKScoreBar::sharedManager(); }

    // The player at a level, with the HUD shown again as after a level-up.
    void setLevel(int level) {
        DBUserInfo::sharedManager()->levelid = level;
        bar()->showMovingScoreBar();
    }

    // The HUD's goal manager with a tutorial whose only step is a goal of that type.
    Goal* startTutorial(int goalType) { return goalsteps::startTutorial(goalType); }

    static bool flag(const std::string& key) {
        return engine::UserDefault::getInstance()->getBoolForKey(key);
    }

    // Log lines from a mark on: what an action logged.
    static size_t mark() { return engine::Log::size(); }
    static size_t countSince(size_t from, const std::string& text) {
        size_t n = 0;
        const auto& lines = engine::Log::lines();
        for (size_t i = from; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos) ++n;
        return n;
    }

    // The menu that holds the named button of the score bar.
    engine::Node* menuOf(const std::string& button) const {
        engine::Node* node = bar()->findDescendant(button);
        return node ? node->getParent() : nullptr;
    }
    engine::MenuItem* button(const std::string& name) const {
        return dynamic_cast<engine::MenuItem*>(bar()->findDescendant(name));
    }
    // A player's tap on a button of the score bar, at its place on the screen.
    void press(const std::string& name) const {
        engine::MenuItem* item = button(name);
        ASSERT_NE(item, nullptr) << name;
        ASSERT_TRUE(taps::button(*run, item));
    }
    // The player closes, by their close buttons, the panels a later start opens over the island
    // one after the other.
    void closeStartUpPanels() const {
        static const char* const queue[] = {"Challenge3",   "DailyBonusPanel",  "InAppPack2",
                                            "AdsPackChest", "TodaysOfferPanel", "SpinPanel",
                                            "JigsawPanel"};
        for (int round = 0, closed = 1; closed && round < 10; ++round) {
            closed = 0;
            for (const char* name : queue)
                if (auto* panel = dynamic_cast<StorePanel*>(run->find(name))) {
                    ASSERT_TRUE(taps::button(*run, taps::crossOf(panel))) << name;
                    closed = 1;
                }
        }
    }
    // A player's tap on any button, at its place on the screen.
    void tapOn(engine::Node* button) const { ASSERT_TRUE(taps::button(*run, button)); }

    // The player's amount of a resource type (1 coins, 2 bucks ...).
    static int amount(int type) { return DBResources::amountOfResource(type); }
    // Whether a call that left for the Java side holds the text.
    static bool reported(const std::string& call) {
        for (const auto& c : java::Bridge::calls())
            if (c.toText().find(call) != std::string::npos) return true;
        return false;
    }
    // The one alert over the HUD; null when there is none or more than one.
    AlertView* onlyAlert() const {
        AlertView* found = nullptr;
        int count = 0;
        for (engine::Node* child : hud()->getChildren())
            if (auto* a = dynamic_cast<AlertView*>(child)) {
                found = a;
                ++count;
            }
        return count == 1 ? found : nullptr;
    }

    std::string folder;
    std::string assets;  // a copy of the package made by useAssetsWith; empty for the sample one
    std::unique_ptr<harness::Harness> run;
    // False for a story of a new player inside the tutorial.
    bool pastTutorial = true;
};
