#include "host/host.h"

#include "host/commands.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/call_record.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "engine/sprite.h"
#include "engine/table_view.h"
#include "engine/text_field.h"
#include "engine/texture.h"
#include "host/sql.h"
#include "java/bridge.h"
#include "java/classes.h"
#include "java/natives.h"

namespace host {
namespace {

std::vector<std::string> splitWords(const std::string& line) {
    // Words are separated by blanks; "double quotes" keep blanks inside one word.
    std::vector<std::string> words;
    std::string cur;
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
            if (any) words.push_back(cur);
            cur.clear();
            any = false;
        } else {
            cur += c;
            any = true;
        }
    }
    if (any) words.push_back(cur);
    return words;
}

bool toDouble(const std::string& s, double& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(v);
}

// Every node of that class under `node`, in draw order.
void collectByClass(engine::Node* node, const std::string& name, std::vector<engine::Node*>& found) {
    if (!node) return;
    if (harness::Harness::className(node) == name) found.push_back(node);
    for (engine::Node* child : node->getChildren())
        collectByClass(child, name, found);
}

// Every sprite under `node` that shows that picture (its file, or the file's name alone), in draw
// order.
void collectByPicture(engine::Node* node, const std::string& file, std::vector<engine::Node*>& found) {
    if (!node) return;
    if (const auto* sprite = dynamic_cast<const engine::Sprite*>(node)) {
        const std::string& own = sprite->getFileName();
        if (!own.empty() &&
            (own == file || (own.size() > file.size() && own[own.size() - file.size() - 1] == '/' &&
                             own.compare(own.size() - file.size(), file.size(), file) == 0)))
            found.push_back(node);
    }
    for (engine::Node* child : node->getChildren())
        collectByPicture(child, file, found);
}

std::string fmtSeconds(double s) {
    std::ostringstream o;
    o << std::fixed << std::setprecision(2) << s;
    return o.str();
}

}  // namespace

std::vector<Command> parseScript(const std::string& text, bool commentsAnywhere) {
    std::vector<Command> cmds;
    std::string command;
    int line = 1, commandLine = 1;
    bool quoted = false, leftOpen = false;
    auto flush = [&] {
        auto words = splitWords(command);
        if (!words.empty()) {
            const int at = commentsAnywhere ? commandLine : static_cast<int>(cmds.size()) + 1;
            cmds.push_back({commandLine, words,
                            (commentsAnywhere ? "line " : "command ") + std::to_string(at), leftOpen});
        }
        leftOpen = false;
        command.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (command.find_first_not_of(" \t\r") == std::string::npos) commandLine = line;
        if (c == '"') quoted = !quoted;
        bool atStart = command.find_first_not_of(" \t\r") == std::string::npos;
        if (!quoted && c == '#' && (commentsAnywhere || atStart)) {
            // To the end of the line; in a one-line text (-e) to the end of the command.
            while (i + 1 < text.size() && text[i + 1] != '\n' && (commentsAnywhere || text[i + 1] != ';'))
                ++i;
            continue;
        }
        if (c == '\n') {
            leftOpen = quoted;
            quoted = false;  // a quote never runs over the end of its line
            flush();
            ++line;
            continue;
        }
        if (!quoted && c == ';') {
            flush();
            continue;
        }
        command += c;
    }
    leftOpen = quoted;
    flush();
    return cmds;
}

Host::Host(harness::Options options, bool quiet, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), quiet_(quiet), out_(out), err_(err) {}

Host::~Host() {
    engine::Log::setSink(nullptr);
    if (harness_) harness_->setEventSink(nullptr);
}

namespace {
// The data load logs from its worker while the engine thread logs too: each line goes out
// whole, never broken by another thread's.
std::mutex gWriting;
}  // namespace

void Host::say(const std::string& line) {
    std::lock_guard lock(gWriting);
    out_ << (line + "\n") << std::flush;
}

void Host::warn(const std::string& line) {
    std::lock_guard lock(gWriting);
    // Flushed first, so that both streams read in order when they go to one place.
    out_ << std::flush;
    err_ << (line + "\n") << std::flush;
}

bool Host::fail(const std::string& why) {
    std::string line = "error: ";
    if (!source_.empty() && !place_.empty()) line += source_ + ": ";
    if (!place_.empty()) line += place_ + ": ";
    line += why;
    // A game stuck on its loading scene fails every command for one reason, which is only in the
    // log: the error line says it.
    if (const std::string fault = dataFault(); !fault.empty()) {
        line += ", as " + fault;
        dataFaultSaid_ = true;
    }
    warn(line);
    return false;
}

namespace {
// The start-up load's lines that say why a database could not be had, as the load words them.
constexpr const char* kLoadFaults[] = {
    "does not open as a database", "fails its check",      "has no \"",
    "could not be copied",         "could not be created", "is not made from"};
constexpr char kLoadPrefix[] = "load: ";
}  // namespace

void Host::watchLog(const std::string& line) {
    std::lock_guard lock(faultMutex_);
    if (line.rfind("GameApplication launch", 0) == 0) {
        firstLoadFault_.clear();
        dataFailed_ = false;
    } else if (line.rfind(kLoadPrefix, 0) == 0 && firstLoadFault_.empty()) {
        for (const char* fault : kLoadFaults)
            if (line.find(fault) != std::string::npos) firstLoadFault_ = line.substr(sizeof kLoadPrefix - 1);
    } else if (line.find("the game data could not be opened") != std::string::npos) {
        dataFailed_ = true;
    }
}

std::string Host::dataFault() const {
    std::lock_guard lock(faultMutex_);
    if (!dataFailed_) return "";
    std::string fault = "the game data could not be opened";
    if (firstLoadFault_.empty()) return fault + " (see the log)";
    // The first fault is the cause; what fails after it (no player file made from a bad copy)
    // follows from it. A shipped database at fault is the package's, not the player's.
    const bool package = firstLoadFault_.find("shipped") != std::string::npos ||
                         firstLoadFault_.find("asset package") != std::string::npos;
    return fault + (package ? ", a fault of the asset package " + options_.assets : std::string()) + ": " +
           firstLoadFault_;
}

bool Host::start() {
    engine::Log::setSink([this](const std::string& line) {
        watchLog(line);
        if (!quiet_) say(line);
    });
    harness_ = std::make_unique<harness::Harness>(options_);
    if (!quiet_) {
        say("data " + harness_->dataDir());
        // "scene NAME", "open NAME", "close NAME" and "missing PATH", as they happen.
        harness_->setEventSink([this](const std::string& line) { say(line); });
    }
    if (!harness_->launch()) return fail("the application did not launch");
    return true;
}

bool Host::runScript(const std::string& text, bool commentsAnywhere) {
    const CheckedScript script = checkScript(text, commentsAnywhere);
    if (!script.errors.empty()) {
        for (const std::string& why : script.errors)
            warn("error: " + why);
        return false;
    }
    return runCommands(script.commands);
}

bool Host::runCommands(const std::vector<Command>& commands) {
    for (const auto& cmd : commands) {
        place_ = cmd.place;
        bool ok = run(cmd.words);
        place_.clear();
        if (!ok) return false;
        // The game ended itself (the player said YES to quitting): the rest of the script has no
        // game to play.
        if (engine::Director::getInstance()->isEndRequested()) {
            if (!quiet_) say("the game ended itself");
            return true;
        }
    }
    return true;
}

bool Host::run(const std::vector<std::string>& cmd) {
    if (cmd.empty()) return true;
    // A script is checked whole before it runs; a command given alone (tests, -e pieces) is
    // checked here the same way.
    if (const std::string why = checkCommand(cmd); !why.empty()) return fail(why);
    return findCommand(cmd)->run(*this, cmd);
}

namespace {

// The commands' runs, in the order of the table below. Each meets words its row has checked: the
// count and the kinds of its arguments; what only the running game can tell (a node on screen, a
// battle on a map) is checked here.

double number(const std::string& word) {
    double v = 0;
    toDouble(word, v);
    return v;
}

// No finger reaches a point outside the window.
bool onScreen(Host& host, const std::string& c, const engine::Vec2& p, const std::string& what) {
    const engine::Size& win = host.options().window;
    if (p.x >= 0 && p.y >= 0 && p.x < win.width && p.y < win.height) return true;
    std::ostringstream o;
    o << c << ": " << what << " (" << std::lround(p.x) << ", " << std::lround(p.y) << ") is outside the "
      << std::lround(win.width) << "x" << std::lround(win.height) << " window";
    return host.fail(o.str());
}

bool point(Host& host, const Words& cmd, size_t i, engine::Vec2& p) {
    p = engine::Vec2(static_cast<float>(number(cmd[i])), static_cast<float>(number(cmd[i + 1])));
    return onScreen(host, cmd[0], p, "the point");
}

double secondsAt(const Words& cmd, size_t i, double otherwise) {
    return cmd.size() > i ? number(cmd[i]) : otherwise;
}

bool runWait(Host& host, const Words& cmd) {
    host.harness().advance(number(cmd[1]));
    return true;
}

bool runUntil(Host& host, const Words& cmd) {
    const double max = secondsAt(cmd, 2, 60);
    const std::string& text = cmd[1];
    const double start = engine::Director::getInstance()->getTime();
    if (!host.harness().waitForText(text, max))
        return host.fail("until: no log line containing '" + text + "' within " + fmtSeconds(max) + " s");
    if (!host.quiet())
        host.say("until: found '" + text + "' after " +
                 fmtSeconds(engine::Director::getInstance()->getTime() - start) + " s");
    return true;
}

bool runTap(Host& host, const Words& cmd) {
    engine::Vec2 p;
    if (!point(host, cmd, 1, p)) return false;
    host.harness().tap(p);
    return true;
}

bool runDrag(Host& host, const Words& cmd) {
    engine::Vec2 a, b;
    if (!point(host, cmd, 1, a) || !point(host, cmd, 3, b)) return false;
    host.harness().drag(a, b, secondsAt(cmd, 5, 0.25));
    return true;
}

bool runPinch(Host& host, const Words& cmd) {
    engine::Vec2 centre;
    if (!point(host, cmd, 1, centre)) return false;
    host.harness().pinch(centre, static_cast<float>(number(cmd[3])), static_cast<float>(number(cmd[4])),
                         secondsAt(cmd, 5, 0.25));
    return true;
}

bool runTapnode(Host& host, const Words& cmd) {
    auto& h = host.harness();
    // Several nodes may share the name (a list's rows, a tower's floors): the first in reading
    // order (from the top, then from the left) that a touch reaches is pressed, as a player
    // reads a list; one covered by a panel is not. With one, it is the topmost drawn.
    std::vector<engine::Node*> shown;
    for (engine::Node* n : h.findAll(cmd[1]))
        if (n->isVisibleInTree()) shown.insert(shown.begin(), n);
    std::stable_sort(shown.begin(), shown.end(), [](const engine::Node* a, const engine::Node* b) {
        const engine::Vec2 pa = harness::Harness::centreOf(a), pb = harness::Harness::centreOf(b);
        return std::lround(pa.y) != std::lround(pb.y) ? pa.y > pb.y : pa.x < pb.x;
    });
    if (shown.empty()) return host.fail("tapnode: no visible node named '" + cmd[1] + "'");
    const engine::Size& win = host.options().window;
    std::string firstWhy;
    for (const engine::Node* node : shown) {
        const engine::Vec2 centre = harness::Harness::centreOf(node);
        if (centre.x < 0 || centre.y < 0 || centre.x >= win.width || centre.y >= win.height) continue;
        const std::string why = tapOn(h, centre, node, "'" + cmd[1] + "'");
        if (why.empty()) return true;
        if (firstWhy.empty()) firstWhy = why;
    }
    const std::string many = shown.size() > 1 ? std::to_string(shown.size()) + " visible nodes are named '" +
                                                    cmd[1] + "' and none is in reach (find " + cmd[1] +
                                                    " lists them; tap X Y touches one): "
                                              : std::string();
    if (!firstWhy.empty()) return host.fail("tapnode: " + many + firstWhy);
    const engine::Vec2 centre = harness::Harness::centreOf(shown.front());
    std::ostringstream o;
    o << "tapnode: " << many << "the centre of '" << cmd[1] << "' (" << std::lround(centre.x) << ", "
      << std::lround(centre.y) << ") is outside the " << std::lround(win.width) << "x"
      << std::lround(win.height) << " window";
    return host.fail(o.str());
}

bool runClose(Host& host, const Words&) {
    std::string closed;
    if (const std::string why = closeTopPanel(host.harness(), closed); !why.empty())
        return host.fail("close: " + why);
    if (!host.quiet()) host.say("close: tapped " + closed);
    return true;
}

bool runTapcell(Host& host, const Words& cmd) {
    auto& h = host.harness();
    // The cells of a list or a page are the children of one node, in draw order.
    const auto index = static_cast<size_t>(number(cmd[2]));
    const engine::Node* list = h.find(cmd[1]);
    if (!list) return host.fail("tapcell: no visible node named '" + cmd[1] + "'");
    const std::string what = "cell " + cmd[2] + " of '" + cmd[1] + "'";
    // A table's cells are those of its data source, at their slots in its container.
    if (const auto* table = dynamic_cast<const engine::TableView*>(list)) {
        const auto idx = static_cast<ssize_t>(index);
        if (idx >= table->numberOfCells())
            return host.fail("tapcell: '" + cmd[1] + "' has " + std::to_string(table->numberOfCells()) +
                             " cells");
        const engine::Node* cell = table->cellAtIndex(idx);
        if (!cell) return host.fail("tapcell: cell " + cmd[2] + " of '" + cmd[1] + "' is off screen");
        const engine::Rect slot = table->cellRect(idx);
        const engine::Vec2 centre = table->getContainer()->convertToWorldSpace(
            engine::Vec2(slot.origin.x + slot.size.width / 2, slot.origin.y + slot.size.height / 2));
        if (!onScreen(host, cmd[0], centre, "the centre of cell " + cmd[2])) return false;
        if (const std::string why = tapOn(h, centre, cell, what); !why.empty())
            return host.fail("tapcell: " + why);
        return true;
    }
    const std::vector<engine::Node*>& cells = list->getChildren();
    if (index >= cells.size())
        return host.fail("tapcell: '" + cmd[1] + "' has " + std::to_string(cells.size()) + " cells");
    const engine::Node* cell = cells[index];
    const engine::Vec2 centre = harness::Harness::centreOf(cell);
    if (!onScreen(host, cmd[0], centre, "the centre of cell " + cmd[2])) return false;
    if (const std::string why = tapOn(h, centre, cell, what); !why.empty())
        return host.fail("tapcell: " + why);
    return true;
}

bool runDragnode(Host& host, const Words& cmd) {
    auto& h = host.harness();
    // A finger from the centre of one node to the centre of another, where the nodes move
    // between runs.
    engine::Node* from = h.find(cmd[1]);
    engine::Node* to = h.find(cmd[2]);
    if (!from || !to) return host.fail("dragnode: no visible node named '" + cmd[from ? 2 : 1] + "'");
    const engine::Vec2 a = harness::Harness::centreOf(from), b = harness::Harness::centreOf(to);
    if (!onScreen(host, cmd[0], a, "the centre of '" + cmd[1] + "'") ||
        !onScreen(host, cmd[0], b, "the centre of '" + cmd[2] + "'"))
        return false;
    if (const std::string why = dragOn(h, a, b, secondsAt(cmd, 3, 0.25), from, "'" + cmd[1] + "'");
        !why.empty())
        return host.fail("dragnode: " + why);
    return true;
}

bool runKeyBack(Host& host, const Words&) {
    host.harness().keyBack();
    host.harness().frame();
    return true;
}

bool runKeyReturn(Host& host, const Words&) {
    // The keyboard's return key closes it.
    if (!host.harness().typeText("\n")) return host.fail("key: no text field holds the keyboard");
    host.harness().frame();
    return true;
}

std::string joined(const Words& cmd, size_t from) {
    std::string text;
    for (size_t i = from; i < cmd.size(); ++i)
        text += (i > from ? " " : "") + cmd[i];
    return text;
}

bool runType(Host& host, const Words& cmd) {
    auto& h = host.harness();
    // As the player would: the delete key empties the field first.
    if (!engine::TextField::getAttachedField()) return host.fail("type: no text field holds the keyboard");
    while (h.deleteBackward()) {
    }
    h.typeText(joined(cmd, 1));
    h.frame();
    return true;
}

bool runClock(Host& host, const Words& cmd) {
    const double s = number(cmd[1].substr(1));
    host.harness().moveClock(static_cast<int64_t>(cmd[1][0] == '-' ? -s : s));
    return true;
}

bool runSeed(Host&, const Words& cmd) {
    // Seeds the random sources again, so that what a script does next does not hang on how many
    // random numbers the island drew before.
    engine::seedRandom(static_cast<uint64_t>(std::strtoull(cmd[1].c_str(), nullptr, 10)));
    return true;
}

bool runRestart(Host& host, const Words& cmd) {
    if (!host.harness().restart()) return host.fail(cmd[0] + ": the application did not launch again");
    return true;
}

bool runKill(Host& host, const Words& cmd) {
    if (!host.harness().kill()) return host.fail(cmd[0] + ": the application did not launch again");
    return true;
}

bool runTree(Host& host, const Words& cmd) {
    auto& h = host.harness();
    // Looking never ends a run: with nothing to show, it says so and the script goes on.
    const engine::Node* root = h.scene();
    if (cmd.size() > 1) {
        root = h.find(cmd[1]);
        if (!root) {
            auto all = h.findAll(cmd[1]);
            // As find does, a node by its class when none has that name.
            if (all.empty()) collectByClass(h.scene(), cmd[1], all);
            root = all.empty() ? nullptr : all.front();
        }
        if (!root) {
            host.say("tree: no node named '" + cmd[1] + "', nor of that class");
            return true;
        }
    }
    if (!root) {
        host.say("tree: no running scene");
        return true;
    }
    host.out() << h.dumpTree(root) << std::flush;
    return true;
}

bool runFind(Host& host, const Words& cmd) {
    auto& h = host.harness();
    auto all = h.findAll(cmd[1]);
    // Nodes named by what and where they are (the island's objects) are found by their class;
    // an unnamed picture (most of the game's arrows) by its file.
    if (all.empty()) collectByClass(h.scene(), cmd[1], all);
    if (all.empty()) collectByPicture(h.scene(), cmd[1], all);
    if (all.empty()) {
        host.say("find: no node named '" + cmd[1] + "', nor of that class or picture");
        return true;
    }
    const engine::Size& win = host.options().window;
    for (auto* n : all) {
        engine::Vec2 w = harness::Harness::centreOf(n);
        std::ostringstream o;
        // visible= is the node's own flag; shown= says whether it and every ancestor are. A node
        // parked outside the window (an arrow with nothing to point at) is said to be.
        o << "found " << harness::Harness::describeNode(n) << " world=(" << std::lround(w.x) << ","
          << std::lround(w.y) << ") shown=" << (n->isVisibleInTree() ? 1 : 0);
        if (w.x < 0 || w.y < 0 || w.x >= win.width || w.y >= win.height) o << " outside the window";
        host.say(o.str());
    }
    return true;
}

bool runSettings(Host& host, const Words& cmd) {
    auto* ud = engine::UserDefault::getInstance();
    if (cmd.size() == 3) {
        // `settings KEY NUMBER` writes a whole number, as the game's own setters do.
        ud->setIntegerForKey(cmd[1], static_cast<int>(std::strtol(cmd[2].c_str(), nullptr, 10)));
        ud->flush();
    }
    const std::string type = ud->typeForKey(cmd[1]);
    if (type.empty())
        host.say("settings " + cmd[1] + " (not set)");
    else
        host.say("settings " + cmd[1] + " = " + ud->valueForKey(cmd[1]).asString() + " (" + type + ")");
    return true;
}

bool runCalls(Host& host, const Words& cmd) {
    // Java classes go by their short name ("FirebaseManager", or written in full); audio and
    // open-URL by "AudioEngine" and "Application".
    auto calls = cmd.size() > 1
                     ? engine::CallRecord::entriesOf(java::shortClassName(java::resolveClassName(cmd[1])))
                     : engine::CallRecord::entries();
    for (auto& call : calls)
        host.say("call " + call.text);
    if (calls.empty()) host.say("calls: none");
    return true;
}

bool runMissing(Host& host, const Words&) {
    auto& m = host.harness().missingAssets();
    for (auto& p : m)
        host.say("missing " + p);
    host.say("missing: " + std::to_string(m.size()));
    return true;
}

bool runSnapshot(Host& host, const Words& cmd) {
    auto& h = host.harness();
    // "{data}" stands for the writable folder, which a script does not know in advance.
    std::string path = cmd[1], dir = h.dataDir();
    if (!dir.empty() && dir.back() == '/') dir.pop_back();
    for (size_t at; (at = path.find("{data}")) != std::string::npos;)
        path.replace(at, 6, dir);
    if (!h.snapshot(path)) return host.fail("snapshot: cannot write " + path);
    host.say("snapshot " + path);
    return true;
}

bool runJava(Host& host, const Words& cmd) {
    const std::vector<std::string> args(cmd.begin() + 3, cmd.end());
    if (!java::Natives::deliverFromText(java::resolveClassName(cmd[1]), cmd[2], args))
        return host.fail("java: " + cmd[1] + "." + cmd[2] + " was not delivered (see the log)");
    return true;
}

bool runAnswer(Host&, const Words& cmd) {
    java::Bridge::answer(java::resolveClassName(cmd[1]), cmd[2], joined(cmd, 3));
    return true;
}

bool runReward(Host& host, const Words& cmd) {
    std::string why;
    if (!postReward(cmd[1], why)) return host.fail("reward: " + why);
    host.harness().frame();
    if (!host.quiet()) host.say("reward " + cmd[1]);
    return true;
}

bool runSqlWrite(Host& host, const Words& cmd) {
    auto& h = host.harness();
    // As a player's file changed between two runs: the game is not there to keep its own picture
    // of the rows, and reads them at the launch.
    h.shutdown(true);
    int changed = 0;
    const std::string error =
        runWrite(h.dataDir(), std::vector<std::string>(cmd.begin() + 2, cmd.end()), changed);
    // The next launch draws as a new process with the same --seed would, whatever the first run
    // drew.
    engine::seedRandom(host.options().seed);
    const bool launched = h.launch();
    if (!error.empty()) return host.fail("sql write: " + error + " (nothing changed)");
    if (!launched) return host.fail("sql write: the application did not launch again");
    host.say("sql write: " + std::to_string(changed) + " row(s) changed");
    return true;
}

bool runSql(Host& host, const Words& cmd) {
    const std::string error =
        runSelect(host.harness().dataDir(), std::vector<std::string>(cmd.begin() + 1, cmd.end()),
                  [&host](const std::string& row) { host.say(row); });
    if (!error.empty()) return host.fail("sql: " + error);
    return true;
}

bool runMahjongMap(Host& host, const Words&) {
    std::string why;
    if (!postMahjongMap(why)) return host.fail("mahjongmap: " + why);
    host.harness().frame();
    return true;
}

bool runGoalList(Host& host, const Words&) {
    std::string why;
    if (!postGoalList(why)) return host.fail("goallist: " + why);
    host.harness().frame();
    return true;
}

bool runPrint(Host& host, const Words& cmd) {
    host.say(joined(cmd, 1));
    return true;
}

// A command of a feature file: its lines printed, its failure said.
using FeatureRun = int (*)(const Words&, harness::Harness&, std::vector<std::string>&, std::string&);

template <FeatureRun F>
bool feature(Host& host, const Words& cmd) {
    std::vector<std::string> lines;
    std::string why;
    const int ran = F(cmd, host.harness(), lines, why);
    for (const std::string& line : lines)
        host.say(line);
    return ran < 0 ? host.fail(why) : true;
}

// The kinds of arguments, as the rows name them.
ArgInfo seconds(const char* what = "number of seconds") {
    return {ArgKind::Seconds, what};
}
ArgInfo coordinate(const char* what = "coordinate") {
    return {ArgKind::Number, what};
}
// A window point: x, then y.
ArgInfo windowX() {
    return {ArgKind::WindowX, "coordinate"};
}
ArgInfo index(const char* what, long long most = 0) {
    return {ArgKind::Index, what, "", most};
}
ArgInfo choice(const char* words, const char* what = "argument") {
    return {ArgKind::Choice, what, words};
}
const ArgInfo kName{ArgKind::Text, "name"};

constexpr const char* kQuote = "quote a text that has blanks";

// One row a command form. A new command is one more row here, with its run above. "sql write"
// comes before the SELECT form, which its words fit too.
const std::vector<CommandInfo> kCommands = {
    {"wait", "SECONDS", 1, 1, "advance virtual time", nullptr, {seconds()}, runWait},
    {"until",
     "TEXT [SECONDS]",
     1,
     2,
     "advance until a log or event line contains TEXT (one word or \"quoted\"; at most 60 s by default)",
     kQuote,
     {kName, seconds("time limit")},
     runUntil},
    {"tap",
     "X Y",
     2,
     2,
     "press and lift one finger at a window point (y up); a point outside the window is an error",
     nullptr,
     {windowX(), coordinate()},
     runTap},
    {"drag",
     "X1 Y1 X2 Y2 [SECONDS]",
     4,
     5,
     "press, move over SECONDS (0.25) and lift; both points inside the window",
     nullptr,
     {windowX(), coordinate(), windowX(), coordinate(), seconds("duration")},
     runDrag},
    {"pinch",
     "X Y FROM TO [SECONDS]",
     4,
     5,
     "two fingers around X Y move every frame from FROM to TO apart (over 0.25 s), then lift",
     nullptr,
     {windowX(),
      coordinate(),
      {ArgKind::Distance, "distance"},
      {ArgKind::Distance, "distance"},
      seconds("duration")},
     runPinch},
    {"tapnode",
     "NAME",
     1,
     1,
     "tap the centre of a visible node of that name as a player would; of several, the first from the top "
     "(then the left) that a touch reaches; an error when the centre is off screen or another node (a panel "
     "over it) would take the touch, which it names",
     nullptr,
     {kName},
     runTapnode},
    {"close",
     "",
     0,
     0,
     "tap the way out of the panel the player faces, whatever it is named (btnCross, btnClose, "
     "btnChallengeClose, the cross of menuCross, an unnamed cross, the rate prompt's btnMaybeLater, a cross "
     "the panel keeps on the HUD); an error when there is none",
     nullptr,
     {},
     runClose},
    {"tapcell",
     "NAME INDEX",
     2,
     2,
     "tap the centre of child INDEX (from 0, in draw order) of the visible node NAME; of a table view, of "
     "its cell INDEX, which must be on screen; refused, as tapnode, when another node would take the touch",
     nullptr,
     {kName, index("cell index")},
     runTapcell},
    {"dragnode",
     "NAME1 NAME2 [SECONDS]",
     2,
     3,
     "press at the centre of one node, move to the other's and lift; refused, as tapnode, when another node "
     "would take the press",
     nullptr,
     {kName, kName, seconds("duration")},
     runDragnode},
    {"key", "back", 1, 1, "press the back key", nullptr, {choice("back", "key")}, runKeyBack},
    {"key",
     "return",
     1,
     1,
     "press the keyboard's return key, which closes it",
     nullptr,
     {choice("return", "key")},
     runKeyReturn},
    {"type",
     "TEXT",
     1,
     -1,
     "empty the text field that holds the keyboard with the delete key, then type TEXT",
     nullptr,
     {},
     runType},
    {"clock",
     "+SECONDS | -SECONDS",
     1,
     1,
     "move the device clock alone, as time passing while the game is closed",
     nullptr,
     {{ArgKind::Shift, "clock move"}},
     runClock},
    {"seed",
     "N",
     1,
     1,
     "seed the random sources again, so what follows does not hang on what was drawn before",
     nullptr,
     {index("seed")},
     runSeed},
    {"restart",
     "",
     0,
     0,
     "end the run cleanly and launch again on the same data folder",
     nullptr,
     {},
     runRestart},
    {"kill", "", 0, 0, "end the run as a killed process would, then launch again", nullptr, {}, runKill},
    {"tree",
     "[NAME]",
     0,
     1,
     "print the scene tree, or the subtree of NAME (or of the first node of that class); with none, say so "
     "and go on",
     nullptr,
     {},
     runTree},
    {"find",
     "NAME",
     1,
     1,
     "print every node of that name with its world centre and shown=1 when it and all its ancestors are "
     "visible (visible= is its own flag) and \"outside the window\" when its centre is; with none of that "
     "name, every node of that class (find Habitat lists the habitats, named like habitat-5001@126,144), or "
     "every picture of that file (find down-arrow.png lists the arrows drawn); with none, say so and go on",
     nullptr,
     {},
     runFind},
    {"settings", "KEY", 1, 1, "print a stored setting", nullptr, {}, runSettings},
    {"settings",
     "KEY NUMBER",
     2,
     2,
     "write a whole number into a setting (such as the energy), then print it",
     nullptr,
     {kName, {ArgKind::Whole, "number"}},
     runSettings},
    {"calls",
     "[CLASS]",
     0,
     1,
     "print the recorded calls that left the game (of one class)",
     nullptr,
     {},
     runCalls},
    {"missing", "", 0, 0, "print the assets the game asked for and did not find", nullptr, {}, runMissing},
    {"snapshot",
     "FILE.png",
     1,
     1,
     "draw the window as it shows now into a PNG ({data} is the data folder)",
     nullptr,
     {{ArgKind::Png, "file name"}},
     runSnapshot},
    {"java", "CLASS METHOD [ARG...]", 2, -1, "deliver a call from the Java side", nullptr, {}, runJava},
    {"atload",
     "STAGE CLASS METHOD [ARG...]",
     3,
     -1,
     "deliver a call from the Java side from the start-up load's own thread, once, when the next load "
     "reaches STAGE (billing started, databases open, settings read, step begun, player read, schema "
     "updated, lists filled, done)",
     "quote a stage of two words",
     {choice("billing started|databases open|settings read|step begun|player read|schema updated|lists "
             "filled|done",
             "stage")},
     feature<runAtLoadCommand>},
    {"answer", "CLASS METHOD VALUE...", 3, -1, "script what a Java method returns", nullptr, {}, runAnswer},
    {"reward",
     "TEXT",
     1,
     1,
     "credit a reward string as the game does (\"1,500;0,20\": 500 coins, 20 experience; -1,5001 gives "
     "product "
     "5001 as the in-app collection does)",
     "one reward text; quote it when it holds ';'",
     {},
     runReward},
    {"inventory",
     "[INDEX]",
     0,
     1,
     "list the inventory, or take item INDEX out as the inventory panel's use button does (the panel "
     "closes)",
     nullptr,
     {index("item index")},
     feature<runInventoryCommand>},
    {"sql",
     "write STATEMENTS...",
     2,
     -1,
     "end the run cleanly, change the player's database in one transaction (statements separated by ';', in "
     "quotes) and launch again, the random sources seeded as at the start: a player prepared between two "
     "runs",
     nullptr,
     {choice("write")},
     runSqlWrite},
    {"sql",
     "[ref] SELECT ...",
     1,
     -1,
     "run one SELECT on a read-only connection to the player's database (with ref, the copy of the shipped "
     "one) "
     "and print its rows, columns joined by |",
     nullptr,
     {},
     runSql},
    {"player",
     "",
     0,
     0,
     "print the player's level, experience, coins, gems, food and number of owned objects",
     nullptr,
     {},
     feature<runPlayerCommand>},
    {"look",
     "X Y",
     2,
     2,
     "centre the island's camera on tile X Y",
     nullptr,
     {coordinate("tile"), coordinate("tile")},
     feature<runLookCommand>},
    {"taptile",
     "X Y",
     2,
     2,
     "tap the centre of tile X Y of the running island (an error when it is off screen, or when the HUD or a "
     "panel over it would take the touch)",
     nullptr,
     {coordinate("tile"), coordinate("tile")},
     feature<runTaptileCommand>},
    {"dragtile",
     "X1 Y1 X2 Y2 [SECONDS]",
     4,
     5,
     "press on one tile's centre, move to another's and release; refused, as taptile, when the HUD or a "
     "panel would take the press",
     nullptr,
     {coordinate("tile"), coordinate("tile"), coordinate("tile"), coordinate("tile"), seconds("duration")},
     feature<runDragtileCommand>},
    {"pause",
     "SECONDS",
     1,
     1,
     "send the game to the background, move the clock by SECONDS, bring it back",
     nullptr,
     {seconds()},
     feature<runPauseCommand>},
    {"finish-tutorial",
     "[--unpaid]",
     0,
     1,
     "complete every pending tutorial goal through the goal manager, rewards included; with --unpaid only "
     "store them as done",
     nullptr,
     {choice("--unpaid", "option")},
     feature<runTutorialCommand>},
    {"fight",
     "MAP BATTLE RESULT",
     3,
     3,
     "start that battle through the HUD and end its fight at once (RESULT 1 a win, 0 a loss): the results "
     "panel follows",
     nullptr,
     {index("map"), index("battle"), choice("0|1", "result")},
     feature<runFightCommand>},
    {"battle",
     "MAP BATTLE",
     2,
     2,
     "start that battle through the HUD and leave its fight to be played",
     nullptr,
     {index("map"), index("battle")},
     feature<runBattleCommand>},
    {"manualfight",
     "MAP BATTLE",
     2,
     2,
     "ready that battle and put the older manual fight scene on the HUD (nothing in the game opens it)",
     nullptr,
     {index("map"), index("battle")},
     feature<runManualFightCommand>},
    {"manualteam",
     "",
     0,
     0,
     "open the first team chooser over the manual fight",
     nullptr,
     {},
     feature<runManualTeamCommand>},
    {"piggybank",
     "on GEMS",
     2,
     2,
     "switch the piggy bank on, as the remote configuration would, GEMS in it",
     nullptr,
     {choice("on"), index("number of gems", 1000000)},
     feature<runPiggyBankCommand>},
    {"campaignoffer",
     "",
     0,
     0,
     "print the campaign offer the run has chosen (or none) and open its panel as the offer's button does "
     "(nothing in the game shows that button)",
     nullptr,
     {},
     feature<runCampaignOfferCommand>},
    {"mahjongmap",
     "",
     0,
     0,
     "open the mahjong level map on the HUD (nothing in the game opens it)",
     nullptr,
     {},
     runMahjongMap},
    {"goallist",
     "",
     0,
     0,
     "open the older goal list on the HUD (nothing in the game opens it)",
     nullptr,
     {},
     runGoalList},
    {"layout",
     "",
     0,
     0,
     "print the layout check of the panel the player faces: each button outside the window, out of its "
     "list's view or not reached by a touch at its place, each text off the window or its page, each "
     "button or text hidden under a later picture (the panels in sight under it and what the HUD shows "
     "over it are read too), each text taller than its box, and each HUD button that shows undimmed "
     "through the panel but does not take its own presses",
     nullptr,
     {},
     feature<runLayoutCommand>},
    {"print", "[TEXT...]", 0, -1, "print a line (to mark places in the output)", nullptr, {}, runPrint},
};

}  // namespace

const std::vector<CommandInfo>& commandTable() {
    return kCommands;
}

void Host::finish() {
    if (quiet_) return;
    auto* d = engine::Director::getInstance();
    std::ostringstream o;
    o << "end frames=" << d->getTotalFrames() << " seconds=" << fmtSeconds(d->getTime())
      << " missing=" << engine::MissingAssets::list().size();
    say(o.str());
}

}  // namespace host
