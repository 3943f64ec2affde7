// The census hears of rows through SQLite's pre-update hook, which leaves the plain update hook
// to whoever else watches the connection (the kill tests do).
#define SQLITE_ENABLE_PREUPDATE_HOOK 1
#include "core/db/WriteCensus.h"

#include <cstring>
#include <string_view>

#include "engine/log.h"

#ifdef VELK_WRITE_CENSUS

#include <cxxabi.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "core/db/RowAccess.h"
#include "core/db/Transaction.h"
#include "engine/settings.h"

// The unwinder and line reader that ships with the compiler (libbacktrace); its header lives among
// the compiler's own, which another compiler cannot include, so the few calls are declared here.
extern "C" {
struct backtrace_state;
typedef void (*backtrace_error_callback)(void* data, const char* message, int number);
typedef int (*backtrace_full_callback)(void* data, uintptr_t pc, const char* file, int line,
                                       const char* function);
backtrace_state* backtrace_create_state(const char* file, int threaded, backtrace_error_callback error,
                                        void* data);
int backtrace_full(backtrace_state* state, int skip, backtrace_full_callback callback,
                   backtrace_error_callback error, void* data);
int backtrace_pcinfo(backtrace_state* state, uintptr_t pc, backtrace_full_callback callback,
                     backtrace_error_callback error, void* data);
}

#endif

namespace db {

#ifdef VELK_WRITE_CENSUS

namespace {

// What needs no step, and why. A table or key listed here holds nothing a player earns, spends or
// claims; anything that moves a value (resources, owned rows, a claim, a spend, keys, spins,
// energy, hints, lives, a timer that gates a reward) is written inside a step instead.
struct Exemption {
    const char* name;
    const char* reason;
};

// Tables of the player's database. None so far: every table the game writes holds a player's value.
constexpr Exemption kTables[] = {
    {"", "(no table needs no step)"},
};

// Settings keys; a name ending in '*' covers every key that starts with what comes before it.
constexpr Exemption kKeys[] = {
    {"BgVolume", "a sound setting: the music's volume"},
    {"EffectsVolume", "a sound setting: the effects' volume"},
    {"lastDBUpdateVersion",
     "the schema update's stamp, stored after its migrations: a start killed before it runs the update "
     "again"},
    {"profileNameKey", "the name the player chose"},
    {"profileCharacterId", "the avatar the player chose"},
    {"isShownAppTrackingPopPup_*", "that the tracking question was shown at this level"},
    {"isPiggyBankTutorialOn", "that the piggy bank's tutorial was shown"},
    {"isExclamatoryImageOn", "the piggy bank button's badge"},
    {"InAppPack2TimeKey",
     "when the pack offer's countdown began: it decides when an offer is shown, pays nothing"},
    // The HUD's side buttons, switched on by the level; which buttons show, nothing else.
    {"IsShowGoalListButton", "a HUD button shown"},
    {"IsShowInaPPSmallButton", "a HUD button shown"},
    {"IsShowSpinButton", "a HUD button shown"},
    {"isShowDailyTaskButton", "a HUD button shown"},
    {"isShowFreeRewardsButton", "a HUD button shown"},
    {"isShowInAppButton", "a HUD button shown"},
    {"isShowLuckyGiftButton", "a HUD button shown"},
    {"isShowMahjongButton", "a HUD button shown"},
    {"isShowMargeButton", "a HUD button shown"},
    {"isShowPiggyBankButton", "a HUD button shown"},
    {"isShowSpecialIslandButton", "a HUD button shown"},
    {"isShowTodayssOfferButton", "a HUD button shown"},
    {"isShowDailyFightButton", "a HUD button shown"},
    {"isShowJigsawButton", "a HUD button shown"},
};

// Functions whose writes need no step, matched against every frame of the caller's stack above the
// row layer (a row-layer function is never the site: its caller is): a name
// ending in "::" covers the whole class.
constexpr Exemption kFunctions[] = {
    {"ProductFeedPanel_2::textFieldEvent", "the name the player gave a dragon's fighter"},
};

}  // namespace

namespace {

struct Frame {
    std::string file;  // relative to the top of the source tree; empty outside it
    int line = 0;
    std::string function;
};

std::mutex gMutex;
std::set<std::pair<std::string, std::string>> gReported;
std::atomic<int> gUnnamed{0};
std::atomic<bool> gCountHarness{false};
std::atomic<WriteCensus::Reporter> gReporter{nullptr};
sqlite3* gWatched = nullptr;
thread_local int tJournalApply = 0;
// A write the census itself causes (its own log line) is never counted.
thread_local bool tInCensus = false;

// A file of the debug lines relative to the top of the source tree, or empty for one outside it.
// Objects name their sources by absolute path or relative to the build folder, whichever the
// compiler was given (a compiler cache may hand back either).
std::string inTree(const char* file) {
    if (!file) return {};
    std::string_view path = file;
    constexpr std::string_view root = VELK_SOURCE_ROOT;
    if (path.substr(0, root.size()) == root) {
        path.remove_prefix(root.size());
    } else if (path.substr(0, 3) == "../") {
        while (path.substr(0, 3) == "../")
            path.remove_prefix(3);
    } else {
        return {};
    }
    for (std::string_view top : {"src/", "tests/", "tools/", "platform/"})
        if (path.substr(0, top.size()) == top) return std::string(path);
    return {};
}

std::string demangle(const char* name) {
    if (!name) return {};
    if (std::strncmp(name, "_Z", 2) != 0) return name;
    int status = 0;
    char* plain = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string out = status == 0 && plain ? plain : name;
    std::free(plain);
    return out;
}

void ignoreError(void*, const char*, int) {}

backtrace_state* unwinder() {
    static backtrace_state* state = backtrace_create_state(nullptr, 1, ignoreError, nullptr);
    return state;
}

int collectFrame(void* data, uintptr_t, const char* file, int line, const char* function) {
    auto& frames = *static_cast<std::vector<Frame>*>(data);
    Frame frame;
    frame.file = inTree(file);
    frame.line = line;
    frame.function = demangle(function);
    frames.push_back(std::move(frame));
    return frames.size() >= 96 ? 1 : 0;
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// A row class of an area (src/battle/DBMyMap.cpp and the like) belongs to the row layer too.
bool isRowClass(std::string_view file) {
    const size_t slash = file.rfind('/');
    return startsWith(file, "src/") && slash != std::string_view::npos &&
           startsWith(file.substr(slash + 1), "DB");
}

// A frame of the layers a write goes through on its way down: the row layer, the settings store,
// the census, and everything outside our tree (SQLite, the standard library).
bool isLayer(const Frame& frame) {
    return frame.file.empty() || startsWith(frame.file, "src/core/db/") || isRowClass(frame.file) ||
           startsWith(frame.file, "platform/engine/settings.");
}

bool isGame(const Frame& frame) {
    return startsWith(frame.file, "src/");
}

bool nameMatches(std::string_view function, std::string_view entry) {
    if (!startsWith(function, entry)) return false;
    if (entry.size() >= 2 && entry.substr(entry.size() - 2) == "::") return true;
    return function.size() == entry.size() || function[entry.size()] == '(' ||
           function[entry.size()] == ' ' || function[entry.size()] == '<';
}

template <size_t N>
bool listed(const Exemption (&list)[N], std::string_view name) {
    for (const Exemption& e : list) {
        std::string_view entry = e.name;
        if (entry.empty()) continue;
        if (entry.back() == '*') {
            if (startsWith(name, entry.substr(0, entry.size() - 1))) return true;
        } else if (name == entry) {
            return true;
        }
    }
    return false;
}

template <size_t N>
bool stackListed(const Exemption (&list)[N], const std::vector<Frame>& frames) {
    for (const Frame& frame : frames)
        for (const Exemption& e : list)
            if (!isLayer(frame) && *e.name && nameMatches(frame.function, e.name)) return true;
    return false;
}

void logWrite(const WriteCensus::Write& write) {
    engine::logLine(WriteCensus::describe(write));
}

// The calling thread's frames, innermost first.
std::vector<Frame> stackHere() {
    std::vector<Frame> frames;
    if (backtrace_state* state = unwinder()) backtrace_full(state, 1, collectFrame, ignoreError, &frames);
    return frames;
}

// The function that made the call through the layers, or none.
const Frame* firstOutsideLayers(const std::vector<Frame>& frames) {
    for (const Frame& frame : frames)
        if (!isLayer(frame)) return &frame;
    return nullptr;
}

void found(std::string what, bool setting) {
    if (tJournalApply > 0 || tInCensus) return;
    if (setting ? listed(kKeys, what) : listed(kTables, what)) return;
    tInCensus = true;
    const std::vector<Frame> frames = stackHere();
    const Frame* caller = firstOutsideLayers(frames);
    const bool harness = caller && !isGame(*caller) && !gCountHarness.load();
    if (harness || stackListed(kFunctions, frames)) {
        tInCensus = false;
        return;
    }
    auto place = [](const Frame& frame) {
        return frame.function + " (" + frame.file + ":" + std::to_string(frame.line) + ")";
    };
    WriteCensus::Write write{
        std::move(what), setting, caller ? place(*caller) : std::string("an unknown function"), {},
        false,           {}};
    int shown = 0;
    for (const Frame* frame = caller; frame && frame != frames.data() + frames.size() && shown < 12; ++frame)
        if (frame != caller && !frame->file.empty() && !isLayer(*frame)) {
            write.stack += "    from " + place(*frame) + "\n";
            ++shown;
        }
    bool first;
    {
        std::lock_guard lock(gMutex);
        first = gReported.emplace(write.what, write.caller).second;
    }
    if (first) {
        gUnnamed.fetch_add(1);
        const WriteCensus::Reporter reporter = gReporter.load();
        (reporter ? reporter : logWrite)(write);
    }
    tInCensus = false;
}

void rowWritten(void*, sqlite3* database, int, const char* schema, const char* table, sqlite3_int64,
                sqlite3_int64) {
    if (!schema || std::strcmp(schema, "main") != 0 || !table) return;
    if (Transaction::stepOpenOn(database)) return;
    found(table, false);
}

void keyWritten(const std::string& key) {
    sqlite3* player = userDatabase();
    {
        std::lock_guard lock(gMutex);
        // Only while the game's player database is the one watched: a bare row-layer fixture has
        // no game around it.
        if (!player || player != gWatched) return;
    }
    // Inside a step, a key set straight in the store (not through the step's journal) is kept
    // apart from the rows all the same.
    found(key, true);
}

}  // namespace

void WriteCensus::watch(sqlite3* database) {
    if (!database) return;
    {
        std::lock_guard lock(gMutex);
        gWatched = database;
    }
    sqlite3_preupdate_hook(database, rowWritten, nullptr);
    engine::UserDefault::setWriteObserver(keyWritten);
    unwinder();
}

WriteCensus::Reporter WriteCensus::setReporter(Reporter reporter) {
    return gReporter.exchange(reporter);
}

void WriteCensus::stepAcrossThreads(const void* owner, const void* late) {
    // The function a return address lies in, as a write's caller is named (inlined frames give
    // their innermost function first; the outermost is the one that made the call).
    auto name = [](const void* pc) {
        std::vector<Frame> frames;
        if (backtrace_state* state = unwinder(); state && pc)
            // The return address points past the call; one byte back lies in the call itself.
            backtrace_pcinfo(state, reinterpret_cast<uintptr_t>(pc) - 1, collectFrame, ignoreError, &frames);
        if (frames.empty()) return std::string("an unknown function");
        // The outermost of the inlined calls that lies in our tree: a body inlined into a library's
        // function (a thread's start) is named by the game's function, not the library's.
        const Frame* found = &frames.back();
        for (const Frame& frame : frames)
            if (!frame.file.empty()) found = &frame;
        const Frame& frame = *found;
        return frame.function + " (" + (frame.file.empty() ? std::string("?") : frame.file) + ":" +
               std::to_string(frame.line) + ")";
    };
    Write write{"a step", false, name(late), {}, true, name(owner)};
    gUnnamed.fetch_add(1);
    const Reporter reporter = gReporter.load();
    (reporter ? reporter : logWrite)(write);
}

// Kept apart from the census of writes: the thread that ran a statement on a connection it does
// not own, and where the owner took the connection.
void WriteCensus::statementAcrossThreads(const char* connection, const char* ownerThread, const void* took) {
    if (tInCensus) return;
    tInCensus = true;
    auto place = [](const Frame& frame) {
        return frame.function + " (" + (frame.file.empty() ? std::string("?") : frame.file) + ":" +
               std::to_string(frame.line) + ")";
    };
    const std::vector<Frame> frames = stackHere();
    const Frame* caller = firstOutsideLayers(frames);
    std::vector<Frame> taken;
    if (backtrace_state* state = unwinder(); state && took)
        // The return address points past the call; one byte back lies in the call itself.
        backtrace_pcinfo(state, reinterpret_cast<uintptr_t>(took) - 1, collectFrame, ignoreError, &taken);
    Write write{connection,
                false,
                caller ? place(*caller) : std::string("an unknown function"),
                {},
                true,
                std::string(ownerThread) + ", in " +
                    (taken.empty() ? std::string("an unknown function") : place(taken.back())),
                true};
    bool first;
    {
        std::lock_guard lock(gMutex);
        // By function, not by line: a statement compiled and stepped in one function is one report.
        first = gReported
                    .emplace("owner of the " + write.what + ": " + write.owner,
                             caller ? caller->function + " (" + caller->file + ")" : write.caller)
                    .second;
    }
    if (first) {
        gUnnamed.fetch_add(1);
        const Reporter reporter = gReporter.load();
        (reporter ? reporter : logWrite)(write);
    }
    tInCensus = false;
}

int WriteCensus::unnamedWrites() {
    return gUnnamed.load();
}

void WriteCensus::forgetReported() {
    std::lock_guard lock(gMutex);
    gReported.clear();
}

void WriteCensus::countHarnessWrites(bool count) {
    gCountHarness.store(count);
}

WriteCensus::JournalApply::JournalApply() {
    ++tJournalApply;
}

WriteCensus::JournalApply::~JournalApply() {
    --tJournalApply;
}

#else

void WriteCensus::watch(sqlite3*) {}
WriteCensus::Reporter WriteCensus::setReporter(Reporter) {
    return nullptr;
}
int WriteCensus::unnamedWrites() {
    return 0;
}
void WriteCensus::forgetReported() {}
void WriteCensus::stepAcrossThreads(const void*, const void*) {}
void WriteCensus::statementAcrossThreads(const char*, const char*, const void*) {}
void WriteCensus::countHarnessWrites(bool) {}
WriteCensus::JournalApply::JournalApply() {}
WriteCensus::JournalApply::~JournalApply() {}

#endif

std::string WriteCensus::describe(const Write& write) {
    if (write.acrossThreads && write.statement)
        return "census: a statement of the " + write.what + " run by " + write.caller +
               " on a thread that does not own the connection; its owner is " + write.owner;
    if (write.acrossThreads)
        return "census: a step opened by " + write.caller + " while a step of another thread, opened by " +
               write.owner + ", was open; refused";
    return "census: unnamed write of " + write.what + " outside a step by " + write.caller;
}

}  // namespace db
