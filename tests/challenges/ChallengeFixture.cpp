/*
 * Runs the game's table definitions against the user database of the battle fixture, makes a
 * package and a player folder under that fixture's folder, and points the engine's file lookup at
 * both. Tests then write definition text into the package folder and read the resulting tables
 * back as ids or joined rows. SetUp has to come first, since the other methods use its paths and
 * database, and TearDown resets the file settings before the base fixture ends.
 */
#include "ChallengeFixture.h"

#include <filesystem>
#include <fstream>

#include "core/GlobalConstants.h"
#include "engine/files.h"
#include "engine/ref.h"

void ChallengeFixture::SetUp() {
    BattleFixture::SetUp();
    for (const std::string& definition : GlobalConstants::TableDefinitions)
        exec(user(), definition);
    // The trailing slash is needed, because writeAsset joins this prefix and the relative path by
    // plain concatenation.
    assets = folder + "/package/";
    writable = folder + "/player/";
    std::filesystem::create_directories(assets);
    std::filesystem::create_directories(writable);
    engine::FileUtils::getInstance()->setSearchPaths({assets});
    engine::FileUtils::getInstance()->setWritablePath(writable);
}

void ChallengeFixture::TearDown() {
    // No frame runs here, so what the tests created is released by hand.
    engine::AutoreleasePool::instance().drain();
    engine::FileUtils::getInstance()->setSearchPaths({});
    engine::FileUtils::getInstance()->setWritablePath("");
    BattleFixture::TearDown();
}

void ChallengeFixture::writeAsset(const std::string& path, const std::string& bytes) {
    const std::filesystem::path full = assets + path;
    std::filesystem::create_directories(full.parent_path());
    // The stream is a temporary, so the file is flushed and closed when this statement ends and
    // can be read at once.
    std::ofstream(full, std::ios::binary) << bytes;
}

std::string ChallengeFixture::challengeLine(int id, const std::string& level) {
    const std::string n = std::to_string(id);
    return "INSERT INTO \"challenge\" VALUES(" + n + ",'Challenge " + n + "',1,0,0,'" + level +
           "','0','0','0','0','about','help',0,'0','0','0','0','0','0','0','0','0');";
}

std::vector<int> ChallengeFixture::challengeIds() const {
    std::vector<int> ids;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(user(), "SELECT challengeid FROM challenge ORDER BY challengeid", -1, &s,
                           nullptr) == SQLITE_OK)
        while (sqlite3_step(s) == SQLITE_ROW)
            ids.push_back(sqlite3_column_int(s, 0));
    // A failed prepare leaves the handle null, which finalize accepts; the caller then gets an
    // empty list and no reported failure, unlike in rowsOf.
    sqlite3_finalize(s);
    return ids;
}

std::vector<std::string> ChallengeFixture::rowsOf(const std::string& sql) const {
    std::vector<std::string> result;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(user(), sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(user());
        return result;
    }
    while (sqlite3_step(s) == SQLITE_ROW) {
        std::string row;
        for (int c = 0; c < sqlite3_column_count(s); ++c) {
            if (c) row += "|";
            const unsigned char* t = sqlite3_column_text(s, c);
            row += t ? reinterpret_cast<const char*>(t) : "<null>";
        }
        result.push_back(row);
    }
    sqlite3_finalize(s);
    return result;
}
