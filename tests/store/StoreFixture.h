// The store's rules on the row layer's two small databases: a player with gems, coins and food,
// the settings store in the test's folder, the build's application id, and the test's thread as
// the engine thread. A restart drops every manager and reads the settings file again.
#pragma once

#include "bridges/config/Config.h"
#include "core/db/DbFixture.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/settings.h"
#include "engine/threading.h"

class StoreFixture : public DbFixture {
  protected:
    void SetUp() override {
        DbFixture::SetUp();
        engine::setEngineThread();
        addLevels({0, 100, 250});
        addUser(0, 1);
        addResource(1, "Coins", 0, 1000000);
        addResource(2, "Gems", 0, 100000000);
        addResource(3, "Food", 0, 100000);
        startRun();
    }
    void TearDown() override {
        engine::clearEngineThreadQueue();
        // The managers let go of the panels they hold; no frame runs here to drain the pool.
        engine::Registry::resetAll();
        engine::AutoreleasePool::instance().drain();
        DbFixture::TearDown();
    }

  public:
    // What a new run of the app finds: no managers, the settings as the file keeps them.
    void restart() {
        engine::clearEngineThreadQueue();
        OwnedLists::install(nullptr);
        engine::Registry::resetAll();
        startRun();
    }

  protected:
    void startRun() {
        settings()->setFilePath(folder + "/UserDefault.xml");
        GameReports::install(&reports);
        OwnedLists::install(&lists);
        lists.reloadAllResources();
        Config::sharedManager()->applicationId = "org.velk.islands";
    }
    static engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }
    int stored(int type) {
        return number(user(), "SELECT amount FROM resources WHERE resourceid=" + std::to_string(type));
    }
    static size_t logCount(const std::string& text) { return engine::Log::count(text); }
};
