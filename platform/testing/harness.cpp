/*
 * Runs a whole app inside one process so that tests can launch it, step it frame by frame, feed it
 * input and read back what it did. A launch sets up the engine's process-wide singletons from the
 * options, then builds the app through the factory; a shutdown takes both down again. Scene
 * changes, overlays and missing assets become event lines, kept across restarts along with the
 * log, and each launch remembers where its own part of both begins. Waits and gestures advance the
 * director themselves, so nothing here depends on real time passing between calls.
 */
#include "testing/harness.h"

#include <cxxabi.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <tuple>
#include <typeinfo>
#include <utility>

#include "engine/clock.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/random.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/scroll_view.h"
#include "engine/settings.h"
#include "engine/text_field.h"
#include "engine/texture.h"
#include "engine/threading.h"
#include "java/fake_java.h"
#include "render/snapshot.h"

#ifndef VELK_DEFAULT_ASSETS
#define VELK_DEFAULT_ASSETS "assets"
#endif

namespace harness {
namespace {
// A function-local static is built on first use, so a static initialiser in another source file
// can register its factory whatever the initialisation order.
AppFactory& defaultFactory() {
    static AppFactory f;
    return f;
}
}  // namespace

// mkdtemp overwrites the six X's in place, hence the writable, null-terminated copy. The result
// ends in a slash because callers append file names directly; it is empty when the directory could
// not be made.
std::string makeTempDir(const std::string& prefix) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    char* dir = mkdtemp(buf.data());
    return dir ? std::string(dir) + "/" : std::string();
}

// Errors go into `ec` and are dropped, since the destructor calls this and must not throw over a
// leftover file.
void removeTree(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

Harness::Harness(Options options, AppFactory factory)
    : options_(std::move(options)), factory_(std::move(factory)) {
    // The default may be empty too, when none was registered; launch() then returns false.
    if (!factory_) factory_ = defaultFactory();
    if (options_.assets.empty()) options_.assets = defaultAssets();
    if (options_.data.empty()) {
        options_.data = makeTempDir("velk-data");
        // Only a directory made here can be deleted by the destructor; a folder passed in by the
        // caller is left in place.
        ownsData_ = !options_.keepData;
    } else {
        // File names are appended without a separator: "/tmp/a" would otherwise give
        // "/tmp/aUserDefault.xml".
        if (options_.data.back() != '/') options_.data += '/';
        std::error_code ec;
        std::filesystem::create_directories(options_.data, ec);
    }
    // Each run starts with an empty log and no missing assets; a restart keeps both.
    engine::Log::clear();
    engine::MissingAssets::clear();
    // A new run starts with a Java side of its own: no answers or device left by an earlier one.
    java::FakeJava::resetAll();
    if (options_.clock) engine::DeviceClock::set(*options_.clock);
    // The seed is set once per harness and not in launch(), so this code does not rewind the
    // random sequence on a restart.
    engine::seedRandom(options_.seed);
}

Harness::~Harness() {
    shutdown(true);
    // Goes through watchEvents(), which installs the observers again, so they have to be removed
    // after this call and not before. They capture `this` and must not outlive the harness.
    setEventSink(nullptr);
    engine::MissingAssets::setListener(nullptr);
    auto* d = engine::Director::getInstance();
    d->setFrameObserver(nullptr);
    d->setOverlayObserver(nullptr);
    if (ownsData_) removeTree(options_.data);
}

// Affects harnesses constructed later; an existing one holds its own copy.
void Harness::setDefaultAppFactory(AppFactory f) {
    defaultFactory() = std::move(f);
}
const AppFactory& Harness::defaultAppFactory() {
    return defaultFactory();
}
std::string Harness::defaultAssets() {
    if (const char* env = std::getenv("VELK_ASSETS")) return env;
    return VELK_DEFAULT_ASSETS;
}

void Harness::prepareWorld() {
    engine::setEngineThread();
    engine::setWaitForBackgroundThreads(options_.waitForThreads);
    auto* d = engine::Director::getInstance();
    d->reset();
    d->setFrameSize(options_.window);
    d->setSafeAreaRect(engine::Rect(0, 0, options_.window.width, options_.window.height));
    d->setAnimationInterval(1.0 / 60);
    auto* fu = engine::FileUtils::getInstance();
    fu->setSearchPaths({options_.assets});
    fu->setWritablePath(options_.data);
    engine::UserDefault::getInstance()->setFilePath(options_.data + "UserDefault.xml");
    engine::Application::setLanguageCode(options_.language);
    if (!options_.version.empty()) engine::Application::setVersion(options_.version);
    java::FakeJava::install();
    if (!options_.appId.empty()) java::FakeJava::setPackageName(options_.appId);
    // Scenes are told apart by address. Without this reset, a new scene allocated where the old
    // one stood would count as already reported.
    lastScene_ = nullptr;
    watchEvents();
}

// typeid on the dereferenced node gives its dynamic type. The demangled string is malloc'ed, so it
// is freed here, which is harmless for null; if demangling fails the raw name is used. Only what
// follows the last "::" is kept: "game::MainScene" becomes "MainScene".
std::string Harness::className(const engine::Node* n) {
    if (!n) return "";
    const char* raw = typeid(*n).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : raw;
    std::free(demangled);
    auto colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

std::string Harness::eventName(const engine::Node* n) {
    return n->getName().empty() ? className(n) : n->getName();
}

void Harness::setEventSink(std::function<void(const std::string&)> sink) {
    eventSink_ = std::move(sink);
    watchEvents();
}

// `events_` grows over all runs of the harness; this returns the part since the latest launch.
std::vector<std::string> Harness::eventLines() const {
    return std::vector<std::string>(events_.begin() + static_cast<std::ptrdiff_t>(runEventStart_),
                                    events_.end());
}

// Recorded before the sink is called, so a sink that reads eventLines() already finds this line.
void Harness::emit(const std::string& line) {
    events_.push_back(line);
    if (eventSink_) eventSink_(line);
}

void Harness::watchEvents() {
    auto* d = engine::Director::getInstance();
    engine::MissingAssets::setListener([this](const std::string& path) { emit("missing " + path); });
    // Called after every frame and when the first scene runs.
    d->setFrameObserver([this] {
        engine::Scene* s = scene();
        if (!s || s == lastScene_) return;
        lastScene_ = s;
        emit("scene " + eventName(s));
    });
    d->setOverlayObserver([this](engine::Node* child, bool added) {
        emit(std::string(added ? "open " : "close ") + eventName(child));
    });
    // A scene already running (the sink came after the launch) is reported now.
    if (engine::Scene* s = scene(); s && s != lastScene_) {
        lastScene_ = s;
        emit("scene " + eventName(s));
    }
}

void Harness::teardownWorld() {
    // The game's worker may still run (a kill during the data load): let it end first, as the
    // process's end would stop it.
    engine::waitForBackgroundThreads();
    auto* d = engine::Director::getInstance();
    d->reset();
    // Hand-offs of the old run must not reach the new one.
    engine::clearEngineThreadQueue();
    app_.reset();
    engine::Registry::resetAll();
    // Cleared a second time because destructors run by the two steps above could queue more work.
    engine::clearEngineThreadQueue();
    engine::AutoreleasePool::instance().drain();
}

bool Harness::launch() {
    if (app_) shutdown(true);
    // Both marks are taken after the old run's shutdown and before prepareWorld(), so closing
    // lines of the old run are left out and those of this run's setup count.
    runLogStart_ = engine::Log::size();
    runEventStart_ = events_.size();
    prepareWorld();
    if (!factory_) return false;
    app_ = factory_();
    if (!app_) return false;
    app_->initGLContextAttrs();
    bool ok = app_->applicationDidFinishLaunching();
    engine::AutoreleasePool::instance().drain();
    // On false from the app itself `app_` stays set, so a later shutdown still tears the world
    // down.
    return ok;
}

// Does nothing without an app, so calling it twice is harmless.
void Harness::shutdown(bool clean) {
    if (!app_) return;
    if (clean) app_->applicationDidEnterBackground();
    teardownWorld();
}

// The data directory survives, as only the destructor removes it; the new run finds what the old
// one saved.
bool Harness::restart() {
    shutdown(true);
    return launch();
}

// The explicit shutdown has to come first: launch() would otherwise shut the running app down
// cleanly.
bool Harness::kill() {
    // No background callback and no clean end: what was written stays as it was written.
    shutdown(false);
    return launch();
}

void Harness::advance(double seconds) {
    engine::Director::getInstance()->advance(seconds);
}
void Harness::frame() {
    engine::Director::getInstance()->runFrame();
}

// The predicate is checked before any frame, so zero seconds means one check and no frame. The
// time is rounded up to whole frames: 0.04 s at 1/60 s is 2.4, so 3 frames.
bool Harness::runUntil(const std::function<bool()>& pred, double maxSeconds) {
    auto* d = engine::Director::getInstance();
    double step = d->getAnimationInterval();
    int64_t frames = static_cast<int64_t>(std::ceil(maxSeconds / step));
    if (pred()) return true;
    for (int64_t i = 0; i < frames; ++i) {
        d->advance(step);
        if (pred()) return true;
    }
    return false;
}

namespace {
// The log lines written since its last look: a wait of a few hundred frames would otherwise read
// the run's whole log again every frame.
class NewLogLines {
  public:
    explicit NewLogLines(size_t first) : next_(first) {}
    bool contain(const std::string& text) {
        // Read before the search, so lines written during it are looked at again next time.
        // `next_` moves only on a miss; after a hit the same text is found again.
        const size_t written = engine::Log::size();
        if (written < next_) next_ = 0;  // the log was cleared meanwhile
        if (engine::Log::containsSince(next_, text)) return true;
        next_ = written;
        return false;
    }

  private:
    size_t next_;
};
}  // namespace

// Searches from the start of the current run, so a line logged before the call satisfies it at
// once.
bool Harness::waitForLog(const std::string& text, double maxSeconds) {
    NewLogLines log(runLogStart_);
    return runUntil([&] { return log.contain(text); }, maxSeconds);
}

bool Harness::waitForText(const std::string& text, double maxSeconds) {
    // Lives across the calls of `seen`, so each event is searched once while the text is not
    // found.
    size_t checked = runEventStart_;
    NewLogLines log(runLogStart_);
    auto seen = [&] {
        for (; checked < events_.size(); ++checked)
            if (events_[checked].find(text) != std::string::npos) return true;
        return log.contain(text);
    };
    return runUntil(seen, maxSeconds);
}

void Harness::moveClock(int64_t seconds) {
    engine::DeviceClock::move(seconds);
}
void Harness::setClock(int64_t epochSeconds) {
    engine::DeviceClock::set(epochSeconds);
}

void Harness::background() {
    if (app_) app_->applicationDidEnterBackground();
}
void Harness::foreground() {
    if (app_) app_->applicationWillEnterForeground();
}

bool Harness::press(engine::Vec2 p, int id) {
    return engine::Director::getInstance()->getEventDispatcher()->touchBegan(id, p);
}
void Harness::move(engine::Vec2 p, int id) {
    engine::Director::getInstance()->getEventDispatcher()->touchMoved(id, p);
}
void Harness::release(engine::Vec2 p, int id) {
    engine::Director::getInstance()->getEventDispatcher()->touchEnded(id, p);
}
void Harness::cancel(engine::Vec2 p, int id) {
    engine::Director::getInstance()->getEventDispatcher()->touchCancelled(id, p);
}

// The frame between press and release lets the app run once with the finger down. Returns whether
// the press was claimed.
bool Harness::tap(engine::Vec2 p) {
    bool claimed = press(p);
    frame();
    release(p);
    frame();
    return claimed;
}

void Harness::drag(engine::Vec2 a, engine::Vec2 b, double seconds) {
    auto* d = engine::Director::getInstance();
    double step = d->getAnimationInterval();
    // 0.5 s at 1/60 s gives 30 steps. At least one is made, so a drag of zero seconds still
    // reaches `b`.
    int steps = std::max(1, static_cast<int>(std::lround(seconds / step)));
    press(a);
    for (int i = 1; i <= steps; ++i) {
        frame();
        float t = static_cast<float>(i) / steps;
        move(a + (b - a) * t);
    }
    release(b);
    frame();
}

// Two touches with their own ids lie on a horizontal line, each half the distance from the centre.
// With the centre at x 300, going from 100 to 200 moves them from 250 and 350 to 200 and 400.
void Harness::pinch(engine::Vec2 centre, float fromDistance, float toDistance, double seconds) {
    auto* d = engine::Director::getInstance();
    double step = d->getAnimationInterval();
    int steps = std::max(1, static_cast<int>(std::lround(seconds / step)));
    auto fingers = [&](float distance) {
        engine::Vec2 half(distance / 2, 0);
        return std::pair{centre - half, centre + half};
    };
    auto [a, b] = fingers(fromDistance);
    press(a, 1);
    press(b, 2);
    for (int i = 1; i <= steps; ++i) {
        frame();
        float t = static_cast<float>(i) / steps;
        // Assigns back into the pair bound above, so the releases happen at the last positions.
        std::tie(a, b) = fingers(fromDistance + (toDistance - fromDistance) * t);
        move(a, 1);
        move(b, 2);
    }
    release(a, 1);
    release(b, 2);
    frame();
}

void Harness::keyBack() {
    auto* disp = engine::Director::getInstance()->getEventDispatcher();
    disp->keyPressed(engine::KeyCode::Back);
    disp->keyReleased(engine::KeyCode::Back);
}

bool Harness::typeText(const std::string& text) {
    engine::TextField* field = engine::TextField::getAttachedField();
    return field && field->insertText(text);
}

bool Harness::deleteBackward() {
    engine::TextField* field = engine::TextField::getAttachedField();
    return field && field->deleteBackward();
}

// True means a visible node was found and tapped, not that anything claimed the touch.
bool Harness::tapNode(const std::string& name) {
    engine::Node* n = find(name);
    if (!n) return false;
    tap(centreOf(n));
    return true;
}

engine::Scene* Harness::scene() const {
    return engine::Director::getInstance()->getRunningScene();
}

// Goes through the draw order backwards, so among visible nodes of the same name the one drawn
// last, on top, wins.
engine::Node* Harness::find(const std::string& name) const {
    engine::Scene* s = scene();
    if (!s) return nullptr;
    std::vector<engine::Node*> order;
    s->visitInDrawOrder([&](engine::Node* n) { order.push_back(n); });
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if ((*it)->getName() == name && (*it)->isVisibleInTree()) return *it;
    return nullptr;
}

// Unlike find(), includes hidden nodes, and returns them in draw order.
std::vector<engine::Node*> Harness::findAll(const std::string& name) const {
    std::vector<engine::Node*> out;
    if (engine::Scene* s = scene())
        s->visitInDrawOrder([&](engine::Node* n) {
            if (n->getName() == name) out.push_back(n);
        });
    return out;
}

namespace {
// What a node covers on screen in its own space: a scroll view's content is larger than the view
// a finger can touch.
engine::Size ownSize(const engine::Node* n) {
    if (auto* v = dynamic_cast<const engine::ScrollView*>(n)) return v->getViewSize();
    return n->getContentSize();
}
}  // namespace

engine::Vec2 Harness::centreOf(const engine::Node* n) {
    engine::Size s = ownSize(n);
    return n->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
}

namespace {
// Rounds to two decimals, so 1.239 gives "1.24". The stream's default of six significant digits
// still applies: 12345.67 prints as "12345.7".
std::string num(float v) {
    std::ostringstream o;
    float r = std::round(v * 100) / 100;
    if (r == 0) r = 0;  // no "-0"
    o << r;
    return o.str();
}

void dump(const engine::Node* n, int depth, std::ostringstream& out) {
    out << std::string(depth * 2, ' ') << Harness::describeNode(n) << "\n";
    for (const engine::Node* c : n->getChildren())
        dump(c, depth + 1, out);
}
}  // namespace

// Name, tag, scale and extra text appear only when they differ from their defaults, a tag of -1
// counting as none.
std::string Harness::describeNode(const engine::Node* n) {
    std::ostringstream o;
    o << n->getTypeName();
    if (!n->getName().empty()) o << " name=" << n->getName();
    if (n->getTag() != -1) o << " tag=" << n->getTag();
    o << " pos=(" << num(n->getPositionX()) << "," << num(n->getPositionY()) << ")";
    engine::Size size = ownSize(n);
    o << " size=(" << num(size.width) << "," << num(size.height) << ")";
    o << " z=" << n->getLocalZOrder();
    if (n->getScaleX() != 1 || n->getScaleY() != 1)
        o << " scale=(" << num(n->getScaleX()) << "," << num(n->getScaleY()) << ")";
    o << " visible=" << (n->isVisible() ? 1 : 0);
    std::string extra = n->describe();
    if (!extra.empty()) o << " " << extra;
    return o.str();
}

// A null root means the running scene; with no scene the result is empty.
std::string Harness::dumpTree(const engine::Node* root) const {
    if (!root) root = scene();
    std::ostringstream out;
    if (root) dump(root, 0, out);
    return out.str();
}

bool Harness::snapshot(const std::string& path) const {
    return render::savePng(render::drawScreen(), path);
}

const std::vector<std::string>& Harness::missingAssets() const {
    return engine::MissingAssets::list();
}
const std::vector<std::string>& Harness::logLines() const {
    return engine::Log::lines();
}

}  // namespace harness
