#include "core/db/ConnectionOwner.h"

#ifdef VELK_CONNECTION_OWNER

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

#include "core/db/WriteCensus.h"
#include "engine/threading.h"

namespace db {

namespace {

struct Claim {
    sqlite3* database;
    const char* what;
    // The engine thread, whichever thread it is at the time (a restart of the harness makes a new
    // one), or else the one thread named.
    bool engine;
    std::thread::id owner;
    const void* took;  // a return address in the function where the owner took it
};

std::mutex gMutex;
std::vector<Claim> gClaims;

}  // namespace

[[gnu::noinline]] void ownConnection(sqlite3* database, const char* what) {
    if (!database) return;
    const Claim claim{database, what, false, std::this_thread::get_id(), __builtin_return_address(0)};
    std::lock_guard lock(gMutex);
    auto it =
        std::find_if(gClaims.begin(), gClaims.end(), [&](const Claim& c) { return c.database == database; });
    if (it == gClaims.end())
        gClaims.push_back(claim);
    else
        *it = claim;
}

[[gnu::noinline]] void handConnectionsToEngineThread() {
    const void* took = __builtin_return_address(0);
    std::lock_guard lock(gMutex);
    for (Claim& claim : gClaims) {
        claim.engine = true;
        claim.took = took;
    }
}

void forgetConnectionOwner(sqlite3* database) {
    std::lock_guard lock(gMutex);
    std::erase_if(gClaims, [&](const Claim& c) { return c.database == database; });
}

void checkConnectionOwner(sqlite3* database) {
    const char* what = nullptr;
    bool engine = false;
    const void* took = nullptr;
    {
        std::lock_guard lock(gMutex);
        for (const Claim& claim : gClaims)
            if (claim.database == database) {
                if (claim.engine ? engine::isEngineThread() : claim.owner == std::this_thread::get_id())
                    return;
                what = claim.what;
                engine = claim.engine;
                took = claim.took;
                break;
            }
    }
    // Reported outside the lock: the reporter may log, and a test's reporter may take its time.
    if (what)
        WriteCensus::statementAcrossThreads(what, engine ? "the engine thread" : "the thread that opened it",
                                            took);
}

}  // namespace db

#else

namespace db {

void ownConnection(sqlite3*, const char*) {}
void handConnectionsToEngineThread() {}
void forgetConnectionOwner(sqlite3*) {}
void checkConnectionOwner(sqlite3*) {}

}  // namespace db

#endif
