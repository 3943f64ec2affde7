// The battle data's databases with the game's own player tables added (the four challenge tables
// among them), and a package folder and a player folder of the test's own.
#pragma once

#include <string>
#include <vector>

#include "battle/BattleFixture.h"

class ChallengeFixture : public BattleFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file of the package folder (a path relative to it), creating its folders.
    void writeAsset(const std::string& path, const std::string& bytes);
    // The definition text of the package.
    void writeDefinitions(const std::string& text) {
        writeAsset("Images/Challenge/challenge-database.txt", text);
    }

    // A definition line for a challenge with every column filled.
    static std::string challengeLine(int id, const std::string& level = "6,10");
    // The challenge ids stored, ascending.
    std::vector<int> challengeIds() const;

  public:
    // Every result row, columns as text joined by "|".
    std::vector<std::string> rowsOf(const std::string& sql) const;

  protected:
    std::string assets;
    std::string writable;
};
