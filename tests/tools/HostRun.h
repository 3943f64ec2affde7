// Runs velk-host as a person does, on a data folder of its own, and keeps what it printed.
#pragma once

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "testing/harness.h"

// Whether `text` comes somewhere after `after` in `out`.
inline bool follows(const std::string& out, const std::string& after, const std::string& text) {
    const size_t at = out.find(after);
    return at != std::string::npos && out.find(text, at) != std::string::npos;
}

// The part of `out` between two marks (to the end when the second is absent).
inline std::string between(const std::string& out, const std::string& from, const std::string& to) {
    const size_t a = out.find(from);
    if (a == std::string::npos) return "";
    const size_t b = out.find(to, a);
    return out.substr(a, b == std::string::npos ? std::string::npos : b - a);
}

struct HostOutput {
    std::string out;
    int status = -1;

    bool follows(const std::string& after, const std::string& text) const {
        return ::follows(out, after, text);
    }
    std::string between(const std::string& from, const std::string& to) const {
        return ::between(out, from, to);
    }
};

// Runs velk-host with `args` on `data`, or on a temporary folder of its own that is removed
// afterwards.
inline HostOutput runHostScript(const std::string& args, const std::string& data = "") {
    HostOutput r;
    const std::string folder = data.empty() ? harness::makeTempDir("velk-host") : data;
    const std::string cmd = std::string(VELK_HOST_BIN) + " --data " + folder + " " + args + " 2>&1";
    if (FILE* p = popen(cmd.c_str(), "r")) {
        std::array<char, 4096> buf;
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
            r.out.append(buf.data(), n);
        r.status = pclose(p);
    }
    if (data.empty()) harness::removeTree(folder);
    return r;
}

// The path of a script under tools/host.
inline std::string hostScriptPath(const std::string& name) {
    return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "tools/host" / name)
        .string();
}

// Plays one of the scripts under tools/host on a fresh data folder.
inline std::string runScript(const std::string& name, int& status) {
    HostOutput r = runHostScript("--script " + hostScriptPath(name));
    status = r.status;
    return r.out;
}

// Writes an egg of `productId` into slot 0 of the nursery of the player in `folder` (whose game is
// not running), started at `start`.
inline bool addNurseryEgg(const std::string& folder, int productId, long long start) {
    sqlite3* db = nullptr;
    if (sqlite3_open((folder + "/database.sqlite").c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    const char* sql =
        "INSERT INTO my_product (productid, seedid, my_level, createat, collect_time_stamp, tileposx, "
        "tileposy, prd_view, is_rotate, time_stamp, my_product_id, level_time_stamp, ext1, ext2, ext3, "
        "ext4, ext5, ext6, ext7, ext8, ext9) SELECT ?, 0, 0, 0, 0, 0, 0, 0, 0, ?, my_productid || ',0', 0, "
        "'0', '0', '0', '0', '0', '0', '0', '0', '0' FROM my_product WHERE productid = 111";
    sqlite3_stmt* statement = nullptr;
    bool done = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK;
    if (done) {
        sqlite3_bind_int(statement, 1, productId);
        sqlite3_bind_int64(statement, 2, start);
        done = sqlite3_step(statement) == SQLITE_DONE && sqlite3_changes(db) == 1;
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return done;
}
