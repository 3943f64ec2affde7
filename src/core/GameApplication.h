// The application root: the one object the engine drives and where the game finds what is shared.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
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
class Objects;
class IsLandUnlock;
class Challenge;
class DailyTaskData;
class OwnedLists;
class DBProduct;
class DBMyProduct;
class DBResources;
class DBChallengeResources;
class DBMyBreed;
class DBMyIsland;
class DBIslandInfo;
class DBMyHuman;
class DBHumanInfo;
class DBMyFighter;
class DBFighterAttributes;
class DBOrbs;
class DBMyOrb;

// The rows of a list are shared, so that a row a caller still holds stays valid (with its old
// values) when the list is rebuilt.
template <class Row>
using RowList = std::vector<std::shared_ptr<Row>>;

class GameApplication : public engine::Application {
  public:
    GameApplication();
    ~GameApplication() override;

    // The one instance; valid from launch on.
    static GameApplication* sharedApplication();

    bool applicationDidFinishLaunching() override;
    // Background and foreground stop and start the frame loop (every change is already written
    // to the database or the settings store when it happens) and tell the score bar, whose pack
    // clock does not tick while the game is away.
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

    // The start-up data load, once per process on the loading scene's worker thread. It ends by
    // calling the completion handler on that thread, with false when the player's data could not
    // be made ready (a database that will not open, a player row that cannot be stored); the
    // handler hands over to the engine thread itself.
    void loadAllData();
    // Refreshes the copy of the shipped database in the writable folder.
    void createEditableCopyOfDatabaseBinaryIfNeeded();
    // Opens the shipped copy, makes the player's database on the first run and opens it. A file
    // that will not open as a database leaves its handle null and is not touched.
    void createEditableCopyOfDatabaseIfNeeded();
    // "1.2.10" -> 10210: two digits per component (three above 99), "00" for a missing one.
    static int getAppVersion(const std::string& version);

    // Called on the load's thread between the stages of the start-up load, with the stage's name
    // ("billing started", "databases open", "settings read", "step begun", "player read", "schema
    // updated", "lists filled", "done"): tests deliver a report from there, at an exact moment of
    // the load. None by default.
    using LoadStageHook = std::function<void(const std::string& stage)>;
    static void setLoadStageHook(LoadStageHook hook);
    // Version codes and the migrations of older installations.
    void initUserDefaults();
    // Stores the current version in the settings and records its code in the player's database;
    // the load does so once the player row and the migrations are in place.
    void storeCurrentVersion();
    // The game's own tables and the special buildings of the build variant.
    void updateDBSchema();
    // Analytics and remote configuration, member defaults, and every list filled.
    void initVariable();

    // The new player's row and default island, all in one transaction. Runs at most once per
    // process: when the player row cannot be stored nothing else is written and the load fails.
    void addNewUser();
    void addDefaultMap();
    void addDefaultObject();
    // The variant's field of obstacles; old players get it again with the new island look.
    void addDefaultOuterDecor();
    // One owned product standing on the island; returns it with its new key (0 when not stored).
    std::unique_ptr<DBMyProduct> insertDefaultProduct(int productId, int level, int tileX, int tileY);

    // The in-memory lists, rebuilt from the player's database.
    void reloadAllResources();
    void reloadAllChallengeResources();
    void reloadObjects();
    void addProductInArray(std::shared_ptr<DBMyProduct> row);
    // Empties the owned-product lists (not the island objects, which the island removes).
    void removeProductFromArray();
    void reloadActiveBreed();
    void reloadHumans();
    void addHumanInArray(std::shared_ptr<DBMyHuman> row);
    void removeHumanFromArray();
    void reloadIsLandUnlock();
    // Also gives every catalogue orb its player row when it has none yet.
    void reloadOrbs();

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
    // The campaign map whose battle list is shown.
    int selectedMapId = 0;
    // Set when a battle's results return to the campaign lists without a doubled reward, so they
    // offer an interstitial.
    bool interstitialOnReturn = false;
    std::string currentPanelName;
    std::function<void(bool)> completionHandler;
    std::vector<int> selectedObjectIds;
    // The orb the next orb panel selects on opening; -1 when unset.
    int orbToGather = -1;
    // The move list: for a hatched dragon, the list index of the nursery it leaves; for a dragon
    // moving between habitats, the dragon's index and the source habitat's.
    std::vector<int> movingDragon;
    // The dragon the info panel shows: entry 0 is its index in the dragon lists.
    std::vector<int> infoSelection;
    // A dragon chosen for breeding from its panel (its my_productid): the cross-breed panel starts
    // with it as the left parent, and clears the flag when it closes.
    bool breedPreselected = false;
    int breedPreselectedRowId = 0;

    // Owned products by main category, each beside the catalogue rows of its entries (same
    // index) and, for most, the island objects made from them (not owned here).
    RowList<DBMyProduct> farmProducts;
    RowList<DBProduct> farmProductInfos;
    std::vector<Objects*> farmObjects;
    RowList<DBMyProduct> productionProducts;
    RowList<DBProduct> productionProductInfos;
    std::vector<Objects*> productionObjects;
    // Hatched dragons (level 1 and up), with their fighter and attribute rows at the same index.
    RowList<DBMyProduct> dragonProducts;
    RowList<DBProduct> dragonProductInfos;
    std::vector<Objects*> dragonObjects;
    RowList<DBMyFighter> dragonFighters;
    RowList<DBFighterAttributes> dragonFighterAttributes;
    RowList<DBMyProduct> eggProducts;
    RowList<DBProduct> eggProductInfos;
    RowList<DBMyProduct> habitatProducts;
    RowList<DBProduct> habitatProductInfos;
    std::vector<Objects*> habitatObjects;
    RowList<DBMyProduct> decorProducts;
    RowList<DBProduct> decorProductInfos;
    std::vector<Objects*> decorObjects;
    RowList<DBMyProduct> obstacleProducts;
    RowList<DBProduct> obstacleProductInfos;
    std::vector<Objects*> obstacleObjects;
    RowList<DBMyProduct> nurseryProducts;
    RowList<DBProduct> nurseryProductInfos;
    std::vector<Objects*> nurseryObjects;
    RowList<DBMyProduct> breedLabProducts;
    RowList<DBProduct> breedLabProductInfos;
    std::vector<Objects*> breedLabObjects;
    RowList<DBMyProduct> specialProducts;
    RowList<DBProduct> specialProductInfos;
    std::vector<Objects*> specialObjects;
    RowList<DBMyProduct> otherProducts;
    RowList<DBProduct> otherProductInfos;
    std::vector<Objects*> otherObjects;
    // Whatever its category, a product in the inventory is in these lists only.
    RowList<DBMyProduct> inventoryProducts;
    RowList<DBProduct> inventoryProductInfos;

    RowList<DBResources> resourceList;
    RowList<DBChallengeResources> challengeResourceList;
    RowList<DBMyBreed> activeBreeds;
    RowList<DBMyIsland> lockedIslands;
    RowList<DBIslandInfo> lockedIslandInfos;
    RowList<DBMyIsland> islands;
    RowList<DBIslandInfo> islandInfos;
    std::vector<Objects*> islandLockObjects;  // the locks of the locked islands (type 2002)
    RowList<DBMyHuman> builderHumans;
    RowList<DBHumanInfo> builderHumanInfos;
    RowList<DBMyHuman> otherHumans;
    RowList<DBHumanInfo> otherHumanInfos;
    RowList<DBOrbs> orbCatalogue;
    RowList<DBMyOrb> ownedOrbs;  // the player's row of each catalogue orb, same index
    std::vector<engine::Node*> habitatOptions;
    std::vector<engine::Node*> nurseryOptions;
    RowList<DBProduct> pendingPlacementList;
    std::vector<Challenge*> challengeObjects;
    RowList<DailyTaskData> dailyTaskList;

  private:
    bool loadPlayerData();
    void finishLoad(bool loaded);
    void runMigrationA();
    void runMigrationB();
    void runSchemaStatement(const std::string& sql);
    void emptyLists();
    void closeLoadedDatabases();

    bool newUserAttempted_ = false;
    // A new player's island was written: its volumes are stored with the version.
    bool newPlayerVolumesPending_ = false;
    // The handles this object opened itself, closed with it.
    sqlite3* openedUserDatabase_ = nullptr;
    sqlite3* openedReferenceDatabase_ = nullptr;
    // The bytes of the shipped copy when its refresh knows them (it wrote them or found them in
    // place); a first start makes the player's database from them instead of reading the file again.
    std::vector<unsigned char> shippedCopyBytes_;
    // What the row layer reads of these lists, installed for the life of the load's data.
    std::unique_ptr<OwnedLists> listsView_;
};
