// The game launched at 1920 x 1080 (UI scale 1.5) on a new player with the sample package, run
// until the island scene stands. Panels are made directly and added to that scene; what they ask
// of the HUD and the goal chain is recorded in order, and a tutorial goal can be made pending.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameApplication.h"
#include "core/db/DBUserInfo.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/scene.h"
#include "engine/texture.h"
#include "goals/GoalSteps.h"
#include "java/bridge.h"
#include "testing/harness.h"
#include "ui/PanelHooks.h"

class PanelTest : public ::testing::Test {
  protected:
    void SetUp() override { launch(); }
    void TearDown() override {
        if (run) {
            EXPECT_TRUE(run->missingAssets().empty()) << "missing asset: " << run->missingAssets().front();
        }
        run.reset();
        harness::removeTree(folder);
    }

    void launch(const std::string& appId = "") {
        if (folder.empty()) folder = harness::makeTempDir("velk-panels");
        run.reset();
        harness::Options options;
        options.data = folder;
        options.keepData = true;
        options.appId = appId;
        run = std::make_unique<harness::Harness>(options, [] { return std::make_unique<GameApplication>(); });
        ASSERT_TRUE(run->launch());
        ASSERT_TRUE(
            run->runUntil([this] { return run->scene() && run->scene()->getName() == "GameNode"; }, 60));
        // Panels are shown past a new player's tutorial: no speaker or arrow in the way.
        goalsteps::skipTutorial();
        // Nor the daily bonus that the start-up queue opens at a later launch.
        if (engine::Node* bonus = run->find("DailyBonusPanel")) bonus->removeFromParentAndCleanup(true);
        installRecorder();
        javaCallsAtStart = java::Bridge::calls().size();
    }

    void installRecorder() {
        PanelHooks::Hooks hooks;
        hooks.openPanel = [this](int id) { calls.push_back("openPanel " + std::to_string(id)); };
        hooks.updateUserInfo = [this](const std::string& name) { calls.push_back("updateUserInfo " + name); };
        hooks.firstTutorialGoal = [this](PanelHooks::TutorialGoal& goal) {
            if (!tutorialPending) return false;
            goal = tutorialGoal;
            return true;
        };
        hooks.checkGoalCompletion = [this](int type, const std::string& target, int amount) {
            calls.push_back("goal " + std::to_string(type) + " " + target + " " + std::to_string(amount));
        };
        hooks.goalFullStep = [this] { calls.push_back("goalFullStep"); };
        hooks.fightResultPanel = [this] { return resultPanel; };
        PanelHooks::install(hooks);
    }

    GameApplication* app() const { return static_cast<GameApplication*>(run->app()); }
    engine::Node* stage() const { return run->scene(); }
    void setLevel(int level) { DBUserInfo::sharedManager()->levelid = level; }
    void pendTutorial(int type, const std::string& target = "0") {
        tutorialPending = true;
        tutorialGoal.goalType = type;
        tutorialGoal.target = target;
    }
    bool tap(engine::Vec2 p) { return run->tap(p); }
    static engine::Vec2 centreOf(const engine::Node* n) { return harness::Harness::centreOf(n); }

    // How many nodes of a class stand in the scene now.
    template <class T>
    int shown() const {
        int n = 0;
        walk(stage(), [&n](engine::Node* node) { n += dynamic_cast<T*>(node) != nullptr; });
        return n;
    }
    template <class F>
    static void walk(engine::Node* node, const F& f) {
        if (!node) return;
        f(node);
        for (auto* child : node->getChildren())
            walk(child, f);
    }

    // The analytics events sent since the island stood, by name.
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        const auto& all = java::Bridge::calls();
        for (size_t i = javaCallsAtStart; i < all.size(); ++i)
            if (all[i].method == "logAnalyticEvent" && !all[i].args.empty()) out.push_back(all[i].args[0]);
        return out;
    }

    std::string folder;
    std::unique_ptr<harness::Harness> run;
    std::vector<std::string> calls;
    size_t javaCallsAtStart = 0;
    bool tutorialPending = false;
    PanelHooks::TutorialGoal tutorialGoal;
    engine::Node* resultPanel = nullptr;
};
