// The application root: the one object the engine drives and where the game finds what is shared.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/types.h"

namespace engine {
class Node;
}

class GameNode;
class GameHud;
class StorePanel;

class GameApplication : public engine::Application {
  public:
    GameApplication();
    ~GameApplication() override;

    // The one instance; valid from launch on.
    static GameApplication* sharedApplication();

    bool applicationDidFinishLaunching() override;
    // Background and foreground only stop and start the frame loop: every change is already
    // written to the database or the settings store when it happens.
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void initGLContextAttrs() override;

    // Chooses scaleFactor from the window size, sets touchMode to 1 and keeps the window size
    // and the safe area.
    void setDeviceScaleFloat();
    engine::Rect getUIRect() const;
    bool isTestMode() const { return false; }
    void initGameObjects() {}
    void setCompletionHandler(std::function<void(bool)> handler);

    // Texts. Splitting keeps empty parts: the list always has one entry more than the text
    // has separators, and callers that skip empty parts test for them.
    static std::vector<std::string> componentSeparatedByString(const std::string& text,
                                                               const std::string& separator);
    static std::vector<std::string> componentSeparatedByWord(const std::string& text,
                                                             const std::string& separator);
    static std::string convertCharPointerToString(const char* text);
    static std::string convertCharToString(const unsigned char* text);
    static std::string capitalizeWord(std::string text);
    static std::string capitalize(std::string text);
    // Replaced text is not searched again, so "a" -> "aa" over "aaa" gives six letters.
    static std::string replaceAll(std::string text, const std::string& from, const std::string& to);

    // Whether node is one of parent's direct children (engine thread).
    static bool isContainObject(engine::Node* parent, engine::Node* node);

    // Random numbers: both bounds included, from the strong source.
    static int randomIntBetween(int low, int high);
    // From the standard pseudo-random generator: low is possible, high is not.
    static float randomFloatBetween(float low, float high);

    // Whole seconds of the device clock.
    static int64_t getTime();
    // The local time now with its month counted from 1 and its year in full, in the
    // platform's shared structure (the next call overwrites it).
    static struct tm* getCurrentDateAndTime();
    // Today's local date as year-MM-DD.
    static std::string getCurrentDate();
    // Seconds since 1970 of a broken-down time taken as UTC (year from 1900, month from 0);
    // -1 when the result would be negative.
    static int64_t getTimeFromTm(const struct tm* t);

    // The lines of a text file, without their newline; empty when it cannot be opened.
    static std::vector<std::string> loadFileString(const std::string& path);
    // Runs every line of a text file as one statement on the player's database.
    void executeTextFile(const std::string& path);
    // Runs each statement once on the player's database; a failing one is skipped.
    void executeQuery(const std::vector<std::string>& statements);
    // Preloads an image into the texture cache; done(true) follows on the engine thread, at
    // once when the file does not exist.
    static void cacheImages(const std::string& path, std::function<void(bool)> done);

    engine::Size winSize;
    engine::Rect safeAreaRect;
    float scaleFactor = 0;
    // IslandState: 1 normal play, 3 placing, 7 moving, 8 selling a dragon, 10 egg to a nursery,
    // 11 habitat for a hatched dragon, 12 dragon to another habitat, 13 to the inventory,
    // 14 out of the inventory.
    int touchMode = 0;
    GameNode* currentGameNode = nullptr;
    GameHud* currentHud = nullptr;
    bool hudReady = false;
    bool objectTouchTaken = false;
    bool spinOpenedFromHud = false;
    bool inventoryNoticePending = false;
    int viewMode = 0;
    int appVariant = 0;
    std::string themeWord;
    int teamSize = 0;
    int previousVersionCode = 0;
    int currentVersionCode = 0;
    bool newLookPending = false;
    sqlite3* UserDatabase = nullptr;
    sqlite3* ReferenceDatabase = nullptr;
    StorePanel* resourcePromptPanel = nullptr;
    int resourcePromptPanelId = -1;
    std::string elementFilter;
    bool elementFilterChanged = false;
    std::string battleKey;
    std::string currentPanelName;
    std::function<void(bool)> completionHandler;
    std::vector<int> selectedObjectIds;
};
