// The base of every object placed on the island. For now it holds the level and age conversions
// that the row layer and the start-up data already need.
#pragma once

#include <string>

class DBMyProduct;
class DBProduct;

class Objects {
  public:
    // Owned products and workers store four times their level.
    static int getLevelFactor(int level);
    // The stored level factor divided by 4, toward zero: 0 to 3 are an egg.
    static int getProductLevel(const DBMyProduct* row);
    // Age index of a dragon level: 1-3 young (0), 4-6 (1), anything else adult (2).
    static int getAgeValue(int level);
    static int getAgeValue(const DBMyProduct* owned);
    // "a", "b" or "c" for ages 0, 1 and 2; "b" for anything else.
    static std::string getAgeSuffix(int age);
    // The icon picture of a catalogue product (folder included), at its first age stage for a
    // dragon: the picture the catalogue shows.
    static std::string getIconName(const DBProduct* product);
    // The icon at an age stage; only dragons have one per stage.
    static std::string getIconName(const DBProduct* product, int stage);
    // Code 2 first closes the shared panel, then ends the selection. No island object can be
    // selected yet, so nothing else happens.
    static void callFunctionSelectedObject(int code);
    // Closes the panel that an island object shares with the HUD (the settings strip slides out).
    static void removeSharedPanel();
};
