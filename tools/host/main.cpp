// velk-host: the game, headless, driven by a script.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "host/host.h"

namespace {

namespace fs = std::filesystem;

void usage() {
    std::cout
        << "usage: velk-host [options] [--script FILE | -e 'cmd; cmd']\n"
           "options:\n"
           "  --assets DIR      the asset package (the build's sample package; must hold database.sqlite)\n"
           "  --data DIR        the writable folder, made if missing and never removed (a temporary one)\n"
           "  --keep-data       keep the temporary writable folder at exit (it is removed)\n"
           "  --window WxH      the window size in points (1920x1080)\n"
           "  --app-id ID       the application id the Java side reports (the game's own)\n"
           "  --seed N          the seed of the random sources, 0 to 2^63-1 (1)\n"
           "  --clock EPOCH     the device clock at launch, epoch seconds, 0 included (the clock as it is)\n"
           "  --script FILE     run the commands of FILE (may be given more than once)\n"
           "  -e 'CMDS'         run these commands ('#' starts a comment only at a command's start)\n"
           "  --quiet           print only what the commands print (no log, no event lines)\n"
           "  --help, -h        print this\n"
           "with no script: wait 10\n"
        << host::commandHelp();
}

int bad(const std::string& why) {
    std::cout << "error: " << why << "\n";
    return 2;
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
    errno = 0;
    v = std::strtoll(s.c_str(), &end, 10);
    return !s.empty() && end && *end == '\0' && errno != ERANGE;
}

// A folder the game can write in: made when missing, and a file can be made in it.
bool writableFolder(const std::string& dir, std::string& why) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) {
        why = "cannot make the data folder " + dir;
        return false;
    }
    std::string probe = (fs::path(dir) / ".velk-host-probe-XXXXXX").string();
    int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        why = "cannot write in the data folder " + dir;
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    harness::Options options;
    bool quiet = false;
    struct Part {
        std::string text;
        bool commentsAnywhere;
    };
    std::vector<Part> scripts;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        std::string v;
        auto value = [&]() {
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        long long n = 0;
        if (a == "--help" || a == "-h") {
            usage();
            return 0;
        } else if (a == "--quiet") {
            quiet = true;
        } else if (a == "--keep-data") {
            options.keepData = true;
        } else if (a == "--assets" || a == "--data" || a == "--app-id" || a == "--script" || a == "-e" ||
                   a == "--window" || a == "--seed" || a == "--clock") {
            if (!value()) return bad(a + " needs a value");
            if (a == "--assets") {
                options.assets = v;
            } else if (a == "--data") {
                options.data = v;
            } else if (a == "--app-id") {
                options.appId = v;
            } else if (a == "--window") {
                if (!parseWindow(v, options.window.width, options.window.height))
                    return bad("--window takes WIDTHxHEIGHT, such as 1920x1080");
            } else if (a == "--seed") {
                if (!parseInt(v, n) || n < 0) return bad("--seed takes a whole number from 0 to 2^63-1");
                options.seed = static_cast<uint64_t>(n);
            } else if (a == "--clock") {
                if (!parseInt(v, n) || n < 0) return bad("--clock takes epoch seconds (0 or more)");
                options.clock = n;
            } else if (a == "--script") {
                std::error_code ec;
                if (fs::is_directory(v, ec)) return bad("the script " + v + " is a folder");
                std::ifstream in(v);
                std::ostringstream ss;
                if (in) ss << in.rdbuf();
                if (!in || in.bad()) return bad("cannot read the script " + v);
                scripts.push_back({ss.str() + "\n", true});
            } else {
                scripts.push_back({v + "\n", false});
            }
        } else {
            std::cout << "error: unknown option " << a << "\n";
            usage();
            return 2;
        }
    }
    if (scripts.empty()) scripts.push_back({"wait 10\n", true});

    // What would stop the game at its first step is said before the launch.
    std::string assets = options.assets.empty() ? harness::Harness::defaultAssets() : options.assets;
    std::error_code ec;
    if (!fs::is_directory(assets, ec)) return bad("the asset package " + assets + " is not a folder");
    if (!fs::is_regular_file(fs::path(assets) / "database.sqlite", ec))
        return bad("the asset package " + assets + " has no database.sqlite");
    std::string why;
    if (!options.data.empty() && !writableFolder(options.data, why)) return bad(why);

    host::registerApplication();
    host::Host h(options, quiet, std::cout);
    if (!h.start()) return 1;
    bool ok = true;
    for (const auto& part : scripts)
        if (ok) ok = h.runScript(part.text, part.commentsAnywhere);
    h.finish();
    h.harness().shutdown(true);
    return ok ? 0 : 1;
}
