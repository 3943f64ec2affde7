// A copy of the sample package that a benchmark may grow: its folders linked, its database copied.
#pragma once

#include <dirent.h>
#include <sqlite3.h>
#include <unistd.h>

#include <string>

#include "testing/harness.h"

namespace bench_package {

inline bool run(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The copy's folder (a new temporary one named after `name`) and its open database in `copy`;
// empty when a folder cannot be linked.
inline std::string copyPackage(const std::string& name, sqlite3*& copy) {
    copy = nullptr;
    const std::string from = harness::Harness::defaultAssets();
    const std::string to = harness::makeTempDir(name);
    if (DIR* dir = opendir(from.c_str())) {
        while (dirent* entry = readdir(dir)) {
            const std::string file = entry->d_name;
            if (file == "." || file == ".." || file == "database.sqlite") continue;
            if (symlink((from + "/" + file).c_str(), (to + "/" + file).c_str()) != 0) {
                closedir(dir);
                return "";
            }
        }
        closedir(dir);
    }
    sqlite3* source = nullptr;
    sqlite3_open((from + "/database.sqlite").c_str(), &source);
    sqlite3_open((to + "/database.sqlite").c_str(), &copy);
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main");
    if (backup) {
        sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
    }
    sqlite3_close(source);
    return to;
}

}  // namespace bench_package
