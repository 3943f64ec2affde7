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
    const std::string& c = cmd[0];
    auto& h = *harness_;
    auto needArgs = [&](size_t n) {
        if (cmd.size() < n + 1) return fail(c + ": needs " + std::to_string(n) + " argument(s)");
        return true;
    };
    // A script is checked whole before it runs; a command given alone (tests, -e pieces) is
    // checked here the same way.
    if (const std::string why = checkCommand(cmd); !why.empty()) return fail(why);
    // No finger reaches a point outside the window.
    auto onScreen = [&](const engine::Vec2& p, const std::string& what) {
        const engine::Size& win = options_.window;
        if (p.x >= 0 && p.y >= 0 && p.x < win.width && p.y < win.height) return true;
        std::ostringstream o;
        o << c << ": " << what << " (" << std::lround(p.x) << ", " << std::lround(p.y) << ") is outside the "
          << std::lround(win.width) << "x" << std::lround(win.height) << " window";
        return fail(o.str());
    };
    auto point = [&](size_t i, engine::Vec2& p) {
        double x, y;
        if (!toDouble(cmd[i], x) || !toDouble(cmd[i + 1], y)) return fail(c + ": bad coordinates");
        p = engine::Vec2(static_cast<float>(x), static_cast<float>(y));
        return onScreen(p, "the point");
    };
    if (c == "wait") {
        double s;
        if (!needArgs(1)) return false;
        if (!toDouble(cmd[1], s) || s < 0) return fail("wait: bad number of seconds '" + cmd[1] + "'");
        h.advance(s);
        return true;
    }
    if (c == "until") {
        if (!needArgs(1)) return false;
        double max = 60;
        const std::string& text = cmd[1];
        if (cmd.size() > 2 && (!toDouble(cmd[2], max) || max < 0))
            return fail(
                "until: the time limit '" + cmd[2] +
                "' is not a number of seconds (0 or more); write a text with blanks in \"double quotes\"");
        double start = engine::Director::getInstance()->getTime();
        if (!h.waitForText(text, max))
            return fail("until: no log line containing '" + text + "' within " + fmtSeconds(max) + " s");
        if (!quiet_)
            say("until: found '" + text + "' after " +
                fmtSeconds(engine::Director::getInstance()->getTime() - start) + " s");
        return true;
    }
    if (c == "tap") {
        engine::Vec2 p;
        if (!needArgs(2) || !point(1, p)) return false;
        h.tap(p);
        return true;
    }
    if (c == "drag") {
        engine::Vec2 a, b;
        if (!needArgs(4) || !point(1, a) || !point(3, b)) return false;
        double s = 0.25;
        if (cmd.size() > 5 && (!toDouble(cmd[5], s) || s < 0)) return fail("drag: bad duration");
        h.drag(a, b, s);
        return true;
    }
    if (c == "pinch") {
        engine::Vec2 centre;
        double from, to, s = 0.25;
        if (!needArgs(4) || !point(1, centre)) return false;
        if (!toDouble(cmd[3], from) || !toDouble(cmd[4], to) || from <= 0 || to <= 0)
            return fail("pinch: the distances must be numbers above 0");
        if (cmd.size() > 5 && (!toDouble(cmd[5], s) || s < 0)) return fail("pinch: bad duration");
        h.pinch(centre, static_cast<float>(from), static_cast<float>(to), s);
        return true;
    }
    if (c == "tapnode") {
        if (!needArgs(1)) return false;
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
        if (shown.empty()) return fail("tapnode: no visible node named '" + cmd[1] + "'");
        const engine::Size& win = options_.window;
        std::string firstWhy;
        for (const engine::Node* node : shown) {
            const engine::Vec2 centre = harness::Harness::centreOf(node);
            if (centre.x < 0 || centre.y < 0 || centre.x >= win.width || centre.y >= win.height) continue;
            const std::string why = tapOn(h, centre, node, "'" + cmd[1] + "'");
            if (why.empty()) return true;
            if (firstWhy.empty()) firstWhy = why;
        }
        const std::string many = shown.size() > 1
                                     ? std::to_string(shown.size()) + " visible nodes are named '" + cmd[1] +
                                           "' and none is in reach (find " + cmd[1] +
                                           " lists them; tap X Y touches one): "
                                     : std::string();
        if (!firstWhy.empty()) return fail("tapnode: " + many + firstWhy);
        const engine::Vec2 centre = harness::Harness::centreOf(shown.front());
        std::ostringstream o;
        o << "tapnode: " << many << "the centre of '" << cmd[1] << "' (" << std::lround(centre.x) << ", "
          << std::lround(centre.y) << ") is outside the " << std::lround(win.width) << "x"
          << std::lround(win.height) << " window";
        return fail(o.str());
    }
    if (c == "close") {
        std::string closed;
        if (const std::string why = closeTopPanel(h, closed); !why.empty()) return fail("close: " + why);
        if (!quiet_) say("close: tapped " + closed);
        return true;
    }
    if (c == "tapcell") {
        // The cells of a list or a page are the children of one node, in draw order.
        double index;
        if (!needArgs(2)) return false;
        if (!toDouble(cmd[2], index) || index < 0) return fail("tapcell: bad cell index '" + cmd[2] + "'");
        const engine::Node* list = h.find(cmd[1]);
        if (!list) return fail("tapcell: no visible node named '" + cmd[1] + "'");
        // A table's cells are those of its data source, at their slots in its container.
        if (const auto* table = dynamic_cast<const engine::TableView*>(list)) {
            const auto idx = static_cast<ssize_t>(index);
            if (idx >= table->numberOfCells())
                return fail("tapcell: '" + cmd[1] + "' has " + std::to_string(table->numberOfCells()) +
                            " cells");
            const engine::Node* cell = table->cellAtIndex(idx);
            if (!cell) return fail("tapcell: cell " + cmd[2] + " of '" + cmd[1] + "' is off screen");
            const engine::Rect slot = table->cellRect(idx);
            const engine::Vec2 centre = table->getContainer()->convertToWorldSpace(
                engine::Vec2(slot.origin.x + slot.size.width / 2, slot.origin.y + slot.size.height / 2));
            if (!onScreen(centre, "the centre of cell " + cmd[2])) return false;
            if (const std::string why = tapOn(h, centre, cell, "cell " + cmd[2] + " of '" + cmd[1] + "'");
                !why.empty())
                return fail("tapcell: " + why);
            return true;
        }
        const std::vector<engine::Node*>& cells = list->getChildren();
        if (static_cast<size_t>(index) >= cells.size())
            return fail("tapcell: '" + cmd[1] + "' has " + std::to_string(cells.size()) + " cells");
        const engine::Node* cell = cells[static_cast<size_t>(index)];
        const engine::Vec2 centre = harness::Harness::centreOf(cell);
        if (!onScreen(centre, "the centre of cell " + cmd[2])) return false;
        if (const std::string why = tapOn(h, centre, cell, "cell " + cmd[2] + " of '" + cmd[1] + "'");
            !why.empty())
            return fail("tapcell: " + why);
        return true;
    }
    if (c == "dragnode") {
        // A finger from the centre of one node to the centre of another, where the nodes move
        // between runs.
        if (!needArgs(2)) return false;
        engine::Node* from = h.find(cmd[1]);
        engine::Node* to = h.find(cmd[2]);
        if (!from || !to) return fail("dragnode: no visible node named '" + cmd[from ? 2 : 1] + "'");
        double s = 0.25;
        if (cmd.size() > 3 && (!toDouble(cmd[3], s) || s < 0)) return fail("dragnode: bad duration");
        const engine::Vec2 a = harness::Harness::centreOf(from), b = harness::Harness::centreOf(to);
        if (!onScreen(a, "the centre of '" + cmd[1] + "'") || !onScreen(b, "the centre of '" + cmd[2] + "'"))
            return false;
        if (const std::string why = dragOn(h, a, b, s, from, "'" + cmd[1] + "'"); !why.empty())
            return fail("dragnode: " + why);
        return true;
    }
    if (c == "key") {
        if (!needArgs(1)) return false;
        if (cmd[1] == "return") {
            // The keyboard's return key closes it.
            if (!h.typeText("\n")) return fail("key: no text field holds the keyboard");
        } else if (cmd[1] == "back") {
            h.keyBack();
        } else {
            return fail("key: the keys here are 'back' and 'return'");
        }
        h.frame();
        return true;
    }
    if (c == "type") {
        if (!needArgs(1)) return false;
        std::string text = cmd[1];
        for (size_t i = 2; i < cmd.size(); ++i)
            text += " " + cmd[i];
        // As the player would: the delete key empties the field first.
        if (!engine::TextField::getAttachedField()) return fail("type: no text field holds the keyboard");
        while (h.deleteBackward()) {
        }
        h.typeText(text);
        h.frame();
        return true;
    }
    if (c == "clock") {
        if (!needArgs(1)) return false;
        double s;
        std::string v = cmd[1];
        if (v.size() < 2 || (v[0] != '+' && v[0] != '-') || !toDouble(v.substr(1), s))
            return fail("clock: write +SECONDS or -SECONDS");
        h.moveClock(static_cast<int64_t>(v[0] == '-' ? -s : s));
        return true;
    }
    if (c == "seed") {
        // Seeds the random sources again, so that what a script does next does not hang on how
        // many random numbers the island drew before.
        if (!needArgs(1)) return false;
        char* end = nullptr;
        const unsigned long long n = std::strtoull(cmd[1].c_str(), &end, 10);
        if (cmd[1].empty() || cmd[1][0] == '-' || *end != '\0')
            return fail("seed: takes a whole number from 0 up");
        engine::seedRandom(static_cast<uint64_t>(n));
        return true;
    }
    if (c == "restart" || c == "kill") {
        bool ok = c == "restart" ? h.restart() : h.kill();
        if (!ok) return fail(c + ": the application did not launch again");
        return true;
    }
    if (c == "tree") {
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
                say("tree: no node named '" + cmd[1] + "', nor of that class");
                return true;
            }
        }
        if (!root) {
            say("tree: no running scene");
            return true;
        }
        out_ << h.dumpTree(root) << std::flush;
        return true;
    }
    if (c == "find") {
        if (!needArgs(1)) return false;
        auto all = h.findAll(cmd[1]);
        // Nodes named by what and where they are (the island's objects) are found by their class;
        // an unnamed picture (most of the game's arrows) by its file.
        if (all.empty()) collectByClass(h.scene(), cmd[1], all);
        if (all.empty()) collectByPicture(h.scene(), cmd[1], all);
        if (all.empty()) {
            say("find: no node named '" + cmd[1] + "', nor of that class or picture");
            return true;
        }
        const engine::Size& win = options_.window;
        for (auto* n : all) {
            engine::Vec2 w = harness::Harness::centreOf(n);
            std::ostringstream o;
            // visible= is the node's own flag; shown= says whether it and every ancestor are. A
            // node parked outside the window (an arrow with nothing to point at) is said to be.
            o << "found " << harness::Harness::describeNode(n) << " world=(" << std::lround(w.x) << ","
              << std::lround(w.y) << ") shown=" << (n->isVisibleInTree() ? 1 : 0);
            if (w.x < 0 || w.y < 0 || w.x >= win.width || w.y >= win.height) o << " outside the window";
            say(o.str());
        }
        return true;
    }
    if (c == "settings") {
        if (!needArgs(1)) return false;
        auto* ud = engine::UserDefault::getInstance();
        if (cmd.size() == 3) {
            // `settings KEY NUMBER` writes a whole number, as the game's own setters do.
            char* end = nullptr;
            const long value = std::strtol(cmd[2].c_str(), &end, 10);
            if (cmd[2].empty() || !end || *end != '\0') {
                return fail("settings: the value must be a whole number");
            }
            ud->setIntegerForKey(cmd[1], static_cast<int>(value));
            ud->flush();
        }
        std::string type = ud->typeForKey(cmd[1]);
        if (type.empty())
            say("settings " + cmd[1] + " (not set)");
        else
            say("settings " + cmd[1] + " = " + ud->valueForKey(cmd[1]).asString() + " (" + type + ")");
        return true;
    }
    if (c == "calls") {
        // Java classes go by their short name ("FirebaseManager", or written in full); audio and
        // open-URL by "AudioEngine" and "Application".
        auto calls = cmd.size() > 1
                         ? engine::CallRecord::entriesOf(java::shortClassName(java::resolveClassName(cmd[1])))
                         : engine::CallRecord::entries();
        for (auto& call : calls)
            say("call " + call.text);
        if (calls.empty()) say("calls: none");
        return true;
    }
    if (c == "missing") {
        auto& m = h.missingAssets();
        for (auto& p : m)
            say("missing " + p);
        say("missing: " + std::to_string(m.size()));
        return true;
    }
    if (c == "java") {
        if (!needArgs(2)) return false;
        std::vector<std::string> args(cmd.begin() + 3, cmd.end());
        if (!java::Natives::deliverFromText(java::resolveClassName(cmd[1]), cmd[2], args))
            return fail("java: " + cmd[1] + "." + cmd[2] + " was not delivered (see the log)");
        return true;
    }
    if (c == "answer") {
        if (!needArgs(3)) return false;
        std::string value = cmd[3];
        for (size_t i = 4; i < cmd.size(); ++i)
            value += " " + cmd[i];
        java::Bridge::answer(java::resolveClassName(cmd[1]), cmd[2], value);
        return true;
    }
    if (c == "reward") {
        if (!needArgs(1)) return false;
        if (cmd.size() > 2) return fail("reward: one reward text; quote it when it holds ';'");
        std::string why;
        if (!postReward(cmd[1], why)) return fail("reward: " + why);
        h.frame();
        if (!quiet_) say("reward " + cmd[1]);
        return true;
    }
    if (c == "campaignoffer") {
        std::vector<std::string> offerLines;
        std::string why;
        if (runCampaignOfferCommand(cmd, h, offerLines, why) < 0) return fail(why);
        for (const std::string& line : offerLines)
            say(line);
        return true;
    }
    if (c == "mahjongmap") {
        std::string why;
        if (!postMahjongMap(why)) return fail("mahjongmap: " + why);
        h.frame();
        return true;
    }
    if (c == "goallist") {
        std::string why;
        if (!postGoalList(why)) return fail("goallist: " + why);
        h.frame();
        return true;
    }
    if (c == "snapshot") {
        // "{data}" stands for the writable folder, which a script does not know in advance.
        if (!needArgs(1)) return false;
        std::string path = cmd[1], dir = h.dataDir();
        if (!dir.empty() && dir.back() == '/') dir.pop_back();
        for (size_t at; (at = path.find("{data}")) != std::string::npos;)
            path.replace(at, 6, dir);
        if (!h.snapshot(path)) return fail("snapshot: cannot write " + path);
        say("snapshot " + path);
        return true;
    }
    if (c == "sql" && cmd[1] == "write") {
        // As a player's file changed between two runs: the game is not there to keep its own
        // picture of the rows, and reads them at the launch.
        h.shutdown(true);
        int changed = 0;
        const std::string error =
            runWrite(h.dataDir(), std::vector<std::string>(cmd.begin() + 2, cmd.end()), changed);
        // The next launch draws as a new process with the same --seed would, whatever the first
        // run drew.
        engine::seedRandom(options_.seed);
        const bool launched = h.launch();
        if (!error.empty()) return fail("sql write: " + error + " (nothing changed)");
        if (!launched) return fail("sql write: the application did not launch again");
        say("sql write: " + std::to_string(changed) + " row(s) changed");
        return true;
    }
    if (c == "sql") {
        if (!needArgs(1)) return false;
        std::string error = runSelect(h.dataDir(), std::vector<std::string>(cmd.begin() + 1, cmd.end()),
                                      [this](const std::string& row) { say(row); });
        if (!error.empty()) return fail("sql: " + error);
        return true;
    }
    if (c == "print") {
        std::string text;
        for (size_t i = 1; i < cmd.size(); ++i)
            text += (i > 1 ? " " : "") + cmd[i];
        say(text);
        return true;
    }
    std::vector<std::string> lines;
    std::string why;
    int island = runTutorialCommand(cmd, h, lines, why);
    if (island == 0) island = runIslandCommand(cmd, h, lines, why);
    for (const std::string& line : lines)
        say(line);
    if (island < 0) return fail(why);
    if (island > 0) return true;
    for (auto* feature : {&runBattleCommand, &runPiggyBankCommand, &runLayoutCommand}) {
        lines.clear();
        const int ran = feature(cmd, h, lines, why);
        for (const std::string& line : lines)
            say(line);
        if (ran < 0) return fail(why);
        if (ran > 0) return true;
    }
    lines.clear();
    const int manualFight = runManualFightCommand(cmd, h, lines, why);
    for (const std::string& line : lines)
        say(line);
    if (manualFight < 0) return fail(why);
    if (manualFight > 0) return true;
    return fail("unknown command '" + c + "'");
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
