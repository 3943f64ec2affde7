// The few texts that follow the device's language (the local notifications use them); the rest
// of the game speaks English. The texts come from "Localization/language.plist", one
// dictionary per language name.
#pragma once

#include <map>
#include <string>

class LanguageManager {
  public:
    LanguageManager() = default;
    virtual ~LanguageManager() = default;

    // Made and filled on the first call (engine thread).
    static LanguageManager* sharedManager();
    // A further instance, filled the same way; the caller owns it.
    static LanguageManager* create();
    // Fills the table for the device's language; always true, since a missing file or language
    // only leaves the table empty.
    virtual bool init();

    // The text of key in the device's language, or key itself when there is none.
    std::string getStringForKey(const std::string& key) const;

    // "english" for every code the game has no texts for.
    static std::string languageNameForCode(const std::string& code);

  private:
    std::map<std::string, std::string> texts_;
};
