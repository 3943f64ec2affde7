// velk-host: the game, headless, driven by a script.
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include <sqlite3.h>

#include "core/db/WriteCensus.h"
#include "engine/clock.h"
#include "host/commands.h"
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
           "  --clock EPOCH     the device clock at launch, epoch seconds, 0 included (fixed at 2026-01-01\n"
           "                    00:00:00 UTC, 1767225600, whatever the real time)\n"
           "  --clock continue  start at the clock the last run in the --data folder ended at\n"
           "                    (without it, a start before that clock is said, even with --quiet)\n"
           "  --script FILE     run the commands of FILE\n"
           "  -e 'CMDS'         run these commands ('#' starts a comment only at a command's start)\n"
           "                    (--script and -e may both be given, each more than once: they run in\n"
           "                    the order given, all checked before the first runs)\n"
           "  --quiet           print only what the commands print (no log, no event lines)\n"
           "  --help, -h        print this\n"
           "  --commands-markdown  print the command table below as the README's Markdown table\n"
           "A value follows its option after a blank or '=' (--data DIR, --data=DIR). With no script:\n"
           "wait 10. Relative folders are taken from the current folder. Ctrl-C removes the temporary\n"
           "data folder as a normal end does; a --data or kept folder keeps the clock of the moment.\n"
           "What the commands print goes to standard output; every error and notice to standard error.\n"
           "exit status: 0 the script ran; 1 a command failed, the game data did not open, or nothing\n"
           "of the run could be saved; 2 nothing ran (a wrong option, folder, package or script);\n"
           "130 Ctrl-C; 143 SIGTERM\n"
        << host::commandHelp();
}

// Errors and notices go to standard error, one line each; standard output keeps only what the
// commands print. Standard output is flushed first, so that both read in order in one file.
void notice(const std::string& line) {
    std::cout << std::flush;
    std::cerr << line << "\n" << std::flush;
}

int bad(const std::string& why) {
    notice("error: " + why);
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

// Why the package's database would not serve the game, or empty: read-only, so the package is
// never changed by the look.
std::string packageDatabaseFault(const std::string& path) {
    sqlite3* database = nullptr;
    std::string why;
    if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        why = std::string("does not open (") + sqlite3_errmsg(database) + ")";
    } else if (sqlite3_exec(database, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) !=
               SQLITE_OK) {
        why = std::string("does not open as a database (") + sqlite3_errmsg(database) + ")";
    }
    sqlite3_close_v2(database);
    return why;
}

// Where a run leaves its device clock, for the next run's --clock continue.
constexpr char kClockFile[] = ".velk-host-clock";
// The game's line for a player file or folder it cannot write.
constexpr char kUnsaved[] = "load: the player's data cannot be saved: ";

// Writes the device clock of this moment where the next --clock continue reads it, whole or not
// at all (through a file beside it and a rename).
bool writeClock(const std::string& folder, int64_t at) {
    const fs::path file = fs::path(folder) / kClockFile;
    const fs::path part = file.string() + ".part";
    {
        std::ofstream out(part);
        out << at << "\n";
        out.flush();
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(part, file, ec);
    return !ec;
}

// The clock the last run in a folder ended at; none when it left no clock.
std::optional<long long> lastClock(const std::string& folder) {
    std::ifstream in(fs::path(folder) / kClockFile);
    long long at = 0;
    if (in >> at && at >= 0) return at;
    return std::nullopt;
}

// The temporary data folder of this run, which an interrupt removes as a normal end does, and the
// folder that keeps its clock (a --data folder or a kept temporary one).
std::mutex gTemporaryMutex;
std::string gTemporaryFolder;
std::string gClockFolder;
// The clock the folder held at the start: a run started before it (a forgotten --clock continue)
// must not take the folder's time back, or the next run would pay a day already paid.
std::atomic<int64_t> gClockFloor{0};

int64_t keptClock(int64_t now) {
    return std::max(now, gClockFloor.load());
}

// SIGINT and SIGTERM are taken by a thread of their own (blocked in every other thread, the
// game's included), so the folder is removed outside a signal handler's limits.
void watchInterrupts() {
    sigset_t set;
    sigemptyset(&set);
    // A signal the host was started to ignore (a background command of a shell) stays ignored.
    for (int sig : {SIGINT, SIGTERM}) {
        struct sigaction now {};
        if (sigaction(sig, nullptr, &now) == 0 && now.sa_handler != SIG_IGN) sigaddset(&set, sig);
    }
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread([set] {
        int sig = 0;
        if (sigwait(&set, &sig) != 0) return;
        std::string folder, clockFolder;
        {
            std::lock_guard<std::mutex> lock(gTemporaryMutex);
            folder = gTemporaryFolder;
            clockFolder = gClockFolder;
        }
        if (!clockFolder.empty()) {
            // The device clock is an atomic count, safe to read from here while the game runs.
            const int64_t at = keptClock(engine::DeviceClock::now());
            if (writeClock(clockFolder, at))
                notice("interrupted: the clock " + std::to_string(at) + " is kept for --clock continue in " +
                       clockFolder);
            else
                notice("interrupted: cannot keep the clock in " + clockFolder);
        } else if (!folder.empty()) {
            // The game may still be writing a file in it: a second pass takes what the first missed.
            for (int pass = 0; pass < 3 && fs::exists(folder); ++pass)
                harness::removeTree(folder);
            notice("interrupted: removed the data folder " + folder);
        } else {
            notice("interrupted");
        }
        std::_Exit(128 + sig);
    }).detach();
}

struct ScriptPart {
    std::string source;  // the file, or "-e"
    std::string text;
    bool commentsAnywhere;
};

}  // namespace

int main(int argc, char** argv) {
    harness::Options options;
    bool quiet = false;
    bool continueClock = false;
    std::vector<ScriptPart> scripts;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        std::string v;
        // The value follows a blank (--data DIR) or an equals sign (--data=DIR).
        std::optional<std::string> joined;
        if (const size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            joined = a.substr(eq + 1);
            a = a.substr(0, eq);
        }
        auto value = [&]() {
            if (joined) {
                v = *joined;
                return true;
            }
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        const bool takesValue = a == "--assets" || a == "--data" || a == "--app-id" || a == "--script" ||
                                a == "-e" || a == "--window" || a == "--seed" || a == "--clock";
        if (joined && !takesValue) return bad(a + " takes no value (velk-host --help lists the options)");
        long long n = 0;
        if (a == "--help" || a == "-h") {
            usage();
            return 0;
        } else if (a == "--commands-markdown") {
            std::cout << host::commandMarkdown();
            return 0;
        } else if (a == "--quiet") {
            quiet = true;
        } else if (a == "--keep-data") {
            options.keepData = true;
        } else if (takesValue) {
            if (!value()) return bad(a + " needs a value");
            if (a == "--assets") {
                // Absolute at once: the game changes no folder, but a restart must find the same one.
                options.assets = fs::absolute(v).lexically_normal().string();
            } else if (a == "--data") {
                options.data = fs::absolute(v).lexically_normal().string();
            } else if (a == "--app-id") {
                options.appId = v;
            } else if (a == "--window") {
                if (!parseWindow(v, options.window.width, options.window.height))
                    return bad("--window takes WIDTHxHEIGHT, such as 1920x1080");
            } else if (a == "--seed") {
                if (!parseInt(v, n) || n < 0) return bad("--seed takes a whole number from 0 to 2^63-1");
                options.seed = static_cast<uint64_t>(n);
            } else if (a == "--clock") {
                continueClock = v == "continue";
                if (continueClock) continue;
                if (!parseInt(v, n) || n < 0)
                    return bad("--clock takes epoch seconds (0 or more) or continue");
                options.clock = n;
            } else if (a == "--script") {
                std::error_code ec;
                if (fs::is_directory(v, ec)) return bad("the script " + v + " is a folder");
                std::ifstream in(v);
                std::ostringstream ss;
                if (in) ss << in.rdbuf();
                if (!in || in.bad()) return bad("cannot read the script " + v);
                scripts.push_back({v, ss.str() + "\n", true});
            } else {
                scripts.push_back({"-e", v + "\n", false});
            }
        } else {
            return bad("unknown option " + a + " (velk-host --help lists the options)");
        }
    }
    if (scripts.empty()) scripts.push_back({"the default script", "wait 10\n", true});
    // With several -e texts, each is named by its turn among them.
    int texts = 0;
    for (const auto& part : scripts)
        texts += part.source == "-e";
    for (int i = 0, seen = 0; texts > 1 && i < static_cast<int>(scripts.size()); ++i)
        if (scripts[i].source == "-e") scripts[i].source = "-e " + std::to_string(++seen);

    // Every script is checked whole before the launch: a mistake on its last line stops the run
    // before its first line has changed anything.
    std::vector<std::vector<host::Command>> checked;
    bool scriptsOk = true;
    for (const auto& part : scripts) {
        host::CheckedScript script = host::checkScript(part.text, part.commentsAnywhere, &options.window);
        // One mistake is one line; several are listed under the line that counts them.
        if (script.errors.size() == 1) {
            notice("error: " + script.errors.front() + "; nothing ran (" + part.source + ")");
        } else if (!script.errors.empty()) {
            notice("error: " + part.source + ": nothing ran, it has " + std::to_string(script.errors.size()) +
                   " mistakes:");
            for (const std::string& why : script.errors)
                notice("error: " + why);
        }
        scriptsOk = scriptsOk && script.errors.empty();
        checked.push_back(std::move(script.commands));
    }
    if (!scriptsOk) return 2;

    // What would stop the game at its first step is said before the launch.
    if (options.assets.empty())
        options.assets = fs::absolute(harness::Harness::defaultAssets()).lexically_normal().string();
    const std::string& assets = options.assets;
    std::error_code ec;
    if (!fs::is_directory(assets, ec)) return bad("the asset package " + assets + " is not a folder");
    if (!fs::is_regular_file(fs::path(assets) / "database.sqlite", ec))
        return bad("the asset package " + assets + " has no database.sqlite");
    if (const std::string why = packageDatabaseFault((fs::path(assets) / "database.sqlite").string());
        !why.empty())
        return bad("the asset package " + assets + " is at fault: its database.sqlite " + why);
    std::string why;
    if (!options.data.empty() && !writableFolder(options.data, why)) return bad(why);
    const std::optional<long long> last = options.data.empty() ? std::nullopt : lastClock(options.data);
    if (last) gClockFloor = *last;
    if (continueClock) {
        if (options.data.empty())
            return bad("--clock continue needs --data (a temporary folder has no earlier run)");
        if (last)
            options.clock = *last;
        else
            notice("clock: no earlier run in " + options.data +
                   " left a clock; starting at the default clock " +
                   std::to_string(engine::DeviceClock::now()));
    } else if (last) {
        // A clock that goes back makes the game see time undone (a daily square paid again). That
        // guards the player's data, so --quiet does not hide it.
        const int64_t start = options.clock ? *options.clock : engine::DeviceClock::now();
        if (start < *last)
            notice("clock: starting at " + std::to_string(start) + ", " + std::to_string(*last - start) +
                   " s before the last run in " + options.data + " ended (" + std::to_string(*last) +
                   "); the folder keeps that later clock, and --clock continue goes on from it");
    }

    watchInterrupts();
    // The temporary folder is made here, not by the harness, so that an interrupt knows it from
    // the start.
    const bool temporary = options.data.empty();
    if (temporary) {
        options.data = harness::makeTempDir("velk-data");
        if (options.data.empty()) return bad("cannot make a temporary data folder");
        if (!options.keepData) {
            std::lock_guard<std::mutex> lock(gTemporaryMutex);
            gTemporaryFolder = options.data;
        }
    }
    if (!temporary || options.keepData) {
        std::lock_guard<std::mutex> lock(gTemporaryMutex);
        gClockFolder = options.data;
    }
    int status = 0;
    // Printed as found, even with --quiet: a killed run has no end at which to say it.
    // VELK_CENSUS_STACK=1 adds the game's frames above the caller.
    db::WriteCensus::setReporter([](const db::WriteCensus::Write& write) {
        std::cout << std::flush;
        std::cerr << db::WriteCensus::describe(write) << std::endl;
        if (std::getenv("VELK_CENSUS_STACK")) std::cerr << write.stack << std::flush;
    });
    {
        host::registerApplication();
        host::Host h(options, quiet, std::cout, std::cerr);
        if (!h.start()) {
            status = 1;
        } else {
            bool ok = true;
            for (size_t i = 0; i < checked.size() && ok; ++i) {
                // With several scripts, an error line names the one it comes from.
                if (checked.size() > 1) h.setSource(scripts[i].source);
                ok = h.runCommands(checked[i]);
            }
            h.finish();
            // What is still open at the end goes with the process, not with anything the player did.
            h.harness().setEventSink(nullptr);
            h.harness().shutdown(true);
            writeClock(h.harness().dataDir(), keptClock(engine::DeviceClock::now()));
            status = ok ? 0 : 1;
            // A player file the game could not write plays on without a sign on screen; the run
            // that stored nothing does not end as a success.
            std::string unsaved;
            for (const std::string& line : h.harness().logLines())
                if (line.rfind(kUnsaved, 0) == 0) unsaved = line.substr(sizeof kUnsaved - 1);
            // Data the game could not open explains the rest (a player file not made from a
            // package that is at fault): it is the error, whether or not a command met it.
            if (const std::string fault = h.dataFault(); !fault.empty()) {
                if (!h.dataFaultSaid()) notice("error: " + fault);
                status = 1;
            } else if (!unsaved.empty()) {
                notice("error: nothing of this run was saved: " + unsaved);
                status = 1;
            }
        }
    }
    // A write of a player's value outside a step fails the run, whatever the script saw.
    if (const int unnamed = db::WriteCensus::unnamedWrites(); unnamed > 0) {
        notice("census: " + std::to_string(unnamed) + " unnamed write(s) outside a step; the run fails");
        if (status == 0) status = 1;
    }
    std::lock_guard<std::mutex> lock(gTemporaryMutex);
    if (!gTemporaryFolder.empty()) harness::removeTree(gTemporaryFolder);
    return status;
}
