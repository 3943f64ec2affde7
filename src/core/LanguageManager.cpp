/*
 * Turns the device's language code into a dictionary name, copies that dictionary into memory at
 * init and answers look-ups from the copy alone. A missing application object, file, language or
 * key each has a fallback, so callers need no error handling. The language is read only in init,
 * so a later change on the device does not reach a table already filled.
 */
#include "core/LanguageManager.h"

#include <utility>

#include "core/GlobalConstants.h"
#include "core/SharedManager.h"
#include "engine/application.h"
#include "engine/log.h"
#include "engine/plist.h"

namespace {

SharedManager<LanguageManager> sLanguageManager("LanguageManager");

}  // namespace

LanguageManager* LanguageManager::sharedManager() {
    return sLanguageManager.get();
}

LanguageManager* LanguageManager::create() {
    return createManager<LanguageManager>();
}

std::string LanguageManager::languageNameForCode(const std::string& code) {
    // Codes are compared exactly, so a region suffix ("pt-BR") falls back to English.
    static const std::pair<const char*, const char*> kLanguages[] = {
        {"id", "indonesian"}, {"in", "indonesian"}, {"vi", "vietnamese"}, {"bn", "bengali"},
        {"hi", "hindi"},      {"th", "thai"},       {"pt", "portuguese"}, {"es", "spanish"},
        {"ko", "korean"},     {"zh", "chinese-sm"}, {"de", "german"},     {"fr", "french"},
        {"ja", "japanese"},   {"tr", "turkish"},    {"ar", "arabic"},     {"it", "italian"},
        {"ru", "russian"},    {"fil", "filipino"},  {"fi", "filipino"},
    };
    // "pt" matches a row and gives "portuguese"; "en" has no row and reaches the default below.
    for (const auto& [languageCode, name] : kLanguages)
        if (code == languageCode) return name;
    return "english";
}

bool LanguageManager::init() {
    // Emptied first, so that a repeated init leaves no texts of an earlier language behind.
    texts_.clear();
    const engine::Application* app = engine::Application::getInstance();
    const std::string language = languageNameForCode(app ? app->getCurrentLanguageCode() : "en");
    const std::string file = GlobalConstants::LocalizationPath + "language.plist";

    // A missing or broken file reads as an empty dictionary (the reader logs why).
    const engine::ValueMap languages = engine::getValueMapFromFile(file);
    const auto entry = languages.find(language);
    // An entry that is not a dictionary is treated like a missing one, before asValueMap is called
    // on it.
    if (entry == languages.end() || entry->second.getType() != engine::Value::Type::Map) {
        engine::log("LanguageManager: no texts for \"%s\" in %s; texts are shown untranslated",
                    language.c_str(), file.c_str());
        return true;
    }
    for (const auto& [key, text] : entry->second.asValueMap())
        texts_[key] = text.asString();
    return true;
}

std::string LanguageManager::getStringForKey(const std::string& key) const {
    const auto it = texts_.find(key);
    return it == texts_.end() ? key : it->second;
}
