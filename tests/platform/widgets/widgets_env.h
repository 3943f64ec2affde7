// A running scene on a 1024 x 768 window with 60 frames a second, an asset folder for pictures
// written by the test, a writable folder, and touches injected through the dispatcher.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/event.h"
#include "engine/files.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/texture.h"
#include "engine/threading.h"
#include "testing/harness.h"

namespace widgets_test {

class WidgetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::setEngineThread();
        assets_ = harness::makeTempDir("velk-widgets-assets");
        data_ = harness::makeTempDir("velk-widgets-data");
        ASSERT_FALSE(assets_.empty());
        ASSERT_FALSE(data_.empty());
        engine::FileUtils::getInstance()->setSearchPaths({assets_});
        engine::FileUtils::getInstance()->setWritablePath(data_);
        d_ = engine::Director::getInstance();
        d_->reset();
        d_->setFrameSize(engine::Size(1024, 768));
        d_->setAnimationInterval(1.0 / 60);
        engine::Log::clear();
        engine::MissingAssets::clear();
        scene_ = engine::Scene::create();
        d_->runWithScene(scene_);
        d_->runFrame();
    }

    void TearDown() override {
        d_->reset();
        engine::drainEngineThreadQueue();
        engine::MissingAssets::clear();
        harness::removeTree(assets_);
        harness::removeTree(data_);
    }

    // Writes a w x h RGBA PNG into the asset folder, every pixel `rgba`; returns its name.
    std::string writePng(const std::string& name, int w, int h,
                         engine::Color4B rgba = engine::Color4B::WHITE) {
        std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = rgba.r;
            px[i + 1] = rgba.g;
            px[i + 2] = rgba.b;
            px[i + 3] = rgba.a;
        }
        engine::Image image;
        EXPECT_TRUE(image.initWithRawData(px.data(), w, h));
        EXPECT_TRUE(image.saveToFile(assets_ + name));
        return name;
    }

    engine::EventDispatcher* input() { return d_->getEventDispatcher(); }
    bool press(engine::Vec2 p, int id = 0) { return input()->touchBegan(id, p); }
    void move(engine::Vec2 p, int id = 0) { input()->touchMoved(id, p); }
    void release(engine::Vec2 p, int id = 0) { input()->touchEnded(id, p); }

    engine::Director* d_ = nullptr;
    engine::Scene* scene_ = nullptr;
    std::string assets_, data_;
};

}  // namespace widgets_test
