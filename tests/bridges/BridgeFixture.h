// A clean game world for bridge tests: no singletons, no scripted Java answers, the test's
// thread as the engine thread, and an application root as the Java part's start makes it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameApplication.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "engine/threading.h"
#include "java/bridge.h"
#include "java/classes.h"

class BridgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        clean();
        app = std::make_unique<GameApplication>();
    }
    void TearDown() override {
        app.reset();
        clean();
    }
    static void clean() {
        engine::setEngineThread();
        engine::drainEngineThreadQueue();
        engine::Registry::resetAll();
        java::Bridge::resetAll();
        engine::Log::clear();
    }
    // One frame of the engine loop: the hand-offs posted to the engine thread run first.
    static void nextFrame() { engine::Director::getInstance()->runFrame(); }

    static void remote(const std::string& key, const std::string& value) {
        java::Bridge::answerFor(java::kFirebaseManager, "getRemoteConfigValue", key, value);
    }
    // "Class.method(args)" of the recorded calls of the given methods, in order.
    static std::vector<std::string> callsTo(const std::vector<std::string>& methods) {
        std::vector<std::string> out;
        for (const auto& call : java::Bridge::calls()) {
            for (const auto& m : methods) {
                if (call.method != m) continue;
                std::string text = java::shortClassName(call.cls) + "." + call.method + "(";
                for (size_t i = 0; i < call.args.size(); ++i)
                    text += (i ? "," : "") + call.args[i];
                out.push_back(text + ")");
            }
        }
        return out;
    }

    std::unique_ptr<GameApplication> app;
};
