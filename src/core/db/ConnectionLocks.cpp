#include "core/db/ConnectionLocks.h"

#include <sqlite3.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <new>

namespace db {
namespace {

// One of SQLite's locks: a connection's, or one of its own shared ones. Every lock is recursive,
// which also serves where SQLite asks for a plain one. Free, it is taken with one atomic
// exchange; held by another thread, the thread waits on the lock's word (a futex) until the
// holder lets it go, as the system's locks do.
struct Lock {
    // 0 free, 1 held, 2 held with a thread waiting.
    std::atomic<int> state{0};
    // The holding thread, set and cleared only by that thread while it holds the word.
    std::atomic<const void*> owner{nullptr};
    int depth = 0;
};

// Tells one thread from another by an address of its own.
const void* thisThread() {
    thread_local const char marker = 0;
    return &marker;
}

// Out of line, so that taking a free lock stays a few instructions.
[[gnu::noinline]] void waitForWord(Lock& lock, int seen) {
    if (seen != 2) seen = lock.state.exchange(2, std::memory_order_acquire);
    while (seen != 0) {
        lock.state.wait(2, std::memory_order_relaxed);
        seen = lock.state.exchange(2, std::memory_order_acquire);
    }
}

[[gnu::noinline]] void wakeWaiter(Lock& lock) {
    lock.state.notify_one();
}

void takeWord(Lock& lock) {
    int seen = 0;
    if (!lock.state.compare_exchange_strong(seen, 1, std::memory_order_acquire, std::memory_order_relaxed))
        waitForWord(lock, seen);
}

void releaseWord(Lock& lock) {
    if (lock.state.exchange(0, std::memory_order_release) == 2) wakeWaiter(lock);
}

Lock* lockOf(sqlite3_mutex* mutex) {
    return reinterpret_cast<Lock*>(mutex);
}

// SQLite's shared locks, by the number it asks for them with; they live as long as the program.
std::array<Lock, 32>& sharedLocks() {
    static std::array<Lock, 32> locks;
    return locks;
}

int init() {
    return SQLITE_OK;
}

int end() {
    return SQLITE_OK;
}

sqlite3_mutex* alloc(int kind) {
    if (kind == SQLITE_MUTEX_FAST || kind == SQLITE_MUTEX_RECURSIVE)
        return reinterpret_cast<sqlite3_mutex*>(new (std::nothrow) Lock);
    const size_t index = static_cast<size_t>(kind);
    if (kind < 0 || index >= sharedLocks().size()) return nullptr;
    return reinterpret_cast<sqlite3_mutex*>(&sharedLocks()[index]);
}

void release(sqlite3_mutex* mutex) {
    Lock* lock = lockOf(mutex);
    const auto& shared = sharedLocks();
    if (lock >= shared.data() && lock < shared.data() + shared.size()) return;
    delete lock;
}

void enter(sqlite3_mutex* mutex) {
    Lock& lock = *lockOf(mutex);
    const void* self = thisThread();
    if (lock.owner.load(std::memory_order_relaxed) == self) {
        ++lock.depth;
        return;
    }
    takeWord(lock);
    lock.owner.store(self, std::memory_order_relaxed);
    lock.depth = 1;
}

int tryEnter(sqlite3_mutex* mutex) {
    Lock& lock = *lockOf(mutex);
    const void* self = thisThread();
    if (lock.owner.load(std::memory_order_relaxed) == self) {
        ++lock.depth;
        return SQLITE_OK;
    }
    int free = 0;
    if (!lock.state.compare_exchange_strong(free, 1, std::memory_order_acquire, std::memory_order_relaxed))
        return SQLITE_BUSY;
    lock.owner.store(self, std::memory_order_relaxed);
    lock.depth = 1;
    return SQLITE_OK;
}

void leave(sqlite3_mutex* mutex) {
    Lock& lock = *lockOf(mutex);
    if (--lock.depth > 0) return;
    lock.owner.store(nullptr, std::memory_order_relaxed);
    releaseWord(lock);
}

int held(sqlite3_mutex* mutex) {
    return !mutex || lockOf(mutex)->owner.load(std::memory_order_relaxed) == thisThread();
}

int notHeld(sqlite3_mutex* mutex) {
    return !mutex || lockOf(mutex)->owner.load(std::memory_order_relaxed) != thisThread();
}

}  // namespace

bool installConnectionLocks() {
    static const bool installed = [] {
        static const sqlite3_mutex_methods methods = {init,     end,   alloc, release, enter,
                                                      tryEnter, leave, held,  notHeld};
        // Only before SQLite's first use; after it the system's locks stay, which work as well.
        if (sqlite3_config(SQLITE_CONFIG_MUTEX, &methods) != SQLITE_OK) {
            std::fprintf(stderr, "db: SQLite was in use before its locks could be set; it keeps its own\n");
            return false;
        }
        return true;
    }();
    return installed;
}

}  // namespace db
