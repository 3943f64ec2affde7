// A running scene on a 1024 x 768 window, an asset folder of PNG files written for the test,
// and a clean log and list of missing assets.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/director.h"
#include "engine/files.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/texture.h"

namespace graphics_test {

class GraphicsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/velk-graphics-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        engine::FileUtils::getInstance()->setSearchPaths({dir_});
        auto* d = engine::Director::getInstance();
        d->reset();
        d->setFrameSize(engine::Size(1024, 768));
        engine::MissingAssets::clear();
        engine::Log::clear();
        scene_ = engine::Scene::create();
        d->runWithScene(scene_);
    }

    void TearDown() override {
        engine::Director::getInstance()->reset();
        engine::MissingAssets::clear();
        std::filesystem::remove_all(dir_);
    }

    // Writes an RGBA PNG of w x h into the asset folder; `pixel(x, y, rgba)` colours each pixel
    // (rows from the top); opaque white when null.
    std::string writePng(const std::string& name, int w, int h,
                         const std::function<void(int, int, uint8_t*)>& pixel = nullptr) {
        std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4, 255);
        if (pixel)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    pixel(x, y, &rgba[(static_cast<size_t>(y) * w + x) * 4]);
        engine::Image image;
        EXPECT_TRUE(image.initWithRawData(rgba.data(), w, h));
        std::string path = dir_ + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        EXPECT_TRUE(image.saveToFile(path));
        return name;
    }

    void frame() { engine::Director::getInstance()->runFrame(); }

    std::string dir_;
    engine::Scene* scene_ = nullptr;
};

}  // namespace graphics_test
