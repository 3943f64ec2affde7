#include "core/GameApplication.h"

#include "core/IntroScene.h"
#include "core/PlayerReports.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <utility>

#include "battle/FighterCalAttributes.h"
#include "bridges/JavaNatives.h"
#include "bridges/config/Config.h"
#include "core/db/GameReports.h"
#include "core/db/OwnedLists.h"
#include "core/db/Statement.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/texture.h"
#include "island/GameHud.h"
#include "island/GameNode.h"
#include "island/HudReports.h"
#include "ui/UiHooks.h"
#include "ui/VELKScoreBar.h"

namespace {

GameApplication* sInstance = nullptr;
// What the row layer reports goes to the island while a launched game runs.
HudReports sHudReports;

struct ScaleRow {
    float minWidth;
    float minHeight;
    float scale;
};

// The first row whose both minimums the window meets wins.
constexpr ScaleRow kScaleTable[] = {
    {2048, 1280, 2.0f}, {1792, 1120, 1.75f}, {1536, 960, 1.5f}, {1280, 800, 1.25f}, {1152, 720, 1.125f},
    {960, 640, 1.0f},   {840, 560, 0.875f},  {720, 480, 0.75f}, {480, 320, 0.5f},
};
constexpr float kSmallestScale = 0.4f;

}  // namespace

GameApplication::GameApplication() {
    // The Java part's native initialisation makes this object; its natives go live with it.
    sInstance = this;
    registerJavaNatives();
}

GameApplication::~GameApplication() {
    // A test or the host ends a run and launches again in the same process: the next run must
    // find the database files free and the row layer back on its own lists.
    if (listsView_ && &OwnedLists::shared() == listsView_.get()) OwnedLists::install(nullptr);
    if (&GameReports::shared() == &sHudReports) GameReports::install(nullptr);
    closeLoadedDatabases();
    if (sInstance == this) sInstance = nullptr;
}

GameApplication* GameApplication::sharedApplication() {
    return sInstance;
}

bool GameApplication::applicationDidFinishLaunching() {
    sInstance = this;
    auto* director = engine::Director::getInstance();
    // The view is the platform's and its design size always equals its frame size, so a point
    // is a pixel and nothing is letterboxed.
    director->setAnimationInterval(1.0 / 60);
    setDeviceScaleFloat();
    GameReports::install(&sHudReports);
    UiHooks::setHudNodeSource([] {
        GameApplication* app = sharedApplication();
        return app ? static_cast<engine::Node*>(app->currentHud) : nullptr;
    });
    // The player's data is the start-up load's until it hands over: the Java side's reports wait.
    PlayerReports::hold();
    // Before the loading scene, so that its tips already see the build variant.
    Config::sharedManager();
    // Fighter attribute boxes show the level-scaled values of the fight calculation.
    FighterCalAttributes::installFighterInfoSource();
    engine::log("GameApplication launch %dx%d scale %g variant %d", static_cast<int>(winSize.width),
                static_cast<int>(winSize.height), static_cast<double>(scaleFactor), appVariant);

    director->runWithScene(IntroScene::createScene());
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    if (VELKScoreBar* bar = VELKScoreBar::sharedManager()) bar->didEnterBackground();
    if (currentGameNode) currentGameNode->didEnterBackground();
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    if (VELKScoreBar* bar = VELKScoreBar::sharedManager()) bar->willEnterForeground();
    if (currentGameNode) currentGameNode->willEnterForeground();
}

void GameApplication::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.red = 8;
    attrs.green = 8;
    attrs.blue = 8;
    attrs.alpha = 8;
    attrs.depth = 24;
    attrs.stencil = 8;
    attrs.multisampling = false;
    engine::Application::setGLContextAttrs(attrs);
}

void GameApplication::setDeviceScaleFloat() {
    auto* director = engine::Director::getInstance();
    winSize = director->getFrameSize();
    safeAreaRect = director->getSafeAreaRect();
    touchMode = 1;
    scaleFactor = kSmallestScale;
    for (const auto& row : kScaleTable) {
        if (winSize.width >= row.minWidth && winSize.height >= row.minHeight) {
            scaleFactor = row.scale;
            break;
        }
    }
}

engine::Rect GameApplication::getUIRect() const {
    return engine::Director::getInstance()->getSafeAreaRect();
}

void GameApplication::setCompletionHandler(std::function<void(bool)> handler) {
    completionHandler = std::move(handler);
}

std::vector<std::string> GameApplication::componentSeparatedByString(const std::string& text,
                                                                     const std::string& separator) {
    std::vector<std::string> parts;
    // An empty separator would match everywhere; the whole text is then its only part.
    if (separator.empty()) {
        parts.push_back(text);
        return parts;
    }
    size_t start = 0;
    for (size_t p = text.find(separator); p != std::string::npos; p = text.find(separator, start)) {
        parts.push_back(text.substr(start, p - start));
        start = p + separator.size();
    }
    parts.push_back(text.substr(start));
    return parts;
}

std::vector<std::string> GameApplication::componentSeparatedByWord(const std::string& text,
                                                                   const std::string& separator) {
    return componentSeparatedByString(text, separator);
}

std::string GameApplication::convertCharPointerToString(const char* text) {
    return text ? std::string(text) : "";
}

std::string GameApplication::convertCharToString(const unsigned char* text) {
    return text ? std::string(reinterpret_cast<const char*>(text)) : "";
}

std::string GameApplication::capitalizeWord(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string GameApplication::capitalize(std::string text) {
    if (text.empty()) return text;
    if (text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    for (size_t i = 1; i < text.size(); ++i)
        if (text[i] >= 'A' && text[i] <= 'Z') text[i] = static_cast<char>(text[i] - 'A' + 'a');
    return text;
}

std::string GameApplication::replaceAll(std::string text, const std::string& from, const std::string& to) {
    if (from.empty()) return text;
    size_t position = 0;
    while ((position = text.find(from, position)) != std::string::npos) {
        text.replace(position, from.size(), to);
        position += to.size();
    }
    return text;
}

bool GameApplication::isContainObject(engine::Node* parent, engine::Node* node) {
    if (!parent) return false;
    for (engine::Node* child : parent->getChildren())
        if (child == node) return true;
    return false;
}

int GameApplication::randomIntBetween(int low, int high) {
    // Unsigned on purpose: the full int range gives n == 0, and wrap-around stays defined.
    const uint32_t n = static_cast<uint32_t>(high) - static_cast<uint32_t>(low) + 1u;
    const uint32_t r = engine::arc4random();
    return static_cast<int>(static_cast<uint32_t>(low) + (n == 0 ? r : r % n));
}

float GameApplication::randomFloatBetween(float low, float high) {
    const double r = static_cast<double>(engine::rand()) / 2147483648.0;
    float value = static_cast<float>(static_cast<double>(low) + (static_cast<double>(high) - low) * r);
    // Rounding to float could land on high itself, which callers take as out of range.
    if (high > low && value >= high) value = std::nextafter(high, low);
    return value;
}

int64_t GameApplication::getTime() {
    return engine::DeviceClock::now();
}

struct tm* GameApplication::getCurrentDateAndTime() {
    struct tm* now = engine::DeviceClock::localNow();
    now->tm_mon += 1;
    now->tm_year += 1900;
    return now;
}

std::string GameApplication::getCurrentDate() {
    const struct tm* now = getCurrentDateAndTime();
    char text[40];
    std::snprintf(text, sizeof text, "%d-%02d-%02d", now->tm_year, now->tm_mon, now->tm_mday);
    return text;
}

int64_t GameApplication::getTimeFromTm(const struct tm* t) {
    if (!t) return -1;
    // 64-bit throughout, so dates past January 2038 stay right; months out of range move whole
    // years (12 is January of the next year) and no time zone is applied.
    const int64_t seconds = engine::DeviceClock::fromUtc(*t);
    return seconds < 0 ? -1 : seconds;
}

std::vector<std::string> GameApplication::loadFileString(const std::string& path) {
    std::vector<std::string> lines;
    // Read only: the asset package's files cannot be opened for writing.
    std::ifstream file(path, std::ios::in);
    if (!file.is_open()) return lines;
    std::string line;
    while (std::getline(file, line))
        lines.push_back(line);
    return lines;
}

void GameApplication::executeTextFile(const std::string& path) {
    executeQuery(loadFileString(path));
}

void GameApplication::executeQuery(const std::vector<std::string>& statements) {
    if (!UserDatabase) return;
    // Each statement stands alone: one that fails is skipped without a word and the next runs.
    for (const auto& text : statements) {
        db::Statement statement(UserDatabase, text.c_str());
        if (statement.prepared()) statement.stepDone();
    }
}

void GameApplication::cacheImages(const std::string& path, std::function<void(bool)> done) {
    if (!engine::FileUtils::getInstance()->isFileExist(path)) {
        engine::log("Does not exist imagePath: %s", path.c_str());
        engine::MissingAssets::record(path);
        if (done) done(true);
        return;
    }
    engine::Director::getInstance()->getTextureCache()->addImageAsync(
        path, [done = std::move(done)](engine::Texture2D* texture) {
            engine::log(texture ? "texture load successfully" : "texture not loaded successfully");
            if (done) done(true);
        });
}
