// One running challenge event: an island object of type 2003 that owns the challenge's rows. A
// type-1 challenge stands on the island as a tappable picture; types 2 to 4 put a button with a
// countdown on the HUD. Opening a challenge shows the panel of its type.
//
// Rules it keeps:
// - restoreAllChallenge rebuilds every challenge object from the tables: at the island's start,
//   at a level-up from level 6, when a countdown runs out and when a challenge is completed. A
//   panel built on an old object closes itself before (or when) the object goes.
// - A challenge is level-bound when its level text is two numbers joined by ","; both bounds are
//   included. Otherwise it runs from 00:00:00 of its first day to 23:59:59 of its last day
//   ("day-month-year", local wall-clock time). A text that is not of that form makes the challenge
//   inactive, told once on the log.
// - A date-bound challenge counts its seconds left on its own one-second timer; below 0 the timer
//   stops and the restore runs on the next frame, so the object is never removed inside its own
//   tick. A level-bound one has no countdown (0 seconds left).
// - The first object stands on tiles (144, 205, 8, 8), the second on (143, 222, 8, 8), any further
//   one at the empty rectangle.
// - The object list `GameApplication::challengeObjects` names live objects only: an object that
//   goes away leaves it.
#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "challenges/DBChallenge.h"
#include "engine/types.h"
#include "island/Objects.h"
#include "ui/AlertView.h"

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
class Sprite;
}  // namespace engine

class Challenge : public Objects, public AlertViewDelegate {
  public:
    ~Challenge() override;
    // An object with the plain node initialiser only; its rows come from loadChallengeRows.
    static Challenge* create();
    static Challenge* create(int challengeid);
    using Objects::init;
    bool init(int challengeid) override;
    void removeFromParentAndCleanup(bool cleanup) override;

    // ---- the set of running challenges
    static void restoreAllChallenge();
    // Runs the package's challenge definitions on the player's database when one of the challenges
    // they define has no row yet; the challenges already there keep their progress.
    static void loadDatabaseFromText();
    // Where to load a picture of a challenge from: its own folder of the package, else the
    // fallback button picture.
    static std::string challengeImageName(const std::string& fileName, int challengeid);
    // A challenge of type 3 or 4 is running: it takes the spin button's usual slot.
    static bool isChallengeMoveSpin();
    // "day-month-year" as calendar fields (month from 0, year from 1900, midnight); none when a
    // part is not a number or the month is outside 1 to 12.
    static std::optional<struct tm> getTmFromString(const std::string& text);
    // Whether a stored challenge runs for a player level at a local wall-clock moment (seconds
    // of getTimeFromTm); `secondsLeft` receives the seconds to the end of a date-bound one.
    static bool isChallengeActive(const DBChallenge& row, int playerLevel, int64_t localNow,
                                  int& secondsLeft);
    // The local wall-clock moment now, in the seconds the date texts are compared in.
    static int64_t localNow();

    // The running challenge object at the current selection, or null.
    static Challenge* selectedChallenge();

    // ---- start-up popup, HUD button and opening
    bool isStartUpEnable() const { return challengeType == 2 || challengeType == 3; }
    void loadStartUpPanel();
    void showButton();
    void hideButton();
    void highLightSelf();
    void challengeCallBack(engine::Ref* sender);
    bool isVillageEnable() const { return !isHudChallenge(); }
    bool isHudChallenge() const { return challengeType == 2 || challengeType == 3 || challengeType == 4; }

    // The island object's command handler (type 2003): 1 select, 2 deselect, 3 opacity, 5 colour,
    // 6 red, 11 remove; other codes are ignored.
    void subClassFunction(ObjectProtocolCode code) override;
    void resetHighLightSelf();
    void setObjectOpacity();
    void setOriginalColor();
    void setRedObject();
    void removeObjectMySelf();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    void alertViewCallBack(int alertTag, int buttonIndex) override;

    std::string getTypeName() const override { return "Challenge"; }

    // Takes the challenge's row and reads its components and units; the object keeps them.
    void loadChallengeRows(std::unique_ptr<DBChallenge> row);
    int challengeId() const { return challenge ? challenge->challengeid : 0; }
    // A picture of this challenge (challengeImageName with its id).
    std::string imageOf(const std::string& fileName) const;

    // Progress. An action of the game (a ChallengeActionKind) credits every running challenge.
    static void addRewardValueIndex(int kind, engine::Node* node, engine::Vec2 position, int amount);
    void addRewardValue(int kind, engine::Node* node, engine::Vec2 position, int amount);
    // Unlocks the next component by the type's rule.
    void setComponentActive();
    // Completes a component of the challenge at that place of the running list, and the
    // challenge itself with its last one.
    static void updateChallengeStatus(int listIndex, int componentIndex, int ignored);
    // The writes of updateChallengeStatus alone, for a step that stores them with what it pays:
    // true when the whole challenge is completed, and the caller rebuilds the running set
    // (restoreAllChallenge) once the step is stored.
    static bool storeChallengeStatus(int listIndex, int componentIndex);
    // After a step that was not stored: every running challenge's rows, and the currencies, read
    // back in place from the player's database (a row that cannot be read keeps what memory has),
    // so panels that point at them show what is stored.
    static void reloadStoredRows();
    // 1 in progress, 2 all units done, 3 completed, 4 locked.
    int getComponentStatus(int componentIndex) const;
    // The component the player works on, or -1.
    int getActiveComponent() const;
    std::vector<int> getUnitIndexForComponent(int componentIndex) const;
    std::vector<int> getActiveChallengeUnitIndex() const;
    // The started, unfinished step of a battle path, or null.
    DBChallengeUnit* getChallenge2CurrentUnit() const;
    // The gem price of a component's reward, less the share of its units done: "2,<gems>".
    std::string getComponentPrice(int componentIndex) const;
    // Gems to skip the rest of a task.
    int getChallengeSkipCost(int ignored, int unitIndex) const;
    static std::string getHintsChallengeIndex(int kind);

    // Opponents. The team of battle n (from 0) of the type-1 battle map, before it is fought.
    void insertChallenge1Opponent(int n);
    // The team of the battle path's current step, written once per step.
    void insertChallenge2Opponent();

    int challengeType = 0;
    std::unique_ptr<DBChallenge> challenge;
    std::vector<std::unique_ptr<DBChallengeComponent>> components;
    // Grouped by component in component order, by unit order inside each: unit indices count here.
    std::vector<std::unique_ptr<DBChallengeUnit>> units;
    std::string artFolder;
    engine::Sprite* islandSprite = nullptr;
    bool countdownRunning = false;
    int secondsLeft = 0;
    engine::MenuItemSprite* hudButton = nullptr;
    engine::Menu* hudMenu = nullptr;
    engine::Label* hudLabel = nullptr;

  private:
    bool componentHasOpenUnit(int componentIndex) const;
    int unitCount(int componentIndex) const;
    void creditCurrency(int kind);
    void creditTask(int kind, int amount);
    void addSprite();
    void loadTimeInfo();
    void updateTimeLeft(float elapsed);
    void loadChallengeHudButton();
    bool hudHoldsMenu() const;
};
