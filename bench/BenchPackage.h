// A copy of the sample package that a benchmark may grow: its folders linked, its database copied.
#pragma once

#include <dirent.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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

// Links every entry of the sample's folder `from` into the new folder `to`.
inline bool linkEntries(const std::string& from, const std::string& to) {
    DIR* dir = opendir(from.c_str());
    if (!dir || mkdir(to.c_str(), 0755) != 0) {
        if (dir) closedir(dir);
        return false;
    }
    bool linked = true;
    while (dirent* entry = readdir(dir)) {
        const std::string file = entry->d_name;
        if (file == "." || file == "..") continue;
        linked = linked && symlink((from + "/" + file).c_str(), (to + "/" + file).c_str()) == 0;
    }
    closedir(dir);
    return linked;
}

// Gives the package copy `to` the skeletons of the dragons `ids` as copies of those of the dragon
// `model`, as a shipped catalogue has each dragon's own: the folders down to the skeletons' become
// real ones whose entries link to the sample's, and each new file links to the model's.
inline bool addSkeletons(const std::string& to, int model, int firstId, int count) {
    std::string from = harness::Harness::defaultAssets();
    std::string at = to;
    for (const char* folder : {"Images", "Animal", "Animation"}) {
        from += std::string("/") + folder;
        at += std::string("/") + folder;
        struct stat seen {};
        if (lstat(at.c_str(), &seen) == 0 && S_ISLNK(seen.st_mode) &&
            (unlink(at.c_str()) != 0 || !linkEntries(from, at)))
            return false;
    }
    for (int id = firstId; id < firstId + count; ++id)
        for (const char* age : {"a", "b", "c"})
            for (const char* kind : {".json", ".atlas"}) {
                const std::string source = from + "/p" + std::to_string(model) + age + kind;
                const std::string copy = at + "/p" + std::to_string(id) + age + kind;
                if (access(source.c_str(), F_OK) == 0 && symlink(source.c_str(), copy.c_str()) != 0)
                    return false;
            }
    return true;
}

// The first id of the dragons addFighterDragons adds: above every id of the sample's catalogue.
constexpr int kFirstExtraDragon = 20000;

// `extra` more dragons in the copy's catalogue and fighter attributes, copies of the Earth Dragon
// (3001) with the ids kFirstExtraDragon on, their elements going round 1 to 6; in one
// transaction. Returns how many were added: `extra`, or 0 when a statement failed (the copy is
// then as it was, and the failure is printed).
inline int addFighterDragons(sqlite3* db, int extra) {
    auto fail = [db](const std::string& what) {
        std::fprintf(stderr, "bench package: %s failed: %s\n", what.c_str(), sqlite3_errmsg(db));
        run(db, "ROLLBACK");
        return 0;
    };
    // One row in each, or the copies would be of nothing.
    auto copyOne = [db](const std::string& sql) { return run(db, sql) && sqlite3_changes(db) == 1; };
    if (!run(db, "BEGIN")) return fail("BEGIN");
    if (!run(db, "CREATE TEMP TABLE extra_product AS SELECT * FROM products WHERE productid=3001") ||
        !run(db, "CREATE TEMP TABLE extra_fighter AS SELECT * FROM fighter_attributes WHERE productid=3001"))
        return fail("copying dragon 3001");
    for (int i = 0; i < extra; ++i) {
        const std::string id = std::to_string(kFirstExtraDragon + i);
        const std::string element = std::to_string(1 + i % 6);
        if (!copyOne("UPDATE extra_product SET productid=" + id + ", elementid=" + element) ||
            !copyOne("INSERT INTO products SELECT * FROM extra_product") ||
            !copyOne("UPDATE extra_fighter SET productid=" + id) ||
            !copyOne("INSERT INTO fighter_attributes SELECT * FROM extra_fighter"))
            return fail("adding dragon " + id);
    }
    if (!run(db, "DROP TABLE extra_product") || !run(db, "DROP TABLE extra_fighter"))
        return fail("dropping the copies");
    if (!run(db, "COMMIT")) return fail("COMMIT");
    return extra;
}

// A copy of the sample package whose catalogue holds `extra` more dragons unlocked at level 1. A
// benchmark on fewer dragons than it says would measure something else: it stops the program.
inline std::string copyWithDragons(const std::string& name, int extra) {
    sqlite3* db = nullptr;
    const std::string copy = copyPackage(name, db);
    const int added = db ? addFighterDragons(db, extra) : 0;
    sqlite3_close(db);
    if (copy.empty() || added != extra) {
        std::fprintf(stderr, "bench package: %d of %d dragons added to \"%s\"\n", added, extra, copy.c_str());
        std::exit(1);
    }
    return copy;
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
        run_ =
            std::make_unique<harness::Harness>(options, [] { return std::make_unique<GameApplication>(); });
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
