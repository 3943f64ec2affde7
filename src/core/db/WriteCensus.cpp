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

// The call stack is walked by the compiler's unwinder and read against the program's own debug
// lines by elfutils' libdw, which reads what both gcc and clang write.
#include <dwarf.h>
#include <elfutils/libdw.h>
#include <elfutils/libdwfl.h>
#include <unistd.h>
#include <unwind.h>

#include <unordered_map>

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

// The return addresses of the calls under way, the innermost first.
struct Unwound {
    std::vector<uintptr_t> pcs;
    size_t limit;
};

_Unwind_Reason_Code collectAddress(_Unwind_Context* context, void* data) {
    auto& unwound = *static_cast<Unwound*>(data);
    int beforeInstruction = 0;
    uintptr_t pc = _Unwind_GetIPInfo(context, &beforeInstruction);
    if (pc == 0) return _URC_END_OF_STACK;
    // A return address is the instruction after the call: its line is the next statement's.
    if (!beforeInstruction) --pc;
    unwound.pcs.push_back(pc);
    return unwound.pcs.size() >= unwound.limit ? _URC_END_OF_STACK : _URC_NO_REASON;
}

// The program's debug lines, read once, and the frames found at each address so far: the writes
// come from a few hundred places, so after the first run of a test each address is looked up once.
struct DebugLines {
    std::mutex mutex;
    Dwfl* dwfl = nullptr;
    std::unordered_map<uintptr_t, std::vector<Frame>> framesAt;
};

DebugLines& debugLines() {
    static char* noDebugPath = nullptr;
    static const Dwfl_Callbacks callbacks = {dwfl_linux_proc_find_elf, dwfl_standard_find_debuginfo, nullptr,
                                             &noDebugPath};
    static DebugLines* lines = [] {
        auto* made = new DebugLines;
        made->dwfl = dwfl_begin(&callbacks);
        if (made->dwfl) {
            dwfl_report_begin(made->dwfl);
            const int reported = dwfl_linux_proc_report(made->dwfl, getpid());
            dwfl_report_end(made->dwfl, nullptr, nullptr);
            if (reported != 0) {
                engine::logLine("census: the program's own modules cannot be read; callers go unnamed");
                dwfl_end(made->dwfl);
                made->dwfl = nullptr;
            }
        }
        return made;
    }();
    return *lines;
}

// A function's name with its class and arguments, from its linkage name. A function the debug
// lines give no linkage name (gcc leaves it out for some of internal linkage) is named from the
// symbol table when it is the one the code belongs to, else by its bare name.
std::string functionName(Dwarf_Die* die, Dwfl_Module* module, uintptr_t pc) {
    Dwarf_Attribute attribute;
    for (int name : {DW_AT_linkage_name, DW_AT_MIPS_linkage_name})
        if (const char* text = dwarf_formstring(dwarf_attr_integrate(die, name, &attribute)))
            return demangle(text);
    if (dwarf_tag(die) == DW_TAG_subprogram)
        if (const char* symbol = dwfl_module_addrname(module, pc)) return demangle(symbol);
    const char* bare = dwarf_formstring(dwarf_attr_integrate(die, DW_AT_name, &attribute));
    return bare ? bare : std::string();
}

// The compilation unit that holds an address. Without an address table (clang writes none) the
// units are asked one by one.
Dwarf_Die* unitAt(Dwfl_Module* module, uintptr_t pc, Dwarf_Addr* bias) {
    if (Dwarf_Die* unit = dwfl_module_addrdie(module, pc, bias)) return unit;
    Dwarf_Die* unit = nullptr;
    while ((unit = dwfl_module_nextcu(module, unit, bias)))
        if (dwarf_haspc(unit, pc - *bias) > 0) return unit;
    return nullptr;
}

// The frames at one address, the innermost first: each function inlined there, then the one the
// code belongs to. The caller holds the mutex.
std::vector<Frame> resolve(Dwfl* dwfl, uintptr_t pc) {
    std::vector<Frame> frames;
    Dwfl_Module* module = dwfl ? dwfl_addrmodule(dwfl, pc) : nullptr;
    if (!module) return {Frame{}};
    Dwarf_Addr bias = 0;
    Dwarf_Die* unit = unitAt(module, pc, &bias);
    // The line is read from the unit found, which works without the address table too.
    const char* file = nullptr;
    int line = 0;
    if (Dwarf_Line* source = unit ? dwarf_getsrc_die(unit, pc - bias) : nullptr) {
        file = dwarf_linesrc(source, nullptr, nullptr);
        dwarf_lineno(source, &line);
    }
    Dwarf_Die* innermost = nullptr;
    const int scopes = unit ? dwarf_getscopes(unit, pc - bias, &innermost) : 0;
    Dwarf_Die* chain = nullptr;
    // The scopes the code sits in as written, the inlined calls among them.
    const int depth = scopes > 0 ? dwarf_getscopes_die(&innermost[0], &chain) : 0;
    Dwarf_Files* files = nullptr;
    size_t fileCount = 0;
    if (unit) dwarf_getsrcfiles(unit, &files, &fileCount);
    for (int i = 0; i < depth; ++i) {
        const int tag = dwarf_tag(&chain[i]);
        if (tag != DW_TAG_subprogram && tag != DW_TAG_inlined_subroutine) continue;
        frames.push_back(Frame{inTree(file), line, functionName(&chain[i], module, pc)});
        if (tag == DW_TAG_subprogram) break;
        // The next frame out is the place of the inlined call.
        Dwarf_Attribute attribute;
        Dwarf_Word callFile = 0, callLine = 0;
        file = files && dwarf_formudata(dwarf_attr(&chain[i], DW_AT_call_file, &attribute), &callFile) == 0 &&
                       callFile < fileCount
                   ? dwarf_filesrc(files, callFile, nullptr, nullptr)
                   : nullptr;
        line = dwarf_formudata(dwarf_attr(&chain[i], DW_AT_call_line, &attribute), &callLine) == 0
                   ? static_cast<int>(callLine)
                   : 0;
    }
    std::free(chain);
    std::free(innermost);
    if (frames.empty())
        frames.push_back(Frame{inTree(file), line, demangle(dwfl_module_addrname(module, pc))});
    return frames;
}

// The frames at one code address, the innermost first, looked up once.
const std::vector<Frame>& framesAt(DebugLines& lines, uintptr_t pc) {
    auto known = lines.framesAt.find(pc);
    if (known == lines.framesAt.end()) known = lines.framesAt.emplace(pc, resolve(lines.dwfl, pc)).first;
    return known->second;
}

// The function that made a call at one address: the outermost of its frames that lies in our tree,
// so that code of ours inlined into the standard library's (a thread's body) is named by our
// function; else the outermost; null for none.
const Frame* callerAt(const std::vector<Frame>& frames) {
    for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame)
        if (!frame->file.empty()) return &*frame;
    return frames.empty() ? nullptr : &frames.back();
}

// The frames of the calls under way, the innermost first (at most 96).
std::vector<Frame> callStack() {
    constexpr size_t kMostFrames = 96;
    Unwound unwound{{}, kMostFrames};
    unwound.pcs.reserve(kMostFrames);
    _Unwind_Backtrace(collectAddress, &unwound);
    std::vector<Frame> frames;
    DebugLines& lines = debugLines();
    std::lock_guard lock(lines.mutex);
    for (uintptr_t pc : unwound.pcs)
        for (const Frame& frame : framesAt(lines, pc)) {
            if (frames.size() >= kMostFrames) return frames;
            frames.push_back(frame);
        }
    return frames;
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
    const std::vector<Frame> frames = callStack();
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
    debugLines();
}

WriteCensus::Reporter WriteCensus::setReporter(Reporter reporter) {
    return gReporter.exchange(reporter);
}

void WriteCensus::stepAcrossThreads(const void* owner, const void* late) {
    // The function a return address lies in, as a write's caller is named (inlined frames give
    // their innermost function first; the outermost is the one that made the call).
    auto name = [](const void* pc) {
        std::vector<Frame> frames;
        if (pc) {
            DebugLines& lines = debugLines();
            std::lock_guard lock(lines.mutex);
            // The return address points past the call; one byte back lies in the call itself.
            frames = framesAt(lines, reinterpret_cast<uintptr_t>(pc) - 1);
        }
        const Frame* frame = callerAt(frames);
        if (!frame || frame->function.empty()) return std::string("an unknown function");
        return frame->function + " (" + (frame->file.empty() ? std::string("?") : frame->file) + ":" +
               std::to_string(frame->line) + ")";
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
    const std::vector<Frame> frames = callStack();
    const Frame* caller = firstOutsideLayers(frames);
    std::vector<Frame> taken;
    if (took) {
        DebugLines& lines = debugLines();
        std::lock_guard lock(lines.mutex);
        // The return address points past the call; one byte back lies in the call itself.
        taken = framesAt(lines, reinterpret_cast<uintptr_t>(took) - 1);
    }
    Write write{connection,
                false,
                caller ? place(*caller) : std::string("an unknown function"),
                {},
                true,
                std::string(ownerThread) + ", in " +
                    (callerAt(taken) ? place(*callerAt(taken)) : std::string("an unknown function")),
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
