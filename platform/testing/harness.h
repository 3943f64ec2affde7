// The harness that tests and velk-host drive the game through: a window of a chosen size, the
// bundled assets, a fresh writable folder, virtual time, touches and keys, clock moves, restarts,
// and a look at the scene tree, the log and the missing assets.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/types.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace harness {

struct Options {
    engine::Size window{1920, 1080};
    // The asset package; the bundled sample package of the build tree by default.
    std::string assets;
    // The writable folder; a new temporary folder when empty (removed at the end unless kept).
    std::string data;
    bool keepData = false;
    // Device clock at launch (epoch seconds, 0 included); none keeps the clock where it is.
    std::optional<int64_t> clock;
    uint64_t seed = 1;
    std::string appId;
    std::string language = "en";
    std::string version;
    // Frames wait for the game's worker threads (deterministic runs).
    bool waitForThreads = true;
};

// Makes the application to launch. The host registers the game's; tests may pass their own.
using AppFactory = std::function<std::unique_ptr<engine::Application>()>;

class Harness {
  public:
    explicit Harness(Options options = {}, AppFactory factory = nullptr);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    static void setDefaultAppFactory(AppFactory f);
    static const AppFactory& defaultAppFactory();
    static std::string defaultAssets();

    // Creates the application and calls its launch; false when it refuses to launch.
    bool launch();
    bool isLaunched() const { return app_ != nullptr; }
    engine::Application* app() const { return app_.get(); }
    // Ends the run cleanly (background, then teardown) and launches again on the same folder.
    bool restart();
    // Ends the run as a killed process would, with no clean shutdown, and launches again.
    bool kill();
    // Ends the run without launching again.
    void shutdown(bool clean = true);

    // Time.
    void advance(double seconds);
    void frame();
    // Advances frame by frame until `pred` holds; false after `maxSeconds`.
    bool runUntil(const std::function<bool()>& pred, double maxSeconds);
    // Waits for a log line of the current run (since the last launch or restart).
    bool waitForLog(const std::string& text, double maxSeconds);
    // Waits for a log line or an event line (see setEventSink) of the current run.
    bool waitForText(const std::string& text, double maxSeconds);
    void moveClock(int64_t seconds);
    void setClock(int64_t epochSeconds);
    void background();
    void foreground();

    // Input, in window coordinates (y up).
    bool press(engine::Vec2 p, int id = 0);
    void move(engine::Vec2 p, int id = 0);
    void release(engine::Vec2 p, int id = 0);
    void cancel(engine::Vec2 p, int id = 0);
    // Press and release at one point, one frame apart.
    bool tap(engine::Vec2 p);
    // Press at a, move in steps over `seconds`, release at b.
    void drag(engine::Vec2 a, engine::Vec2 b, double seconds = 0.25);
    // Two fingers (touch ids 1 and 2) on a level line through `centre`, `fromDistance` apart;
    // both move every frame over `seconds` until they are `toDistance` apart, then lift.
    void pinch(engine::Vec2 centre, float fromDistance, float toDistance, double seconds = 0.25);
    void keyBack();
    // Taps the centre of the first visible node of that name (the one drawn on top first).
    bool tapNode(const std::string& name);
    // Types into the text field that holds the keyboard, as the player would (a newline is the
    // return key, which closes the keyboard); false when no field holds it.
    bool typeText(const std::string& text);
    bool deleteBackward();

    // The events a person follows a run by, one line each (the host prints them):
    //   "scene NAME"   the running scene changed;
    //   "open NAME"    a node was added to the overlay layer the game marks (its HUD);
    //   "close NAME"   a node was removed from it;
    //   "missing PATH" an asset was missing for the first time.
    // NAME is the node's name, or its class name when it has none. Kept for every later launch;
    // null stops them. The lines of the current run are kept with or without a sink.
    void setEventSink(std::function<void(const std::string&)> sink);
    std::vector<std::string> eventLines() const;
    // The class of a node as the game names it ("StorePanel"), without its namespace.
    static std::string className(const engine::Node* n);

    // Looking.
    engine::Scene* scene() const;
    // The first visible node of that name, in reverse draw order; null when none.
    engine::Node* find(const std::string& name) const;
    // Every node of that name, visible or not, in draw order.
    std::vector<engine::Node*> findAll(const std::string& name) const;
    // World-space centre of a node's content.
    static engine::Vec2 centreOf(const engine::Node* n);
    // The scene tree as text, one node a line (type, name, tag, position, size, z, visible,
    // then what the node adds: texture file, label text, ...).
    std::string dumpTree(const engine::Node* root = nullptr) const;
    static std::string describeNode(const engine::Node* n);
    // Writes a PNG of what the window shows now (see render/snapshot.h); false, with a log
    // line, when the file cannot be written. Runs no frame and changes nothing.
    bool snapshot(const std::string& path) const;
    const std::vector<std::string>& missingAssets() const;
    const std::vector<std::string>& logLines() const;
    const std::string& dataDir() const { return options_.data; }
    const Options& options() const { return options_; }

  private:
    void prepareWorld();
    void teardownWorld();
    void watchEvents();
    void emit(const std::string& line);
    static std::string eventName(const engine::Node* n);

    Options options_;
    AppFactory factory_;
    std::unique_ptr<engine::Application> app_;
    bool ownsData_ = false;
    size_t runLogStart_ = 0;
    std::vector<std::string> events_;
    size_t runEventStart_ = 0;
    std::function<void(const std::string&)> eventSink_;
    const void* lastScene_ = nullptr;
};

// A fresh empty temporary folder ("/tmp/velk-XXXXXX/").
std::string makeTempDir(const std::string& prefix = "velk");
void removeTree(const std::string& path);

}  // namespace harness
