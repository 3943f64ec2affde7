// velk-host: the game, headless, driven by a script.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "host/host.h"

namespace {

void usage() {
    std::cout << "usage: velk-host [--assets DIR] [--data DIR] [--window WxH] [--app-id ID] [--seed N]\n"
                 "                 [--clock EPOCH] [--script FILE | -e 'cmd; cmd'] [--quiet]\n";
}

bool parseWindow(const std::string& s, float& w, float& h) {
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    char* e1 = nullptr;
    char* e2 = nullptr;
    std::string a = s.substr(0, x), b = s.substr(x + 1);
    long wi = std::strtol(a.c_str(), &e1, 10), hi = std::strtol(b.c_str(), &e2, 10);
    if (a.empty() || b.empty() || *e1 || *e2 || wi <= 0 || hi <= 0 || wi > 20000 || hi > 20000) return false;
    w = static_cast<float>(wi);
    h = static_cast<float>(hi);
    return true;
}

bool parseInt(const std::string& s, long long& v) {
    char* end = nullptr;
    v = std::strtoll(s.c_str(), &end, 10);
    return !s.empty() && end && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    harness::Options options;
    options.keepData = true;  // the folder is printed so a person can look at it or reuse it
    bool quiet = false;
    std::string script;
    bool haveScript = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::cout << "error: " << a << " needs a value\n";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        if (a == "--help" || a == "-h") {
            usage();
            return 0;
        } else if (a == "--quiet") {
            quiet = true;
        } else if (a == "--assets") {
            if (!value(options.assets)) return 2;
        } else if (a == "--data") {
            if (!value(options.data)) return 2;
        } else if (a == "--window") {
            if (!value(v) || !parseWindow(v, options.window.width, options.window.height)) {
                std::cout << "error: --window takes WIDTHxHEIGHT, such as 1920x1080\n";
                return 2;
            }
        } else if (a == "--app-id") {
            if (!value(options.appId)) return 2;
        } else if (a == "--seed") {
            if (!value(v) || !parseInt(v, n) || n < 0) {
                std::cout << "error: --seed takes a whole number\n";
                return 2;
            }
            options.seed = static_cast<uint64_t>(n);
        } else if (a == "--clock") {
            if (!value(v) || !parseInt(v, n) || n <= 0) {
                std::cout << "error: --clock takes epoch seconds\n";
                return 2;
            }
            options.clock = n;
        } else if (a == "--script") {
            if (!value(v)) return 2;
            std::ifstream in(v);
            if (!in) {
                std::cout << "error: cannot read script " << v << "\n";
                return 2;
            }
            std::ostringstream ss;
            ss << in.rdbuf();
            script += ss.str() + "\n";
            haveScript = true;
        } else if (a == "-e") {
            if (!value(v)) return 2;
            script += v + "\n";
            haveScript = true;
        } else {
            std::cout << "error: unknown option " << a << "\n";
            usage();
            return 2;
        }
    }
    if (!haveScript) script = "wait 10\n";

    host::registerApplication();
    host::Host h(options, quiet, std::cout);
    if (!h.start()) return 1;
    bool ok = h.runScript(script);
    h.finish();
    h.harness().shutdown(true);
    return ok ? 0 : 1;
}
