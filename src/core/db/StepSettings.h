// The settings store as a step that pays, charges or records a claim writes it. Inside an action
// open on the player's database (a db::Transaction), a key is kept with the action's rows: set in
// the store once the action commits, dropped when it rolls back, and set at the next start when
// the process dies in between. Outside an action it is set in the store at once.
//
// Reads see the open action's own writes first, so a step can read back what it wrote; every
// other reader sees the store, which changes only when the action has committed.
#pragma once

#include <cstdint>
#include <string>

namespace db {

class StepSettings {
  public:
    static void setBoolForKey(const std::string& key, bool value);
    static void setIntegerForKey(const std::string& key, int value);
    static void setInt64ForKey(const std::string& key, int64_t value);
    static void setFloatForKey(const std::string& key, float value);
    static void setDoubleForKey(const std::string& key, double value);
    static void setStringForKey(const std::string& key, const std::string& value);
    static void deleteValueForKey(const std::string& key);
    // Writes the settings store to its file when `key` went to the store at once; a key kept with
    // an open action is written by its commit.
    static void flushUnlessKept(const std::string& key);

    static bool getBoolForKey(const std::string& key, bool defaultValue = false);
    static int getIntegerForKey(const std::string& key, int defaultValue = 0);
    static int64_t getInt64ForKey(const std::string& key, int64_t defaultValue = 0);
    static double getDoubleForKey(const std::string& key, double defaultValue = 0);
    static std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
};

}  // namespace db
