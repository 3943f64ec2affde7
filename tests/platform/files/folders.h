// A fresh asset package (two search folders) and writable folder for each test, pointed at as a
// launch of the game points at them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "testing/harness.h"

class FoldersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Registry::resetAll();
        engine::Log::clear();
        root_ = harness::makeTempDir("velk-files");
        ASSERT_FALSE(root_.empty());
        assets_ = root_ + "assets/";
        extra_ = root_ + "extra/";
        data_ = root_ + "data/";
        for (const auto& dir : {assets_, extra_, data_})
            std::filesystem::create_directories(dir);
        pointFiles();
    }

    void TearDown() override {
        engine::Registry::resetAll();
        harness::removeTree(root_);
    }

    // What each launch does; needed again after a restart has dropped the singletons.
    void pointFiles() {
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths({assets_, extra_});
        files->setWritablePath(data_);
    }

    // A killed process: every singleton goes, nothing is saved on the way out.
    void killAndRelaunch() {
        engine::Registry::resetAll();
        pointFiles();
    }

    static void put(const std::string& path, const std::string& content) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

    static std::string slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    static std::vector<std::string> namesIn(const std::string& dir) {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    static bool logged(const std::string& text) { return engine::Log::contains(text); }

    std::string root_, assets_, extra_, data_;
};
