// A running challenge of the island. Until challenges are built, a challenge is its type and
// where its HUD button would be; the application root lists the running ones
// (`challengeObjects`).
#pragma once

#include <memory>
#include <string>

#include "challenges/DBChallenge.h"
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

    std::string getTypeName() const override { return "Challenge"; }

    int challengeType = 0;
};
