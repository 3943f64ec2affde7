// A running challenge of the island. Until challenges are built, a challenge is its type and
// where its HUD button would be; the application root lists the running ones
// (`challengeObjects`).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "challenges/DBChallenge.h"
#include "engine/types.h"
#include "ui/HudFeatureNode.h"

class Challenge : public HudFeatureNode {
  public:
    static Challenge* create(int challengeType);
    using engine::Node::init;
    bool init(int challengeType);

    // Types 3 and 4 sit next to the spin button, the others on the left column.
    void showButton();
    void hideButton();
    // Removes and recreates the challenges of the current level and dates.
    static void restoreAllChallenge();
    // Runs the package's challenge definitions on the player's database when one of the challenges
    // they define has no row yet; the challenges already there keep their progress.
    static void loadDatabaseFromText();
    // Where to load a picture of a challenge from: its own folder of the package, else the
    // fallback button picture.
    static std::string challengeImageName(const std::string& fileName, int challengeid);
    // A challenge of type 3 or 4 is running: it takes the spin button's usual slot.
    static bool isChallengeMoveSpin();
    // The island object's command handler (type 2003): 1 select, 2 deselect, 3 opacity, 5 colour,
    // 6 red, 11 remove; other codes are ignored. Logged until the challenge object lands.
    void subClassFunction(int code);

    std::string getTypeName() const override { return "Challenge"; }

    // Takes the challenge's row and reads its components and units; the object keeps them.
    void loadChallengeRows(std::unique_ptr<DBChallenge> row);

    // Progress. An action of the game (a ChallengeActionKind) credits every running challenge.
    static void addRewardValueIndex(int kind, engine::Node* node, engine::Vec2 position, int amount);
    void addRewardValue(int kind, engine::Node* node, engine::Vec2 position, int amount);
    // Unlocks the next component by the type's rule.
    void setComponentActive();
    // Completes a component of the challenge at that place of the running list, and the
    // challenge itself with its last one.
    static void updateChallengeStatus(int listIndex, int componentIndex, int ignored);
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

  private:
    bool componentHasOpenUnit(int componentIndex) const;
    int unitCount(int componentIndex) const;
    void creditCurrency(int kind);
    void creditTask(int kind, int amount);
};
