// Runs velk-host as a person does, on a data folder of its own, and keeps what it printed.
#pragma once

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

// The world centre "world=(X,Y)" of the first line a find command printed from `from` on.
inline bool worldCentreFrom(const std::string& out, size_t from, float& x, float& y) {
    const size_t at = from == std::string::npos ? from : out.find("world=(", from);
    return at != std::string::npos && std::sscanf(out.c_str() + at, "world=(%f,%f)", &x, &y) == 2;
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

// The top of the source tree, from the fixtures' folder that the build names in full (__FILE__
// may be relative to the build tree, as under a compiler cache that shortens paths).
inline std::filesystem::path sourceRoot() {
    return std::filesystem::path(VELK_FIXTURES).parent_path().parent_path();
}

// The path of a script under tools/host.
inline std::string hostScriptPath(const std::string& name) {
    return (sourceRoot() / "tools/host" / name).string();
}

// Plays one of the scripts under tools/host on a fresh data folder.
inline std::string runScript(const std::string& name, int& status) {
    HostOutput r = runHostScript("--script " + hostScriptPath(name));
    status = r.status;
    return r.out;
}
