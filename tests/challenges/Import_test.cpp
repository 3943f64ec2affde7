/*
 * Runs Challenge::loadDatabaseFromText on definition texts and checks what reaches the user
 * database, the app's currency list and the log. The import first looks for challenge lines whose
 * ids are not stored yet. If there is at least one, the whole text runs once and the currency list
 * is rebuilt; otherwise nothing runs. Most tests write their own text through the fixture, while
 * the sample tests point the search paths at the default assets instead. The last two tests cover
 * Challenge::challengeImageName, which turns a file name and a challenge id into a picture path or
 * a fallback.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ChallengeFixture.h"
#include "challenges/Challenge.h"
#include "challenges/DBChallengeResources.h"
#include "engine/files.h"
#include "engine/image.h"
#include "engine/log.h"
#include "testing/harness.h"

namespace {

using ChallengeImportTest = ChallengeFixture;

// A currency row without a key: every run of the text adds one, so their count says how often
// the text ran.
const std::string kCountingLine =
    "INSERT INTO challenge_resources (resource_name, amount, capacity) VALUES ('Run', 0, 0);";

// A result of 0 means the import skipped the text, and 1 that it ran once for all its new
// challenges together.
int runs(const ChallengeImportTest& t) {
    return static_cast<int>(t.rowsOf("SELECT 1 FROM challenge_resources WHERE resource_name='Run'").size());
}

TEST_F(ChallengeImportTest, ATextWhoseChallengesAllExistRunsNothingAndKeepsTheCurrencyList) {
    // Both ids are stored before the import, so the text has nothing new to offer and its counting
    // line must not run either.
    exec(user(), challengeLine(301));
    exec(user(), challengeLine(302));
    writeDefinitions(challengeLine(301) + "\n" + challengeLine(302) + "\n" + kCountingLine + "\n");
    // This entry has no row behind it. A rebuild from the empty table would drop it, so a size of
    // 1 afterwards shows that the list was left alone.
    app->challengeResourceList.push_back(std::make_shared<DBChallengeResources>());
    Challenge::loadDatabaseFromText();
    EXPECT_EQ(runs(*this), 0);
    EXPECT_EQ(app->challengeResourceList.size(), 1u);
}

TEST_F(ChallengeImportTest, TwoNewChallengesRunTheTextOnceAndRebuildTheCurrencyList) {
    // The counting line stands between two new challenges. Running the text once per new challenge
    // would give a count of 2.
    writeDefinitions(challengeLine(301) + "\n" + kCountingLine + "\n" + challengeLine(302) + "\n");
    Challenge::loadDatabaseFromText();
    EXPECT_EQ(challengeIds(), (std::vector<int>{301, 302}));
    EXPECT_EQ(runs(*this), 1);
    ASSERT_EQ(app->challengeResourceList.size(), 1u);
    EXPECT_EQ(app->challengeResourceList[0]->resource_name, "Run");
}

TEST_F(ChallengeImportTest, OnlyTheQuotedTableNameMarksAChallengeLine) {
    // Three near misses: a quoted name that only begins with "challenge", another table without
    // quotes, and the right table without quotes. The last one is a valid statement, so challenge
    // 303 would be stored if the text ran at all.
    writeDefinitions(
        "INSERT INTO \"challenge_unit\" (unit_id, challenge_component_id) VALUES (1, 301);\n"
        "INSERT INTO challenge_component (challenge_component_id, challengeid) VALUES (2, 301);\n"
        "INSERT INTO challenge (challengeid) VALUES (303);\n" +
        kCountingLine + "\n");
    Challenge::loadDatabaseFromText();
    EXPECT_EQ(runs(*this), 0);
    EXPECT_TRUE(challengeIds().empty());
}

TEST_F(ChallengeImportTest, ThePlayersFolderTakesNoPartInTheImport) {
    // Puts a definition file in the writable folder whose one statement would drop the users table
    // if the import read it.
    std::filesystem::create_directories(writable + "ChallengeText");
    std::ofstream(writable + "ChallengeText/challenge-database.txt") << "DROP TABLE users\n";
    writeDefinitions(challengeLine(301) + "\n");
    Challenge::loadDatabaseFromText();
    EXPECT_EQ(challengeIds(), (std::vector<int>{301}));
    EXPECT_EQ(number(user(), "SELECT count(*) FROM sqlite_master WHERE name='users'"), 1);
    // Lists the whole writable folder, so a copy or temporary file left there by the import would
    // show up. generic_string gives forward slashes on every platform, which the expected paths
    // rely on.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(writable))
        files.push_back(entry.path().lexically_relative(writable).generic_string());
    EXPECT_EQ(files, (std::vector<std::string>{"ChallengeText", "ChallengeText/challenge-database.txt"}));
    std::ifstream copy(writable + "ChallengeText/challenge-database.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), "DROP TABLE users\n");
}

TEST_F(ChallengeImportTest, AMissingTextChangesNothing) {
    // No definitions were written in this test, so the import has to return with a log entry and
    // no rows.
    Challenge::loadDatabaseFromText();
    EXPECT_TRUE(challengeIds().empty());
    EXPECT_TRUE(engine::Log::contains("Challenge: no challenge definitions in the package"));
}

// Takes a snapshot of both player tables as text, users first. Comparing two snapshots catches a
// changed, added or lost row in either table.
std::vector<std::string> playersRows(const ChallengeImportTest& t) {
    std::vector<std::string> all = t.rowsOf("SELECT * FROM users");
    for (const std::string& row : t.rowsOf("SELECT * FROM my_product"))
        all.push_back(row);
    return all;
}

struct FuzzCase {
    const char* name;
    // A std::string and not a C string, because one case holds NUL bytes in the middle of its
    // text.
    std::string text;
    std::vector<int> imported;
    size_t badLines;  // lines that name "challenge" but give no id
};

// The NUL is built by count, since appending the literal "\0" would add an empty C string and lose
// the byte.
std::string nul(const std::string& before, const std::string& after) {
    return before + std::string(1, '\0') + after;
}

TEST_F(ChallengeImportTest, DamagedTextsImportTheirValidChallengesAndLeaveThePlayersDataAlone) {
    const std::string a = challengeLine(301);
    const std::string b = challengeLine(302);
    // An INSERT without a column list needs a value for each of the 22 columns, so the line fills
    // them all and puts the 10,000 letters in the name.
    const std::string longLine =
        "INSERT INTO \"challenge\" VALUES(303,'" + std::string(10000, 'x') +
        "',1,0,0,'0','0','0','0','0','0','0',0,'0','0','0','0','0','0','0','0','0');";
    std::string badUtf8 = challengeLine(304);
    // Replaces the 13 characters of the name with bytes that are not UTF-8: 0xC3 needs a
    // continuation byte but 0x28 follows, and 0xFF never occurs. The name must be present in the
    // line, as replace throws when find returns npos.
    badUtf8.replace(badUtf8.find("Challenge 304"), 13, "\xc3\x28\xff");
    // A line counts as bad when its id is missing, not a number or 0. The cut last line still
    // gives 305, so it is not counted, yet its unfinished statement stores no row. After a failing
    // statement the following lines must still run.
    const std::vector<FuzzCase> cases = {
        {"empty file", "", {}, 0},
        {"CR LF endings", a + "\r\n" + b + "\r\n", {301, 302}, 0},
        {"no '('", a + "\nSELECT * FROM \"challenge\"\n" + b + "\n", {301, 302}, 1},
        {"'(' then abc", a + "\nINSERT INTO \"challenge\" VALUES(abc,'x');\n" + b + "\n", {301, 302}, 1},
        {"'(' then nothing", "INSERT INTO \"challenge\" VALUES(\n" + a + "\n", {301}, 1},
        {"key 0", "INSERT INTO \"challenge\" VALUES(0,'x');\n" + a + "\n", {301}, 1},
        {"10 000 characters", a + "\n" + longLine + "\n", {301, 303}, 0},
        {"NUL byte", nul("", "DROP TABLE users;") + "\n" + nul(a, "DROP TABLE users;") + "\n", {301}, 0},
        {"invalid UTF-8", "INSERT INTO \xff\xfe VALUES(1);\n" + a + "\n" + badUtf8 + "\n", {301, 304}, 0},
        {"a statement that fails", "DROP TABLE my_product_archive;\n" + a + "\n", {301}, 0},
        {"truncated last line", a + "\nINSERT INTO \"challenge\" VALUES(305,'Cut", {301}, 0},
    };
    for (const FuzzCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty challenge table. The case with nothing after the bracket offers
        // only 301, which the case before it stored; if that row stayed, the import would skip the
        // text.
        exec(user(), "DELETE FROM challenge; DELETE FROM users; DELETE FROM my_product;");
        addUser(1390, 6);
        addOwned(3001, 2);
        const auto owned = playersRows(*this);
        // The count below covers the whole log, so warnings from the previous case would be added
        // to it.
        engine::Log::clear();
        writeDefinitions(c.text);
        Challenge::loadDatabaseFromText();
        EXPECT_EQ(challengeIds(), c.imported);
        EXPECT_EQ(engine::Log::count("Challenge: definition line"), c.badLines);
        EXPECT_EQ(playersRows(*this), owned);
    }
}

TEST_F(ChallengeImportTest, ProgressSurvivesAReimportThatAddsANewChallenge) {
    // Reads the sample text of the default assets in place of one written by the test.
    engine::FileUtils::getInstance()->setSearchPaths({harness::Harness::defaultAssets()});
    Challenge::loadDatabaseFromText();
    ASSERT_EQ(challengeIds(), (std::vector<int>{301, 302, 303, 304}));
    EXPECT_EQ(app->challengeResourceList.size(), 2u);
    // The sample's broken insert stored nothing.
    EXPECT_EQ(number(user(), "SELECT count(*) FROM challenge_unit WHERE unit_id=30499"), 0);

    // Changes one row in each of three tables that the text also fills. The second run of the text
    // must leave all three values as set here.
    exec(user(), "UPDATE challenge_unit SET unit_status=1 WHERE unit_id=30111");
    exec(user(), "UPDATE challenge_component SET is_active=1 WHERE challenge_component_id=3011");
    exec(user(),
         "UPDATE challenge_resources SET amount=120, time_stamp='1000,3' WHERE challenge_resources_id=1");
    // As if the installed text had gained challenge 304 in an update.
    exec(user(), "DELETE FROM challenge WHERE challengeid=304");
    // Units and components of 304 go as well as the challenge row, so the second run can insert
    // all three levels again under the same keys.
    exec(user(), "DELETE FROM challenge_unit WHERE challenge_component_id IN (3041, 3042)");
    exec(user(), "DELETE FROM challenge_component WHERE challengeid=304");

    Challenge::loadDatabaseFromText();
    EXPECT_EQ(challengeIds(), (std::vector<int>{301, 302, 303, 304}));
    EXPECT_EQ(number(user(), "SELECT unit_status FROM challenge_unit WHERE unit_id=30111"), 1);
    EXPECT_EQ(number(user(), "SELECT is_active FROM challenge_component WHERE challenge_component_id=3011"),
              1);
    // Component 3041 has all four of its units back, so the second run stored more than the
    // challenge row.
    EXPECT_EQ(number(user(), "SELECT count(*) FROM challenge_unit WHERE challenge_component_id=3041"), 4);
    ASSERT_NE(DBChallengeResources::resourceForType(1), nullptr);
    EXPECT_EQ(DBChallengeResources::resourceForType(1)->amount, 120);
    EXPECT_EQ(DBChallengeResources::resourceForType(1)->time_stamp, "1000,3");
}

TEST_F(ChallengeImportTest, TheSampleChallengesHaveTheirComponentsAndUnitsInOrder) {
    engine::FileUtils::getInstance()->setSearchPaths({harness::Harness::defaultAssets()});
    Challenge::loadDatabaseFromText();
    // Pairs of a challenge id and the number of units in all its components together.
    const std::vector<std::pair<int, size_t>> unitsPerChallenge = {{301, 5}, {302, 6}, {303, 7}, {304, 5}};
    for (const auto& [id, count] : unitsPerChallenge) {
        const auto components = DBChallengeComponent::loadAllChallengeComponent(id);
        EXPECT_EQ(DBChallengeUnit::loadAllChallengeUnit(components).size(), count) << id;
        // The sum is 0 when both flags are 0, so a freshly imported component is neither open nor
        // completed.
        for (const auto& component : components)
            EXPECT_EQ(component->is_active + component->component_status, 0) << id;
    }
    const auto units =
        DBChallengeUnit::loadAllChallengeUnit(DBChallengeComponent::loadAllChallengeComponent(301));
    // Index 2 is the third of the five units of 301, counted by component order and then by unit
    // order.
    EXPECT_EQ(units[2]->ext1, "3");
    EXPECT_EQ(DBChallenge::create(301)->level, "6,10");
    EXPECT_EQ(DBChallengeResources::resourceForType(1)->time_info, "1h,10");
}

TEST_F(ChallengeImportTest, TheSampleIslandPictureIsClearAtItsCornersOnly) {
    engine::FileUtils::getInstance()->setSearchPaths({harness::Harness::defaultAssets()});
    const std::string path = Challenge::challengeImageName("challange-island.png", 301);
    // Stops here if the name led to the fallback, because the checks below would then examine the
    // wrong picture.
    ASSERT_NE(path, "Images/Button/btn-breed-start.png");
    auto* image = engine::createWith<engine::Image>();
    ASSERT_TRUE(image->initWithImageFile(path));
    const int w = image->getWidth();
    const int h = image->getHeight();
    EXPECT_TRUE(image->hasAlpha());
    // Alpha runs from 0, fully transparent, to 255, fully opaque. The last column and row are w -
    // 1 and h - 1.
    for (const auto& [x, y] :
         std::vector<std::pair<int, int>>{{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
        EXPECT_EQ(image->getAlpha(x, y), 0) << x << "," << y;
    EXPECT_EQ(image->getAlpha(w / 2, h / 2), 255);
}

TEST_F(ChallengeImportTest, ArtComesFromTheChallengesPackageFolderElseTheFallback) {
    // The files hold only the letters "png", since the test compares paths and decodes nothing.
    // Two of them are lures: one in the writable folder and one in the folder of challenge 302.
    writeAsset("Images/Challenge/Challenge-301/bg-challenge.png", "png");
    std::filesystem::create_directories(writable + "challenge-301");
    std::ofstream(writable + "challenge-301/only-here.png") << "png";
    writeAsset("Images/Challenge/Challenge-302/only-302.png", "png");
    struct Case {
        const char* file;
        int id;
        std::string expected;
    };
    // The name with ".." leads to a file that exists, but outside the folder of 301, so it gets
    // the fallback. The empty name gets it too, and not the path of the folder itself.
    const std::vector<Case> cases = {
        {"bg-challenge.png", 301, assets + "Images/Challenge/Challenge-301/bg-challenge.png"},
        {"only-here.png", 301, "Images/Button/btn-breed-start.png"},
        {"only-302.png", 301, "Images/Button/btn-breed-start.png"},
        {"../Challenge-302/only-302.png", 301, "Images/Button/btn-breed-start.png"},
        {"", 301, "Images/Button/btn-breed-start.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Challenge::challengeImageName(c.file, c.id), c.expected) << c.file;
}

}  // namespace
