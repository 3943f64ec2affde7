// A step run as a killed process meets it: in a forked child with its own connection to the
// player database, killed at the nth write of one kind (SQLITE_INSERT, SQLITE_UPDATE or
// SQLITE_DELETE) to one table, or just after the step. What the step wrote before the kill is what
// a restart finds.
#pragma once

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "core/GameApplication.h"

namespace db_test {

// Runs `run` in a forked child that has its own connection to the player database; true when the
// child died of SIGKILL.
inline bool diedKilled(const std::function<void(sqlite3*)>& run) {
    GameApplication* app = GameApplication::sharedApplication();
    if (!app || !app->UserDatabase) return false;
    const std::string path = sqlite3_db_filename(app->UserDatabase, "main");
    const pid_t child = fork();
    if (child == -1) return false;
    if (child == 0) {
        sqlite3* own = nullptr;
        if (sqlite3_open(path.c_str(), &own) != SQLITE_OK) _exit(2);
        app->UserDatabase = own;
        run(own);
        _exit(0);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return false;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// True when the child died of the kill (the step reached that write).
inline bool killedAtWrite(int operation, const std::string& table, const std::function<void()>& step,
                          int nth = 1) {
    return diedKilled([&](sqlite3* own) {
        struct Watch {
            int operation;
            std::string table;
            int left;
        } watch{operation, table, nth};
        sqlite3_update_hook(
            own,
            [](void* arg, int kind, const char*, const char* name, sqlite3_int64) {
                auto* w = static_cast<Watch*>(arg);
                if (kind == w->operation && w->table == name && --w->left == 0) raise(SIGKILL);
            },
            &watch);
        step();
    });
}

// Killed the moment the step returns: what it stored is on the disk, and nothing after it ran
// (the frames that show it, a clean exit).
inline bool killedAfterStep(const std::function<void()>& step) {
    return diedKilled([&](sqlite3*) {
        step();
        raise(SIGKILL);
    });
}

}  // namespace db_test
