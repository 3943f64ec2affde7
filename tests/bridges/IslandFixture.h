// A new player's game at 1920 x 1080 (UI scale 1.5) on the bundled sample package, run up to
// the island, with the scripted Java side and a look at the analytics events and the settings.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameApplication.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "goals/GoalSteps.h"
#include "java/bridge.h"
#include "java/classes.h"
#include "java/fake_java.h"
#include "testing/harness.h"
#include "ui/Taps.h"

class IslandTest : public ::testing::Test {
  protected:
    void TearDown() override {
        run.reset();
        // The scripted side's doings would answer for the plain bridge tests of this program.
        java::FakeJava::uninstall();
        java::FakeJava::resetAll();
    }

    // appId picks the build variant ("org.velk.islands.one" is variant 2).
    void launch(const std::string& appId = "") {
        run.reset();
        java::FakeJava::resetAll();
        harness::Options options;
        options.window = {1920, 1080};
        options.appId = appId;
        run = std::make_unique<harness::Harness>(options, [] { return std::make_unique<GameApplication>(); });
        ASSERT_TRUE(run->launch());
        ASSERT_TRUE(run->waitForText("scene GameNode", 15));
        // Past the tutorial, where the island takes every tap.
        goalsteps::skipTutorial();
    }

    GameApplication* app() const { return static_cast<GameApplication*>(run->app()); }
    static engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

    // Names of the analytics events sent to the Java FirebaseManager since the last clear.
    static std::vector<std::string> events() {
        std::vector<std::string> names;
        for (const auto& call : java::Bridge::callsOf(java::kFirebaseManager, "logAnalyticEvent"))
            names.push_back(call.args.empty() ? "" : call.args[0]);
        return names;
    }
    // The last value of each event: "0" for the ads managers, "1" for most others.
    static std::vector<std::string> eventValues() {
        std::vector<std::string> values;
        for (const auto& call : java::Bridge::callsOf(java::kFirebaseManager, "logAnalyticEvent"))
            values.push_back(call.args.size() > 3 ? call.args[1] + "," + call.args[2] + "," + call.args[3]
                                                  : "");
        return values;
    }
    static size_t logCount(const std::string& text) { return engine::Log::count(text); }
    // A player's tap on a button, at its place on the screen.
    void tapOn(engine::Node* button) const { ASSERT_TRUE(taps::button(*run, button)); }

    std::unique_ptr<harness::Harness> run;
};
