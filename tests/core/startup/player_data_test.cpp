// Starts on data that went astray between two sessions: settings that were lost, a player row that
// is gone, an empty or unwritable player file, a broken shipped database, files a killed write
// left behind, tables that do not read. Nothing the player owns may be lost, doubled or reset.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "StartupFixture.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/settings.h"

namespace fs = std::filesystem;

namespace {

using Rows = std::vector<std::vector<std::string>>;

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

// A player of the current version with some progress of every kind the old-version steps touch.
class UpToDatePlayerTest : public StartupTest {
  protected:
    void SetUp() override {
        StartupTest::SetUp();
        ASSERT_EQ(start(1), true);
        shutdown();
        exec("UPDATE my_orb SET orb_number=5 WHERE orbid=1");
        exec("INSERT INTO orders (order_name) VALUES ('a waiting order')");
        habitats = rows(
            "SELECT my_productid, tileposx, tileposy, ext1 FROM my_product WHERE productid IN "
            "(5001, 5002, 3001) ORDER BY my_productid");
        obstacles = rows("SELECT my_productid FROM my_product WHERE productid BETWEEN 9001 AND 9065");
    }

    void expectProgressKept() {
        EXPECT_FALSE(app()->newLookPending);
        EXPECT_EQ(number("SELECT orb_number FROM my_orb WHERE orbid=1"), 5);
        EXPECT_EQ(number("SELECT count(*) FROM orders"), 1);
        EXPECT_EQ(rows("SELECT my_productid, tileposx, tileposy, ext1 FROM my_product WHERE productid IN "
                       "(5001, 5002, 3001) ORDER BY my_productid"),
                  habitats);
        EXPECT_EQ(rows("SELECT my_productid FROM my_product WHERE productid BETWEEN 9001 AND 9065"),
                  obstacles);
    }

    Rows habitats;
    Rows obstacles;
};

TEST_F(UpToDatePlayerTest, LostSettingsDoNotMakeTheStartLookLikeAFirstRun) {
    EXPECT_EQ(number("PRAGMA user_version"), 10259);
    fs::remove(folder + "UserDefault.xml");
    ASSERT_EQ(start(1), true);
    EXPECT_TRUE(
        engine::Log::contains("load: no stored version in the settings; the player database was last "
                              "at 10259"));
    EXPECT_EQ(app()->previousVersionCode, 10259);
    expectProgressKept();
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("lastDBUpdateVersion"), "1.2.59");
}

TEST_F(UpToDatePlayerTest, TheSettingsStillChooseWhenTheyHoldAVersion) {
    launch(1);
    storeVersion("1.2.58");
    ASSERT_EQ(load(), true);
    EXPECT_TRUE(app()->newLookPending);  // the settings' 1.2.58, not the database's 1.2.59
}

TEST_F(UpToDatePlayerTest, ADatabaseWithoutARecordedVersionIsTakenAsAFirstRunAsBefore) {
    // A real 1.0 install, or a copy that never recorded one: what the settings say holds, and
    // without them the start is a first run's, which makes the orb tables anew.
    exec("PRAGMA user_version=0");
    fs::remove(folder + "UserDefault.xml");
    ASSERT_EQ(start(1), true);
    EXPECT_EQ(app()->previousVersionCode, 10000);
    EXPECT_FALSE(app()->newLookPending);
    EXPECT_EQ(number("SELECT orb_number FROM my_orb WHERE orbid=1"), 0);
    EXPECT_EQ(number("SELECT count(*) FROM orders"), 0);
    EXPECT_EQ(number("PRAGMA user_version"), 10259);
}

TEST_F(StartupTest, AStartThatFailsLeavesTheStoredVersionAsItWas) {
    fs::copy_file(sampleDatabasePath(), playerDatabasePath());
    exec("CREATE TRIGGER refuse_player BEFORE INSERT ON users BEGIN SELECT RAISE(ABORT, 'refused'); END");
    launch(1);
    storeVersion("1.2.10");
    EXPECT_EQ(load(), false);
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("lastDBUpdateVersion"), "1.2.10");
    EXPECT_EQ(number("PRAGMA user_version"), 0);
    EXPECT_FALSE(engine::Log::contains("load: version 1.2.59 stored"));
}

TEST_F(StartupTest, AMissingPlayerRowGivesOnePlayerAndOneIsland) {
    ASSERT_EQ(start(1), true);
    shutdown();
    const Rows owned = rows("SELECT * FROM my_product ORDER BY my_productid");
    const Rows islands = rows("SELECT * FROM my_island ORDER BY my_islandid");
    exec("DELETE FROM users");
    ASSERT_EQ(start(1), true);
    EXPECT_TRUE(engine::Log::contains("new player: the database already holds an island"));
    EXPECT_EQ(number("SELECT count(*) FROM users"), 1);
    EXPECT_EQ(rows("SELECT * FROM my_product ORDER BY my_productid"), owned);
    EXPECT_EQ(rows("SELECT * FROM my_island ORDER BY my_islandid"), islands);
    EXPECT_EQ(number("SELECT count(*) FROM my_fighter"), 1);
    EXPECT_EQ(number("SELECT count(*) FROM my_human"), 1);
}

TEST_F(StartupTest, AnEmptyPlayerFileBecomesAFreshPlayer) {
    writeBytes(playerDatabasePath(), {});
    writeBytes(playerDatabasePath() + "-journal", {});
    ASSERT_EQ(start(1), true);
    EXPECT_TRUE(engine::Log::contains("load: the player database is an empty file"));
    EXPECT_EQ(number("SELECT count(*) FROM users"), 1);
    EXPECT_EQ(number("SELECT count(*) FROM my_product"), 125);
    // And it stays a player's database: the next start finds the same player.
    ASSERT_EQ(start(1), true);
    EXPECT_FALSE(engine::Log::contains("load: new player"));
    EXPECT_EQ(number("SELECT count(*) FROM my_product"), 125);
}

TEST_F(StartupTest, ABrokenShippedDatabaseLeavesTheLastCopyAsItWas) {
    ASSERT_EQ(start(1), true);
    const std::string copy = folder + "BinaryDatabase/database.sqlite";
    const std::vector<unsigned char> lastCopy = readBytes(copy);
    ASSERT_FALSE(lastCopy.empty());

    const std::string assets = folder + "truncated-package/";
    fs::create_directories(assets);
    std::vector<unsigned char> shipped = readBytes(sampleDatabasePath());
    shipped.resize(shipped.size() / 2);
    writeBytes(assets + "database.sqlite", shipped);
    launch(1);
    engine::FileUtils::getInstance()->setSearchPaths({assets});
    EXPECT_EQ(load(), true);  // on the last good copy
    EXPECT_TRUE(engine::Log::contains("load: the shipped database fails its check"));
    EXPECT_EQ(readBytes(copy), lastCopy);
    EXPECT_FALSE(fs::exists(copy + ".incoming"));
    EXPECT_EQ(number("SELECT count(*) FROM users"), 1);
}

// The last copy is kept when it holds the shipped bytes, and made again from them when it differs
// anywhere, even in its last byte or by a byte more.
TEST_F(StartupTest, TheLastCopyIsComparedWithTheShippedDatabaseByteForByte) {
    ASSERT_EQ(start(1), true);
    const std::string copy = folder + "BinaryDatabase/database.sqlite";
    const std::vector<unsigned char> shipped = readBytes(sampleDatabasePath());
    ASSERT_EQ(readBytes(copy), shipped);
    shutdown();
    ASSERT_EQ(start(1), true);
    EXPECT_TRUE(engine::Log::contains("load: the reference database is as shipped"));
    std::vector<unsigned char> lastByte = shipped;
    lastByte.back() ^= 1;
    std::vector<unsigned char> longer = shipped;
    longer.push_back(0);
    for (const auto& changed : {lastByte, longer}) {
        shutdown();
        writeBytes(copy, changed);
        engine::Log::clear();
        ASSERT_EQ(start(1), true);
        EXPECT_TRUE(engine::Log::contains("load: reference database copied"));
        EXPECT_EQ(readBytes(copy), shipped);
    }
}

// A table or index of the game's own that a player's file lacks is made at the next start; the
// tables it has keep their rows.
TEST_F(StartupTest, AMissingTableOfTheGameIsMadeAgain) {
    ASSERT_EQ(start(1), true);
    exec("DROP TABLE my_mahjong");
    exec("DROP TABLE settings_journal");
    exec("DROP INDEX my_goals_goalid");
    exec("INSERT INTO my_collection (collectionid, is_claim) VALUES (7, 1)");
    shutdown();
    ASSERT_EQ(start(1), true);
    for (const char* name : {"my_mahjong", "settings_journal", "my_goals_goalid"})
        EXPECT_EQ(number(std::string("SELECT count(*) FROM sqlite_master WHERE name='") + name + "'"), 1)
            << name;
    EXPECT_EQ(number("SELECT count(*) FROM my_collection WHERE collectionid=7"), 1);
}

TEST_F(StartupTest, TemporaryFilesOfAKilledWriteAreGoneAfterTheNextStart) {
    ASSERT_EQ(start(1), true);
    shutdown();
    const std::vector<std::string> left = {folder + ".database.sqlite.tmp-Ab12Cd",
                                           folder + "BinaryDatabase/.database.sqlite.tmp-x9Y8z7",
                                           folder + "BinaryDatabase/database.sqlite.incoming"};
    for (const auto& path : left)
        writeBytes(path, std::vector<unsigned char>(4096, 7));
    // Files of other names are not ours to remove.
    const std::vector<std::string> kept = {folder + "notes.tmp-Ab12Cd",
                                           folder + ".database.sqlite.tmp-short"};
    for (const auto& path : kept)
        writeBytes(path, {1, 2, 3});
    ASSERT_EQ(start(1), true);
    for (const auto& path : left)
        EXPECT_FALSE(fs::exists(path)) << path;
    for (const auto& path : kept)
        EXPECT_TRUE(fs::exists(path)) << path;
    EXPECT_EQ(engine::Log::count("left by an interrupted write"), 3u);
}

TEST_F(StartupTest, TablesThatDoNotReadSayWhyInsteadOfShowingNothing) {
    ASSERT_EQ(start(1), true);
    shutdown();
    exec("DROP TABLE resources");
    exec("DROP TABLE my_island");
    launch(1);
    testing::internal::CaptureStdout();
    const auto loaded = load();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(loaded, true);
    EXPECT_NE(printed.find("Error: failed to prepare statement with message 'no such table: resources'.\n"),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("no such table: my_island\n"), std::string::npos) << printed;
}

TEST_F(StartupTest, DataThatCannotBeSavedIsReportedWithTheSystemsReason) {
    ASSERT_EQ(start(1), true);
    shutdown();
    const std::vector<unsigned char> player = readBytes(playerDatabasePath());
    // A folder of someone else's: the shipped copy's folder cannot be made again, and neither the
    // folder nor the player's file can be written.
    fs::remove_all(folder + "BinaryDatabase");
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    ASSERT_EQ(chmod(playerDatabasePath().c_str(), 0444), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The superuser writes everywhere; the check is made as an ordinary user.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        launch(1);
        load();
        const bool saysSo = engine::Log::contains("load: the player's data cannot be saved: " + folder) &&
                            engine::Log::contains("Permission denied");
        const bool folderReason =
            engine::Log::contains("cannot create directory " + folder + "BinaryDatabase/: Permission denied");
        shutdown();
        _exit(saysSo ? (folderReason ? 0 : 2) : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    chmod(folder.c_str(), 0755);
    chmod(playerDatabasePath().c_str(), 0644);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no line about the data, 2: the folder's reason is not given";
    EXPECT_EQ(readBytes(playerDatabasePath()), player);
}
