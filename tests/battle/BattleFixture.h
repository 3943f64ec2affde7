// The databases of DbFixture with the battle tables added: the shipped ones (elements, factors,
// maps, battles, powers, fighter attributes) on the reference handle and, as the player's copy
// holds them too, on the user handle, beside the player's fighter and progress tables.
#pragma once

#include <string>
#include <vector>

#include "core/db/DbFixture.h"

class BattleFixture : public DbFixture {
  protected:
    void SetUp() override;

    void addElement(int id, double weight);
    void addFactor(int hitting, int hit, double factor);
    void addMap(int id, int group, int order, const std::string& name = "Map");
    void addBattle(int id, int mapId, const std::string& stage, const std::string& reward = "1,100");
    void addPower(int id, int stamina);
    void addAttributes(int productId, int attack, int defence, int elemental, int stamina, int accuracy = 80);
    // A dragon of the catalogue (category 3).
    void addDragon(int id, int element, const std::string& extraElements = "0",
                   const std::string& unlock = "1");
    // A fighter row of the player's; answers its my_fighterid.
    int addFighter(int productId, int level, const std::string& teams = "0", const std::string& slots = "0");

    // Every result row, columns as text joined by "|".
    static std::vector<std::string> rows(sqlite3* db, const std::string& sql);
};

extern const char* const kBattleShippedSchema;
extern const char* const kBattlePlayerSchema;
