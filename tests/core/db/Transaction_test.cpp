// Writes that belong together: a process killed inside a transaction leaves none of them.
#include "core/db/Transaction.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstring>
#include <filesystem>
#include <map>
#include <new>
#include <thread>

#include "DbFixture.h"
#include "core/db/DBMyProduct.h"
#include "core/db/KilledWrite.h"
#include "core/db/ReadTransaction.h"
#include "core/db/Step.h"
#include "core/db/StepSettings.h"
#include "core/db/WriteCensus.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/settings.h"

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
    // Products of id 0 are refused by the database, as a full disk would refuse a row.
    void refuseProductZero() {
        exec(user(),
             "CREATE TRIGGER r BEFORE INSERT ON my_product WHEN NEW.productid = 0 "
             "BEGIN SELECT RAISE(ABORT, 'no room'); END");
    }
    // One product stored, then one refused; the key of the refused one.
    static int insertGoodThenRefused() {
        DBMyProduct good;
        good.productid = 5;
        good.insertIntoDatabase();
        DBMyProduct refused;
        testing::internal::CaptureStdout();
        refused.insertIntoDatabase();
        testing::internal::GetCapturedStdout();
        return refused.my_productid;
    }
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
    // The owner's step keeps its own row each round.
    EXPECT_EQ(owned(), 2);
}

class PayingSteps : public Transactions {
  protected:
    void SetUp() override {
        Transactions::SetUp();
        engine::UserDefault::getInstance()->setFilePath(folder + "/UserDefault.xml");
        ASSERT_TRUE(db::ensureSettingsJournal(user()));
    }
};

// A file system that counts the syncs of each database file it opens, by the file's name.
namespace synccount {
struct File {
    sqlite3_file base;
    sqlite3_file* real;
    std::string name;
};
std::map<std::string, int> gSyncs;
sqlite3_vfs gVfs;
sqlite3_io_methods gMethods;

sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}
int sync(sqlite3_file* f, int flags) {
    ++gSyncs[reinterpret_cast<File*>(f)->name];
    return real(f)->pMethods->xSync(real(f), flags);
}
int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* base = static_cast<sqlite3_vfs*>(vfs->pAppData);
    auto* file = reinterpret_cast<File*>(f);
    file->real = static_cast<sqlite3_file*>(sqlite3_malloc(base->szOsFile));
    std::memset(file->real, 0, static_cast<size_t>(base->szOsFile));
    new (&file->name) std::string(name ? std::filesystem::path(name).filename().string() : "");
    const int rc = base->xOpen(base, name, file->real, flags, outFlags);
    const sqlite3_io_methods* m = file->real->pMethods;
    if (rc != SQLITE_OK || !m) {
        file->name.~basic_string();
        sqlite3_free(file->real);
        f->pMethods = nullptr;
        return rc;
    }
    gMethods = *m;
    gMethods.xClose = [](sqlite3_file* f) {
        auto* file = reinterpret_cast<File*>(f);
        const int rc = file->real->pMethods->xClose(file->real);
        file->name.~basic_string();
        sqlite3_free(file->real);
        return rc;
    };
    // Every other call goes to the real file.
    gMethods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
        return real(f)->pMethods->xRead(real(f), b, n, o);
    };
    gMethods.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
        return real(f)->pMethods->xWrite(real(f), b, n, o);
    };
    gMethods.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) {
        return real(f)->pMethods->xTruncate(real(f), n);
    };
    gMethods.xSync = sync;
    gMethods.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) {
        return real(f)->pMethods->xFileSize(real(f), n);
    };
    gMethods.xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
    gMethods.xUnlock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
    gMethods.xCheckReservedLock = [](sqlite3_file* f, int* r) {
        return real(f)->pMethods->xCheckReservedLock(real(f), r);
    };
    gMethods.xFileControl = [](sqlite3_file* f, int op, void* a) {
        return real(f)->pMethods->xFileControl(real(f), op, a);
    };
    gMethods.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
    gMethods.xDeviceCharacteristics = [](sqlite3_file* f) {
        return real(f)->pMethods->xDeviceCharacteristics(real(f));
    };
    gMethods.xShmMap = [](sqlite3_file* f, int r, int s, int e, void volatile** p) {
        return real(f)->pMethods->xShmMap(real(f), r, s, e, p);
    };
    gMethods.xShmLock = [](sqlite3_file* f, int o, int n, int fl) {
        return real(f)->pMethods->xShmLock(real(f), o, n, fl);
    };
    gMethods.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
    gMethods.xShmUnmap = [](sqlite3_file* f, int d) { return real(f)->pMethods->xShmUnmap(real(f), d); };
    gMethods.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
        return real(f)->pMethods->xFetch(real(f), o, n, p);
    };
    gMethods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
        return real(f)->pMethods->xUnfetch(real(f), o, p);
    };
    f->pMethods = &gMethods;
    return rc;
}
void install() {
    if (sqlite3_vfs_find("synccount")) return;
    sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
    gVfs = *base;
    gVfs.zName = "synccount";
    gVfs.szOsFile = sizeof(File);
    gVfs.pAppData = base;
    gVfs.xOpen = open;
    sqlite3_vfs_register(&gVfs, 0);
}
}  // namespace synccount

// An ordinary step is committed to the write-ahead log without a sync; a purchase's credit is on
// the disk when it returns, alone or joined into an ordinary step (whose commit then syncs), and
// the connection's own level is back afterwards.
TEST_F(Transactions, OnlyADurableStepWaitsForTheDisk) {
    synccount::install();
    sqlite3* wal = nullptr;
    ASSERT_EQ(sqlite3_open_v2((folder + "/user.sqlite").c_str(), &wal, SQLITE_OPEN_READWRITE, "synccount"),
              SQLITE_OK);
    exec(wal, "PRAGMA journal_mode=WAL");
    exec(wal, "PRAGMA synchronous=NORMAL");
    sqlite3* const original = app->UserDatabase;
    app->UserDatabase = wal;
    const auto logSyncs = [] { return synccount::gSyncs["user.sqlite-wal"]; };
    const auto insert = [] {
        DBMyProduct row;
        row.productid = 3001;
        row.insertIntoDatabase();
    };
    struct Case {
        const char* what;
        bool durable;
        bool joined;
        int syncs;
    };
    // The first frame of a new log syncs the log's header once, whatever the level.
    EXPECT_TRUE(db::runStep(insert));
    for (const Case& c : {Case{"an ordinary step", false, false, 0}, Case{"a durable step", true, false, 1},
                          Case{"a durable step inside an ordinary one", true, true, 1}}) {
        SCOPED_TRACE(c.what);
        const int before = logSyncs();
        if (c.joined)
            db::runStep([&] { EXPECT_TRUE(db::runDurableStep(insert)); });
        else if (c.durable)
            EXPECT_TRUE(db::runDurableStep(insert));
        else
            EXPECT_TRUE(db::runStep(insert));
        EXPECT_EQ(logSyncs() - before, c.syncs);
        EXPECT_EQ(number(wal, "PRAGMA synchronous"), 1);
    }
    EXPECT_EQ(number(wal, "SELECT count(*) FROM my_product"), 4);
    app->UserDatabase = original;
    db::Transaction::forgetConnection(wal);
    sqlite3_close(wal);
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
    refuseProductZero();
    {
        db::Transaction transaction(user());
        EXPECT_EQ(insertGoodThenRefused(), 0);
        transaction.commit();
        EXPECT_FALSE(transaction.owns());
    }
    EXPECT_EQ(owned(), 1);
}

// A paying step keeps none of itself when one of its writes is refused: one opened as such, one
// that records a settings key before or after the refused write, and one that joins an action.
TEST_F(PayingSteps, ARefusedWriteOfAPayingStepLosesAllOfIt) {
    refuseProductZero();
    const struct {
        const char* step;
        bool allOrNothing, keyFirst, keyAfter, inner;
    } steps[] = {{"opened as paying", true, false, false, false},
                 {"a key, then the refused write", false, true, false, false},
                 {"the refused write, then a key", false, false, true, false},
                 {"a paying step inside an action", true, false, false, true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        {
            db::Transaction outer(user());
            db::Transaction transaction(user(), step.allOrNothing ? db::Transaction::Kind::AllOrNothing
                                                                  : db::Transaction::Kind::Ordinary);
            if (step.keyFirst) db::StepSettings::setIntegerForKey("paid", 1);
            insertGoodThenRefused();
            if (step.keyAfter) db::StepSettings::setIntegerForKey("paid", 1);
            EXPECT_TRUE(transaction.lost());
            if (!step.inner) outer.commit();
        }
        EXPECT_EQ(owned(), 0);
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("paid", -1), -1);
    }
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

// A step's settings keys and rows: the store changes only when the rows are committed.
class StepSettingsTest : public Transactions {
  protected:
    void SetUp() override {
        Transactions::SetUp();
        settingsFile = folder + "/UserDefault.xml";
        store()->setFilePath(settingsFile);
        // As the schema update at each start makes it.
        ASSERT_TRUE(db::ensureSettingsJournal(user()));
    }
    static engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
    // The store as the next start reads it from its file.
    int storedCoins() {
        store()->reload();
        return store()->getIntegerForKey("paid", -1);
    }
    int journalRows() { return number(user(), "SELECT count(*) FROM settings_journal"); }
    std::string settingsFile;
};

TEST_F(StepSettingsTest, KeysReachTheStoreOnlyWhenTheActionCommits) {
    {
        db::Transaction transaction(user());
        db::StepSettings::setIntegerForKey("paid", 5);
        db::StepSettings::setStringForKey("list", "a");
        db::StepSettings::setStringForKey("list", db::StepSettings::getStringForKey("list") + ";b");
        DBMyProduct row;
        row.insertIntoDatabase();
        // The step reads back what it wrote; the store does not have it yet.
        EXPECT_EQ(db::StepSettings::getIntegerForKey("paid"), 5);
        EXPECT_EQ(store()->getIntegerForKey("paid", -1), -1);
        EXPECT_EQ(journalRows(), 3);
    }
    EXPECT_EQ(storedCoins(), 5);
    EXPECT_EQ(store()->getStringForKey("list"), "a;b");
    EXPECT_EQ(store()->typeForKey("paid"), "int");
    EXPECT_EQ(owned(), 1);
    // The rows the settings file holds go with the next step, and a start finds none to apply.
    EXPECT_EQ(journalRows(), 3);
    EXPECT_EQ(db::applySettingsJournal(user()), 0);
    { db::Transaction next(user()); }
    EXPECT_EQ(journalRows(), 0);

    // Outside an action a key is set at once.
    db::StepSettings::setIntegerForKey("paid", 6);
    EXPECT_EQ(storedCoins(), 6);
}

TEST_F(StepSettingsTest, ARolledBackActionLeavesBothStores) {
    exec(user(), "PRAGMA max_page_count=" + std::to_string(number(user(), "PRAGMA page_count")));
    testing::internal::CaptureStdout();
    {
        db::Transaction transaction(user());
        db::StepSettings::setIntegerForKey("paid", 5);
        DBMyProduct large;
        large.ext9 = std::string(20000, 'x');
        large.insertIntoDatabase();
        transaction.commit();
        EXPECT_TRUE(transaction.lost());
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(storedCoins(), -1);
    EXPECT_EQ(owned(), 0);
}

// A reader on a second connection holds its lock: SQLite refuses the COMMIT itself.
TEST_F(StepSettingsTest, ACommitThatFailsLosesTheActionAndItsKeys) {
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open((folder + "/user.sqlite").c_str(), &reader), SQLITE_OK);
    exec(reader, "BEGIN");
    EXPECT_EQ(number(reader, "SELECT count(*) FROM my_product"), 0);
    engine::Log::clear();
    {
        db::Transaction transaction(user());
        db::StepSettings::setIntegerForKey("paid", 5);
        DBMyProduct row;
        row.insertIntoDatabase();
        transaction.commit();
        EXPECT_TRUE(transaction.lost());
    }
    EXPECT_EQ(engine::Log::count("transaction: commit failed"), 1u);
    exec(reader, "COMMIT");
    sqlite3_close(reader);
    EXPECT_EQ(storedCoins(), -1);
    EXPECT_EQ(owned(), 0);
    EXPECT_EQ(journalRows(), 0);
}

// A step committed and killed before its keys reached the settings file: the next start sets them,
// once; a start after that finds them in the file and leaves whatever the store holds since.
TEST_F(StepSettingsTest, AJournalLeftByAKillIsAppliedOnceAtTheNextStart) {
    ASSERT_TRUE(db_test::killedAtWrite(SQLITE_INSERT, "my_product", [this] {
        {
            db::Transaction transaction(app->UserDatabase);
            db::StepSettings::setIntegerForKey("paid", 4);
        }
        // The keys of this step are journalled, committed, and never reach the file.
        exec(user(), "INSERT INTO settings_journal (seq, key, kind, value) VALUES (100, 'paid', 'int', 5)");
        DBMyProduct row;
        row.insertIntoDatabase();
    }));
    EXPECT_EQ(storedCoins(), 4);

    EXPECT_EQ(db::applySettingsJournal(user()), 1);
    EXPECT_EQ(storedCoins(), 5);
    store()->setIntegerForKey("paid", 9);
    EXPECT_EQ(db::applySettingsJournal(user()), 0);
    EXPECT_EQ(storedCoins(), 9);
    // The next step empties what the file holds; a key it journals numbers past it.
    {
        db::Transaction next(user());
        db::StepSettings::setIntegerForKey("paid", 10);
        EXPECT_EQ(number(user(), "SELECT min(seq) FROM settings_journal"), 101);
    }
    EXPECT_EQ(storedCoins(), 10);
    EXPECT_EQ(db::applySettingsJournal(user()), 0);
}

// The step commits but its settings file cannot be written (its folder is gone): its keys live in
// memory only, so the journal stays, and the next start sets them from it.
TEST_F(StepSettingsTest, ASettingsFileThatCannotBeWrittenKeepsTheJournalForTheNextStart) {
    store()->setFilePath(folder + "/gone/UserDefault.xml");
    {
        db::Transaction transaction(app->UserDatabase);
        db::StepSettings::setIntegerForKey("paid", 5);
        DBMyProduct row;
        row.insertIntoDatabase();
    }
    EXPECT_EQ(journalRows(), 1);
    // The next start, on a disk that answers again.
    store()->setFilePath(settingsFile);
    EXPECT_EQ(owned(), 1);
    EXPECT_EQ(storedCoins(), -1);
    EXPECT_EQ(db::applySettingsJournal(user()), 1);
    EXPECT_EQ(storedCoins(), 5);
    { db::Transaction next(user()); }
    EXPECT_EQ(journalRows(), 0);
}

// While the settings file's writes are held, a committed step's keys are read at once but reach
// the file only with the one write that ends the hold: its journal stays, so a kill in between has
// the next start set them again. The rows stay after that write too (it does not wait for the disk)
// until a start has the file on the disk. A held write that fails keeps the journal as well.
TEST_F(StepSettingsTest, AStepCommittedWhileWritesAreHeldKeepsItsJournalUntilTheHeldWrite) {
    for (const bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "a writable file" : "a file that cannot be written");
        exec(user(), "DELETE FROM my_product");
        store()->setFilePath(settingsFile);
        store()->deleteValueForKey("paid");
        if (!writable) store()->setFilePath(folder + "/gone/UserDefault.xml");
        const int writes = store()->writeCount();
        {
            const engine::UserDefault::HeldWrites held;
            for (int step = 1; step <= 2; ++step) {
                db::Transaction transaction(app->UserDatabase);
                db::StepSettings::setIntegerForKey("paid", step);
                DBMyProduct row;
                row.insertIntoDatabase();
            }
            store()->setIntegerForKey("plain", 7);
            EXPECT_EQ(store()->getIntegerForKey("paid", -1), 2);
            EXPECT_EQ(journalRows(), 2);
            EXPECT_EQ(store()->writeCount(), writes);
        }
        EXPECT_EQ(owned(), 2);
        if (writable) {
            EXPECT_EQ(store()->writeCount(), writes + 1);
            { db::Transaction next(user()); }
            EXPECT_EQ(journalRows(), 2);
            EXPECT_EQ(db::applySettingsJournal(user()), 0);
            { db::Transaction next(user()); }
            EXPECT_EQ(journalRows(), 0);
            EXPECT_EQ(storedCoins(), 2);
            EXPECT_EQ(store()->getIntegerForKey("plain"), 7);
        } else {
            EXPECT_EQ(journalRows(), 2);
            store()->setFilePath(settingsFile);
            EXPECT_EQ(storedCoins(), -1);
            EXPECT_EQ(db::applySettingsJournal(user()), 2);
            EXPECT_EQ(storedCoins(), 2);
        }
    }
}

TEST_F(StepSettingsTest, AJournalIntBeyondThirtyTwoBitsIsClampedNotTruncated) {
    for (const auto& [value, expected] :
         {std::pair<const char*, int>{"9999999999", INT32_MAX}, {"-9999999999", INT32_MIN}}) {
        exec(user(), std::string("INSERT INTO settings_journal (key, kind, value) VALUES ('paid', 'int', ") +
                         value + ")");
        EXPECT_EQ(db::applySettingsJournal(user()), 1);
        EXPECT_EQ(storedCoins(), expected) << value;
    }
}

// A step the database will not begin (another connection holds the write lock, as a journal it
// cannot roll back or a full disk would refuse it) writes nothing of itself, rows or keys, and is
// lost; the next step, with the lock free again, is stored.
TEST_F(StepSettingsTest, AStepThatCannotBeginIsLostWhole) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((folder + "/user.sqlite").c_str(), &other), SQLITE_OK);
    exec(other, "BEGIN IMMEDIATE");
    engine::Log::clear();
    {
        db::Transaction step(user(), db::Transaction::Kind::AllOrNothing);
        EXPECT_TRUE(step.lost());
        db::StepSettings::setIntegerForKey("paid", 5);
        DBMyProduct row;
        row.insertIntoDatabase();
        EXPECT_EQ(row.my_productid, 0);
        // A write around the row layer is not stored on its own either.
        sqlite3_exec(user(), "INSERT INTO my_product (productid) VALUES (7)", nullptr, nullptr, nullptr);
        // Nor is a helper's step inside it.
        db::Transaction helper(user());
        EXPECT_TRUE(helper.lost());
    }
    EXPECT_EQ(engine::Log::count("the step is lost, none of it is stored"), 1u);
    exec(other, "COMMIT");
    sqlite3_close(other);
    EXPECT_EQ(owned(), 0);
    EXPECT_EQ(journalRows(), 0);
    EXPECT_EQ(storedCoins(), -1);
    EXPECT_EQ(db::applySettingsJournal(user()), 0);
    {
        db::Transaction next(user(), db::Transaction::Kind::AllOrNothing);
        db::StepSettings::setIntegerForKey("paid", 6);
        DBMyProduct row;
        row.insertIntoDatabase();
        EXPECT_FALSE(next.lost());
    }
    EXPECT_EQ(owned(), 1);
    EXPECT_EQ(storedCoins(), 6);
}

// The journal's emptying is part of the next step: refused there, it costs that step nothing but
// the emptying, and the step after empties it.
TEST_F(StepSettingsTest, AnEmptyingRefusedInTheNextStepBlocksNoStep) {
    {
        db::Transaction first(user(), db::Transaction::Kind::AllOrNothing);
        db::StepSettings::setIntegerForKey("paid", 5);
    }
    // A start has the settings file on the disk: its rows may go.
    EXPECT_EQ(db::applySettingsJournal(user()), 0);
    exec(user(),
         "CREATE TRIGGER keep BEFORE DELETE ON settings_journal BEGIN SELECT RAISE(ABORT, 'no room'); END");
    testing::internal::CaptureStdout();
    {
        db::Transaction second(user());
        DBMyProduct row;
        row.insertIntoDatabase();
        EXPECT_FALSE(second.lost());
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(owned(), 1);
    EXPECT_EQ(journalRows(), 1);
    // A start then finds the row in the settings file already.
    EXPECT_EQ(db::applySettingsJournal(user()), 0);
    exec(user(), "DROP TRIGGER keep");
    {
        db::Transaction third(user(), db::Transaction::Kind::AllOrNothing);
        db::StepSettings::setIntegerForKey("paid", 6);
    }
    EXPECT_EQ(storedCoins(), 6);
    EXPECT_EQ(db::applySettingsJournal(user()), 0);
    { db::Transaction fourth(user()); }
    EXPECT_EQ(journalRows(), 0);
}

// The settings file is written after a step without waiting for the disk: a power cut may take it
// back to what was last synced. The step's journal rows stay until a start has synced the file, so
// the start after the cut sets the step's keys again; the next start's synced file lets them go.
TEST_F(StepSettingsTest, ASettingsFileTakenBackByAPowerCutGetsTheStepsKeysAgain) {
    store()->setIntegerForKey("paid", 1);
    store()->flush();
    const std::string synced = engine::FileUtils::getInstance()->getStringFromFile(settingsFile);
    for (int step = 2; step <= 3; ++step) {
        db::Transaction transaction(user(), db::Transaction::Kind::AllOrNothing);
        db::StepSettings::setIntegerForKey("paid", step);
        DBMyProduct row;
        row.insertIntoDatabase();
    }
    EXPECT_EQ(storedCoins(), 3);
    EXPECT_EQ(journalRows(), 2);
    // The cut: the file as last synced.
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(synced, settingsFile));
    store()->reload();
    EXPECT_EQ(storedCoins(), 1);
    EXPECT_EQ(db::applySettingsJournal(user()), 2);
    EXPECT_EQ(storedCoins(), 3);
    EXPECT_EQ(owned(), 2);
    { db::Transaction next(user()); }
    EXPECT_EQ(journalRows(), 0);
}

// One thread owns a step: a step opened on another thread while it is open is refused as lost,
// writes nothing into the open one, and the census names both.
namespace {
std::vector<db::WriteCensus::Write> gAcross;
void keepAcross(const db::WriteCensus::Write& write) {
    gAcross.push_back(write);
}
}  // namespace

TEST_F(StepSettingsTest, AStepOfAnotherThreadIsRefusedAndNamed) {
    // The late step opened by hand and through the step call: either way the census names the code
    // that asked for it (the step call's own place would tell a reader nothing).
    for (const bool throughStepCall : {false, true}) {
        SCOPED_TRACE(throughStepCall ? "db::runStep" : "db::Transaction");
        gAcross.clear();
        const auto previous = db::WriteCensus::setReporter(keepAcross);
        bool lateLost = false;
        {
            db::Transaction owner(user(), db::Transaction::Kind::AllOrNothing);
            DBMyProduct row;
            row.productid = 1;
            row.insertIntoDatabase();
            std::thread late([&] {
                const auto body = [] {
                    DBMyProduct other;
                    other.productid = 2;
                    other.insertIntoDatabase();
                    db::StepSettings::setIntegerForKey("paid", 5);
                };
                if (throughStepCall) {
                    lateLost = !db::runStep(body);
                } else {
                    db::Transaction step(app->UserDatabase, db::Transaction::Kind::AllOrNothing);
                    body();
                    lateLost = step.lost();
                }
            });
            late.join();
        }
        db::WriteCensus::setReporter(previous);
        EXPECT_TRUE(lateLost);
        EXPECT_EQ(number(user(), "SELECT count(*) FROM my_product WHERE productid = 2"), 0);
        EXPECT_EQ(storedCoins(), -1);
        ASSERT_EQ(gAcross.size(), 1u);
        const std::string said = db::WriteCensus::describe(gAcross[0]);
        EXPECT_NE(said.find("AStepOfAnotherThreadIsRefusedAndNamed"), std::string::npos) << said;
        // Both openers are named with their place in this file: the test's body and the thread's
        // lambda.
        const std::string place = "(tests/core/db/Transaction_test.cpp:";
        const size_t first = said.find(place);
        ASSERT_NE(first, std::string::npos) << said;
        EXPECT_NE(said.find(place, first + 1), std::string::npos) << said;
        EXPECT_EQ(said.find("src/core/db/Step.cpp"), std::string::npos) << said;
        EXPECT_NE(said.find("refused"), std::string::npos) << said;
    }
    EXPECT_EQ(owned(), 2);
}

TEST(TransactionWithoutDatabase, DoesNothing) {
    db::Transaction none(nullptr);
    EXPECT_FALSE(none.owns());
}
