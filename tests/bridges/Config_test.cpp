/*
 * Checks how the package name reported by Java picks the build variant, the theme word and the
 * team size, and where the store values come from. The first Config::sharedManager() call asks
 * Java for the name and sets the results on the application object, so the application must exist
 * and the answer must be scripted before it. Later calls return the same object. The last test
 * goes through a whole launch instead of calling Config itself.
 */
#include "bridges/config/Config.h"

#include <algorithm>
#include <cctype>
#include <ostream>

#include "BridgeFixture.h"
#include "bridges/config/BuildSettings.h"
#include "testing/harness.h"

namespace {

struct VariantCase {
    std::string applicationId;
    int appVariant;
    std::string themeWord;
    int teamSize;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// VariantCase. The id of 5000 characters is printed as its first 20 and its length.
void PrintTo(const VariantCase& c, std::ostream* os) {
    if (c.applicationId.size() > 40)
        *os << "'" << c.applicationId.substr(0, 20) << "...' (" << c.applicationId.size() << " characters)";
    else
        *os << "'" << c.applicationId << "'";
}

// Whether text has the given length and every character passes the test.
bool hasForm(const std::string& text, size_t length, int (*isOfForm)(int)) {
    return text.size() == length && std::all_of(text.begin(), text.end(), [&](char c) {
               // The character functions of the C library are undefined for negative values, which
               // a plain char can hold.
               return isOfForm(static_cast<unsigned char>(c)) != 0;
           });
}

// Takes and returns int like isdigit, so that hasForm accepts either. An equals sign passes at any
// place, not just at the end.
int isBase64(int c) {
    return std::isalnum(c) || c == '+' || c == '/' || c == '=';
}

// The fixture already derives from ::testing::Test, so only the parameter interface is added.
class ConfigVariantTest : public BridgeTest, public ::testing::WithParamInterface<VariantCase> {};

}  // namespace

TEST_P(ConfigVariantTest, ApplicationIdChoosesTheBuildVariant) {
    const auto& c = GetParam();
    java::Bridge::answer(java::kApplicationManager, "getApplicationPackageName", c.applicationId);
    Config* config = Config::sharedManager();
    EXPECT_EQ(config->applicationId, c.applicationId);
    EXPECT_EQ(app->appVariant, c.appVariant);
    EXPECT_EQ(app->themeWord, c.themeWord);
    EXPECT_EQ(app->teamSize, c.teamSize);
    EXPECT_EQ(Config::sharedManager(), config);
}

// An id that equals none of the other builds falls back to variant 1, "Dragon" and 3. Two
// different ids, at index 0 and 4, lead to the same variant 2.
INSTANTIATE_TEST_SUITE_P(
    Builds, ConfigVariantTest,
    ::testing::Values(VariantCase{"org.velk.islands", 1, "Dragon", 3}, VariantCase{"", 1, "Dragon", 3},
                      VariantCase{BuildSettings::kOtherBuildIds[0], 2, "Monster", 3},
                      VariantCase{BuildSettings::kOtherBuildIds[1], 3, "Monster", 6},
                      VariantCase{BuildSettings::kOtherBuildIds[2], 4, "Dragon", 3},
                      VariantCase{BuildSettings::kOtherBuildIds[3], 5, "Frel", 3},
                      VariantCase{BuildSettings::kOtherBuildIds[4], 2, "Monster", 3},
                      // Only the whole id counts.
                      VariantCase{std::string(BuildSettings::kOtherBuildIds[1]) + " ", 1, "Dragon", 3},
                      VariantCase{std::string(BuildSettings::kOtherBuildIds[3]) + ".debug", 1, "Dragon", 3},
                      VariantCase{std::string(5000, 'x'), 1, "Dragon", 3}));

// A missing Java class has to end like an empty id, in the main build.
TEST_F(BridgeTest, ConfigWithoutJavaAnswerIsTheMainBuild) {
    java::Bridge::markMissingClass(java::kApplicationManager);
    Config::sharedManager();
    EXPECT_EQ(Config::sharedManager()->applicationId, "");
    EXPECT_EQ(app->appVariant, 1);
    EXPECT_EQ(app->themeWord, "Dragon");
    EXPECT_EQ(app->teamSize, 3);
}

TEST_F(BridgeTest, ConfigTakesItsStoreValuesFromTheBuildSettings) {
    Config* config = Config::sharedManager();
    EXPECT_TRUE(hasForm(config->appStoreId, 10, isdigit)) << config->appStoreId;
    EXPECT_TRUE(hasForm(config->secondStoreId, 9, isdigit)) << config->secondStoreId;
    EXPECT_TRUE(hasForm(config->billingPublicKey, 392, isBase64));
    EXPECT_EQ(config->billingPublicKey, BuildSettings::kBillingPublicKey);
    // Pointers keep the list from copying the strings.
    for (const auto* id : {&config->rewardedAdUnitId, &config->interstitialAdUnitId, &config->bannerAdUnitId})
        EXPECT_TRUE(hasForm(*id, 16, isxdigit)) << *id;
    EXPECT_EQ(config->rewardedAdUnitId, BuildSettings::kRewardedAdUnitId);

    // create() makes a separate object that the caller owns and leaves the shared one in place.
    std::unique_ptr<Config> another(Config::create());
    EXPECT_NE(another.get(), config);
    EXPECT_EQ(another->billingPublicKey, config->billingPublicKey);
}

// A plain TEST, because the harness makes its own application.
TEST(ConfigLaunch, LaunchMakesTheConfigurationAndNeverLogsTheBillingKey) {
    harness::Harness h({}, [] { return std::make_unique<GameApplication>(); });
    // Has to come before the launch, which makes the configuration.
    java::Bridge::answer(java::kApplicationManager, "getApplicationPackageName",
                         BuildSettings::kOtherBuildIds[3]);
    ASSERT_TRUE(h.launch());
    h.advance(1);
    auto* app = GameApplication::sharedApplication();
    EXPECT_EQ(app->appVariant, 5);
    EXPECT_EQ(app->themeWord, "Frel");
    // Also shows that the log holds lines, so the search for the key below does not pass on an
    // empty log.
    EXPECT_TRUE(engine::Log::contains("variant 5"));
    for (const auto& line : engine::Log::lines())
        EXPECT_EQ(line.find(BuildSettings::kBillingPublicKey), std::string::npos) << line;
    h.shutdown();
    // Scripted answers are static and would outlive the harness.
    java::Bridge::resetAll();
}
