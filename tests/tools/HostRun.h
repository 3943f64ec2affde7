// Runs velk-host as a person does, on a data folder of its own, and keeps what it printed.
#pragma once

#include <array>
#include <cstdio>
#include <string>

#include "testing/harness.h"

struct HostOutput {
    std::string out;
    int status = -1;

    // Whether `text` comes somewhere after `after`.
    bool follows(const std::string& after, const std::string& text) const {
        const size_t at = out.find(after);
        return at != std::string::npos && out.find(text, at) != std::string::npos;
    }
    // The part between two marks (to the end when the second is absent).
    std::string between(const std::string& from, const std::string& to) const {
        const size_t a = out.find(from);
        if (a == std::string::npos) return "";
        const size_t b = out.find(to, a);
        return out.substr(a, b == std::string::npos ? std::string::npos : b - a);
    }
};

inline HostOutput runHostScript(const std::string& args) {
    HostOutput r;
    const std::string folder = harness::makeTempDir("velk-host-script");
    const std::string cmd = std::string(VELK_HOST_BIN) + " --data " + folder + " " + args + " 2>&1";
    if (FILE* p = popen(cmd.c_str(), "r")) {
        std::array<char, 4096> buf;
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
            r.out.append(buf.data(), n);
        r.status = pclose(p);
    }
    harness::removeTree(folder);
    return r;
}
