#include "core/db/ConnectionLocks.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// The game's locks are set before SQLite's first use, and a lock is held by one thread at a time,
// as often as that thread takes it.
TEST(ConnectionLocks, AreSetAndHeldByOneThreadAtATime) {
    ASSERT_TRUE(db::installConnectionLocks());
    for (int kind : {SQLITE_MUTEX_FAST, SQLITE_MUTEX_RECURSIVE}) {
        SCOPED_TRACE(kind);
        sqlite3_mutex* lock = sqlite3_mutex_alloc(kind);
        ASSERT_NE(lock, nullptr);
        sqlite3_mutex_enter(lock);
        EXPECT_EQ(sqlite3_mutex_try(lock), SQLITE_OK);  // taken again by its holder
        auto tryElsewhere = [lock] {
            int result = SQLITE_OK;
            std::thread other([&] {
                result = sqlite3_mutex_try(lock);
                if (result == SQLITE_OK) sqlite3_mutex_leave(lock);
            });
            other.join();
            return result;
        };
        EXPECT_EQ(tryElsewhere(), SQLITE_BUSY);
        sqlite3_mutex_leave(lock);
        EXPECT_EQ(tryElsewhere(), SQLITE_BUSY);  // still held once
        sqlite3_mutex_leave(lock);
        EXPECT_EQ(tryElsewhere(), SQLITE_OK);
        sqlite3_mutex_free(lock);
    }
}

// A thread that waits for a held lock gets it when the holder lets it go, and the holder's work
// is whole when it does: four threads add to one count under the lock.
TEST(ConnectionLocks, WaitersTakeTheLockInTurn) {
    sqlite3_mutex* lock = sqlite3_mutex_alloc(SQLITE_MUTEX_RECURSIVE);
    ASSERT_NE(lock, nullptr);
    int count = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                sqlite3_mutex_enter(lock);
                sqlite3_mutex_enter(lock);
                const int seen = count;
                if (i % 1000 == 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
                count = seen + 1;
                sqlite3_mutex_leave(lock);
                sqlite3_mutex_leave(lock);
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(count, 80000);
    sqlite3_mutex_free(lock);
}

// One serialized connection used by two threads at once, as the start-up load and a report on
// the engine thread may: every write is there and every read sees whole rows.
TEST(ConnectionLocks, OneConnectionServesTwoThreads) {
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open_v2(":memory:", &database,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(database, "CREATE TABLE t (a INTEGER, b INTEGER)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    std::atomic<int> torn{0};
    auto writer = [database](int from) {
        for (int i = from; i < from + 2000; ++i) {
            sqlite3_stmt* insert = nullptr;
            sqlite3_prepare_v2(database, "INSERT INTO t VALUES (?, ?)", -1, &insert, nullptr);
            sqlite3_bind_int(insert, 1, i);
            sqlite3_bind_int(insert, 2, -i);
            sqlite3_step(insert);
            sqlite3_finalize(insert);
        }
    };
    auto reader = [database, &torn] {
        for (int round = 0; round < 50; ++round) {
            sqlite3_stmt* select = nullptr;
            sqlite3_prepare_v2(database, "SELECT a, b FROM t", -1, &select, nullptr);
            while (sqlite3_step(select) == SQLITE_ROW)
                if (sqlite3_column_int(select, 0) != -sqlite3_column_int(select, 1)) ++torn;
            sqlite3_finalize(select);
        }
    };
    std::thread first(writer, 0), second(writer, 10000), third(reader);
    first.join();
    second.join();
    third.join();
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(database, "SELECT count(*) FROM t", -1, &count, nullptr);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), 4000);
    sqlite3_finalize(count);
    EXPECT_EQ(torn.load(), 0);
    sqlite3_close(database);
}

}  // namespace
