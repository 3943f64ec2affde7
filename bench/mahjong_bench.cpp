// The mahjong board rules on the largest shipped level (144 tiles on five layers) and on synthetic
// boards of 288 and 576 tiles: one hint search and one free-state update after a pair, beside one
// pass over the same tiles doing one inclusive rectangle test each into a plain array (a scale for
// them, not their floor: the rules test a tile against its neighbours, not against one probe).
// Also the level file's load for 50 and 200 levels of 144 tiles: the first run (which inserts
// every results row), a second run (which reads them), and one parse without the database.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "engine/threading.h"
#include "minigames/MahjongData.h"
#include "minigames/MahjongManager.h"
#include "minigames/MahjongPanel.h"
#include "minigames/MahjongTile.h"
#include "testing/harness.h"
#include "ui/UiHooks.h"

namespace {

// A level of the given layers (columns x rows), every place filled, faces 1 to 36 dealt in pairs.
std::string levelJson(int id, const std::vector<std::pair<int, int>>& layers, unsigned seed) {
    int total = 0;
    for (auto [c, r] : layers)
        total += c * r;
    std::vector<int> faces;
    for (int i = 0; faces.size() < static_cast<size_t>(total); ++i) {
        faces.push_back(i % 36 + 1);
        faces.push_back(i % 36 + 1);
    }
    std::shuffle(faces.begin(), faces.end(), std::mt19937(seed));
    std::string json = R"({"level": )" + std::to_string(id) + R"(, "total_time": "5m,8m,12m", "data": [)";
    size_t next = 0;
    for (size_t k = 0; k < layers.size(); ++k) {
        json += k ? ", [" : "[";
        for (int r = 0; r < layers[k].second; ++r) {
            json += r ? ", \"" : "\"";
            for (int c = 0; c < layers[k].first; ++c)
                json += (c ? "," : "") + std::to_string(faces[next++]);
            json += "\"";
        }
        json += "]";
    }
    return json + "]}";
}

const std::vector<std::pair<int, int>> k144 = {{10, 6}, {9, 5}, {6, 3}, {5, 3}, {3, 2}};
const std::vector<std::pair<int, int>> k288 = {{14, 10}, {13, 8}, {8, 4}, {6, 2}};
const std::vector<std::pair<int, int>> k576 = {{20, 14}, {19, 12}, {10, 5}, {6, 3}};

std::string levelFile(int count, const std::vector<std::pair<int, int>>& layers) {
    std::string file = R"({"MahjongData": [)";
    for (int i = 1; i <= count; ++i)
        file += (i > 1 ? ", " : "") + levelJson(i, layers, static_cast<unsigned>(i));
    return file + "]}";
}

// A window at scale 1 on the sample package, a player's database and a level file of our own.
class World {
  public:
    World() {
        engine::setEngineThread();
        engine::Registry::resetAll();
        folder_ = harness::makeTempDir("velk-mahjongbench");
        auto* director = engine::Director::getInstance();
        director->reset();
        director->setFrameSize({1920, 1080});
        director->setAnimationInterval(1.0 / 60);
        app_ = std::make_unique<GameApplication>();
        app_->scaleFactor = 1;
        app_->winSize = engine::Size(1920, 1080);
        app_->safeAreaRect = engine::Rect(0, 0, 1920, 1080);
        engine::UserDefault::getInstance()->setFilePath(folder_ + "UserDefault.xml");
        sqlite3_open((folder_ + "user.sqlite").c_str(), &app_->UserDatabase);
        sqlite3_exec(app_->UserDatabase, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
        for (const std::string& definition : GlobalConstants::TableDefinitions)
            sqlite3_exec(app_->UserDatabase, definition.c_str(), nullptr, nullptr, nullptr);
        scene_ = engine::Scene::create();
        director->runWithScene(scene_);
        UiHooks::setHudNodeSource([this] { return scene_; });
        director->runFrame();
    }
    ~World() {
        engine::Director::getInstance()->reset();
        engine::AutoreleasePool::instance().drain();
        engine::Registry::resetAll();
        sqlite3_close(app_->UserDatabase);
        app_.reset();
        harness::removeTree(folder_);
    }

    void useLevelFile(const std::string& text) {
        const std::string dir = folder_ + "package/" + GlobalConstants::MiniGameMahjongPath;
        std::filesystem::create_directories(dir);
        std::ofstream(dir + "mahjong-data.json", std::ios::binary) << text;
        engine::FileUtils::getInstance()->setSearchPaths(
            {folder_ + "package/", harness::Harness::defaultAssets()});
    }
    void useShippedFile() {
        engine::FileUtils::getInstance()->setSearchPaths({harness::Harness::defaultAssets()});
    }
    void clearRows() {
        sqlite3_exec(app_->UserDatabase, "DELETE FROM my_mahjong", nullptr, nullptr, nullptr);
    }

    MahjongPanel* openLevel(int level) {
        MahjongManager* manager = MahjongManager::sharedManager();
        manager->loadAllLevelInfo();
        manager->selectedLevel = level;
        MahjongPanel* board = MahjongPanel::sharedManager();
        scene_->addChild(board, 3);
        for (int i = 0; i < 3; ++i)
            engine::Director::getInstance()->runFrame();
        return board;
    }

  private:
    std::string folder_;
    std::unique_ptr<GameApplication> app_;
    engine::Scene* scene_ = nullptr;
};

// Range 0: the shipped level 8; 288 and 576: synthetic boards.
MahjongPanel* openBoard(World& world, int64_t tiles) {
    if (tiles == 144) {
        world.useShippedFile();
        return world.openLevel(8);
    }
    world.useLevelFile(levelFile(1, tiles == 288 ? k288 : k576));
    return world.openLevel(1);
}

void BM_HintSearch(benchmark::State& state) {
    World world;
    MahjongPanel* board = openBoard(world, state.range(0));
    size_t pairs = 0;
    for (auto _ : state) {
        auto list = board->getAllMatchTile();
        pairs = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["tiles"] = board->tilesLeft();
    state.counters["pairs"] = static_cast<double>(pairs);
}
BENCHMARK(BM_HintSearch)->Arg(144)->Arg(288)->Arg(576)->Unit(benchmark::kMicrosecond);

void BM_FreeStateUpdate(benchmark::State& state) {
    World world;
    MahjongPanel* board = openBoard(world, state.range(0));
    for (auto _ : state)
        board->checkTileActive();
    state.counters["tiles"] = board->tilesLeft();
}
BENCHMARK(BM_FreeStateUpdate)->Arg(144)->Arg(288)->Arg(576)->Unit(benchmark::kMicrosecond);

// The same tiles, one inclusive rectangle test each against one probe, into a plain array.
void BM_OneRectangleTestPerTile(benchmark::State& state) {
    World world;
    MahjongPanel* board = openBoard(world, state.range(0));
    std::vector<engine::Rect> rects;
    for (MahjongSlap* slap : board->slaps)
        for (MahjongTile* tile : slap->tiles)
            rects.push_back(tile->rectangle(5));
    const engine::Rect probe = rects.front();
    std::vector<unsigned char> out(rects.size());
    for (auto _ : state) {
        for (size_t i = 0; i < rects.size(); ++i)
            out[i] = probe.intersectsRect(rects[i]);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["tiles"] = static_cast<double>(rects.size());
}
BENCHMARK(BM_OneRectangleTestPerTile)->Arg(144)->Arg(288)->Arg(576)->Unit(benchmark::kMicrosecond);

void BM_LoadFirstRun(benchmark::State& state) {
    World world;
    world.useLevelFile(levelFile(static_cast<int>(state.range(0)), k144));
    MahjongManager* manager = MahjongManager::sharedManager();
    for (auto _ : state) {
        state.PauseTiming();
        world.clearRows();
        state.ResumeTiming();
        manager->loadAllLevelInfo();
    }
}
BENCHMARK(BM_LoadFirstRun)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_LoadSecondRun(benchmark::State& state) {
    World world;
    world.useLevelFile(levelFile(static_cast<int>(state.range(0)), k144));
    MahjongManager* manager = MahjongManager::sharedManager();
    manager->loadAllLevelInfo();
    for (auto _ : state)
        manager->loadAllLevelInfo();
}
BENCHMARK(BM_LoadSecondRun)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_ParseWithoutDatabase(benchmark::State& state) {
    const std::string text = levelFile(static_cast<int>(state.range(0)), k144);
    for (auto _ : state) {
        auto levels = MahjongLevelFile::parse(text);
        benchmark::DoNotOptimize(levels.data());
    }
}
BENCHMARK(BM_ParseWithoutDatabase)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
