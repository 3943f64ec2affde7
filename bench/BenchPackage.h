// A copy of the sample package that a benchmark may grow: its folders linked, its database copied.
#pragma once

#include <dirent.h>
#include <sqlite3.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "core/GameApplication.h"
#include "core/db/Statement.h"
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

// `extra` more dragons in the copy's catalogue and fighter attributes, copies of the Earth Dragon
// (3001) from id 4000 on, their elements going round 1 to 6; in one transaction.
inline void addFighterDragons(sqlite3* db, int extra) {
    run(db, "BEGIN");
    for (int i = 0; i < extra; ++i) {
        const std::string id = std::to_string(4000 + i);
        run(db, "CREATE TEMP TABLE p AS SELECT * FROM products WHERE productid=3001;"
                "UPDATE p SET productid=" + id + ", elementid=" + std::to_string(1 + i % 6) +
                    "; INSERT INTO products SELECT * FROM p; DROP TABLE p;"
                    "CREATE TEMP TABLE f AS SELECT * FROM fighter_attributes WHERE productid=3001;"
                    "UPDATE f SET productid=" + id + "; INSERT INTO fighter_attributes SELECT * FROM f; DROP TABLE f;");
    }
    run(db, "COMMIT");
}

// The rows one SELECT returns.
inline int countRows(sqlite3* db, const char* sql) {
    int rows = 0;
    db::Statement statement(db, sql);
    while (statement.stepRow())
        ++rows;
    return rows;
}

// A new player's island on a package folder, which is removed with it.
class PackageIsland {
  public:
    explicit PackageIsland(std::string package) : package_(std::move(package)) {
        harness::Options options;
        options.assets = package_;
        run_ = std::make_unique<harness::Harness>(options, [] { return std::make_unique<GameApplication>(); });
        run_->launch();
        run_->waitForText("scene GameNode", 30);
    }
    ~PackageIsland() {
        run_->shutdown(true);
        harness::removeTree(package_);
    }
    PackageIsland(const PackageIsland&) = delete;
    PackageIsland& operator=(const PackageIsland&) = delete;

  private:
    std::string package_;
    std::unique_ptr<harness::Harness> run_;
};

}  // namespace bench_package
