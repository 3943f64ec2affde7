// The sample package's database for the tests of its shipped rows.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sstream>
#include <string>
#include <vector>

using Row = std::vector<std::string>;

// The reference database of the sample package as the build writes it, opened read-only once per
// test suite, with the small readers the tests of the shipped rows share.
class SampleDatabase : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        const std::string path = std::string(VELK_DEFAULT_ASSETS) + "/database.sqlite";
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            // SQLite usually hands back a handle even when opening fails, and it must be closed
            // too. The null left behind is what SetUp checks.
            sqlite3_close(db_);
            db_ = nullptr;
        }
    }
    static void TearDownTestSuite() {
        // Closing a null handle does nothing, so this also fits a suite whose database never
        // opened.
        sqlite3_close(db_);
        db_ = nullptr;
    }
    // A fatal failure in SetUp keeps the test body from running, so no test queries a null handle.
    void SetUp() override { ASSERT_NE(db_, nullptr) << "the sample database.sqlite was not built"; }

    // Every result row with its columns as text (NULL as "").
    static std::vector<Row> rows(const std::string& sql) {
        std::vector<Row> result;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            // Wrong SQL fails the running test and gives no rows; no statement was made, so none
            // needs finalizing.
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return result;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            Row row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const unsigned char* text = sqlite3_column_text(statement, i);
                // SQLite's text is valid only until the next step, so it is copied.
                row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            }
            result.push_back(std::move(row));
        }
        sqlite3_finalize(statement);
        return result;
    }
    // Gives -1 when there is no row. The value must be numeric text, as std::stoi throws on the ""
    // of a NULL.
    static int number(const std::string& sql) {
        const auto result = rows(sql);
        return result.empty() || result[0].empty() ? -1 : std::stoi(result[0][0]);
    }
    static std::vector<std::string> columnNames(const std::string& table) {
        std::vector<std::string> names;
        // Column 1 of table_info is the name; an unknown table gives an empty list.
        for (const Row& row : rows("PRAGMA table_info(" + table + ")"))
            names.push_back(row[1]);
        return names;
    }
    // Keeps empty parts in the middle but not after a final separator; an empty text gives no
    // parts at all.
    static std::vector<std::string> split(const std::string& text, char separator) {
        std::vector<std::string> parts;
        std::stringstream stream(text);
        for (std::string part; std::getline(stream, part, separator);)
            parts.push_back(part);
        return parts;
    }
    // Climbs the parents to the category whose parent is 0: from 7 under 3, with 3 at the top, it
    // returns 3. An unknown category gives 0, and so does a loop of parents, which the limit of
    // ten steps ends.
    static int mainCategory(int categoryId) {
        for (int depth = 0; depth < 10; ++depth) {
            const int parent =
                number("SELECT parent FROM categories WHERE categoryid=" + std::to_string(categoryId));
            if (parent <= 0) return parent == 0 ? categoryId : 0;
            categoryId = parent;
        }
        return 0;
    }

    static inline sqlite3* db_ = nullptr;
};
