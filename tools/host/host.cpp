#include "host/host.h"

#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "engine/call_record.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/settings.h"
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

std::string fmtSeconds(double s) {
    std::ostringstream o;
    o << std::fixed << std::setprecision(2) << s;
    return o.str();
}

}  // namespace

std::vector<std::vector<std::string>> parseScript(const std::string& text) {
    std::vector<std::vector<std::string>> cmds;
    std::string line;
    auto flush = [&] {
        auto words = splitWords(line);
        if (!words.empty()) cmds.push_back(words);
        line.clear();
    };
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') quoted = !quoted;
        if (!quoted && c == '#') {
            while (i < text.size() && text[i] != '\n')
                ++i;
            flush();
            continue;
        }
        if (!quoted && (c == '\n' || c == ';')) {
            flush();
            continue;
        }
        line += c;
    }
    flush();
    return cmds;
}

Host::Host(harness::Options options, bool quiet, std::ostream& out)
    : options_(std::move(options)), quiet_(quiet), out_(out) {}

Host::~Host() {
    engine::Log::setSink(nullptr);
    if (harness_) harness_->setEventSink(nullptr);
}

void Host::say(const std::string& line) {
    out_ << line << "\n" << std::flush;
}

bool Host::fail(const std::string& why) {
    out_ << "error: " << why << "\n" << std::flush;
    return false;
}

bool Host::start() {
    if (!quiet_) engine::Log::setSink([this](const std::string& line) { say(line); });
    harness_ = std::make_unique<harness::Harness>(options_);
    if (!quiet_) {
        say("data " + harness_->dataDir());
        // "scene NAME", "open NAME", "close NAME" and "missing PATH", as they happen.
        harness_->setEventSink([this](const std::string& line) { say(line); });
    }
    if (!harness_->launch()) return fail("the application did not launch");
    return true;
}

bool Host::runScript(const std::string& text) {
    for (auto& cmd : parseScript(text))
        if (!run(cmd)) return false;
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
    auto point = [&](size_t i, engine::Vec2& p) {
        double x, y;
        if (!toDouble(cmd[i], x) || !toDouble(cmd[i + 1], y)) return fail(c + ": bad coordinates");
        p = engine::Vec2(static_cast<float>(x), static_cast<float>(y));
        return true;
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
        std::string text = cmd[1];
        for (size_t i = 2; i < cmd.size(); ++i) {
            double v;
            if (i == cmd.size() - 1 && toDouble(cmd[i], v))
                max = v;
            else
                text += " " + cmd[i];
        }
        double start = engine::Director::getInstance()->getTime();
        if (!h.waitForLog(text, max))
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
    if (c == "tapnode") {
        if (!needArgs(1)) return false;
        if (!h.tapNode(cmd[1])) return fail("tapnode: no visible node named '" + cmd[1] + "'");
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
    if (c == "restart" || c == "kill") {
        bool ok = c == "restart" ? h.restart() : h.kill();
        if (!ok) return fail(c + ": the application did not launch again");
        return true;
    }
    if (c == "tree") {
        const engine::Node* root = h.scene();
        if (cmd.size() > 1) {
            root = h.find(cmd[1]);
            if (!root) {
                auto all = h.findAll(cmd[1]);
                root = all.empty() ? nullptr : all.front();
            }
            if (!root) return fail("tree: no node named '" + cmd[1] + "'");
        }
        if (!root) return fail("tree: no running scene");
        out_ << h.dumpTree(root) << std::flush;
        return true;
    }
    if (c == "find") {
        if (!needArgs(1)) return false;
        auto all = h.findAll(cmd[1]);
        if (all.empty()) return fail("find: no node named '" + cmd[1] + "'");
        for (auto* n : all) {
            engine::Vec2 w = harness::Harness::centreOf(n);
            std::ostringstream o;
            o << "found " << harness::Harness::describeNode(n) << " world=(" << std::lround(w.x) << ","
              << std::lround(w.y) << ")";
            say(o.str());
        }
        return true;
    }
    if (c == "settings") {
        if (!needArgs(1)) return false;
        auto* ud = engine::UserDefault::getInstance();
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
