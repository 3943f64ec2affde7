// A run of the game on a writable folder of its own and the bundled sample package, with the
// start-up data load started as the loading scene starts it, and a look into the player's
// database beside the game's own connection.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GameApplication.h"
#include "testing/harness.h"

// 2026-03-07 12:00:00 UTC.
constexpr int64_t kStartClock = 1772884800;

class StartupTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Launches the game on the folder (a new run each time).
    void launch(int appVariant = 1);
    // Launches, then runs the data load on its worker thread and waits for the handler's answer
    // (empty when it was never called).
    std::optional<bool> start(int appVariant = 1);
    // The load alone, in the run already launched.
    std::optional<bool> load();
    void shutdown();

    GameApplication* app() const;
    std::string playerDatabasePath() const { return folder + "database.sqlite"; }

    // Reads and writes of the player's database through a connection of the test's own.
    int number(const std::string& sql) const;
    std::string text(const std::string& sql) const;
    std::vector<std::vector<std::string>> rows(const std::string& sql) const;
    void exec(const std::string& sql) const;

    // Settings of the folder, as the next launch will read them.
    void storeVersion(const std::string& version);

    std::string folder;
    std::unique_ptr<harness::Harness> run;
};

std::string sampleDatabasePath();
std::vector<unsigned char> readBytes(const std::string& path);
