// Compiled statements are kept per connection and reused: a text runs compiled once, a nested read
// of the same text gets a statement of its own, a statement comes back clean after an error, a
// schema change or a close leaves no stale or open statement behind, and a text that does not
// compile still prints its family's line at every call.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "DbFixture.h"
#include "core/db/DBProduct.h"
#include "core/db/RowAccess.h"
#include "core/db/Statement.h"

namespace {

int openStatements(sqlite3* db) {
    int count = 0;
    for (sqlite3_stmt* s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s))
        ++count;
    return count;
}

class StatementCache : public DbFixture {
  protected:
    void SetUp() override {
        DbFixture::SetUp();
        exec(user(), "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT UNIQUE)");
        exec(user(), "INSERT INTO notes (body) VALUES ('first'), ('second'), ('third')");
    }

    std::vector<std::string> bodies() {
        std::vector<std::string> read;
        db::Statement s(user(), "SELECT body FROM notes");
        while (s.stepRow())
            read.push_back(s.columnText(0));
        return read;
    }
};

TEST_F(StatementCache, TheSameTextTwiceInARowCompilesOnce) {
    const int before = openStatements(user());
    const int64_t compiled = db::statementsCompiled();
    EXPECT_EQ(bodies(), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(bodies(), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(db::statementsCompiled() - compiled, 1);
    EXPECT_EQ(openStatements(user()) - before, 1);
}

TEST_F(StatementCache, ANestedReadOfTheSameTextGetsItsOwnStatementAndBothGiveTheirRows) {
    const int64_t compiled = db::statementsCompiled();
    std::vector<std::string> outer;
    std::vector<std::vector<std::string>> inner;
    {
        db::Statement s(user(), "SELECT body FROM notes");
        while (s.stepRow()) {
            outer.push_back(s.columnText(0));
            inner.push_back(bodies());
        }
    }
    const std::vector<std::string> all{"first", "second", "third"};
    EXPECT_EQ(outer, all);
    EXPECT_EQ(inner, (std::vector<std::vector<std::string>>{all, all, all}));
    EXPECT_EQ(db::statementsCompiled() - compiled, 2);
    // Both are kept: the next nested walk compiles nothing.
    {
        db::Statement s(user(), "SELECT body FROM notes");
        while (s.stepRow())
            EXPECT_EQ(bodies(), all);
    }
    EXPECT_EQ(db::statementsCompiled() - compiled, 2);
}

TEST_F(StatementCache, AStatementReturnedAfterAnErrorComesBackResetWithoutItsBindings) {
    const char* insert = "INSERT INTO notes (body) VALUES (?)";
    {
        db::Statement s(user(), insert);
        s.bind(1, std::string("first"));
        EXPECT_FALSE(s.stepDone());  // the body is taken
    }
    const int64_t compiled = db::statementsCompiled();
    {
        db::Statement s(user(), insert);
        s.bind(1, std::string("fourth"));
        EXPECT_TRUE(s.stepDone());
    }
    {
        // Nothing bound this time: the last call's text is not left behind.
        db::Statement s(user(), insert);
        EXPECT_TRUE(s.stepDone());
    }
    EXPECT_EQ(db::statementsCompiled(), compiled);
    EXPECT_EQ(number(user(), "SELECT count(*) FROM notes WHERE body='fourth'"), 1);
    EXPECT_EQ(number(user(), "SELECT count(*) FROM notes WHERE body IS NULL"), 1);
    // A read that stopped after its first row holds no read lock: another connection writes.
    {
        db::Statement s(user(), "SELECT body FROM notes");
        ASSERT_TRUE(s.stepRow());
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((folder + "/user.sqlite").c_str(), &other), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, "DELETE FROM notes WHERE body IS NULL", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
}

TEST_F(StatementCache, ClosingAConnectionFinalisesItsCachedStatements) {
    for (int closeV2 = 0; closeV2 < 2; ++closeV2) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((folder + "/user.sqlite").c_str(), &db), SQLITE_OK);
        for (const char* sql : {"SELECT body FROM notes", "SELECT count(*) FROM notes", "SELECT 1"}) {
            db::Statement s(db, sql);
            EXPECT_TRUE(s.stepRow());
        }
        EXPECT_EQ(openStatements(db), 3);
        // The plain close refuses a connection with a statement still open.
        EXPECT_EQ(closeV2 ? sqlite3_close_v2(db) : sqlite3_close(db), SQLITE_OK);
    }
    // A new connection, wherever it lands in memory, starts with nothing cached.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    EXPECT_EQ(openStatements(db), 0);
    {
        db::Statement s(db, "SELECT body FROM notes");
        EXPECT_FALSE(s.prepared());
    }
    EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
}

TEST_F(StatementCache, ATextThatDoesNotCompilePrintsItsFamilysLineAtEveryCall) {
    exec(reference(), "DROP TABLE products");
    const std::string line = "Error: failed to prepare statement with message 'no such table: products'.\n";
    for (int call = 0; call < 3; ++call) {
        testing::internal::CaptureStdout();
        DBProduct read(1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), line) << "call " << call;
        EXPECT_EQ(read.productid, 0);
    }
}

TEST_F(StatementCache, AStatementCachedBeforeItsTableWasDroppedFailsAsAFreshOneWould) {
    addProduct(1, 3, "1");
    {
        DBProduct read(1);
        EXPECT_EQ(read.productid, 1);
    }
    exec(reference(), "DROP TABLE products");
    testing::internal::CaptureStdout();
    DBProduct read(1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error: failed to prepare statement with message 'no such table: products'.\n");
}

TEST_F(StatementCache, ACachedSelectAllReadsTheTableAsTheStartUpRebuiltIt) {
    auto columns = [&] {
        db::Statement s(user(), "SELECT * FROM my_orb");
        std::vector<std::string> values;
        if (s.stepRow())
            for (int c = 0; c < s.columnCount(); ++c)
                values.push_back(s.columnText(c));
        return values;
    };
    exec(user(), "CREATE TABLE my_orb (my_orbid INTEGER PRIMARY KEY, orbid INTEGER)");
    exec(user(), "INSERT INTO my_orb VALUES (1, 7)");
    EXPECT_EQ(columns(), (std::vector<std::string>{"1", "7"}));
    // The start-up drops the old table and creates it from the current definition, through the
    // row layer's own statements.
    for (const char* sql : {"DROP TABLE IF EXISTS my_orb",
                            "CREATE TABLE IF NOT EXISTS my_orb (my_orbid INTEGER PRIMARY KEY, orbid INTEGER, "
                            "orb_number INTEGER)",
                            "INSERT INTO my_orb VALUES (2, 8, 5)"}) {
        db::Statement s(user(), sql);
        EXPECT_TRUE(s.stepDone()) << sql;
    }
    EXPECT_EQ(columns(), (std::vector<std::string>{"2", "8", "5"}));
}

}  // namespace
