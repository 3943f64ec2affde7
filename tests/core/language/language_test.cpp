/*
 * Checks how LanguageManager turns the device's language code into a table of texts and answers
 * keys from it. The fixture tests write their own plist into a temporary folder, set the code and
 * then ask for the shared manager. That order matters, because the table is read when the manager
 * is first made and later changes of code or file do not reach it. The last test leaves the
 * manager out and checks the sample package's own plist.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/GameApplication.h"
#include "core/LanguageManager.h"
#include "engine/application.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/plist.h"
#include "engine/registry.h"
#include "engine/threading.h"
#include "java/bridge.h"
#include "testing/harness.h"

namespace {

class LanguageTest : public ::testing::Test {
  protected:
    // The shared state is cleared before the application is made, and the search path is set after
    // the clearing, so the manager finds only this test's folder.
    void SetUp() override {
        clean();
        app = std::make_unique<GameApplication>();
        folder = harness::makeTempDir("velk-language");
        std::filesystem::create_directories(folder + "Localization");
        engine::FileUtils::getInstance()->setSearchPaths({folder});
    }
    // The application goes before the registry is reset, the reverse of SetUp. The language code
    // is process-wide and managerFor changes it, so it is put back to English for the tests that
    // follow.
    void TearDown() override {
        app.reset();
        clean();
        harness::removeTree(folder);
        engine::Application::setLanguageCode("en");
    }
    static void clean() {
        engine::setEngineThread();
        engine::drainEngineThreadQueue();
        engine::Registry::resetAll();
        java::Bridge::resetAll();
        engine::Log::clear();
    }
    void writeLanguageFile(const std::string& text) const {
        // The stream is a temporary: it closes at the end of the statement, so the text is on the
        // disk before a manager reads it. Opening it replaces an earlier file.
        std::ofstream(folder + "Localization/language.plist") << text;
    }
    static LanguageManager* managerFor(const std::string& code) {
        // The code must be set before sharedManager() is called. Once the shared manager exists, a
        // new code no longer changes its texts.
        engine::Application::setLanguageCode(code);
        return LanguageManager::sharedManager();
    }

    std::unique_ptr<GameApplication> app;
    std::string folder;
};

// Only the Portuguese text differs from its key, so getting it back proves that the Portuguese
// table was read. The second key is left out there to test a missing entry.
constexpr char kTwoLanguages[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
    <key>english</key>
    <dict>
        <key>Tap to Feed</key><string>Tap to Feed</string>
        <key>Come and claim now</key><string>Come and claim now</string>
    </dict>
    <key>portuguese</key>
    <dict>
        <key>Tap to Feed</key><string>Toque para alimentar</string>
    </dict>
</dict>
</plist>
)";

TEST(LanguageNames, DeviceCodesAreComparedExactly) {
    // Nothing is trimmed or lower-cased: "pt-BR" and "PT" both end at English, as do the empty
    // code and "pl". Two codes may share a language, as "id" and "in" do.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"pt", "portuguese"}, {"pl", "english"},    {"en", "english"},    {"", "english"},
        {"id", "indonesian"}, {"in", "indonesian"}, {"zh", "chinese-sm"}, {"fil", "filipino"},
        {"fi", "filipino"},   {"ar", "arabic"},     {"pt-BR", "english"}, {"PT", "english"},
    };
    for (const auto& [code, language] : cases)
        EXPECT_EQ(LanguageManager::languageNameForCode(code), language) << "code " << code;
}

TEST_F(LanguageTest, TextsComeFromTheDevicesLanguageAndMissingKeysAnswerThemselves) {
    writeLanguageFile(kTwoLanguages);
    LanguageManager* pt = managerFor("pt");
    EXPECT_EQ(pt->getStringForKey("Tap to Feed"), "Toque para alimentar");
    // English has this one, Portuguese does not: no fallback to another language.
    EXPECT_EQ(pt->getStringForKey("Come and claim now"), "Come and claim now");
    EXPECT_EQ(pt->getStringForKey("Not a key anywhere"), "Not a key anywhere");
    EXPECT_EQ(pt->getStringForKey(""), "");
    // A missing key is answered silently. The manager's log line is for a language whose whole
    // table could not be had.
    EXPECT_FALSE(engine::Log::contains("LanguageManager"));
}

TEST_F(LanguageTest, AnUnknownCodeReadsTheEnglishTexts) {
    writeLanguageFile(kTwoLanguages);
    LanguageManager* pl = managerFor("pl");
    EXPECT_EQ(pl->getStringForKey("Tap to Feed"), "Tap to Feed");
    EXPECT_EQ(pl->getStringForKey("Come and claim now"), "Come and claim now");
}

TEST_F(LanguageTest, TheTableIsReadOnceAndKeptForTheProcess) {
    writeLanguageFile(kTwoLanguages);
    LanguageManager* first = managerFor("pt");
    engine::Application::setLanguageCode("en");
    EXPECT_EQ(LanguageManager::sharedManager(), first);
    // The code is "en" by now, yet the answer is still Portuguese, because the first call fixed
    // the table.
    EXPECT_EQ(first->getStringForKey("Tap to Feed"), "Toque para alimentar");

    // A further instance reads the language as it is now.
    std::unique_ptr<LanguageManager> other(LanguageManager::create());
    EXPECT_NE(other.get(), first);
    EXPECT_EQ(other->getStringForKey("Tap to Feed"), "Tap to Feed");
}

TEST_F(LanguageTest, ABrokenOrAbsentFileLeavesTheKeysAndSaysSo) {
    // An empty text stands for no file at all; the loop below then skips the writing.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"missing", ""},
        {"malformed", "<plist><dict><key>portuguese</key><dict><key>Tap"},
        {"not a dictionary", "<plist><array><string>portuguese</string></array></plist>"},
        {"language of the wrong kind", "<plist><dict><key>portuguese</key><string>x</string></dict></plist>"},
        {"language absent", "<plist><dict><key>english</key><dict/></dict></plist>"},
    };
    for (const auto& [what, text] : files) {
        SCOPED_TRACE(what);
        // Without this the shared manager of the previous case would be returned with its old
        // table, and its log line would satisfy the check below. The search path is set again
        // after the reset.
        clean();
        engine::FileUtils::getInstance()->setSearchPaths({folder});
        std::filesystem::remove(folder + "Localization/language.plist");
        if (!text.empty()) writeLanguageFile(text);

        LanguageManager* pt = managerFor("pt");
        EXPECT_EQ(pt->getStringForKey("Tap to Feed"), "Tap to Feed");
        EXPECT_TRUE(engine::Log::contains("LanguageManager: no texts for \"portuguese\""));
    }
}

// The notifications translate these keys; a key missing from a language would quietly show
// the English text on phones set to it.
TEST(SamplePackage, EveryLanguageHasEveryNotificationText) {
    const std::vector<std::string> keys = {
        "Get It Now!",
        "Come Back And play Dragon",
        "It\u2019s Friday Evening",
        "Come back and play for some Extra Rewards",
        "This Saturday seems lazy",
        "Come back and play with NEW Dragons, events and extra rewards",
        "Its raining gold",
        "Tap here to collect, Hurry!",
        "Your Dragons are hungry",
        "Tap to Feed",
        "New Dragons are available in the market",
        "Come back and check",
        "Your Dragon EGG is ready to hatch",
        "Come back and get him a home",
        "A new EGG is waiting in the breed lab",
        "Come back and put it in the nursery",
        "Your food in ready",
        "Tap to collect",
        "It's all clean now",
        "Now you have enough space for new dragon",
        "Your free rewards is availabel",
        "Come and claim now",
    };
    // This test has no fixture, so it resets the registry itself, before and after reading. The
    // map is held by value and outlives the second reset.
    engine::Registry::resetAll();
    engine::FileUtils::getInstance()->setSearchPaths({harness::Harness::defaultAssets()});
    const engine::ValueMap languages = engine::getValueMapFromFile("Localization/language.plist");
    engine::Registry::resetAll();

    ASSERT_GE(languages.size(), 2u);
    ASSERT_TRUE(languages.count("english"));
    ASSERT_TRUE(languages.count("portuguese"));
    for (const auto& [language, texts] : languages) {
        const engine::ValueMap& table = texts.asValueMap();
        // Equal sizes together with every key being found mean that a language has exactly these
        // 22 keys, with no extra one.
        EXPECT_EQ(table.size(), keys.size()) << language;
        for (const auto& key : keys) {
            const auto it = table.find(key);
            // This has to stop the test, since the next line dereferences the iterator.
            ASSERT_NE(it, table.end()) << language << " lacks \"" << key << "\"";
            EXPECT_FALSE(it->second.asString().empty()) << language << ": " << key;
        }
    }
}

}  // namespace
