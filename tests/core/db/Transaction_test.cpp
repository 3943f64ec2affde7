// Writes that belong together: a process killed inside a transaction leaves none of them.
#include "core/db/Transaction.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "DbFixture.h"
#include "core/db/DBMyProduct.h"
#include "core/db/ReadTransaction.h"
#include "engine/log.h"

class Transactions : public DbFixture {
  protected:
    // Two owned-product inserts in a child process on its own connection; the child then commits
    // or is killed before the commit.
    void writeTwoInChild(bool commit) {
        std::string path = folder + "/user.sqlite";
        pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            sqlite3* own = nullptr;
            if (sqlite3_open(path.c_str(), &own) != SQLITE_OK) _exit(2);
            app->UserDatabase = own;
            {
                db::Transaction transaction(own);
                for (int productId : {3001, 3002}) {
                    DBMyProduct row;
                    row.productid = productId;
                    row.insertIntoDatabase();
                }
                if (!commit) raise(SIGKILL);
            }
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (commit)
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        else
            EXPECT_TRUE(WIFSIGNALED(status));
    }
    int owned() { return number(user(), "SELECT count(*) FROM my_product"); }
};

TEST_F(Transactions, AProcessKilledInsideLeavesNeitherWrite) {
    writeTwoInChild(false);
    EXPECT_EQ(owned(), 0);
    // The file is whole and writable afterwards.
    DBMyProduct row;
    row.insertIntoDatabase();
    EXPECT_EQ(row.my_productid, 1);
}

TEST_F(Transactions, OneThatCommitsLeavesBoth) {
    writeTwoInChild(true);
    EXPECT_EQ(owned(), 2);
}

TEST_F(Transactions, AnInnerTransactionJoinsTheOuterOne) {
    {
        db::Transaction outer(user());
        EXPECT_TRUE(outer.owns());
        {
            db::Transaction inner(user());
            EXPECT_FALSE(inner.owns());
            DBMyProduct row;
            row.insertIntoDatabase();
        }
        EXPECT_FALSE(sqlite3_get_autocommit(user()));  // still open after the inner one ends
    }
    EXPECT_TRUE(sqlite3_get_autocommit(user()));
    EXPECT_EQ(owned(), 1);
}

// A panel reads in one snapshot; a step that pays in the middle of it still owns its transaction,
// commits at its own end and keeps the rule that a failed write leaves none of it.
TEST_F(Transactions, OneBegunAmongAPanelsReadsOwnsItsOwnCommit) {
    db::ReadTransaction reads(user());
    EXPECT_EQ(owned(), 0);
    {
        db::Transaction step(user());
        EXPECT_TRUE(step.owns());
        DBMyProduct row;
        row.insertIntoDatabase();
    }
    EXPECT_TRUE(sqlite3_get_autocommit(user()));
    EXPECT_EQ(number(user(), "SELECT count(*) FROM my_product"), 1);

    exec(user(), "PRAGMA max_page_count=" + std::to_string(number(user(), "PRAGMA page_count")));
    testing::internal::CaptureStdout();
    {
        db::Transaction step(user());
        DBMyProduct first;
        first.insertIntoDatabase();
        DBMyProduct large;
        large.ext9 = std::string(20000, 'x');
        large.insertIntoDatabase();
        DBMyProduct later;
        later.insertIntoDatabase();
        step.commit();
        EXPECT_TRUE(step.lost());
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(owned(), 1);
}

TEST_F(Transactions, AFailedStatementInsideStillCommitsTheRest) {
    exec(user(),
         "CREATE TRIGGER r BEFORE INSERT ON my_product WHEN NEW.productid = 0 "
         "BEGIN SELECT RAISE(ABORT, 'no room'); END");
    {
        db::Transaction transaction(user());
        DBMyProduct good;
        good.productid = 5;
        good.insertIntoDatabase();
        DBMyProduct refused;
        testing::internal::CaptureStdout();
        refused.insertIntoDatabase();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(refused.my_productid, 0);
        transaction.commit();
        EXPECT_FALSE(transaction.owns());
    }
    EXPECT_EQ(owned(), 1);
}

// A full disk: the file may not grow by another page. A write that needs one fails with
// SQLITE_FULL, and SQLite rolls the whole transaction back.
TEST_F(Transactions, AFullDiskThatEndsTheTransactionLeavesNoneOfTheAction) {
    exec(user(), "PRAGMA max_page_count=" + std::to_string(number(user(), "PRAGMA page_count")));
    engine::Log::clear();
    testing::internal::CaptureStdout();
    {
        db::Transaction transaction(user());
        DBMyProduct first;
        first.productid = 1;
        first.insertIntoDatabase();
        EXPECT_NE(first.my_productid, 0);
        DBMyProduct large;
        large.productid = 2;
        large.ext9 = std::string(20000, 'x');
        large.insertIntoDatabase();
        EXPECT_EQ(large.my_productid, 0);
        // After the failure, small writes still fit the file, one of them in a helper's own
        // transaction.
        DBMyProduct later;
        later.productid = 3;
        later.insertIntoDatabase();
        later.updateDatabase(later.my_productid);
        {
            db::Transaction helper(user());
            EXPECT_FALSE(helper.owns());
            DBMyProduct last;
            last.productid = 4;
            last.insertIntoDatabase();
        }
        transaction.commit();
        EXPECT_TRUE(transaction.lost());
    }
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("database or disk is full"), std::string::npos) << printed;
    EXPECT_EQ(owned(), 0);
    EXPECT_EQ(engine::Log::count("transaction: a failed write ended it"), 1u);
    EXPECT_TRUE(sqlite3_get_autocommit(user()));

    // Once there is room again, the next action is stored as usual.
    exec(user(), "PRAGMA max_page_count=100000");
    {
        db::Transaction transaction(user());
        DBMyProduct row;
        row.insertIntoDatabase();
        EXPECT_FALSE(transaction.lost());
    }
    EXPECT_EQ(owned(), 1);
}

TEST_F(Transactions, AWriteAroundTheRowLayerAfterTheEndIsNotStoredOnItsOwn) {
    exec(user(), "PRAGMA max_page_count=" + std::to_string(number(user(), "PRAGMA page_count")));
    testing::internal::CaptureStdout();
    {
        db::Transaction transaction(user());
        DBMyProduct large;
        large.ext9 = std::string(20000, 'x');
        large.insertIntoDatabase();
        EXPECT_NE(
            sqlite3_exec(user(), "INSERT INTO my_product (productid) VALUES (7)", nullptr, nullptr, nullptr),
            SQLITE_OK);
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(owned(), 0);
}

TEST(TransactionWithoutDatabase, DoesNothing) {
    db::Transaction none(nullptr);
    EXPECT_FALSE(none.owns());
}
